/*
 * Checks what the Qt file dialogs show when they come up: the folder they start in and the name
 * filters they offer. SeenOnce runs a chooser call that blocks while its dialog is open, and a
 * timer queued beforehand reads the dialog from inside that wait and cancels it. The fixture
 * guards the working directory, which the whole test process shares.
 */
#include "platform/qt_file_chooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace lum {
namespace {

// What the file dialog showed when it came up; the dialog is then cancelled.
struct Seen {
    QString directory;
    QStringList filters;
};

Seen SeenOnce(const std::function<void()>& open) {
    Seen seen;
    // Queued before open(), since that call returns only when the dialog closes; a timer set after
    // it would come too late to cancel anything.
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen.directory = dialog->directory().absolutePath();
        seen.filters = dialog->nameFilters();
        dialog->reject();
    });
    open();
    return seen;
}

class QtFileChooserTest : public ::testing::Test {
protected:
    ~QtFileChooserTest() override { std::filesystem::current_path(oldDir); }

    // Read before a test body changes the directory. The destructor body runs before the members
    // are destroyed, so the process has left the test folder when dir goes.
    std::filesystem::path oldDir = std::filesystem::current_path();
    test::TempDir dir;
    QtFileChooser chooser;
};

TEST_F(QtFileChooserTest, TheDialogsStartInTheWorkingDirectoryAsItIsNow) {
    // The system reports the working directory with links resolved, so the expected paths must be
    // resolved too.
    const std::filesystem::path root = std::filesystem::canonical(dir.Path());
    const std::filesystem::path first = root / "first";
    const std::filesystem::path second = root / "second";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    OpenNamesRequest open{.title = "Open", .filters = {{"All", "*"}}};
    SaveNameRequest save{.title = "Save As", .suggestedName = "Untitled"};

    std::filesystem::current_path(first);
    EXPECT_EQ(SeenOnce([&] { chooser.ChooseOpenNames(open); }).directory, QString::fromStdString(first.string()));
    std::filesystem::current_path(second);
    EXPECT_EQ(SeenOnce([&] { chooser.ChooseOpenNames(open); }).directory, QString::fromStdString(second.string()))
        << "after a change of the working directory, not where the last dialog was";
    EXPECT_EQ(SeenOnce([&] { chooser.ChooseSaveName(save); }).directory, QString::fromStdString(second.string()));
    save.suggestedName = (first / "a.c").string();
    EXPECT_EQ(SeenOnce([&] { chooser.ChooseSaveName(save); }).directory, QString::fromStdString(first.string()))
        << "a document's own path leads to its folder";
}

TEST_F(QtFileChooserTest, EachFilterShowsItsPatternsOnce) {
    OpenNamesRequest open{.title = "Open"};
    open.filters = {{"Executable files (*)", "*"}, {"All Files (*)", "*"}, {"Sources", "*.c;*.cpp"}, {"All (*.*)", "*.*"}};
    // Patterns are added to a label unless it shows them already, and "*.*" comes out as "*".
    const QStringList expected = {"Executable files (*)", "All Files (*)", "Sources (*.c *.cpp)", "All (*)"};
    EXPECT_EQ(SeenOnce([&] { chooser.ChooseOpenNames(open); }).filters, expected);
}

}  // namespace
}  // namespace lum
