// The key table and the way keys reach the view or the command routing.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <set>

#include "resources/command_ids.h"
#include "resources/command_table.h"
#include "resources/menu_layout.h"
#include "view/context_menu_items.h"
#include "view/key_bindings.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

// Checks the Classic and Common keymaps as tables, then sends key events to a real view and
// watches where they end up. A pressed key is looked up in the installed keymap; a command of the
// view runs there, another goes to the router, and a key without a command may type its text. Most
// of the table tests build their own Keymap, but CommandForKey and the view use the installed one,
// which is shared between tests. A test that installs another map must therefore put the default
// back.
TEST(KeyBindingsTest, NoKeyIsBoundTwiceInEitherMap) {
    for (KeymapKind kind : Keymaps()) {
        const Keymap map(kind);
        std::set<std::pair<int, int>> keys;
        for (const KeyBinding& binding : map.Bindings()) {
            // Key and modifiers count together, so Ctrl+Z and Ctrl+Shift+Z are two entries; insert
            // gives false in second when the same pair is already there.
            EXPECT_TRUE(keys.insert({binding.chord.key, static_cast<int>(binding.chord.modifiers.toInt())}).second)
                << KeymapName(kind) << ": " << KeysText(std::span(&binding.chord, 1)) << " bound twice";
            EXPECT_NE(binding.command, 0);
        }
        // Without a lower limit, an empty or badly shortened map would pass the loop above
        // unnoticed.
        EXPECT_GE(keys.size(), 80u) << KeymapName(kind);
    }
}

// The commands a person reaches: those on a menu, those the view's menu offers and those
// with a key in the Classic map. Each map must leave every one of them on a menu or a key.
std::set<int> CommandsOnMenus() {
    std::set<int> ids;
    // Both menu bars are gathered, with and without a document; grayed items count, since their
    // commands are still on a menu.
    for (auto menu : {NoDocumentMenu(), DocumentMenu()})
        for (const MenuEntry& e : menu)
            if (e.kind == MenuEntryKind::Item || e.kind == MenuEntryKind::GrayedItem)
                ids.insert(e.id);
    // The view's menu is asked for with and without a selection, so a command offered in just one
    // of the two states is found. An id of 0 is no command.
    for (bool selection : {false, true})
        for (const ContextMenuItem& item : ContextMenuItems(selection))
            if (item.id != 0)
                ids.insert(item.id);
    return ids;
}

// The set to check is built from the menus and the Classic keys, then held against both maps. A
// command reached in Classic by key alone thus needs a key of its own in Common, as kDeleteLine
// has Ctrl+Y in one and Ctrl+Shift+K in the other.
TEST(KeyBindingsTest, EveryCommandIsReachableFromMenusOrKeysInEitherMap) {
    const std::set<int> onMenus = CommandsOnMenus();
    const Keymap classic;
    std::set<int> reachable = onMenus;
    for (const KeyBinding& binding : classic.Bindings())
        reachable.insert(binding.command);
    // These are named one by one because a command missing from both menus and Classic keys would
    // not be in the set, and the loop below could not miss it. The unary plus makes each id a
    // plain int, giving the list one element type.
    for (int id : {+cmd::kDeleteWordLeft, +cmd::kDeleteWordRight, +cmd::kDuplicateLine, +cmd::kInsertControlChar,
                   +cmd::kOptionsKeyboard})
        EXPECT_TRUE(reachable.count(id)) << id << " is on no menu and has no key";
    for (KeymapKind kind : Keymaps()) {
        const Keymap map(kind);
        for (int id : reachable) {
            // Has to be an ASSERT, as the message below dereferences the same lookup.
            ASSERT_NE(FindCommand(id), nullptr) << id;
            EXPECT_TRUE(onMenus.count(id) || !map.KeysOf(id).empty())
                << KeymapName(kind) << " leaves \"" << ShortName(*FindCommand(id)) << "\" without a way";
        }
    }
}

TEST(KeyBindingsTest, EveryKeyTextOfTheTablesReads) {
    // An ASSERT inside the lambda leaves only the lambda, so one unreadable text does not keep the
    // rest from being checked.
    auto check = [](std::string_view text, int command) {
        std::optional<std::vector<KeyChord>> keys = ReadKeys(text);
        ASSERT_TRUE(keys.has_value()) << command << ": \"" << text << "\"";
        // Names are separated by commas, so "Ctrl+A, Shift+Backspace, Ctrl+Shift+Z" with two
        // commas must give three chords, and an empty text none. A name that was silently dropped
        // shows up as a wrong count.
        const auto names = static_cast<std::size_t>(std::count(text.begin(), text.end(), ',') + (text.empty() ? 0 : 1));
        EXPECT_EQ(keys->size(), names) << command << ": \"" << text << "\"";
    };
    for (const CommandInfo& info : CommandTable())
        check(info.keys, info.id);
    // The rows in which a map departs from the command table carry key texts of their own and are
    // read the same way.
    for (KeymapKind kind : Keymaps())
        for (const CommandKeys& row : ChangedKeys(kind))
            check(row.keys, row.command);
    // One unknown name spoils the whole text: "Ctrl+D, Bogus" gives no result at all, not just
    // Ctrl+D.
    EXPECT_FALSE(ReadKeys("Ctrl+Shift+Nothing").has_value());
    EXPECT_FALSE(ReadKeys("Ctrl+D, Bogus").has_value());
    // An empty text is valid and means a command without keys, unlike the missing result of an
    // unreadable one.
    EXPECT_EQ(ReadKeys("")->size(), 0u);
}

// Takes each command's keys through KeyText and back through ReadKeys. The vectors are compared in
// order, so the text must also keep the sequence of the keys, and a command without keys must give
// a text that reads as an empty list.
TEST(KeyBindingsTest, KeyTextsReadBackAsTheSameKeys) {
    for (KeymapKind kind : Keymaps()) {
        const Keymap map(kind);
        for (const CommandInfo& info : CommandTable()) {
            const std::vector<KeyChord> keys = map.KeysOf(info.id);
            EXPECT_EQ(ReadKeys(map.KeyText(info.id)), keys) << map.KeyText(info.id);
        }
    }
}

// The keys of each map that tell them apart, and keys that are the same in both.
TEST(KeyBindingsTest, EachMapGivesItsKeysTheirCommands) {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // An empty optional says that the map leaves the key unbound.
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        std::optional<int> classic;
        std::optional<int> common;
    } cases[] = {
        {Qt::Key_F, ctrl, cmd::kSelectAll, cmd::kFind},
        {Qt::Key_A, ctrl, cmd::kRedo, cmd::kSelectAll},
        {Qt::Key_Y, ctrl, cmd::kDeleteLine, cmd::kRedo},
        {Qt::Key_Z, ctrlShift, cmd::kRedo, cmd::kRedo},
        {Qt::Key_H, ctrl, cmd::kReplace, cmd::kReplace},
        {Qt::Key_G, ctrl, std::nullopt, cmd::kGotoLine},
        {Qt::Key_L, ctrl, cmd::kGotoLine, std::nullopt},
        {Qt::Key_W, ctrl, cmd::kOutline, cmd::kFileClose},
        {Qt::Key_K, ctrlShift, std::nullopt, cmd::kDeleteLine},
        {Qt::Key_D, ctrl, std::nullopt, cmd::kDuplicateLine},
        {Qt::Key_Tab, ctrl, std::nullopt, cmd::kTabNext},
        {Qt::Key_Backtab, ctrlShift, std::nullopt, cmd::kTabPrevious},
        {Qt::Key_Tab, ctrlShift, std::nullopt, cmd::kTabPrevious},
        {Qt::Key_O, ctrlShift, std::nullopt, cmd::kOutline},
        {Qt::Key_S, ctrlShift, std::nullopt, cmd::kFileSaveAs},
        {Qt::Key_F3, Qt::AltModifier, cmd::kFind, cmd::kFind},
        {Qt::Key_Backspace, ctrl, cmd::kDeleteWordLeft, cmd::kDeleteWordLeft},
        {Qt::Key_Delete, ctrl, cmd::kDeleteWordRight, cmd::kDeleteWordRight},
        {Qt::Key_Backspace, Qt::ShiftModifier, cmd::kRedo, cmd::kRedo},
        {Qt::Key_Left, Qt::NoModifier, cmd::kCharLeft, cmd::kCharLeft},
        {Qt::Key_S, ctrl, cmd::kFileSave, cmd::kFileSave},
        {Qt::Key_Slash, ctrl, std::nullopt, cmd::kToggleComment},
    };
    const Keymap classic(KeymapKind::Classic);
    const Keymap common(KeymapKind::Common);
    for (const Case& c : cases) {
        EXPECT_EQ(classic.CommandOf(c.key, c.mods), c.classic) << "Classic " << c.key;
        EXPECT_EQ(common.CommandOf(c.key, c.mods), c.common) << "Common " << c.key;
    }
    // The order of the keys is part of the expectation: redo lists Ctrl+Y first in Common and
    // Ctrl+A first in Classic.
    EXPECT_EQ(common.KeyText(cmd::kRedo), "Ctrl+Y, Ctrl+Shift+Z, Shift+Backspace");
    EXPECT_EQ(classic.KeyText(cmd::kRedo), "Ctrl+A, Shift+Backspace, Ctrl+Shift+Z");
    // Qt reports Shift+Tab as Key_Backtab, so the cases above expect both Key_Tab and Key_Backtab
    // with Ctrl+Shift to work; the text still names the key once.
    EXPECT_EQ(common.KeyText(cmd::kTabPrevious), "Ctrl+Shift+Tab");
}

TEST(KeyBindingsTest, AKeyAnotherCommandHoldsIsRefusedAndNothingChanges) {
    Keymap map(KeymapKind::Common);
    const std::vector<KeyChord> before = map.KeysOf(cmd::kDeleteLine);
    // Both keys are taken in Common, Ctrl+E by kLastEditPosition and Ctrl+D by kDuplicateLine; the
    // conflict reported is that of the first one in the list.
    const std::vector<KeyChord> wanted = *ReadKeys("Ctrl+E, Ctrl+D");
    std::optional<KeyConflict> conflict = map.SetKeys(cmd::kDeleteLine, wanted);
    ASSERT_TRUE(conflict.has_value());
    EXPECT_EQ(conflict->holder, cmd::kLastEditPosition);
    EXPECT_EQ(ConflictMessage(*conflict), "Ctrl+E is already the key of \"Last edit\".");
    // A refused change is refused whole: the command keeps its old keys and the holder keeps
    // Ctrl+E.
    EXPECT_EQ(map.KeysOf(cmd::kDeleteLine), before);
    EXPECT_EQ(map.CommandOf(Qt::Key_E, Qt::ControlModifier), cmd::kLastEditPosition);
    // Its own keys again, and a free one, are no conflict.
    const std::vector<KeyChord> free = *ReadKeys("Ctrl+Shift+K, Ctrl+Shift+Y");
    EXPECT_FALSE(map.SetKeys(cmd::kDeleteLine, free).has_value());
    EXPECT_EQ(map.KeyText(cmd::kDeleteLine), "Ctrl+Shift+K, Ctrl+Shift+Y");
}

TEST(KeyBindingsTest, CommandsMayTradeKeysAllAtOnce) {
    Keymap map;
    // Copy and cut exchange keys, while paste asks for Ctrl+B, which belongs to a command outside
    // the list.
    std::vector<std::pair<int, std::vector<KeyChord>>> trade = {
        {cmd::kCopy, *ReadKeys("Ctrl+X")}, {cmd::kCut, *ReadKeys("Ctrl+C")}, {cmd::kPaste, *ReadKeys("Ctrl+B")}};
    // The new keys are judged together, so copy may have Ctrl+X because cut moves to Ctrl+C in the
    // same call. A conflict stops just the command it concerns: the exchange goes through and
    // paste is left as it was.
    const std::vector<KeyConflict> conflicts = map.SetAllKeys(trade);
    // Stops the test before conflicts[0] is read from an empty vector.
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts[0].holder, cmd::kAppendToClipboard);
    EXPECT_EQ(map.CommandOf(Qt::Key_X, Qt::ControlModifier), cmd::kCopy);
    EXPECT_EQ(map.CommandOf(Qt::Key_C, Qt::ControlModifier), cmd::kCut);
    EXPECT_EQ(map.KeyText(cmd::kPaste), "Ctrl+V, Shift+Ins") << "the refused command keeps its keys";
}

// Asks the installed keymap, which has to be the default Classic one here. The keypad flag matters
// for plus, which is a command on the keypad and plain text elsewhere, but not for Up. Tab alone
// has no command, since the view types it.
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
    // The first five belong to the window and must reach the router in this order; Right and
    // Ctrl+C are the view's own and must not appear there.
    PressKeys(&view, {"C-n", "S-F1", "C-p", "F11", "S-F6", "Right", "C-c"});
    EXPECT_EQ(router.routed,
              (std::vector<int>{cmd::kFileNew, cmd::kContextHelp, cmd::kPrint, cmd::kMacroRecord, cmd::kPreviousPane}));
    EXPECT_EQ(view.CaretPos(), 1);
    // With no router, a command the view does not handle must simply be dropped, leaving the text
    // alone.
    view.SetRouter(nullptr);
    PressKey(&view, "C-s");
    EXPECT_EQ(Text(), "abc");
}

// Every Ctrl+letter, with and without Shift, in both maps: a bound key is its command (which
// the view runs before any typing), an unbound one does nothing, and none types its
// control byte.
TEST_F(KeyRoutingTest, NoUnboundCtrlLetterTypesAControlByteInEitherMap) {
    for (KeymapKind kind : Keymaps()) {
        // Installed before the view is opened, and read by both CommandForKey and the view, so the
        // test and the view agree on which keys are bound.
        UseKeymap(Keymap(kind));
        CLumView& view = Open("one\ntwo\n");
        int unbound = 0;
        for (Qt::KeyboardModifiers mods :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
            // Relies on Qt numbering Key_A to Key_Z without gaps, in the order of the ASCII
            // letters.
            for (int letter = Qt::Key_A; letter <= Qt::Key_Z; ++letter) {
                // Bound keys are left out, as their commands may well change the text.
                if (CommandForKey(letter, mods))
                    continue;
                ++unbound;
                // The control byte is the letter's place in the alphabet: A gives 1, K gives 11
                // and Z gives 26. It is sent as the event's text, so a view that typed whatever
                // text it received would fail.
                const auto byte = static_cast<char16_t>(letter - Qt::Key_A + 1);
                QKeyEvent press(QEvent::KeyPress, letter, mods, QString(QChar(byte)));
                QApplication::sendEvent(&view, &press);
                EXPECT_EQ(Text(), "one\ntwo\n")
                    << KeymapName(kind) << ": unbound Ctrl+" << (mods & Qt::ShiftModifier ? "Shift+" : "")
                    << static_cast<char>(letter) << " changed the text";
            }
        }
        // Of the 52 combinations more than 20 must really have been pressed; otherwise a lookup
        // that answered for every key would let the loop pass untested.
        EXPECT_GT(unbound, 20) << KeymapName(kind);
    }
    // Puts the default map back for the tests that follow. Nothing above returns early, so this
    // line is reached even after a failed check.
    UseKeymap(Keymap());
}

TEST_F(KeyRoutingTest, ControlKeysThatAreNotCommandsTypeNothingButAltGrCharactersType) {
    CLumView& view = Open("ab");
    struct Press {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
    } presses[] = {
        {Qt::Key_K, Qt::ControlModifier, QString(QChar(0x0b))},
        {Qt::Key_2, Qt::ControlModifier, QString("2")},
        {Qt::Key_BracketLeft, Qt::ControlModifier, QString(QChar(0x1b))},
        {Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1b))},
        {Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x7f))},
        {Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, QString("@")},
    };
    // The first five presses cover control bytes with and without Ctrl, the delete byte 0x7f, and
    // a printable "2" that must be ignored because Ctrl is held. The last has Ctrl and Alt
    // together, which is how AltGr can arrive, and its "@" has to be typed.
    for (const Press& p : presses) {
        QKeyEvent press(QEvent::KeyPress, p.key, p.mods, p.text);
        QApplication::sendEvent(&view, &press);
    }
    EXPECT_EQ(Text(), "@ab");
}

// Insert control character takes the next key as the byte it stands for, once.
TEST_F(KeyRoutingTest, InsertControlCharacterTypesTheNextKeyAsItsByte) {
    CLumView& view = Open("");
    struct Press {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
    } presses[] = {
        {Qt::Key_D, Qt::ControlModifier, QString(QChar(0x04))},
        {Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1b))},
        {Qt::Key_L, Qt::ControlModifier, QString()},  // no text: the key tells the byte
        {Qt::Key_Return, Qt::NoModifier, QString("\r")},
        {Qt::Key_Tab, Qt::NoModifier, QString("\t")},
    };
    std::string expected;
    for (const Press& p : presses) {
        // The command covers a single key, so it is given again before each press.
        view.OnCommand(cmd::kInsertControlChar);
        // Ctrl alone first, as it is pressed before the letter.
        QKeyEvent control(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        // The Ctrl press must not use up the waiting command, or the letter after it would be
        // handled as an ordinary key.
        QApplication::sendEvent(&view, &control);
        QKeyEvent press(QEvent::KeyPress, p.key, p.mods, p.text);
        QApplication::sendEvent(&view, &press);
    }
    // Escape, Return and Tab go in as bytes 0x1b, 0x0d and 0x09 instead of doing their usual work.
    // Ctrl+L arrived without text, so its 0x0c was worked out from the key, L being the twelfth
    // letter.
    EXPECT_EQ(Text(), std::string("\x04\x1b\x0c\r\t"));
    // Only the one key after the command: the next Ctrl+D is Classic's nothing again.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier, QString(QChar(0x04)));
    QApplication::sendEvent(&view, &again);
    EXPECT_EQ(Text(), std::string("\x04\x1b\x0c\r\t"));
}

// A keyboard hands these keys over with the control byte as their text; bound, they run
// their command and type nothing.
TEST_F(KeyRoutingTest, TheKeysOfOtherEditorsRunTheirCommandsAndTypeNoControlBytes) {
    CLumView& view = Open("abc");
    RecordingRouter router;
    // The view holds a pointer to this local router, so it is taken away again at the end of the
    // test.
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
    // Redo is worth testing only once undo has really removed the x, so a failure here ends the
    // test.
    ASSERT_EQ(Text(), "abc");
    QKeyEvent redo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(0x1a)));
    QApplication::sendEvent(&view, &redo);
    EXPECT_EQ(Text(), "xabc");

    // Shift+F10 opens the view's own menu, as the right button does.
    QString opened;
    // Queued before the key is pressed, because the name is read as soon as keyClick returns: the
    // timer has to run while the menu is still open. Closing the popup lets the click finish, and
    // with no popup the name stays empty and the check fails.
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
    // The window takes ownership of the view, so nothing here deletes it.
    window.setCentralWidget(view);
    // This view is not made through Open, so its initial update is called by hand before it is
    // shown.
    view->OnInitialUpdate();
    int newTriggered = 0;
    int menuTriggered = 0;
    // The actions stand after the window so that they are destroyed first and take themselves off
    // their parent, which would otherwise delete objects living on the stack.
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
    // Qt matches window shortcuts only in the active window, and key handling in the view needs
    // the focus, so both are set before any key is sent.
    window.activateWindow();
    view->setFocus();
    Settle();
    RecordingRouter router;
    view->SetRouter(&router);
    // Ctrl+N is both a key of the view's map and a shortcut of the window. Qt offers such a key to
    // the focused widget first, and the view claims it: the router gets the command and the action
    // stays untriggered.
    QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(router.routed, std::vector<int>{cmd::kFileNew});
    EXPECT_EQ(newTriggered, 0);
    // Alt+Q is not claimed by the view, so the window's action gets it.
    QTest::keyClick(view, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(menuTriggered, 1);
    QTest::keyClicks(view, "xy");
    EXPECT_EQ(Text(), "xyabc");
}

TEST_F(KeyRoutingTest, UpdateHandlersAnswerForTheViewsCommandsAndPanes) {
    CLumView& view = Open("one\ntwo\tx");
    view.SetCaretAndSelection(9, kNoPos, kNoPos);
    // Checks that the view answers for the command and hands back the filled state, so the lines
    // below can look at its text or enabled flag.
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
    // Nothing has been edited or selected yet, so undo, copy and indent are off, while moving the
    // caret is possible.
    EXPECT_FALSE(ask(cmd::kUndo).enabled);
    EXPECT_FALSE(ask(cmd::kCopy).enabled);
    EXPECT_FALSE(ask(cmd::kIndent).enabled);
    EXPECT_TRUE(ask(cmd::kCharLeft).enabled);
    // Switches to overwriting, types one character to have something to undo, and selects it.
    // Read-only has to follow, or the typing would be refused.
    PressKeys(&view, {"Ins", "'!'", "S-Left"});
    doc.SetReadOnly(true);
    EXPECT_EQ(ask(cmd::kPaneOverwrite).text, "OVR");
    EXPECT_EQ(ask(cmd::kPaneReadOnly).text, "READ");
    EXPECT_TRUE(ask(cmd::kUndo).enabled);
    EXPECT_TRUE(ask(cmd::kCopy).enabled);
    // Read-only turns cut off although there is a selection; copy, which changes nothing, stays
    // on.
    EXPECT_FALSE(ask(cmd::kCut).enabled);
    EXPECT_TRUE(ask(cmd::kUnindent).enabled);
    EXPECT_TRUE(view.IsOverwrite());
    // For a command that is not its own, the view returns false from both calls, which tells the
    // caller that it was not handled.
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
    // Four keys but three moves: the second Up is pressed on the first line, where the caret stays
    // put and no signal may come.
    PressKeys(&view, {"Right", "Down", "Up", "Up"});
    EXPECT_EQ(moves, 3);
    // The view must already have the focus from Open, as clearing a focus it does not have would
    // signal nothing. Losing it reports false, regaining it true.
    view.clearFocus();
    view.setFocus();
    EXPECT_EQ(activations, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace lum::test
