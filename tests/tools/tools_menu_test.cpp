// The Tools menu and the Workset commands of the running program: tools from the profile
// on both Tools menus, a tool started with its placeholders expanded from the active view,
// the Parameters dialog, and opening files from the current workset.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QtTest/QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "app/app_fixture.h"
#include "app/main_frame.h"
#include "platform/program_launcher.h"
#include "resources/command_ids.h"
#include "settings/app_settings.h"
#include "settings/options.h"
#include "text/lum_doc.h"
#include "tools/placeholders.h"
#include "tools/tools_menu.h"
#include "tools/workset.h"
#include "tools/workset_commands.h"
#include "view/lum_view.h"

namespace lum::test {
namespace {

using Words = std::vector<std::string>;

// Starts the program with a launcher that records instead of running anything. Each start adds its
// words to started and the directory at that moment to startedIn, so equal indexes belong to the
// same start.
class ToolsMenuTest : public AppTest {
protected:
    ToolsMenuTest() {
        // The lambda holds this, so it must not outlive the fixture. SetProgramLauncher hands back
        // the launcher it replaces, which the destructor puts back.
        m_previousLauncher = SetProgramLauncher([this](const Words& words) {
            started.push_back(words);
            startedIn.push_back(CurrentDirectory());
            return true;
        });
    }
    ~ToolsMenuTest() override {
        SetProgramLauncher(std::move(m_previousLauncher));
        // The setting is global and would otherwise carry a workset over into the next test.
        g_appSettings.m_lastWorkset.clear();
    }

    // The profile has to be written before Start so that the program finds the tools when it comes
    // up. A failing ASSERT leaves this helper alone, not the calling test.
    void StartWithTools(const std::string& tools) {
        WriteProfile("[Tools]\n" + tools);
        ASSERT_TRUE(Start({}));
    }
    // The item texts of the Tools popup of the menu bar in use.
    QStringList ToolsItems() {
        for (QMenu* menu : Frame().MenuBarPopups()) {
            if (menu->title() != "&Tools")
                continue;
            // The popup is never really opened here, so the signal is sent by hand to let the menu
            // take over the current table.
            Q_EMIT menu->aboutToShow();
            QStringList texts;
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->isVisible())
                    texts << action->text();
            return texts;
        }
        // An empty list means that the bar in use has no Tools popup.
        return {};
    }
    // Opens path and puts the caret at byte offset caret of it.
    CLumView* OpenAt(const std::string& path, TextPos caret) {
        // Gives null when no view is active afterwards, so callers check the result before going
        // on.
        app->OpenDocumentFile(path);
        CLumView* view = Frame().ActiveView();
        if (view)
            view->SetCaretAndSelection(caret, -1, -1);
        return view;
    }
    // Answers the next Parameters dialog with text, or cancels it.
    static void AnswerParameters(std::optional<QString> text) {
        // Call this before the command that opens the dialog. The command blocks while the dialog
        // is open, and the zero timer fires inside the dialog's own event loop. The text is moved
        // into the lambda because this function has returned by then.
        QTimer::singleShot(0, [text = std::move(text)] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Parameters");
            auto* edit = dialog->findChild<QLineEdit*>("arguments");
            ASSERT_NE(edit, nullptr);
            EXPECT_TRUE(edit->text().isEmpty()) << "the field starts empty";
            // Return accepts the typed text, and Escape cancels the dialog.
            if (text) {
                QTest::keyClicks(edit, *text);
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                QTest::keyClick(edit, Qt::Key_Escape);
            }
        });
    }

    std::vector<Words> started;
    std::vector<std::string> startedIn;

private:
    ProgramLauncher m_previousLauncher;
};

// Tools2 is missing, so Lint moves up to the second entry and answers to kToolFirst + 1, not to
// the command its key number suggests.
TEST_F(ToolsMenuTest, ToolsOfTheProfileStandBeforeTheTerminalOnBothMenuBars) {
    StartWithTools("Tools1=Make;make;-f $FileName$;$FileDir$;1\nTools3=Lint;lint;;;0\n");
    const QStringList expected{"&Find in files...\tCtrl+Shift+F", "&Program...", "Make", "Lint", "&Terminal"};
    QStringList items = ToolsItems();
    for (const QString& item : expected)
        EXPECT_TRUE(items.contains(item)) << item.toStdString();
    EXPECT_EQ(items.indexOf("Make") + 1, items.indexOf("Lint"));
    EXPECT_EQ(items.indexOf("Lint") + 1, items.indexOf("&Terminal"));
    const ToolEntry& make = ToolsMenuOf(*app)->Table()[0];
    EXPECT_EQ(make.commandLine, "make");
    // Placeholders are kept as written in the table and expanded when the tool is started.
    EXPECT_EQ(make.arguments, "-f $FileName$");
    EXPECT_EQ(make.initialDir, "$FileDir$");
    EXPECT_TRUE(make.askForArguments);

    // Opening a document switches to the other menu bar, whose Tools popup must list the same
    // items.
    app->OpenDocumentFile(MakeFile("a.c", "x\n"));
    ASSERT_TRUE(Frame().ShowsDocumentMenu());
    EXPECT_EQ(ToolsItems(), items) << "the bar with documents shows the same tools";
    EXPECT_TRUE(Frame().Action(cmd::kToolFirst + 1)->isEnabled());
    EXPECT_FALSE(Frame().Action(cmd::kToolFirst + 2)->isEnabled()) << "no third tool";

    // an edited table reaches the menu the next time a menu opens
    ToolsMenuOf(*app)->Table()[0].menuText = "Build";
    // ToolsItems announces the menu as opening, which is when the changed text is picked up. The
    // item keeps its position.
    EXPECT_EQ(ToolsItems().indexOf("Build"), items.indexOf("Make"));
}

// $Target$ is the workset name up to its first dot, so proj.v2.set gives proj, while $Set$ keeps
// the whole name and $SetDir$ the folder with its slash. The sets folder is not created: these
// come from the path text.
TEST_F(ToolsMenuTest, RunningAToolExpandsThePlaceholdersOfTheActiveView) {
    StartWithTools("Tools1=Cc;cc;-c $FileName$ -o $Target$.o +$Line$:$Col$ $Set$ $SetDir$;$FileDir$;0\n");
    // The folder must exist before MakeFile can put the source into it.
    ASSERT_EQ(::mkdir(dir.File("src").c_str(), 0700), 0);
    const std::string source = MakeFile("src/main file.c", "int a;\nint b;\n  int c;\n");
    g_appSettings.m_lastWorkset = dir.File("sets/proj.v2.set");
    ASSERT_NE(OpenAt(source, 16), nullptr);  // line 3, column 3
    ASSERT_TRUE(Route(cmd::kToolFirst));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (Words{"cc", "-c", "main file.c", "-o", "proj.o", "+3:3", "proj.v2.set", dir.File("sets/")}))
        << "a file name with a blank stays one argument";
    // The launcher noted this directory as it was called, so the change happens before the start.
    EXPECT_EQ(startedIn[0], dir.File("src")) << "started in the initial directory";
    EXPECT_EQ(CurrentDirectory(), dir.File("src")) << "the change stays";
}

TEST_F(ToolsMenuTest, WithoutADocumentOnlyTheDirectoryIsKnown) {
    // The brackets make the empty placeholders visible. A bare $File$ would come out empty and its
    // word would be dropped.
    StartWithTools("Tools1=Ls;ls;[$File$] [$FileName$] [$Line$] [$Set$] $Dir$;/no/such/dir;0\n");
    // Sets a known current directory, which $Dir$ reports with a slash added.
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    ASSERT_TRUE(Route(cmd::kToolFirst));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (Words{"ls", "[]", "[]", "[]", "[]", dir.Path() + "/"}));
    EXPECT_EQ(CurrentDirectory(), dir.Path()) << "an invalid initial directory leaves the current one";
    Route(cmd::kToolFirst + 1);
    EXPECT_EQ(started.size(), 1u) << "an empty entry starts nothing";
}

TEST_F(ToolsMenuTest, AnAskingToolTakesTheTypedArgumentsExpandedAndStartsAfterCancel) {
    StartWithTools("Tools1=Grep;grep;ignored stored;;1\n");
    ASSERT_NE(OpenAt(MakeFile("b.c", "one\ntwo\n"), 5), nullptr);  // line 2
    // Each answer is queued right before its command, since the dialog opens while Route is
    // running.
    AnswerParameters(QString("-n $Line$ $FileName$"));
    ASSERT_TRUE(Route(cmd::kToolFirst));
    AnswerParameters(std::nullopt);
    ASSERT_TRUE(Route(cmd::kToolFirst));
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0], (Words{"grep", "-n", "2", "b.c"}));
    EXPECT_EQ(started[1], (Words{"grep"})) << "Cancel starts the tool without arguments";
}

// Passing nullptr drops the recording launcher, so a real process is started. The marker has a
// relative name: it appears in the temporary folder only if the tool runs there, and pwd writes
// the same path into it.
TEST_F(ToolsMenuTest, TheProgramsOwnLauncherStartsTheTool) {
    SetProgramLauncher(nullptr);
    StartWithTools("Tools1=Mark;sh;-c 'pwd > marker.txt';" + dir.Path() + ";0\n");
    ASSERT_TRUE(Route(cmd::kToolFirst));
    // The tool runs on its own after Route returns, so the file is awaited for up to 5 seconds.
    EXPECT_TRUE(ProcessEventsUntil([&] { return ReadFileBytes(dir.File("marker.txt")) == dir.Path() + "\n"; }, 5000));
}

class WorksetCommandsTest : public ToolsMenuTest {
protected:
    CWorksetList* List() { return WorksetCommandsOf(*app)->ListWindow(); }
    // Clicks the entry of the list window that shows path.
    static void ClickEntry(CWorksetList* list, const std::string& path) {
        // Entries show the full path, and an exact match keeps a path from also finding longer
        // ones.
        const QList<QListWidgetItem*> items = list->findItems(QString::fromStdString(path), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // visualItemRect is relative to the viewport, so the click has to go to the viewport and
        // not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
    }
};

TEST_F(WorksetCommandsTest, LoadListsTheWorksetAndAClickOpensTheFile) {
    ASSERT_TRUE(Start({}));
    const std::string a = MakeFile("Alpha.c", "a\n"), b = MakeFile("beta.h", "b\n");
    Workset workset;
    workset.Add(b);
    workset.Add(a);
    ASSERT_TRUE(WriteWorkset(dir.File("proj.set"), workset));
    g_appSettings.m_lastWorkset = dir.File("proj.set");

    g_options.m_permanentFileList = false;
    ASSERT_TRUE(Route(cmd::kWorksetLoad));
    CWorksetList* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text().toStdString(), a) << "sorted, letter case kept";
    EXPECT_FALSE(list->IsPermanent());
    // QPointer turns null once the list is destroyed, which makes the closing observable without
    // touching a dead object.
    QPointer<CWorksetList> transient = list;
    ClickEntry(list, b);
    EXPECT_EQ(Paths(), Words{b});
    // The list may go away after the click has been handled, so events are processed until it
    // does.
    EXPECT_TRUE(ProcessEventsUntil([&] { return transient.isNull(); })) << "a pick closes the transient list";

    g_options.m_permanentFileList = true;
    ASSERT_TRUE(Route(cmd::kWorksetLoad));
    list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsPermanent());
    EXPECT_EQ(list->windowTitle().toStdString(), dir.File("proj.set"));
    ClickEntry(list, a);
    // The second file opens next to the first, in the order of the clicks.
    EXPECT_EQ(Paths(), (Words{b, a}));
    ProcessEvents();
    EXPECT_EQ(List(), list) << "the permanent list stays";
    Route(cmd::kWorksetLoad);
    EXPECT_TRUE(ProcessEventsUntil([&] { return List() != list; })) << "a new list replaces the old one";
}

TEST_F(WorksetCommandsTest, AClickOutsideTheTransientListClosesItWithoutOpening) {
    ASSERT_TRUE(Start({}));
    // MakeFile returns the path of the new file, which becomes the one line of the workset.
    WriteFileBytes(dir.File("one.set"), MakeFile("one.c", "1\n") + "\n");
    g_appSettings.m_lastWorkset = dir.File("one.set");
    g_options.m_permanentFileList = false;
    Route(cmd::kWorksetLoad);
    QPointer<CWorksetList> list = List();
    ASSERT_FALSE(list.isNull());
    // The point is relative to the list, so negative coordinates lie outside it.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_TRUE(ProcessEventsUntil([&] { return list.isNull(); }));
    EXPECT_TRUE(Paths().empty());
}

TEST_F(WorksetCommandsTest, AWorksetThatCannotBeReadIsReported) {
    ASSERT_TRUE(Start({}));
    // This file is never written. Loading it must give one message and no list window.
    g_appSettings.m_lastWorkset = dir.File("gone.set");
    Route(cmd::kWorksetLoad);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Cannot access file list");
    EXPECT_EQ(ui.messages[0].caption, "Error");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(List(), nullptr);
}

TEST_F(WorksetCommandsTest, OpenChoosesTheCurrentWorksetAndLoadAsksForOneFirst) {
    ASSERT_TRUE(Start({}));
    // An empty answer stands for cancelling the picker. The current workset then stays unset, with
    // neither a list nor a message.
    chooser.QueueOpenNames(std::nullopt);
    Route(cmd::kWorksetLoad);
    ASSERT_EQ(chooser.openRequests.size(), 1u) << "no workset yet: the picker comes first";
    EXPECT_EQ(chooser.openRequests[0].title, "Load Workset");
    EXPECT_EQ(chooser.openRequests[0].filters, (std::vector<FileFilter>{{"Workset files (*.set)", "*.set"}}));
    EXPECT_TRUE(chooser.openRequests[0].fileMustExist);
    EXPECT_TRUE(g_appSettings.m_lastWorkset.empty());
    EXPECT_EQ(List(), nullptr) << "cancelling does nothing further";
    EXPECT_TRUE(ui.messages.empty());

    const std::string set = MakeFile("other.set", "");
    chooser.QueueOpenNames(OpenNamesAnswer{{set}, false});
    ASSERT_TRUE(Route(cmd::kWorksetOpen));
    // Opening a workset just makes it the current one. The list appears with the load command.
    EXPECT_EQ(g_appSettings.m_lastWorkset, set);
    EXPECT_EQ(List(), nullptr) << "opening reads nothing yet";
}

// Short lists get a row for each entry: 5 * 16 = 80 and 12 * 16 = 192. A list of 30 is held to 8
// rows, 8 * 16 = 128, and so is lower than one of 12.
TEST(WorksetListTest, TallListsShowEightRows) {
    EXPECT_EQ(CWorksetList::ListHeight(5, 16), 80);
    EXPECT_EQ(CWorksetList::ListHeight(12, 16), 192);
    EXPECT_EQ(CWorksetList::ListHeight(30, 16), 128);
    EXPECT_EQ(CWorksetList::ListHeight(0, 16), 0);
}

}  // namespace
}  // namespace lum::test
