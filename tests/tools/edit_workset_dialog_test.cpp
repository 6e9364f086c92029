// The Edit Workset dialog: refreshing the file list for a new pattern, adding and deleting
// entries, moving through the folder tree, and saving a new workset under a picked name.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "app/app_fixture.h"
#include "resources/command_ids.h"
#include "settings/app_settings.h"
#include "tools/edit_workset_dialog.h"
#include "tools/placeholders.h"
#include "tools/workset.h"

namespace lum::test {
namespace {

using Words = std::vector<std::string>;

// Drives the Edit Workset dialog through its child widgets, which are found by object name, and
// checks the lists, the saved file and the settings. The tests share three things with the dialog:
// the process's current directory, g_appSettings, and the chooser, whose answers must be queued
// before the click that asks for them. The fixture fills a temporary folder with five files and a
// subfolder and makes it current, so a dialog built afterwards opens there. Tests that need other
// filters, another folder or a last workset set them before building the dialog.
class EditWorksetDialogTest : public AppTest {
protected:
    // Uses EXPECT since the ASSERT macros contain a return and cannot stand in a constructor.
    EditWorksetDialogTest() {
        EXPECT_TRUE(Start({}));
        for (const char* name : {"main.c", "util.c", "util.h", "notes.txt", ".hidden.c"})
            MakeFile(name, "x\n");
        EXPECT_EQ(::mkdir(dir.File("sub").c_str(), 0700), 0);
        EXPECT_EQ(::chdir(dir.Path().c_str()), 0);
    }
    // The settings are global and outlive the test; a workset left here would be the current one
    // for the next test.
    ~EditWorksetDialogTest() override { g_appSettings.m_lastWorkset.clear(); }

    // ASSERT fits only functions that return void, so a wrong name is reported by EXPECT and the
    // null pointer is handed back.
    template <typename T>
    static T* Child(QWidget& dialog, const char* name) {
        T* child = dialog.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // click() on a disabled button does nothing, so a test that relies on it also needs the button
    // to be enabled.
    static void Click(QWidget& dialog, const char* button) { Child<QPushButton>(dialog, button)->click(); }
    static QStringList Texts(QListWidget* list) {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }
    static void SetPattern(QWidget& dialog, const QString& pattern) {
        Child<QLineEdit>(dialog, "fileName")->setText(pattern);
    }
    static void SelectFile(QWidget& dialog, const QString& name) {
        auto* files = Child<QListWidget>(dialog, "files");
        // value(0) gives null for a name that is not listed, where first() would need a non-empty
        // list.
        files->setCurrentItem(files->findItems(name, Qt::MatchExactly).value(0));
    }
};

TEST_F(EditWorksetDialogTest, ANewPatternRefreshesFirstAndCloseThenSavesTheNewWorkset) {
    CEditWorksetDialog dialog("");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "[Untitled]");
    EXPECT_EQ(Child<QLabel>(dialog, "directory")->text().toStdString(), dir.Path());

    // Typing a pattern does not list anything yet; it only makes the next Close a refresh.
    SetPattern(dialog, "*.c;*.h");
    Click(dialog, "close");
    EXPECT_TRUE(dialog.isVisible()) << "the first Close only refreshes the file list";
    EXPECT_EQ(dialog.ListedFiles(), (QStringList{"main.c", "util.c", "util.h"}));

    SelectFile(dialog, "util.c");
    Click(dialog, "add");
    Click(dialog, "add");
    EXPECT_EQ(dialog.Entries().Entries(), Words{dir.File("util.c")}) << "a second add changes nothing";
    // util.c is already an entry, so adding the three listed files gives 3 entries and not 4.
    Click(dialog, "addAll");
    EXPECT_EQ(dialog.Entries().Count(), 3u);
    auto* entries = Child<QListWidget>(dialog, "entries");
    // Row 0 is main.c although util.c was added first: what remains after the delete shows that
    // the entries are not in the order of adding.
    entries->setCurrentRow(0);
    Click(dialog, "delete");
    EXPECT_EQ(Texts(entries),
              (QStringList{QString::fromStdString(dir.File("util.c")), QString::fromStdString(dir.File("util.h"))}));

    // Leaves the folder the dialog was opened in, so that the last check can tell whether closing
    // brings it back.
    ASSERT_EQ(::chdir(dir.File("sub").c_str()), 0);
    // The name is picked without an extension, and the workset is then saved and remembered as
    // "proj.set".
    chooser.QueueSaveName(dir.File("proj"));
    Click(dialog, "close");
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(chooser.saveRequests.size(), 1u);
    EXPECT_EQ(chooser.saveRequests[0].title, "Save Set As");
    EXPECT_EQ(chooser.saveRequests[0].suggestedName, "untitled.set");
    EXPECT_EQ(g_appSettings.m_lastWorkset, dir.File("proj.set"));
    // The file holds one absolute path per line, each ended by a newline.
    EXPECT_EQ(ReadFileBytes(dir.File("proj.set")), dir.File("util.c") + "\n" + dir.File("util.h") + "\n");
    EXPECT_EQ(CurrentDirectory(), dir.Path()) << "the directory of the opening is current again";
}

TEST_F(EditWorksetDialogTest, ANewWorksetWhoseNameIsNotPickedIsNotSaved) {
    CEditWorksetDialog dialog("");
    dialog.show();
    // nullopt stands for a cancelled picker: the dialog still closes, but no workset becomes the
    // current one.
    chooser.QueueSaveName(std::nullopt);
    Click(dialog, "close");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(g_appSettings.m_lastWorkset.empty());
}

TEST_F(EditWorksetDialogTest, AFileTypeBringsItsMaskAndListsItsFiles) {
    // Kept to be put back at the end, as the fixture's destructor resets only the last workset.
    const std::vector<FileFilter> saved = g_appSettings.m_fileFilters;
    g_appSettings.m_fileFilters = {{"C sources", "*.c"}, {"Headers and text", "*.h;*.txt"}};
    CEditWorksetDialog dialog("");
    dialog.show();
    EXPECT_EQ(Child<QLineEdit>(dialog, "fileName")->text(), "*.c") << "the first type's mask";
    EXPECT_EQ(dialog.ListedFiles(), (QStringList{"main.c", "util.c"})) << "hidden files are not listed";
    auto* types = Child<QComboBox>(dialog, "fileTypes");
    ASSERT_EQ(types->count(), 2);
    // Emitted by hand because QComboBox sends activated only for a user's choice, not when code
    // changes the index.
    Q_EMIT types->activated(1);
    EXPECT_EQ(Child<QLineEdit>(dialog, "fileName")->text(), "*.h;*.txt");
    EXPECT_EQ(dialog.ListedFiles(), (QStringList{"notes.txt", "util.h"}));
    EXPECT_TRUE(dialog.isVisible());
    g_appSettings.m_fileFilters = saved;
}

TEST_F(EditWorksetDialogTest, TheFolderTreeMovesUpToTheChosenFolderAndDownIntoSubfolders) {
    const std::string deep = dir.File("ab/b/x");
    // The order matters: mkdir makes one level at a time, so each parent has to exist before its
    // child.
    for (const std::string& folder : {dir.File("ab"), dir.File("ab/b"), deep})
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chdir(deep.c_str()), 0);
    CEditWorksetDialog dialog("");
    auto* folders = Child<QListWidget>(dialog, "folders");
    // Compares the whole name without its indentation, since "ab" also ends in "b" and would be
    // found first by a looser match. It gives -1 when no row fits, which the callers rule out
    // before using the row.
    auto rowOf = [&](const QString& text) {
        for (int row = 0; row < folders->count(); ++row)
            if (folders->item(row)->text().trimmed() == text)
                return row;
        return -1;
    };
    ASSERT_GE(rowOf("b"), 0);
    dialog.OnFolderActivated(rowOf("b"));
    EXPECT_EQ(CurrentDirectory(), dir.File("ab/b")) << "b, not ab";
    EXPECT_EQ(Child<QLabel>(dialog, "directory")->text().toStdString(), dir.File("ab/b"));
    // The row is looked up again because the list now shows the tree around another folder.
    ASSERT_GE(rowOf("x"), 0);
    dialog.OnFolderActivated(rowOf("x"));
    EXPECT_EQ(CurrentDirectory(), deep);
    dialog.OnFolderActivated(folders->currentRow());
    EXPECT_EQ(CurrentDirectory(), deep) << "the current folder stays";
}

// By the mouse: the first click of the double click makes the row current, and the double
// click must still go there.
TEST_F(EditWorksetDialogTest, ADoubleClickOnAFolderOfTheTreeGoesThere) {
    CEditWorksetDialog dialog("");
    dialog.show();
    // The clicks need real positions, which the list has only once the window is laid out and on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* folders = Child<QListWidget>(dialog, "folders");
    auto doubleClick = [&](const QString& text) {
        // The leading blank in the searched text belongs to the row's indentation and keeps out
        // folders whose names merely end the same way.
        const QList<QListWidgetItem*> found = folders->findItems(text, Qt::MatchEndsWith);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // Scrolling comes before the position is taken, because visualItemRect is relative to the
        // visible part of the list.
        folders->scrollToItem(found.front());
        const QPoint at = folders->visualItemRect(found.front()).center();
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, at);  // the first click of the double click
        QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(" sub");
    EXPECT_EQ(CurrentDirectory(), dir.File("sub")) << "into the subfolder";
    // Takes the part after the last slash: "/tmp/abc" would give "abc".
    const std::string parent = dir.Path().substr(dir.Path().rfind('/') + 1);
    doubleClick(" " + QString::fromStdString(parent));
    EXPECT_EQ(CurrentDirectory(), dir.Path()) << "and up again";
}

TEST_F(EditWorksetDialogTest, EditShowsTheCurrentWorksetAndCancelKeepsItsFile) {
    Workset workset;
    workset.Add(dir.File("main.c"));
    ASSERT_TRUE(WriteWorkset(dir.File("proj.set"), workset));
    g_appSettings.m_lastWorkset = dir.File("proj.set");
    QString caption;
    QStringList shown;
    // Must be set before Route, which does not return while the modal dialog is open; the timer
    // fires in the dialog's own event loop. The captured locals are still alive then.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        shown = Texts(Child<QListWidget>(*dialog, "entries"));
        // The added entry lives only in the dialog, so after Cancel the file must still hold
        // main.c alone.
        SelectFile(*dialog, "util.h");
        Click(*dialog, "add");
        Click(*dialog, "cancel");
    });
    ASSERT_TRUE(Route(cmd::kWorksetEdit));
    EXPECT_EQ(caption.toStdString(), dir.File("proj.set"));
    EXPECT_EQ(shown, QStringList{QString::fromStdString(dir.File("main.c"))});
    EXPECT_EQ(ReadFileBytes(dir.File("proj.set")), dir.File("main.c") + "\n");

    g_appSettings.m_lastWorkset.clear();
    bool dialogShown = false;
    // Should a dialog open after all, this cancels it so that Route can return, and the flag
    // records it.
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialogShown = true;
            Click(*dialog, "cancel");
        }
    });
    chooser.QueueOpenNames(std::nullopt);
    Route(cmd::kWorksetEdit);
    // Gives the timer its turn while the variable it captures still exists, even if no dialog ran
    // an event loop.
    ProcessEvents();
    EXPECT_EQ(chooser.openRequests.size(), 1u) << "no workset: the picker comes first";
    EXPECT_FALSE(dialogShown);
}

}  // namespace
}  // namespace lum::test
