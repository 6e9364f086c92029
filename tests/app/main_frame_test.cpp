// The main window: its menu bars and their enabling, toolbars, search box, status panes,
// the minute timer's temporary copies, the focus changes and dropped files.
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/doc_manager.h"
#include "app/lum_frame.h"
#include "app/main_frame.h"
#include "app_fixture.h"
#include "resources/command_ids.h"
#include "search/find_dialog.h"
#include "search/search_box.h"
#include "settings/options.h"
#include "text/lum_doc.h"
#include "view/lum_view.h"

namespace lum::test {
namespace {

using namespace cmd;

// Drives a started application through its main window and compares what the window then shows
// with fixed expectations. A profile is written before Start, because the settings under test are
// the ones the start picks up. Commands go in through Route, keys and drops through sendEvent, and
// the minute timer and activation through direct calls of their handlers, so no test waits for a
// clock or a real focus change. Enabling, checks and panes are brought up to date by
// UpdateCommandUi, which has to run between a change and its check. The fixture's ui and chooser
// record questions and file requests.
class MainFrameTest : public AppTest {
protected:
    std::vector<QString> PopupTitles() {
        std::vector<QString> titles;
        for (QMenu* menu : Frame().MenuBarPopups())
            titles.push_back(menu->title());
        return titles;
    }
    // Refreshes before reading, because an action's enabled flag is a stored value that can lag
    // behind the documents. A test can thus change a document and ask at once.
    bool Enabled(int id) {
        Frame().UpdateCommandUi();
        return Frame().Action(id)->isEnabled();
    }
    // Searches the bar as it is now and gives nullptr when no title matches. The title must
    // include its ampersand. Look a menu up again after the first document opens or the last one
    // closes, since the bar is a different one then.
    QMenu* Popup(const QString& title) {
        for (QMenu* menu : Frame().MenuBarPopups())
            if (menu->title() == title)
                return menu;
        return nullptr;
    }
    // Leaves out separators and hidden actions, so an index into this list is not an index into
    // menu->actions(). The menu must not be null. A text keeps its tab and the key name after it.
    static QStringList ItemTexts(QMenu* menu) {
        QStringList texts;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isVisible())
                texts << action->text();
        return texts;
    }
    // Sets the file's modification time well away from what the document saw.
    static void TouchLater(const std::string& path, int seconds) {
        // A void function, as the ASSERT macros need. A failure here ends just this helper, and
        // the calling test runs on.
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The first entry is the access time, the second the modification time. Both get the old
        // modification time plus the given seconds, with the nanoseconds set to 0.
        struct timespec times[2] = {{info.st_mtime + seconds, 0}, {info.st_mtime + seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
};

TEST_F(MainFrameTest, TheMenuBarFollowsWhetherDocumentsAreOpen) {
    ASSERT_TRUE(Start({}));
    EXPECT_FALSE(Frame().ShowsDocumentMenu());
    EXPECT_EQ(PopupTitles(), (std::vector<QString>{"&File", "&View", "W&orkset", "&Tools", "O&ptions", "&Help"}));
    Route(kFileNew);
    EXPECT_TRUE(Frame().ShowsDocumentMenu());
    EXPECT_EQ(PopupTitles(), (std::vector<QString>{"&File", "&Edit", "&View", "W&orkset", "&Macro", "&Tools",
                                                   "O&ptions", "&Window", "&Help"}));
    // Counts the bar's own actions beside the popup list: 9 means the larger set took the place of
    // the 6 menus, where adding it to them would give 15.
    EXPECT_EQ(Frame().menuBar()->actions().size(), 9);
    Route(kFileClose);
    EXPECT_FALSE(Frame().ShowsDocumentMenu());
}

TEST_F(MainFrameTest, ItemsShowTheirTextsKeysAndStateWhenAMenuOpens) {
    ASSERT_TRUE(Start({}));
    QMenu* file = Popup("&File");
    ASSERT_NE(file, nullptr);
    // Qt sends this signal just before a menu opens. Sending it by hand runs the same preparation
    // without putting a menu on the screen, which would wait for input.
    Q_EMIT file->aboutToShow();
    EXPECT_EQ(ItemTexts(file), (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "Open file in pro&ject...\tCtrl+Alt+O",
                                            "P&rint Setup...", "Recent File", "E&xit\tCtrl+Q"}));
    EXPECT_FALSE(Frame().Action(kMruFile1)->isEnabled()) << "an empty recent-file list shows one grayed item";

    QMenu* workset = Popup("W&orkset");
    Q_EMIT workset->aboutToShow();
    // An index into the raw action list, where separators and hidden items count too. A new item
    // or separator ahead of Edit moves it.
    QAction* edit = workset->actions().at(2);
    EXPECT_EQ(edit->text(), "&Edit...");
    EXPECT_FALSE(edit->isEnabled()) << "grayed while no document is open";

    Route(kFileNew);
    // Looked up after the new document, because the document menu bar has now replaced the one the
    // earlier pointers came from.
    QMenu* tools = Popup("&Tools");
    Q_EMIT tools->aboutToShow();
    // Without a Tools section the profile's table offers Make and Make clean.
    EXPECT_EQ(ItemTexts(tools), (QStringList{"&Find in files...\tCtrl+Shift+F", "&Program...", "Make", "Make clean",
                                             "&Terminal", "Clip&board...", "&Directory...", "&Next error\tF4",
                                             "Pre&vious error\tShift+F4", "&Stop tool"}));
}

TEST_F(MainFrameTest, ToolsStandBeforeTheTerminalInBothMenuBars) {
    ASSERT_TRUE(Start({}));
    // No aboutToShow is sent in this test, so SetToolItems has to change the menus by itself. The
    // document bar that appears after kFileNew must show the same tools, though they were set
    // before it was in use.
    Frame().SetToolItems({"Make", "Lint"});
    const QStringList expected{"&Find in files...\tCtrl+Shift+F",
                               "&Program...",
                               "Make",
                               "Lint",
                               "&Terminal",
                               "Clip&board...",
                               "&Directory...",
                               "&Next error\tF4",
                               "Pre&vious error\tShift+F4",
                               "&Stop tool"};
    EXPECT_EQ(ItemTexts(Popup("&Tools")), expected);
    Route(kFileNew);
    EXPECT_EQ(ItemTexts(Popup("&Tools")), expected);
    Frame().SetToolItems({"Run"});
    EXPECT_EQ(ItemTexts(Popup("&Tools")).at(2), "Run");
    // Eight fixed items and one tool make 9. Had Make and Lint stayed beside Run, the count would
    // be 11, so a new list replaces the old one.
    EXPECT_EQ(ItemTexts(Popup("&Tools")).size(), 9);
}

TEST_F(MainFrameTest, CommandsWithoutAHandlerAreDisabledAndNotCarriedOut) {
    ASSERT_TRUE(Start({}));
    for (int id : {kFileNew, kFileOpen, kAbout, kExit, kOpenTerminal, kRunProgram, kChangeDirectory, kClipboardViewer,
                   kFindInFiles, kOpenFileInProject})
        EXPECT_TRUE(Enabled(id)) << id;
    // These need a document or, for the first, a handler. With nothing open they are gray, while
    // the commands in the loop above work on an empty main window.
    for (int id : {kMailAllFiles, kFileSave, kCloseAll, kSaveAll, kTileVertical, kWindowNew})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(kContextHelp));
    // Route reports whether a target took the command, so an unhandled one gives false and has no
    // effect.
    EXPECT_FALSE(Route(kContextHelp));

    RecordingTarget later({kContextHelp});
    app->AddCommandTarget(&later);
    EXPECT_TRUE(Enabled(kContextHelp)) << "a part that is built later enables its commands";
    EXPECT_TRUE(Route(kContextHelp));
    EXPECT_EQ(later.received, (std::vector<int>{kContextHelp}));
    // The target is a local object known to the application by its address. It has to be taken off
    // before it goes out of scope, or the application would keep a dangling pointer.
    app->RemoveCommandTarget(&later);
}

TEST_F(MainFrameTest, DocumentCommandsFollowTheActiveDocument) {
    std::string a = MakeFile("a.c", "int a;\n");
    ASSERT_TRUE(Start({a}));
    for (int id :
         {kFileClose, kFileSaveAs, kProperties, kCloseAll, kSaveAll, kTileVertical, kCascade, kWindowNew, kWindowSplit})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(kFileSave)) << "Save is enabled exactly while the document is modified";
    EXPECT_FALSE(Enabled(kNextPane)) << "one pane has no next one";
    CLumDoc* doc = Frame().ActiveDocument();
    // Arguments are the position, the bytes and their number. One inserted byte is enough to make
    // the document modified and so to enable Save.
    doc->InsertString(0, "x", 1);
    EXPECT_TRUE(Enabled(kFileSave));
}

TEST_F(MainFrameTest, KeysOfTheViewReachTheMainWindowAndTheApplicationOnce) {
    std::string a = MakeFile("a.c", "a\n");
    ASSERT_TRUE(Start({a}));
    CLumView* view = Frame().ActiveView();
    ASSERT_NE(view, nullptr);
    QKeyEvent open(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
    QApplication::sendEvent(view, &open);
    // Exactly one request: the key travels from the view up to the main window, and a second
    // handler on that way would open the file dialog twice.
    EXPECT_EQ(chooser.openRequests.size(), 1u);
    Route(kWindowSplit);
    CLumView* first = Frame().ActiveFrame()->ActiveView();
    // The split gives the frame a second pane, so F6 has somewhere to go. It is sent to the pane
    // that was active, and another one must be active afterwards.
    QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    QApplication::sendEvent(first, &f6);
    EXPECT_NE(Frame().ActiveFrame()->ActiveView(), first);
}

TEST_F(MainFrameTest, FrameKeysAreTheMainWindowsOwnSoTheyWorkWithoutADocument) {
    ASSERT_TRUE(Start({}));
    struct Case {
        int id;
        const char* keys;
    } cases[] = {
        {kFileNew, "Ctrl+N"},  {kFileOpen, "Ctrl+O"}, {kFileSave, "Ctrl+S"}, {kProperties, "Alt+Return"},
        {kMacroRecord, "F11"}, {kMacroPlay, "F12"},   {kNextPane, "F6"},     {kPreviousPane, "Shift+F6"},
    };
    for (const Case& c : cases) {
        QAction* action = Frame().Action(c.id);
        EXPECT_EQ(action->shortcut(), QKeySequence(c.keys)) << c.keys;
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
        // A shortcut works only for an action that has been added to a widget. Without this the
        // key would be set and still do nothing.
        EXPECT_TRUE(Frame().actions().contains(action)) << c.keys;
    }
    // A shortcut on the action would compete with the view for the key. The key name after the tab
    // in the text is there for display.
    EXPECT_TRUE(Frame().Action(kCopy)->shortcut().isEmpty()) << "the view binds its own keys";
    EXPECT_EQ(Frame().Action(kCopy)->text(), "&Copy\tCtrl+C");
}

TEST_F(MainFrameTest, ToolbarsHoldTheirButtonsAndTheSearchBoxInSlotOrder) {
    ASSERT_TRUE(Start({}));
    QList<QAction*> first = Frame().FirstToolbar()->actions();
    // Of 49 slots, 11 to 33 inclusive are 23, and the search box stands in for them as one entry:
    // 49 - 23 + 1 = 27.
    ASSERT_EQ(first.size(), 49 - (33 - 11 + 1) + 1);
    EXPECT_EQ(first[0], Frame().Action(kFileOpenWindow));
    EXPECT_EQ(first[3], Frame().Action(kFileNew));
    EXPECT_TRUE(first[10]->isSeparator());
    // The box is a widget, which a toolbar wraps in an action of its own. It is therefore found
    // through widgetForAction and not by comparing actions.
    EXPECT_EQ(Frame().FirstToolbar()->widgetForAction(first[11]), Frame().SearchBox());
    EXPECT_TRUE(first[12]->isSeparator());
    EXPECT_EQ(first[13], Frame().Action(kFindNext));
    EXPECT_EQ(first.back(), Frame().Action(kAbout));
    QList<QAction*> second = Frame().SecondToolbar()->actions();
    ASSERT_EQ(second.size(), 14);
    EXPECT_EQ(second[9], Frame().Action(kStopRecording));
    EXPECT_EQ(Frame().Action(kFileNew)->toolTip(), "New");
    EXPECT_EQ(Frame().Action(kFileNew)->statusTip(), "Create a new document");
    EXPECT_FALSE(Frame().Action(kFileNew)->icon().isNull());
}

TEST_F(MainFrameTest, SecondToolbarStartsAsTheProfileSaysAndItsToggleFollows) {
    WriteProfile("[Options]\nToolBar2=0\n");
    ASSERT_TRUE(Start({}));
    // isHidden tells whether the toolbar itself was hidden. isVisible would also be false while
    // the main window is not shown.
    EXPECT_TRUE(Frame().SecondToolbar()->isHidden());
    EXPECT_FALSE(Frame().FirstToolbar()->isHidden());
    Frame().UpdateCommandUi();
    EXPECT_FALSE(Frame().Action(kSecondToolbar)->isChecked());
    EXPECT_TRUE(Frame().Action(kViewToolbar)->isChecked());
    Route(kSecondToolbar);
    EXPECT_FALSE(Frame().SecondToolbar()->isHidden());
    Frame().UpdateCommandUi();
    EXPECT_TRUE(Frame().Action(kSecondToolbar)->isChecked());
    Route(kViewToolbar);
    // Hidden right before the exit, yet ToolBar=1 is expected in the profile below. The first
    // toolbar's visible state is thus not what gets written, unlike the second one's.
    EXPECT_TRUE(Frame().FirstToolbar()->isHidden());
    Exit();
    EXPECT_NE(ProfileText().find("ToolBar2=1\n"), std::string::npos);
    EXPECT_NE(ProfileText().find("ToolBar=1\n"), std::string::npos) << "the first toolbar's setting is carried through";
}

TEST_F(MainFrameTest, ChoosingASearchEntryMovesItToTheTop) {
    // D1 is the option word of entry 1. It has to move with its text: after beta is chosen, entry
    // 0 must give 17.
    WriteProfile("[Search]\n0=alpha\n1=beta\nD1=17\n2=gamma\n");
    ASSERT_TRUE(Start({}));
    CSearchBox* box = Frame().SearchBox();
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentIndex(), 0);
    Frame().UpdateCommandUi();
    EXPECT_FALSE(box->isEnabled()) << "without a document the box is disabled";
    // A combo box sends activated for a choice by the user and not for setCurrentIndex, so the
    // test sends it itself. The order becomes beta, alpha, gamma.
    Q_EMIT box->activated(1);
    EXPECT_EQ(box->EntryText(0), "beta");
    EXPECT_EQ(box->EntryOptionWord(0), 17);
    EXPECT_EQ(box->EntryText(1), "alpha");
    EXPECT_EQ(box->currentIndex(), 0);
    box->AddToTop("GAMMA", 2);
    EXPECT_EQ(box->count(), 3) << "the same text in another case replaces the entry";
    EXPECT_EQ(box->EntryText(0), "GAMMA");
}

TEST_F(MainFrameTest, FindFillsTheSearchBoxAndFindNextFollowsIt) {
    std::string a = MakeFile("a.c", "abc abc\n");
    ASSERT_TRUE(Start({a}));
    CSearchBox* box = Frame().SearchBox();
    Frame().UpdateCommandUi();
    // A document is open here, but the box has no entry yet, and that alone keeps it and Find Next
    // disabled. Both come on after the first search.
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(Frame().Router().Query(kFindNext).enabled);
    EXPECT_TRUE(Frame().Router().Query(kFind).enabled);
    EXPECT_TRUE(Frame().Router().Query(kReplace).enabled);
    ASSERT_TRUE(Route(kFind));
    ASSERT_NE(g_pFindDialog, nullptr);
    g_pFindDialog->SetFindWhat("abc");
    g_pFindDialog->PressFindNext();
    // Pressing Find Next closes the dialog and clears the global pointer, so the dialog must not
    // be touched after this press.
    EXPECT_EQ(g_pFindDialog, nullptr);
    ASSERT_EQ(box->count(), 1);
    EXPECT_EQ(box->EntryText(0), "abc");
    Frame().UpdateCommandUi();
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(Frame().Router().Query(kFindNext).enabled);
    ASSERT_TRUE(Route(kFindNext));
    CLumView* view = Frame().ActiveView();
    ASSERT_NE(view, nullptr);
    // The text is "abc abc". The search from the dialog took 0 to 3, and this one goes on from
    // there to the second match, 4 to 7.
    EXPECT_EQ(view->SelStart(), 4);
    EXPECT_EQ(view->SelEnd(), 7);
}

TEST_F(MainFrameTest, SearchTextsShowInTheDocumentsCharacterSet) {
    ASSERT_TRUE(Start({}));
    CSearchBox* box = Frame().SearchBox();
    // The literal is split because a hex escape takes in every hex digit that follows: "\xdfe"
    // would be read as one number too large for a char.
    box->AddToTop(
        "Gr\xf6\xdf"
        "e \x80",
        2, CodePage::Ansi);  // bytes of the ANSI set: o-umlaut, sharp s, euro
    EXPECT_EQ(box->itemText(0), QString::fromUtf8("Gr\u00f6\u00dfe \u20ac"));
    EXPECT_EQ(box->EntryText(0, CodePage::Ansi),
              "Gr\xf6\xdf"
              "e \x80");
    // The same entry searched in a UTF-8 document gives its UTF-8 bytes.
    EXPECT_EQ(box->EntryText(0, CodePage::Utf8),
              "Gr\xc3\xb6\xc3\x9f"
              "e \xe2\x82\xac");
    // The history holds UTF-8 even for text added as ANSI. It is converted on the way in and again
    // when an ANSI document asks for it, so the euro goes from 80 to e2 82 ac and back.
    EXPECT_EQ(box->History().front().text,
              "Gr\xc3\xb6\xc3\x9f"
              "e \xe2\x82\xac");
}

TEST_F(MainFrameTest, StatusPanesShowTheDirectoryTheCaretReadAndTheClock) {
    std::string a = MakeFile("a.c", "one\ntwo\n");
    ASSERT_TRUE(Start({a}));
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    Frame().UpdateCommandUi();
    // The pane shows the directory of the process as it is at the refresh, so the chdir above
    // needs no notice to the window.
    EXPECT_EQ(Frame().PaneText(0), QString::fromStdString(dir.Path()));
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d$").match(Frame().PaneText(kPaneClock)).hasMatch())
        << Frame().PaneText(kPaneClock).toStdString();
    // The caret is at the start of the text. Panes count from 1 and pad with zeros, to six digits
    // for the line and four for the column.
    EXPECT_EQ(Frame().PaneText(kPaneLine), "000001");
    EXPECT_EQ(Frame().PaneText(kPaneColumn), "0001");
    EXPECT_EQ(Frame().PaneText(kPaneReadOnly), "");
    Frame().ActiveDocument()->SetReadOnly(true);
    Frame().UpdateCommandUi();
    EXPECT_EQ(Frame().PaneText(kPaneReadOnly), "READ");
    Route(kFileClose);
    Frame().UpdateCommandUi();
    EXPECT_EQ(Frame().PaneText(kPaneLine), "");
}

TEST_F(MainFrameTest, TheLineEndPaneShowsTheActiveDocumentsKind) {
    ASSERT_TRUE(Start({MakeFile("lf.c", "one\ntwo\n")}));
    Frame().UpdateCommandUi();
    EXPECT_EQ(Frame().PaneText(kPaneLineEnds), "LF");
    app->OpenDocumentFile(MakeFile("crlf.c", "one\r\ntwo\r\n"));
    Frame().UpdateCommandUi();
    EXPECT_EQ(Frame().PaneText(kPaneLineEnds), "CR LF");
    // One CR LF and two LF line ends. The kind must follow the text as it is edited, not stay as
    // found at loading.
    CLumDoc* mixed = app->OpenDocumentFile(MakeFile("mixed.c", "line1\r\nline2\nline3\n"));
    ASSERT_NE(mixed, nullptr);
    Frame().UpdateCommandUi();
    EXPECT_EQ(Frame().PaneText(kPaneLineEnds), "Mixed");
    // With its one CR LF line gone the file is of one kind again.
    mixed->DeleteLine(0, 1);
    Frame().UpdateCommandUi();
    EXPECT_EQ(Frame().PaneText(kPaneLineEnds), "LF");
}

TEST_F(MainFrameTest, TemporaryCopiesComeAtEveryThirdMinuteForModifiedDocumentsOnly) {
    // The key is spelled with a double l, and a different spelling would not set the interval of 3
    // that the counting below depends on.
    WriteProfile("[Options]\nAutoSave=1\nIntervall=3\n");
    std::string a = MakeFile("a.c", "a\n");
    std::string b = MakeFile("b.c", "b\n");
    ASSERT_TRUE(Start({a, b}));
    EXPECT_TRUE(Frame().MinuteTimer()->isActive());
    EXPECT_EQ(Frame().MinuteTimer()->interval(), 60000);
    CLumDoc* docA = app->Documents().FindDocument(a);
    docA->InsertString(0, "x", 1);
    // Each call stands for one minute. The real timer, at 60000 ms, plays no part in the count of
    // three.
    Frame().OnMinuteTimer();
    Frame().OnMinuteTimer();
    EXPECT_FALSE(FileExists(dir.File("a.~c")));
    Frame().OnMinuteTimer();
    // The copy lies beside the file with a tilde put before the extension, a.c giving a.~c.
    // Writing it is not a save, so the document stays modified.
    EXPECT_EQ(ReadFileBytes(dir.File("a.~c")), "xa\n");
    EXPECT_FALSE(FileExists(dir.File("b.~c"))) << "an unmodified document gets no copy";
    EXPECT_TRUE(docA->IsModified());
    EXPECT_EQ(ReadFileBytes(a), "a\n") << "the file itself is not touched";
}

TEST_F(MainFrameTest, NoTemporaryCopiesWithAutoSaveOff) {
    WriteProfile("[Options]\nAutoSave=0\nIntervall=0\n");
    std::string a = MakeFile("a.c", "a\n");
    ASSERT_TRUE(Start({a}));
    Frame().ActiveDocument()->InsertString(0, "x", 1);
    // Three calls would bring a copy at an interval of 3, and the inserted byte makes the document
    // one that needs it. Only the settings keep the copy away.
    for (int i = 0; i < 3; ++i)
        Frame().OnMinuteTimer();
    EXPECT_FALSE(FileExists(dir.File("a.~c")));
}

TEST_F(MainFrameTest, LosingTheFocusSavesDocumentsWithAPathWhenTheSettingIsOn) {
    WriteProfile("[Options]\nSave on focus=1\n");
    std::string a = MakeFile("a.c", "a\n");
    // The /e argument leaves an untitled document active beside a.c, so one focus change meets
    // both kinds: one with a path to save to and one without.
    ASSERT_TRUE(Start({a, "/e"}));
    app->Documents().FindDocument(a)->InsertString(0, "x", 1);
    CLumDoc* untitled = Frame().ActiveDocument();
    untitled->InsertString(0, "new", 1);
    Frame().OnActivateApp(false);
    EXPECT_EQ(ReadFileBytes(a), "xa\n");
    EXPECT_FALSE(app->Documents().FindDocument(a)->IsModified());
    EXPECT_TRUE(untitled->IsModified()) << "an untitled document stays unsaved";
    EXPECT_TRUE(chooser.saveRequests.empty()) << "nobody is asked for a name";
}

TEST_F(MainFrameTest, LosingTheFocusSavesNothingWithTheSettingOff) {
    std::string a = MakeFile("a.c", "a\n");
    // This test writes no "Save on focus" line and relies on the setting being off without one.
    ASSERT_TRUE(Start({a}));
    Frame().ActiveDocument()->InsertString(0, "x", 1);
    Frame().OnActivateApp(false);
    EXPECT_EQ(ReadFileBytes(a), "a\n");
}

TEST_F(MainFrameTest, TheCurrentDirectoryComesBackWhenTheProgramIsActivatedAgain) {
    ASSERT_TRUE(Start({}));
    const std::string sub = dir.File("sub");
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    // The directory is remembered when the program loses the focus, so the chdir before this call
    // is the one that counts. The next one plays the part of a change made in between.
    Frame().OnActivateApp(false);
    ASSERT_EQ(::chdir(sub.c_str()), 0);
    Frame().OnActivateApp(true);
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // getcwd gives a path without symbolic links, so the comparison holds as long as the test
    // directory's own path has none.
    EXPECT_EQ(std::string(cwd), dir.Path());
}

TEST_F(MainFrameTest, AFileChangedOnDiskIsOfferedForReloadingAtActivation) {
    std::string a = MakeFile("a.c", "old\n");
    ASSERT_TRUE(Start({a}));
    CLumDoc* doc = Frame().ActiveDocument();
    WriteFileBytes(a, "new text\n");
    // The write can fall within the same clock tick as the loading. Moving the time 10 seconds on
    // makes the change certain to be noticed.
    TouchLater(a, 10);

    // Queued before the activation, so that the answer is ready when the question comes up.
    ui.QueueAnswer(MessageAnswer::No);
    Frame().OnActivateApp(false);
    Frame().OnActivateApp(true);
    // The question comes from the event loop, so the test lets events run until it is there.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !ui.messages.empty(); }));
    EXPECT_EQ(ui.messages.back().text, a + " was modified by another application.\nDo you want to reload it?");
    EXPECT_EQ(doc->Buffer().Length(), 4) << "No keeps the text";

    ui.QueueAnswer(MessageAnswer::Yes);
    Frame().OnActivateApp(false);
    Frame().OnActivateApp(true);
    ASSERT_TRUE(ProcessEventsUntil([&] { return ui.messages.size() == 2; })) << "asked again at the next activation";
    // "new text" and its line end are 9 bytes, against 4 for "old". The document object stays the
    // same through the reload, so doc can still be used.
    EXPECT_EQ(doc->Buffer().Length(), 9);
    Frame().OnActivateApp(false);
    Frame().OnActivateApp(true);
    // Gives a third question the chance to appear. Without it the count would be checked before a
    // late one could arrive.
    ProcessEvents();
    EXPECT_EQ(ui.messages.size(), 2u) << "after reloading the question is not asked again";
}

TEST_F(MainFrameTest, DroppedFilesOpen) {
    std::string a = MakeFile("a.c", "a");
    std::string b = MakeFile("b.c", "b");
    ASSERT_TRUE(Start({}));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)), QUrl::fromLocalFile(QString::fromStdString(b))});
    // Qt delivers a real drop only where the drag was accepted on entering, so the acceptance is
    // tested first. Both events point to data, which must outlive them.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &drop);
    EXPECT_EQ(app->Documents().Documents().size(), 2u);
    // The files open in the order of the list, which leaves the last one active.
    EXPECT_EQ(Frame().ActiveDocument()->PathName(), b);
}

TEST_F(MainFrameTest, TilingPutsWindowsSideBySideOrOneAboveTheOther) {
    std::string a = MakeFile("a.c", "a");
    std::string b = MakeFile("b.c", "b");
    ASSERT_TRUE(Start({a, b}));
    Frame().resize(800, 600);
    // Lets the new size reach the area that holds the document windows before they are tiled in
    // it.
    ProcessEvents();
    std::vector<CLumFrame*> frames = Frame().Frames();
    ASSERT_EQ(frames.size(), 2u);
    Route(kTileVertical);
    // Side by side means one top edge and one height with different left edges. After
    // kTileHorizontal the width is shared and the top edges differ.
    EXPECT_EQ(frames[0]->geometry().height(), frames[1]->geometry().height());
    EXPECT_EQ(frames[0]->geometry().y(), frames[1]->geometry().y());
    EXPECT_NE(frames[0]->geometry().x(), frames[1]->geometry().x());
    Route(kTileHorizontal);
    EXPECT_EQ(frames[0]->geometry().width(), frames[1]->geometry().width());
    EXPECT_NE(frames[0]->geometry().y(), frames[1]->geometry().y());
}

}  // namespace
}  // namespace lum::test
