// Qt keys to the journal's key records and back.
#include <gtest/gtest.h>

#include "macro/macro_keys_qt.h"

namespace lum::test {
namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kKeypad = Qt::KeypadModifier;

// A row is a round trip: the key, modifiers and text go in, the virtual key and extended flag are
// expected in the record, and the same key, modifiers and text must come back from playback.
struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    std::uint8_t vk;
    // Tells apart keys that share a virtual key. Return and keypad Enter both give 0x0D, and Enter
    // alone is extended; for 0x24 it is the other way round, with the keypad's Home not extended.
    bool extended;
};

// Each key is pressed with the modifiers held (Shift as a key of its own) and played back.
const KeyCase kCases[] = {
    {Qt::Key_A, kNone, "a", 'A', false},           {Qt::Key_A, kShift, "A", 'A', false},
    {Qt::Key_7, kNone, "7", '7', false},           {Qt::Key_Exclam, kShift, "!", '1', false},
    {Qt::Key_Semicolon, kNone, ";", 0xBA, false},  {Qt::Key_Colon, kShift, ":", 0xBA, false},
    {Qt::Key_QuoteDbl, kShift, "\"", 0xDE, false}, {Qt::Key_Space, kNone, " ", 0x20, false},
    {Qt::Key_Return, kNone, "\r", 0x0D, false},    {Qt::Key_Enter, kKeypad, "\r", 0x0D, true},
    {Qt::Key_Tab, kNone, "\t", 0x09, false},       {Qt::Key_Backtab, kShift, "\t", 0x09, false},
    {Qt::Key_Backspace, kNone, "\b", 0x08, false}, {Qt::Key_Escape, kNone, "\x1b", 0x1B, false},
    {Qt::Key_Home, kNone, "", 0x24, true},         {Qt::Key_Home, kKeypad, "", 0x24, false},
    {Qt::Key_Up, kNone, "", 0x26, true},           {Qt::Key_PageDown, kNone, "", 0x22, true},
    {Qt::Key_Insert, kNone, "", 0x2D, true},       {Qt::Key_5, kKeypad, "5", 0x65, false},
    {Qt::Key_Plus, kKeypad, "+", 0x6B, false},     {Qt::Key_Slash, kKeypad, "/", 0x6F, true},
    {Qt::Key_F1, kNone, "", 0x70, false},          {Qt::Key_F12, kNone, "", 0x7B, false},
};

// Text is read as Latin-1, one character per byte, so "\x1b" is a single character. The key is no
// auto-repeat, and the time is 77 so that the test can find it again in the record.
std::vector<EventMsg> Press(const KeyCase& c, QEvent::Type type = QEvent::KeyPress) {
    return RecordsForKey(type, c.key, c.modifiers, QString::fromLatin1(c.text), false, 77);
}

TEST(MacroKeysQt, KeysBecomeVirtualKeyRecordsAndPlayBackAsTheSameKeys) {
    for (const KeyCase& c : kCases) {
        // Names the failing row by its key code in hex: Key_A shows as 41, with or without Shift.
        SCOPED_TRACE(QString::number(c.key, 16).toStdString());
        std::vector<EventMsg> down = Press(c);
        ASSERT_EQ(down.size(), 1u);
        EXPECT_EQ(down[0].message, kWmKeyDown);
        EXPECT_EQ(down[0].VirtualKey(), c.vk);
        EXPECT_EQ((down[0].paramH & kKeyFlagExtended) != 0, c.extended);
        EXPECT_EQ(down[0].time, 77u);
        std::vector<EventMsg> up = Press(c, QEvent::KeyRelease);
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(up[0].message, kWmKeyUp);

        // A new keyboard for each row, so that Shift held for one row does not leak into the next.
        PlaybackKeyboard keyboard;
        // "a" and "A" both expect virtual key 'A', so Shift has to be played as a press of its own
        // before the key can come back as "A".
        if (c.modifiers & Qt::ShiftModifier)
            keyboard.KeyFor(RecordsForKey(QEvent::KeyPress, Qt::Key_Shift, kShift, {}, false, 0)[0]);
        std::optional<PlaybackKey> played = keyboard.KeyFor(down[0]);
        ASSERT_TRUE(played);
        EXPECT_EQ(played->type, QEvent::KeyPress);
        EXPECT_EQ(played->key, c.key);
        EXPECT_EQ(played->modifiers, c.modifiers);
        EXPECT_EQ(played->text, QString::fromLatin1(c.text));
        played = keyboard.KeyFor(up[0]);
        ASSERT_TRUE(played);
        EXPECT_EQ(played->type, QEvent::KeyRelease);
    }
}

TEST(MacroKeysQt, ModifierKeysHoldTheirModifierUntilReleased) {
    PlaybackKeyboard keyboard;
    // Builds the record of one key without text. The at(0) throws if the key gave no record, where
    // an index would read past the end.
    auto record = [](QEvent::Type type, int key, Qt::KeyboardModifiers mods) {
        return RecordsForKey(type, key, mods, {}, false, 0).at(0);
    };
    keyboard.KeyFor(record(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier));
    std::optional<PlaybackKey> ctrlS = keyboard.KeyFor(record(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier));
    ASSERT_TRUE(ctrlS);
    EXPECT_EQ(ctrlS->key, Qt::Key_S);
    EXPECT_EQ(ctrlS->modifiers, Qt::ControlModifier);
    // With Ctrl the text is the control character of the letter: S is 0x53, less 0x40 is 0x13.
    EXPECT_EQ(ctrlS->text, QString(QChar(0x13)));
    // The release carries NoModifier because Qt reports the modifiers as they stand after the
    // event. The same keyboard then has to give a plain "s" again.
    keyboard.KeyFor(record(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier));
    EXPECT_EQ(keyboard.Modifiers(), Qt::NoModifier);
    EXPECT_EQ(keyboard.KeyFor(record(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier))->text, "s");

    // Alt makes system keys, as the menus want them.
    EventMsg alt = record(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(alt.message, kWmSysKeyDown);
    EventMsg altF = record(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(altF.message, kWmSysKeyDown);
    keyboard.KeyFor(alt);
    std::optional<PlaybackKey> menuKey = keyboard.KeyFor(altF);
    ASSERT_TRUE(menuKey);
    EXPECT_EQ(menuKey->modifiers, Qt::AltModifier);
    // Unlike Ctrl, Alt leaves the letter as the text.
    EXPECT_EQ(menuKey->text, "f");
}

TEST(MacroKeysQt, CharactersWithoutAUsKeyAreKeptAsCharacterRecords) {
    // A national character, and a '/' typed with Shift as on a German keyboard.
    std::vector<EventMsg> e = RecordsForKey(QEvent::KeyPress, Qt::Key_Eacute, kNone, "\u00e9", false, 5);
    ASSERT_EQ(e.size(), 1u);
    // A character record holds the character code where a key record holds the virtual key, then a
    // repeat count of one and the time given.
    EXPECT_EQ(e[0], (EventMsg{kWmChar, 0xE9, kKeyRepeatOne, 5}));
    // On a US keyboard Shift with the slash key types '?', so a '/' with Shift has no US key to
    // stand for it and must be kept as a character.
    std::vector<EventMsg> slash = RecordsForKey(QEvent::KeyPress, Qt::Key_Slash, kShift, "/", false, 5);
    ASSERT_EQ(slash.size(), 1u);
    EXPECT_EQ(slash[0].message, kWmChar);
    // The press already carries the whole character, so its release gives no record at all.
    EXPECT_TRUE(RecordsForKey(QEvent::KeyRelease, Qt::Key_Eacute, kNone, "\u00e9", false, 5).empty());

    PlaybackKeyboard keyboard;
    std::optional<PlaybackKey> played = keyboard.KeyFor(e[0]);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->type, QEvent::KeyPress);
    EXPECT_EQ(played->text, QString(QChar(0xE9)));

    // Keys the journal has no code for, and mouse messages, play nothing.
    EXPECT_TRUE(RecordsForKey(QEvent::KeyPress, Qt::Key_unknown, Qt::ControlModifier, {}, false, 0).empty());
    EXPECT_FALSE(keyboard.KeyFor(EventMsg{519, 10, 20, 0}));
}

TEST(MacroKeysQt, ComposedLettersAndInputMethodTextPlayBackWhole) {
    // A dead key then E gives "é" on the key of E: the E key alone would lose the accent.
    std::vector<EventMsg> composed = RecordsForKey(QEvent::KeyPress, Qt::Key_E, kNone, "\u00e9", false, 5);
    ASSERT_EQ(composed.size(), 1u);
    EXPECT_EQ(composed[0], (EventMsg{kWmChar, 0xE9, kKeyRepeatOne, 5}));
    EXPECT_TRUE(RecordsForKey(QEvent::KeyRelease, Qt::Key_E, kNone, "\u00e9", false, 5).empty());
    // Text of an input method, an emoji among it as two UTF-16 units.
    const QString text = QString::fromUtf8("\xE6\x97\xA5\xF0\x9F\x98\x80");
    std::vector<EventMsg> records = RecordsForText(text, 7);
    // One unit for the first character and two for the emoji make three records.
    ASSERT_EQ(records.size(), 3u);
    PlaybackKeyboard keyboard;
    QString played;
    int keys = 0;
    // The records must go through one keyboard in order, since the two halves of the emoji arrive
    // in separate records. Three records therefore give two keys.
    for (const EventMsg& record : records)
        if (std::optional<PlaybackKey> key = keyboard.KeyFor(record)) {
            played += key->text;
            ++keys;
        }
    EXPECT_EQ(played, text);
    EXPECT_EQ(keys, 2);  // the emoji is one key event, not two halves
}

TEST(MacroKeysQt, RepeatedPressesCarryTheRepeatFlag) {
    // The fifth argument marks an auto-repeat. It has to show in the high parameter of the record
    // and come back as autoRepeat in playback.
    std::vector<EventMsg> held = RecordsForKey(QEvent::KeyPress, Qt::Key_Right, kNone, {}, true, 0);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_NE(held[0].paramH & kKeyFlagRepeat, 0);
    PlaybackKeyboard keyboard;
    EXPECT_TRUE(keyboard.KeyFor(held[0])->autoRepeat);
}

}  // namespace
}  // namespace lum::test
