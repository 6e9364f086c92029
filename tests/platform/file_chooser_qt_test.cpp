// The program's real file dialogs, driven as a person would: the title, the file types and
// the "Read Only" box they show, names typed in, OK and Cancel.
#include "platform/file_chooser_qt.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "support/temp_dir.h"

namespace lum {
namespace {

// Each test queues what to do with a dialog through WhenUp, then calls the chooser. That call
// blocks until the dialog closes, so the queued step runs inside it, in the event loop the modal
// dialog spins. The order matters: WhenUp must come before the call it serves, and one WhenUp
// serves one dialog.
class QtFileChooserTest : public ::testing::Test {
protected:
    // Hands the dialog to act once it is up; act closes it. False when no dialog came.
    void WhenUp(std::function<void(QFileDialog&)> act) {
        // Cleared each time, since a test may show two dialogs and the first one's true would hide
        // that the second never came.
        seen = false;
        // WhenUp returns before the timer fires, so act is moved into the lambda to outlive this
        // call. The timer needs a running event loop, which the chooser call supplies.
        QTimer::singleShot(0, [this, act = std::move(act)] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            act(*dialog);
        });
    }
    // Types names into the dialog's name field, as a person would, and presses OK. The
    // field has the focus, as the person's typing gives it: the dialog then forgets a
    // name it had selected.
    static void Type(QFileDialog& dialog, const QString& names) {
        // The field is found by the object name Qt gives it in its own widget dialog.
        auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        field->setFocus();
        // Typing then replaces a name already there, such as the "old.c" a save dialog starts
        // with, instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, names);
        ASSERT_EQ(field->text(), names);
        Ok(dialog);
    }
    // What OK does; the button itself waits for the folder's listing to enable.
    static void Ok(QFileDialog& dialog) { QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection); }

    test::TempDir dir;
    QtFileChooser chooser;
    bool seen = false;
};

TEST_F(QtFileChooserTest, OpenShowsTheTypesAndReadOnlyBoxAndReturnsEveryChosenFile) {
    test::WriteFileBytes(dir.File("b.c"), "b");
    test::WriteFileBytes(dir.File("a.cpp"), "a");
    OpenNamesRequest request;
    request.title = "Open";
    request.filters = {{"C/C++ Source", "*.c;*.cpp"}, {"All Files", "*.*"}};
    // The index counts from 0, so 1 selects "All Files" and shows that the choice is not simply
    // the first filter.
    request.filterIndex = 1;
    request.allowMultiple = true;
    request.showReadOnly = true;
    WhenUp([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Open");
        // The semicolons of a pattern list become spaces inside parentheses, and "*.*" becomes
        // "*", which also takes names without a dot.
        EXPECT_EQ(dialog.nameFilters(), (QStringList{"C/C++ Source (*.c *.cpp)", "All Files (*)"}));
        EXPECT_EQ(dialog.selectedNameFilter(), "All Files (*)");
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        auto* readOnly = dialog.findChild<QCheckBox*>("readOnly");
        ASSERT_NE(readOnly, nullptr);
        EXPECT_EQ(readOnly->text(), "Read Only");
        EXPECT_FALSE(readOnly->isChecked());
        // The box starts unticked, so the readOnly checked at the end can only be true because of
        // this tick.
        readOnly->setChecked(true);
        dialog.setDirectory(QString::fromStdString(dir.Path()));
        // Each name is quoted, which is how the dialog tells several names in one field apart.
        Type(dialog, "\"b.c\" \"a.cpp\"");
    });
    const std::optional<OpenNamesAnswer> answer = chooser.ChooseOpenNames(request);
    // The expectations in the lambda count only if it ran; without this check a dialog that never
    // came would skip them silently.
    ASSERT_TRUE(seen);
    ASSERT_TRUE(answer.has_value());
    // In the order typed, or in the folder's order once its listing has come in and the
    // dialog has selected the names there: Qt gives either.
    std::vector<std::string> paths = answer->paths;
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{dir.File("a.cpp"), dir.File("b.c")}));
    EXPECT_TRUE(answer->readOnly);
}

TEST_F(QtFileChooserTest, OpenWithoutTheBoxOrWithCancel) {
    test::WriteFileBytes(dir.File("a.c"), "a");
    OpenNamesRequest request;
    request.title = "Open";
    WhenUp([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QCheckBox*>("readOnly"), nullptr) << "no box unless asked for";
        // allowMultiple is left at its default here, and the dialog then takes a single file,
        // against ExistingFiles in the test above.
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        dialog.setDirectory(QString::fromStdString(dir.Path()));
        Type(dialog, "a.c");
    });
    std::optional<OpenNamesAnswer> answer = chooser.ChooseOpenNames(request);
    ASSERT_TRUE(seen);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->paths, std::vector<std::string>{dir.File("a.c")});
    EXPECT_FALSE(answer->readOnly);

    // The earlier step was spent on the first dialog, so the second needs its own. Cancel must
    // give no answer at all, not an answer with no paths.
    WhenUp([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(chooser.ChooseOpenNames(request).has_value());
    EXPECT_TRUE(seen);
}

TEST_F(QtFileChooserTest, AProgramToRunNeedNotExist) {
    OpenNamesRequest request;
    request.title = "Execute program";
    // With this off the dialog accepts a name that no file bears; "not-there" is never created,
    // and still comes back joined to the dialog's folder.
    request.fileMustExist = false;
    WhenUp([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Execute program");
        dialog.setDirectory(QString::fromStdString(dir.Path()));
        Type(dialog, "not-there");
    });
    const std::optional<OpenNamesAnswer> answer = chooser.ChooseOpenNames(request);
    ASSERT_TRUE(seen);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->paths, std::vector<std::string>{dir.File("not-there")});
}

TEST_F(QtFileChooserTest, SaveStartsAtTheSuggestedNameAndReturnsTheTypedOne) {
    test::WriteFileBytes(dir.File("old.c"), "old");
    SaveNameRequest request;
    request.title = "Save As";
    // The full path is split: its folder becomes the dialog's directory and its last part,
    // "old.c", the text in the name field.
    request.suggestedName = dir.File("old.c");
    request.filters = {{"All Files", "*"}};
    request.promptOverwrite = false;
    WhenUp([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Save As");
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog.directory().absolutePath().toStdString(), dir.Path());
        EXPECT_EQ(dialog.findChild<QLineEdit*>("fileNameEdit")->text(), "old.c");
        // Unquoted, the space is part of one name, so the answer is a single path ending in "new
        // name.c".
        Type(dialog, "new name.c");
    });
    EXPECT_EQ(chooser.ChooseSaveName(request), dir.File("new name.c"));
    EXPECT_TRUE(seen);

    WhenUp([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(chooser.ChooseSaveName(request), std::nullopt);
    EXPECT_TRUE(seen);
}

TEST_F(QtFileChooserTest, DirectoryStartsInTheGivenFolderAndReturnsTheChosenOne) {
    const std::string sub = dir.File("src");
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    WhenUp([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Change Working Directory");
        EXPECT_EQ(dialog.directory().absolutePath().toStdString(), dir.Path());
        // No name is typed: the answer is the folder the dialog stands in when OK comes, which
        // differs from the one it started in.
        dialog.setDirectory(QString::fromStdString(sub));
        Ok(dialog);
    });
    EXPECT_EQ(chooser.ChooseDirectory({"Change Working Directory", dir.Path()}), sub);
    EXPECT_TRUE(seen);

    WhenUp([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(chooser.ChooseDirectory({"Change Working Directory", dir.Path()}), std::nullopt);
    EXPECT_TRUE(seen);
}

// What the file dialog showed when it came up; the dialog is then cancelled.
struct Seen {
    QString directory;
    QStringList filters;
};

// Catches the dialog that open brings up and cancels it. The timer writes to the local seen by
// reference, which holds because open does not return before the dialog has closed. If no dialog
// came, the fields stay empty and match no expected value.
Seen SeenOnce(const std::function<void()>& open) {
    Seen seen;
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen.directory = dialog->directory().absolutePath();
        seen.filters = dialog->nameFilters();
        dialog->reject();
    });
    open();
    return seen;
}

class QtFileChooserPlaceTest : public ::testing::Test {
protected:
    // The working directory belongs to the whole process, so it is put back for later tests. The
    // destructor's body runs before the members are destroyed, so the process has left the
    // temporary folder by the time dir goes.
    ~QtFileChooserPlaceTest() override { std::filesystem::current_path(oldDir); }

    std::filesystem::path oldDir = std::filesystem::current_path();
    test::TempDir dir;
    QtFileChooser chooser;
};

TEST_F(QtFileChooserPlaceTest, TheDialogsStartInTheWorkingDirectoryAsItIsNow) {
    // The system reports the working directory with symbolic links resolved, so the expected paths
    // are built from a resolved root as well.
    const std::filesystem::path root = std::filesystem::canonical(dir.Path());
    const std::filesystem::path first = root / "first";
    const std::filesystem::path second = root / "second";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    OpenNamesRequest open{.title = "Open", .filters = {{"All", "*"}}};
    // "Untitled" has no folder part, so the save dialog has to fall back on the working directory.
    SaveNameRequest save{.title = "Save As", .suggestedName = "Untitled", .filters = {}};

    std::filesystem::current_path(first);
    EXPECT_EQ(SeenOnce([&] { chooser.ChooseOpenNames(open); }).directory, QString::fromStdString(first.string()));
    std::filesystem::current_path(second);
    EXPECT_EQ(SeenOnce([&] { chooser.ChooseOpenNames(open); }).directory, QString::fromStdString(second.string()))
        << "after a change of the working directory, not where the last dialog was";
    EXPECT_EQ(SeenOnce([&] { chooser.ChooseSaveName(save); }).directory, QString::fromStdString(second.string()));
    // The working directory is still second, so finding first shows that the folder in the name
    // wins. The file a.c itself does not exist.
    save.suggestedName = (first / "a.c").string();
    EXPECT_EQ(SeenOnce([&] { chooser.ChooseSaveName(save); }).directory, QString::fromStdString(first.string()))
        << "a document's own path leads to its folder";
}

TEST_F(QtFileChooserPlaceTest, EachFilterShowsItsPatternsOnce) {
    const OpenNamesRequest open{
        .title = "Open",
        .filters = {
            {"Executable files (*)", "*"}, {"All Files (*)", "*"}, {"Sources", "*.c;*.cpp"}, {"All (*.*)", "*.*"}}};
    // A name that already ends in its pattern does not get it twice: "All Files (*)" stays as it
    // is, "Sources" gains "(*.c *.cpp)", and "All (*.*)" turns into "All (*)".
    const QStringList expected = {"Executable files (*)", "All Files (*)", "Sources (*.c *.cpp)", "All (*)"};
    EXPECT_EQ(SeenOnce([&] { chooser.ChooseOpenNames(open); }).filters, expected);
}

}  // namespace
}  // namespace lum
