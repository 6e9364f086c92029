/*
 * Runs the file bar inside the started program: a test starts the program in a temporary folder of
 * five small files, acts on rows of the bar, then compares the rows, the open documents, the
 * messages or the disk with what it expects. Rows are looked up by their shown text, because
 * opening or closing a group shifts the rows below it. Answers to questions and the choice of a
 * folder are queued before the action that asks for them. StartIn has to come first, as it sets
 * the folder and the bar that the other helpers use.
 */
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include "app/app_fixture.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "frame/doc_tab_bar.h"
#include "frame/doc_tabs.h"
#include "frame/file_open_bar.h"
#include "frame/file_open_window.h"
#include "resources/command_ids.h"
#include "settings/app_settings.h"
#include "support/ordinary_user.h"
#include "view/lum_view.h"

namespace lum::test {
namespace {

using namespace cmd;

// Takes the file URLs the program hands to the desktop.
class UrlRecorder final : public QObject {
    Q_OBJECT

public:
    // Qt calls the handler by the slot's name, so the string has to match Open below, and Open has
    // to stay a slot.
    UrlRecorder() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    // The registration holds for the whole process, so it is taken back with the recorder and
    // later tests start without it.
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> urls;

public Q_SLOTS:
    void Open(const QUrl& url) { urls.push_back(url); }
};

// The bar belongs to the frame; the fixture only borrows the pointer, which stays null until
// StartIn has run to its end.
class FileOpenBarTest : public AppTest {
protected:
    // Starts the program in a folder of its own holding files of several types.
    void StartIn(const std::string& profile = {}) {
        work = dir.File("work");
        ::mkdir(work.c_str(), 0755);
        // The names spread over several groups: two sources, one header and two text files. The
        // length of a file follows from its name: main.h holds "text of main.h" and a line end, 8
        // + 6 + 1 = 15 bytes, which the properties test relies on.
        for (const char* name : {"b.c", "a.cpp", "README.txt", "main.h", "notes.doc"})
            WriteFileBytes(work + "/" + name, std::string("text of ") + name + "\n");
        // The program gets no path to start with, so the bar lists the current folder; the change
        // has to come before Start.
        ASSERT_EQ(::chdir(work.c_str()), 0);
        char cwd[4096];
        ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
        // getcwd gives the path with symbolic links resolved. Without this step the paths compared
        // below could differ in text from the program's when the temporary folder is reached
        // through a link.
        work = cwd;
        // Settings are read at start-up, so the profile has to be on disk before Start.
        if (!profile.empty())
            WriteProfile(profile);
        ASSERT_TRUE(Start({}));
        bar = CurrentFileOpenBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->parent(), &Frame());
    }
    // Reads the list afresh at each call, so a result is out of date once a group has been
    // toggled. Blanks around the text are cut off, which lets a file row compare by its bare name.
    QStringList Rows() {
        QStringList rows;
        for (int row = 0; row < bar->ListWidget()->count(); ++row)
            rows << bar->ListWidget()->item(row)->text().trimmed();
        return rows;
    }
    // Gives the first row with exactly this text, or -1 when there is none. A file listed under
    // two open groups is found under the upper one.
    int RowOf(const QString& text) { return static_cast<int>(Rows().indexOf(text)); }
    // Replaces the selection with the given rows; an empty list just clears it. Each text has to
    // be on show, since item() returns null for row -1 and the result is used unchecked.
    void Select(std::initializer_list<const char*> texts) {
        bar->ListWidget()->clearSelection();
        for (const char* text : texts) {
            bar->ListWidget()->item(RowOf(text))->setSelected(true);
            // The Select flag makes the row current while keeping the rows selected before it. The
            // overload without a flag would leave only the last one selected.
            bar->ListWidget()->setCurrentRow(RowOf(text), QItemSelectionModel::Select);
        }
    }
    // Compares the whole text and gives null when the menu has no such entry, so tests can also
    // check that an entry is left out.
    static QAction* MenuItem(QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    std::string work;
    CFileOpenBar* bar = nullptr;
};

TEST_F(FileOpenBarTest, ListsTheGroupsClosedAndADoubleClickOpensOne) {
    StartIn();
    EXPECT_EQ(bar->List().Directory(), work);
    const QStringList groups{"C/C++ Sources and Headers",
                             "C/C++ Source",
                             "Headers",
                             "Resource Scripts",
                             "Module Definitions",
                             "Make Files",
                             "Ini Files",
                             "Text files",
                             "All Files"};
    EXPECT_EQ(Rows(), groups);
    ::chmod((work + "/README.txt").c_str(), 0444);
    {
        // For root, a file of mode 0444 still counts as writable, so the listing that sets the
        // read-only mark runs within this scope.
        test::OrdinaryUser user(dir.Path());
        bar->ActivateRow(RowOf("Text files"), false);
    }
    EXPECT_TRUE(bar->ListWidget()->item(RowOf("README.txt"))->data(CFileListWidget::kReadOnlyRole).toBool());
    bar->ActivateRow(RowOf("C/C++ Source"), false);
    // The two sources go in right under their group at row 1, which moves "Headers" from row 2 to
    // row 4.
    EXPECT_EQ(Rows().mid(1, 4), (QStringList{"C/C++ Source", "a.cpp", "b.c", "Headers"}));
    // "Text files" was row 7 and has moved down by the two sources to row 9. Its files sort
    // without regard to case: by byte value README.txt would come before notes.doc.
    EXPECT_EQ(Rows().mid(9, 3), (QStringList{"Text files", "notes.doc", "README.txt"}));
    EXPECT_FALSE(bar->ListWidget()->item(2)->data(CFileListWidget::kReadOnlyRole).toBool());
    // Activating an open group closes it again, and its file rows go.
    bar->ActivateRow(RowOf("C/C++ Source"), false);
    EXPECT_EQ(Rows().mid(1, 2), (QStringList{"C/C++ Source", "Headers"}));
}

// Every window that names a document shows the mark of unsaved changes while it has any:
// its tab, its line of the Window menu and its row here; a save or an undo back to the
// saved text takes the mark away everywhere.
TEST_F(FileOpenBarTest, ADocumentWithUnsavedChangesIsMarkedInEveryWindowThatNamesIt) {
    StartIn();
    bar->ActivateRow(RowOf("C/C++ Source"), false);
    bar->ActivateRow(RowOf("b.c"), false);
    ProcessEvents();
    CDocTabBar* tabs = CurrentTabBar();
    ASSERT_NE(tabs, nullptr);
    CLumView* view = Frame().ActiveView();
    ASSERT_NE(view, nullptr);
    // Collects the checkable entries numbered 1 of the Window menu. The menu is never popped up
    // here, so aboutToShow is emitted by hand to have its entries brought up to date first.
    auto windowMenu = [this] {
        QStringList items;
        for (QMenu* menu : Frame().MenuBarPopups()) {
            if (menu->title() != "&Window")
                continue;
            Q_EMIT menu->aboutToShow();
            for (QAction* action : menu->actions())
                if (action->isCheckable() && action->text().startsWith("&1 "))
                    items << action->text();
        }
        return items;
    };
    // Checks the three places at once. RowOf compares whole texts, so "b.c" is not found in a row
    // reading "b.c *"; the unmarked case therefore also fails when a mark is left behind.
    auto expectMarked = [&](bool marked, const std::string& what) {
        const char* mark = marked ? " *" : "";
        EXPECT_EQ(tabs->Tabs().Tabs().front().Label(), std::string("b.c") + mark) << what;
        EXPECT_EQ(windowMenu(), QStringList{QString("&1 %1/b.c%2").arg(QString::fromStdString(work), mark)}) << what;
        EXPECT_GE(RowOf(QString("b.c") + mark), 0) << what << ": " << Rows().join(", ").toStdString();
    };
    expectMarked(false, "as loaded");
    QTest::keyClick(view, Qt::Key_X);
    expectMarked(true, "after a key");
    // Undo brings back the loaded text, so the mark has to follow the comparison with the saved
    // state and not merely the fact that a key was typed.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    expectMarked(false, "undone to the text loaded");
    QTest::keyClick(view, Qt::Key_Y);
    expectMarked(true, "typed again");
    ASSERT_TRUE(Route(kFileSave));
    expectMarked(false, "saved");
    // Only the y is saved: the x was undone before, and both were typed at the start of the text.
    EXPECT_EQ(ReadFileBytes(work + "/b.c"), "ytext of b.c\n");
}

TEST_F(FileOpenBarTest, DoubleClickOnAFileOpensItAndOpenTakesEverySelectedFile) {
    StartIn();
    bar->ActivateRow(RowOf("C/C++ Source"), false);
    bar->ActivateRow(RowOf("b.c"), false);
    EXPECT_EQ(Paths(), (std::vector<std::string>{work + "/b.c"}));
    bar->ActivateRow(RowOf("b.c"), false);
    EXPECT_EQ(Paths().size(), 1u) << "an open document is not loaded twice";
    // Enter works on the current row, so no double click or further selection is needed here.
    bar->ListWidget()->setCurrentRow(RowOf("a.cpp"));
    QTest::keyClick(bar->ListWidget(), Qt::Key_Return);
    EXPECT_EQ(Paths().back(), work + "/a.cpp") << "Enter opens the current file";
    // a.cpp is the active document at this point. Closing it leaves b.c alone, so that
    // OpenSelected below has to load a.cpp again.
    app->Documents().CloseDocument(Frame().ActiveDocument());
    ProcessEvents();

    bar->ActivateRow(RowOf("Headers"), false);
    // The group row is selected on purpose: OpenSelected has to pass over it and open just the two
    // files. b.c is not selected and stays in the result because it is still open.
    Select({"a.cpp", "Headers", "main.h"});
    bar->OpenSelected();
    EXPECT_EQ(Paths(), (std::vector<std::string>{work + "/b.c", work + "/a.cpp", work + "/main.h"}));
}

TEST_F(FileOpenBarTest, CtrlDoubleClickHandsTheFileToTheDesktop) {
    StartIn();
    UrlRecorder desktop;
    bar->ActivateRow(RowOf("Headers"), false);
    // The second argument stands for the Ctrl key; with it the file goes to the desktop instead of
    // the editor.
    bar->ActivateRow(RowOf("main.h"), true);
    EXPECT_EQ(desktop.urls, (QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(work + "/main.h"))}));
    EXPECT_TRUE(Paths().empty()) << "not opened in the editor";
}

TEST_F(FileOpenBarTest, DeleteAsksThenRemovesTheSelectedFilesAndListsAgain) {
    StartIn();
    // With both groups open, a.cpp and b.c are listed twice. Select takes the upper rows, under
    // "C/C++ Source", and the check after the deletion shows that "All Files" has dropped them
    // too.
    bar->ActivateRow(RowOf("All Files"), false);
    bar->ActivateRow(RowOf("C/C++ Source"), false);
    Select({"a.cpp", "b.c"});
    {
        std::unique_ptr<QMenu> menu = bar->MakeContextMenu();
        ASSERT_TRUE(MenuItem(*menu, "Delete"));
        EXPECT_FALSE(MenuItem(*menu, "Properties...")->isEnabled()) << "two rows selected";
    }
    ui.QueueAnswer(MessageAnswer::No);
    bar->DeleteSelected();
    // Answering No leaves the question as the one message, and the files stay on disk.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Delete the 2 selected files?");
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(FileExists(work + "/a.cpp"));

    ui.QueueAnswer(MessageAnswer::Yes);
    bar->DeleteSelected();
    EXPECT_FALSE(FileExists(work + "/a.cpp"));
    EXPECT_FALSE(FileExists(work + "/b.c"));
    EXPECT_TRUE(FileExists(work + "/main.h"));
    EXPECT_EQ(Rows().mid(1, 2), (QStringList{"C/C++ Source", "Headers"})) << "the group shows no file now";
    EXPECT_FALSE(Rows().contains("a.cpp")) << "every open group is listed again";
    EXPECT_TRUE(Rows().contains("main.h"));
    // The two messages are the two questions; a failed deletion would have added a third.
    EXPECT_EQ(ui.messages.size(), 2u) << "no failure to report";

    Select({});
    EXPECT_FALSE(MenuItem(*bar->MakeContextMenu(), "Delete")) << "nothing selected";

    // "Headers" was never opened, so this row is the one under "All Files".
    Select({"main.h"});
    ui.QueueAnswer(MessageAnswer::Yes);
    QTest::keyClick(bar->ListWidget(), Qt::Key_Delete);
    EXPECT_EQ(ui.messages.back().text, "Delete the file main.h?");
    EXPECT_FALSE(FileExists(work + "/main.h")) << "the Delete key deletes too";
}

TEST_F(FileOpenBarTest, AFileThatCannotBeDeletedIsReportedAndOneAlreadyGoneIsNot) {
    StartIn();
    bar->ActivateRow(RowOf("C/C++ Source"), false);
    // The rows are selected before the disk changes, so DeleteSelected works from a list that is
    // out of date.
    Select({"a.cpp", "b.c"});
    // Behind the list's back: one file vanishes, the other becomes a folder that is not empty.
    ::unlink((work + "/a.cpp").c_str());
    ::unlink((work + "/b.c").c_str());
    ::mkdir((work + "/b.c").c_str(), 0755);
    // The file inside makes sure that removing b.c fails even if the call used can remove empty
    // folders.
    WriteFileBytes(work + "/b.c/inside", "x");
    ui.QueueAnswer(MessageAnswer::Yes);
    bar->DeleteSelected();
    // One message is the question, the other the report. The report names b.c alone: a.cpp is gone
    // already, which is what was asked for.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, "Cannot delete:\nb.c");
    EXPECT_TRUE(FileExists(work + "/b.c/inside"));
    EXPECT_EQ(Rows().at(2), "Headers") << "the folder is no file row";
}

TEST_F(FileOpenBarTest, PropertiesShowNameTimeAndSize) {
    StartIn();
    bar->ActivateRow(RowOf("Headers"), false);
    Select({"main.h"});
    EXPECT_TRUE(MenuItem(*bar->MakeContextMenu(), "Properties...")->isEnabled());
    std::unique_ptr<QDialog> dialog = bar->MakePropertiesDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "File Properties");
    EXPECT_EQ(dialog->findChild<QLabel*>("fileName")->text().toStdString(), ShortenedPath(work + "/main.h"));
    EXPECT_EQ(dialog->findChild<QLabel*>("fileSize")->text(), "15 bytes");
    EXPECT_FALSE(dialog->findChild<QLabel*>("lastModified")->text().isEmpty());
    // Select drops main.h first, so the group row is the whole selection.
    Select({"Headers"});
    EXPECT_FALSE(bar->MakePropertiesDialog()) << "a group row has no properties";
}

TEST_F(FileOpenBarTest, ChangingTheDirectoryListsTheNewOneWithGroupsClosed) {
    StartIn();
    const std::string other = work + "/other";
    ::mkdir(other.c_str(), 0755);
    WriteFileBytes(other + "/x.c", "x");
    // A group is opened before the change, so the nine rows counted after it show that the new
    // folder starts with its groups closed.
    bar->ActivateRow(RowOf("C/C++ Source"), false);
    chooser.QueueDirectory(other);
    bar->ChangeDirectory();
    EXPECT_EQ(bar->List().Directory(), other);
    EXPECT_EQ(Rows().size(), 9);
    bar->ActivateRow(RowOf("C/C++ Source"), false);
    EXPECT_EQ(Rows().at(2), "x.c");

    QComboBox* volumes = bar->Volumes();
    ASSERT_GT(volumes->count(), 0);
    // The lookup goes by the item's data, not its text. The data is compared as a QByteArray, so
    // the path has to be passed as one.
    const int root = volumes->findData(QByteArray("/"));
    ASSERT_GE(root, 0) << "the root file system is a mounted volume";
    bar->ChooseVolume(root);
    EXPECT_EQ(bar->List().Directory(), "/");
    EXPECT_EQ(Rows().size(), 9);
}

TEST_F(FileOpenBarTest, FileRowsDragOutAsFileUrls) {
    StartIn();
    bar->ActivateRow(RowOf("C/C++ Source"), false);
    QListWidget* list = bar->ListWidget();
    EXPECT_TRUE(list->item(2)->flags().testFlag(Qt::ItemIsDragEnabled));
    EXPECT_FALSE(list->item(1)->flags().testFlag(Qt::ItemIsDragEnabled)) << "a group does not drag";
    // mimeData hands the object over to the caller, hence the unique_ptr. With the group open at
    // row 1, rows 2 and 3 are a.cpp and b.c.
    std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(2, 0), list->model()->index(3, 0)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->urls(), (QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(work + "/a.cpp")),
                                         QUrl::fromLocalFile(QString::fromStdString(work + "/b.c"))}));
    EXPECT_TRUE(data->hasFormat("text/uri-list"));
}

TEST_F(FileOpenBarTest, TheViewCommandHidesAndShowsTheBarAndTheSettingFollows) {
    StartIn("[Options]\nOpenDlg=0\n");
    EXPECT_TRUE(bar->isHidden()) << "start-up hides it when the setting is 0";
    // The state of the command's action is read only after this call, which brings it in line with
    // the bar; the same holds after the bar is shown below.
    Frame().UpdateCommandUi();
    EXPECT_TRUE(Frame().Action(kFileOpenWindow)->isEnabled());
    EXPECT_FALSE(Frame().Action(kFileOpenWindow)->isChecked());

    ASSERT_TRUE(Route(kFileOpenWindow));
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(g_appSettings.m_showOpenWindow);
    Frame().UpdateCommandUi();
    EXPECT_TRUE(Frame().Action(kFileOpenWindow)->isChecked());

    ASSERT_TRUE(Route(kFileOpenWindow));
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(g_appSettings.m_showOpenWindow);
    // Shows the bar once more, so that the value saved at exit is 1 and differs from the 0 the
    // profile began with. The profile is read after Exit, when the settings have been written.
    ASSERT_TRUE(Route(kFileOpenWindow));
    Exit();
    EXPECT_NE(ProfileText().find("OpenDlg=1"), std::string::npos);
}

}  // namespace
}  // namespace lum::test

#include "file_open_bar_test.moc"
