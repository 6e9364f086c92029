// The key table and the way keys reach the view or the command routing.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <set>

#include "resources/command_ids.h"
#include "view/key_bindings.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

TEST(KeyBindingsTest, NoKeyIsBoundTwice) {
    std::set<std::pair<int, int>> keys;
    for (const KeyBinding& binding : KeyBindings()) {
        EXPECT_TRUE(keys.insert({binding.key, static_cast<int>(binding.modifiers.toInt())}).second)
            << binding.key << " bound twice";
        EXPECT_NE(binding.command, 0);
    }
    EXPECT_EQ(keys.size(), KeyBindings().size());
}

TEST(KeyBindingsTest, KeysMapToTheirCommands) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        std::optional<int> command;
    } cases[] = {
        {Qt::Key_Left, Qt::NoModifier, cmd::kCharLeft},
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, cmd::kExtendTextEnd},
        {Qt::Key_Down, Qt::AltModifier, cmd::kNextEmptyLine},
        {Qt::Key_Tab, Qt::ShiftModifier, cmd::kUnindent},
        {Qt::Key_Backtab, Qt::ShiftModifier, cmd::kUnindent},
        {Qt::Key_A, Qt::ControlModifier, cmd::kRedo},
        {Qt::Key_F, Qt::ControlModifier, cmd::kSelectAll},
        {Qt::Key_Plus, Qt::KeypadModifier, cmd::kKeypadCopyLine},
        {Qt::Key_Plus, Qt::NoModifier, std::nullopt},
        {Qt::Key_Up, Qt::KeypadModifier, cmd::kLineUp},
        {Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, cmd::kProperties},
        {Qt::Key_F2, Qt::ControlModifier, cmd::kToggleBookmark},
        {Qt::Key_G, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Tab, Qt::NoModifier, std::nullopt},
        {Qt::Key_Left, Qt::MetaModifier, std::nullopt},
        // The keys other editors here have taught the hands.
        {Qt::Key_F3, Qt::NoModifier, cmd::kFindNext},
        {Qt::Key_F3, Qt::ShiftModifier, cmd::kFindPrevious},
        {Qt::Key_F3, Qt::ControlModifier, cmd::kFindNext},
        {Qt::Key_F3, Qt::AltModifier, cmd::kFind},
        {Qt::Key_H, Qt::ControlModifier, cmd::kReplace},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, cmd::kRedo},
        {Qt::Key_Z, Qt::ControlModifier, cmd::kUndo},
        {Qt::Key_Q, Qt::ControlModifier, cmd::kExit},
        {Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, cmd::kFindInFiles},
        {Qt::Key_F, Qt::ControlModifier, cmd::kSelectAll},
        {Qt::Key_F10, Qt::ShiftModifier, cmd::kContextMenu},
        {Qt::Key_R, Qt::ControlModifier, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandForKey(c.key, c.mods), c.command) << c.key;
}

using KeyRoutingTest = ViewTest;

TEST_F(KeyRoutingTest, KeysTheViewDoesNotHandleGoToTheRouter) {
    CLumView& view = Open("abc");
    RecordingRouter router;
    view.SetRouter(&router);
    PressKeys(&view, {"C-n", "S-F1", "C-p", "F11", "S-F6", "Right", "C-c"});
    EXPECT_EQ(router.routed,
              (std::vector<int>{cmd::kFileNew, cmd::kContextHelp, cmd::kPrint, cmd::kMacroRecord, cmd::kPreviousPane}));
    EXPECT_EQ(view.CaretPos(), 1);
    view.SetRouter(nullptr);
    PressKey(&view, "C-s");
    EXPECT_EQ(Text(), "abc");
}

// A keyboard hands these keys over with the control byte as their text; bound, they run
// their command and type nothing.
TEST_F(KeyRoutingTest, TheKeysOfOtherEditorsRunTheirCommandsAndTypeNoControlBytes) {
    CLumView& view = Open("abc");
    RecordingRouter router;
    view.SetRouter(&router);
    struct Press {
        int key;
        Qt::KeyboardModifiers mods;
        char byte;
    } presses[] = {
        {Qt::Key_Q, Qt::ControlModifier, 0x11},
        {Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, 0x06},
    };
    for (const Press& p : presses) {
        QKeyEvent press(QEvent::KeyPress, p.key, p.mods, QString(QChar(p.byte)));
        QApplication::sendEvent(&view, &press);
    }
    EXPECT_EQ(router.routed, (std::vector<int>{cmd::kExit, cmd::kFindInFiles}));
    EXPECT_EQ(Text(), "abc");

    // Ctrl+Shift+Z redoes what Ctrl+Z undid.
    PressKeys(&view, {"'x'", "C-z"});
    ASSERT_EQ(Text(), "abc");
    QKeyEvent redo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(0x1a)));
    QApplication::sendEvent(&view, &redo);
    EXPECT_EQ(Text(), "xabc");

    // Shift+F10 opens the view's own menu, as the right button does.
    QString opened;
    QTimer::singleShot(0, [&opened] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = popup->objectName();
            popup->close();
        }
    });
    QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(opened, "viewContextMenu");
    EXPECT_EQ(Text(), "xabc");
    view.SetRouter(nullptr);
}

TEST_F(KeyRoutingTest, ViewKeysWinOverWindowShortcutsButAltLettersStayTheMenus) {
    ASSERT_TRUE(doc.Buffer().Assign("abc"));
    QMainWindow window;
    auto* view = new CLumView(doc);
    window.setCentralWidget(view);
    view->OnInitialUpdate();
    int newTriggered = 0;
    int menuTriggered = 0;
    QAction newAction("New", &window);
    newAction.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QObject::connect(&newAction, &QAction::triggered, [&newTriggered] { ++newTriggered; });
    window.addAction(&newAction);
    QAction menuAction("Menu", &window);
    menuAction.setShortcut(QKeySequence(Qt::ALT | Qt::Key_Q));
    QObject::connect(&menuAction, &QAction::triggered, [&menuTriggered] { ++menuTriggered; });
    window.addAction(&menuAction);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    view->setFocus();
    Settle();
    RecordingRouter router;
    view->SetRouter(&router);
    QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(router.routed, std::vector<int>{cmd::kFileNew});
    EXPECT_EQ(newTriggered, 0);
    QTest::keyClick(view, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(menuTriggered, 1);
    QTest::keyClicks(view, "xy");
    EXPECT_EQ(Text(), "xyabc");
}

TEST_F(KeyRoutingTest, UpdateHandlersAnswerForTheViewsCommandsAndPanes) {
    CLumView& view = Open("one\ntwo\tx");
    view.SetCaretAndSelection(9, kNoPos, kNoPos);
    auto ask = [&view](int id) {
        CmdUI state;
        state.id = id;
        EXPECT_TRUE(view.OnUpdateCommand(state)) << id;
        return state;
    };
    EXPECT_EQ(ask(cmd::kPaneLine).text, "000002");
    EXPECT_EQ(ask(cmd::kPaneColumn).text, "0010");
    EXPECT_EQ(ask(cmd::kPaneOverwrite).text, "");
    EXPECT_EQ(ask(cmd::kPaneReadOnly).text, "");
    EXPECT_FALSE(ask(cmd::kUndo).enabled);
    EXPECT_FALSE(ask(cmd::kCopy).enabled);
    EXPECT_FALSE(ask(cmd::kIndent).enabled);
    EXPECT_TRUE(ask(cmd::kCharLeft).enabled);
    PressKeys(&view, {"Ins", "'!'", "S-Left"});
    doc.SetReadOnly(true);
    EXPECT_EQ(ask(cmd::kPaneOverwrite).text, "OVR");
    EXPECT_EQ(ask(cmd::kPaneReadOnly).text, "READ");
    EXPECT_TRUE(ask(cmd::kUndo).enabled);
    EXPECT_TRUE(ask(cmd::kCopy).enabled);
    EXPECT_FALSE(ask(cmd::kCut).enabled);
    EXPECT_TRUE(ask(cmd::kUnindent).enabled);
    EXPECT_TRUE(view.IsOverwrite());
    CmdUI foreign;
    foreign.id = cmd::kFileOpen;
    EXPECT_FALSE(view.OnUpdateCommand(foreign));
    EXPECT_FALSE(view.OnCommand(cmd::kFileOpen));
}

TEST_F(KeyRoutingTest, ViewSignalsFocusAndCaretMoves) {
    CLumView& view = Open("abc\ndef");
    int moves = 0;
    std::vector<bool> activations;
    QObject::connect(&view, &CLumView::caretMoved, [&moves] { ++moves; });
    QObject::connect(&view, &CLumView::activated,
                     [&activations](CLumView*, bool active) { activations.push_back(active); });
    PressKeys(&view, {"Right", "Down", "Up", "Up"});
    EXPECT_EQ(moves, 3);
    view.clearFocus();
    view.setFocus();
    EXPECT_EQ(activations, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace lum::test
