#include "macro/macro_keys_qt.h"

#include <QKeyEvent>

#include <array>

namespace lum {
namespace {

// Virtual-key codes that the code below names.
constexpr std::uint8_t kVkTab = 0x09;
constexpr std::uint8_t kVkShift = 0x10;
constexpr std::uint8_t kVkControl = 0x11;
constexpr std::uint8_t kVkMenu = 0x12;
constexpr std::uint8_t kVkLeftWin = 0x5B;
constexpr std::uint8_t kVkRightWin = 0x5C;
constexpr std::uint8_t kVkF1 = 0x70;
constexpr int kFunctionKeys = 24;

// A key that is the same key whatever Shift does. keypad: the key lies on the keypad
// (Qt's KeypadModifier); extended: the journal marks it as an extended key, which tells
// the navigation block from the keypad with Num Lock off.
struct NamedKey {
    int qtKey;
    std::uint8_t vk;
    bool keypad;
    bool extended;
    const char* text;  // what the key types without Ctrl and Alt
};

// The order of rows matters where two share a virtual key and extended flag, since FindNamedVk
// returns the first: 0x09 plays back as Tab rather than Backtab, and 0x6E as a period rather than
// a comma.
constexpr auto kNamedKeys = std::to_array<NamedKey>({
    {Qt::Key_Backspace, 0x08, false, false, "\b"},
    {Qt::Key_Tab, kVkTab, false, false, "\t"},
    {Qt::Key_Backtab, kVkTab, false, false, "\t"},
    {Qt::Key_Clear, 0x0C, true, false, ""},
    {Qt::Key_Return, 0x0D, false, false, "\r"},
    {Qt::Key_Enter, 0x0D, true, true, "\r"},
    {Qt::Key_Shift, kVkShift, false, false, ""},
    {Qt::Key_Control, kVkControl, false, false, ""},
    {Qt::Key_Alt, kVkMenu, false, false, ""},
    {Qt::Key_AltGr, kVkMenu, false, true, ""},
    {Qt::Key_Pause, 0x13, false, false, ""},
    {Qt::Key_CapsLock, 0x14, false, false, ""},
    {Qt::Key_Escape, 0x1B, false, false, "\x1b"},
    {Qt::Key_Space, 0x20, false, false, " "},
    {Qt::Key_PageUp, 0x21, false, true, ""},
    {Qt::Key_PageDown, 0x22, false, true, ""},
    {Qt::Key_End, 0x23, false, true, ""},
    {Qt::Key_Home, 0x24, false, true, ""},
    {Qt::Key_Left, 0x25, false, true, ""},
    {Qt::Key_Up, 0x26, false, true, ""},
    {Qt::Key_Right, 0x27, false, true, ""},
    {Qt::Key_Down, 0x28, false, true, ""},
    {Qt::Key_Print, 0x2C, false, true, ""},
    {Qt::Key_Insert, 0x2D, false, true, ""},
    {Qt::Key_Delete, 0x2E, false, true, "\x7f"},
    // The keypad with Num Lock off.
    {Qt::Key_PageUp, 0x21, true, false, ""},
    {Qt::Key_PageDown, 0x22, true, false, ""},
    {Qt::Key_End, 0x23, true, false, ""},
    {Qt::Key_Home, 0x24, true, false, ""},
    {Qt::Key_Left, 0x25, true, false, ""},
    {Qt::Key_Up, 0x26, true, false, ""},
    {Qt::Key_Right, 0x27, true, false, ""},
    {Qt::Key_Down, 0x28, true, false, ""},
    {Qt::Key_Insert, 0x2D, true, false, ""},
    {Qt::Key_Delete, 0x2E, true, false, ""},
    {Qt::Key_Meta, kVkLeftWin, false, true, ""},
    {Qt::Key_Menu, 0x5D, false, true, ""},
    // The keypad with Num Lock on.
    {Qt::Key_0, 0x60, true, false, "0"},
    {Qt::Key_1, 0x61, true, false, "1"},
    {Qt::Key_2, 0x62, true, false, "2"},
    {Qt::Key_3, 0x63, true, false, "3"},
    {Qt::Key_4, 0x64, true, false, "4"},
    {Qt::Key_5, 0x65, true, false, "5"},
    {Qt::Key_6, 0x66, true, false, "6"},
    {Qt::Key_7, 0x67, true, false, "7"},
    {Qt::Key_8, 0x68, true, false, "8"},
    {Qt::Key_9, 0x69, true, false, "9"},
    {Qt::Key_Asterisk, 0x6A, true, false, "*"},
    {Qt::Key_Plus, 0x6B, true, false, "+"},
    {Qt::Key_Minus, 0x6D, true, false, "-"},
    {Qt::Key_Period, 0x6E, true, false, "."},
    {Qt::Key_Comma, 0x6E, true, false, ","},
    {Qt::Key_Slash, 0x6F, true, true, "/"},
    {Qt::Key_NumLock, 0x90, false, true, ""},
    {Qt::Key_ScrollLock, 0x91, false, false, ""},
});

// The keys of the US layout that type a character, with and without Shift. Letters
// (virtual keys 'A' to 'Z') follow the same rule and are not listed.
struct CharacterKey {
    std::uint8_t vk;
    char plain;
    char shifted;
};

constexpr auto kCharacterKeys = std::to_array<CharacterKey>({
    {'0', '0', ')'},   {'1', '1', '!'},  {'2', '2', '@'},   {'3', '3', '#'},  {'4', '4', '$'},  {'5', '5', '%'},
    {'6', '6', '^'},   {'7', '7', '&'},  {'8', '8', '*'},   {'9', '9', '('},  {0xBA, ';', ':'}, {0xBB, '=', '+'},
    {0xBC, ',', '<'},  {0xBD, '-', '_'}, {0xBE, '.', '>'},  {0xBF, '/', '?'}, {0xC0, '`', '~'}, {0xDB, '[', '{'},
    {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
});

// Qt's codes for these keys equal both the capital letters and their virtual keys, so they need no
// table.
bool IsLetterKey(int key) { return key >= Qt::Key_A && key <= Qt::Key_Z; }

const NamedKey* FindNamedKey(int qtKey, bool keypad) {
    for (const NamedKey& entry : kNamedKeys)
        if (entry.qtKey == qtKey && entry.keypad == keypad)
            return &entry;
    return nullptr;
}

// Prefers the row whose extended flag agrees: 0x21 gives the navigation block's Page Up with the
// flag and the keypad's without it. If none agrees, the first row with that virtual key serves, so
// 0x5D without the flag is still the Menu key.
const NamedKey* FindNamedVk(std::uint8_t vk, bool extended) {
    const NamedKey* any = nullptr;
    for (const NamedKey& entry : kNamedKeys) {
        if (entry.vk != vk)
            continue;
        if (entry.extended == extended)
            return &entry;
        if (!any)
            any = &entry;
    }
    return any;
}

const CharacterKey* FindCharacterVk(std::uint8_t vk) {
    for (const CharacterKey& entry : kCharacterKeys)
        if (entry.vk == vk)
            return &entry;
    return nullptr;
}

struct KeyCode {
    std::uint8_t vk;
    bool extended;
};

// The virtual key of a Qt key with the Shift state in force, if the US layout has one.
std::optional<KeyCode> VirtualKeyOf(int key, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (const NamedKey* named = FindNamedKey(key, keypad))
        return KeyCode{named->vk, named->extended};
    // A keypad key without a keypad row of its own falls back to the main one: Return with the
    // keypad modifier becomes a plain 0x0D.
    if (keypad)
        if (const NamedKey* named = FindNamedKey(key, false))
            return KeyCode{named->vk, named->extended};
    // F5 gives 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys)
        return KeyCode{static_cast<std::uint8_t>(kVkF1 + (key - Qt::Key_F1)), false};
    if (IsLetterKey(key))
        return KeyCode{static_cast<std::uint8_t>(key), false};
    // Qt reports the character as shifted, so Shift+1 arrives as '!' and is found in the shifted
    // column as key '1'. A '!' typed without Shift, as on some other layouts, finds nothing here,
    // and the caller records its text instead.
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    for (const CharacterKey& entry : kCharacterKeys)
        if (key == static_cast<unsigned char>(shift ? entry.shifted : entry.plain))
            return KeyCode{entry.vk, false};
    return std::nullopt;
}

// Windows sends system key messages for keys pressed with Alt, but ordinary ones when Ctrl is held
// as well.
bool MenuKeyHeld(Qt::KeyboardModifiers modifiers) {
    return modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier);
}

// Text a key typed that its US key would not type: a letter composed with a dead key comes
// on the key of its base letter ("é" on E), and replaying that key would lose the accent.
bool TypesOtherThanUsKey(const QString& text, Qt::KeyboardModifiers modifiers) {
    if (text.isEmpty() || modifiers.testFlag(Qt::ControlModifier) || MenuKeyHeld(modifiers))
        return false;
    for (QChar unit : text)
        if (unit.unicode() >= 0x80)
            return true;
    return false;
}

std::vector<EventMsg> CharacterRecords(const QString& text, std::uint32_t time) {
    std::vector<EventMsg> records;
    // One record per UTF-16 unit: an emoji yields two, high surrogate first, which KeyFor joins
    // again.
    for (QChar unit : text)
        records.push_back({kWmChar, unit.unicode(), kKeyRepeatOne, time});
    return records;
}

}  // namespace

std::vector<EventMsg> RecordsForText(const QString& text, std::uint32_t time) { return CharacterRecords(text, time); }

std::vector<EventMsg> RecordsForKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text,
                                    bool autoRepeat, std::uint32_t time) {
    const bool press = type == QEvent::KeyPress;
    if (TypesOtherThanUsKey(text, modifiers))
        return press ? CharacterRecords(text, time) : std::vector<EventMsg>{};
    if (std::optional<KeyCode> code = VirtualKeyOf(key, modifiers)) {
        const bool system = code->vk == kVkMenu || MenuKeyHeld(modifiers);
        const std::uint16_t message = press ? (system ? kWmSysKeyDown : kWmKeyDown) : (system ? kWmSysKeyUp : kWmKeyUp);
        std::uint16_t flags = kKeyRepeatOne;
        if (code->extended)
            flags |= kKeyFlagExtended;
        if (autoRepeat)
            flags |= kKeyFlagRepeat;
        return {MakeKeyEvent(message, code->vk, 0, flags, time)};
    }
    // A character the US layout has no key for: keep what it typed.
    if (!press || text.isEmpty() || modifiers.testFlag(Qt::ControlModifier) || MenuKeyHeld(modifiers))
        return {};
    return CharacterRecords(text, time);
}

std::vector<EventMsg> RecordsForKeyEvent(const QKeyEvent& event) {
    return RecordsForKey(event.type(), event.key(), event.modifiers(), event.text(), event.isAutoRepeat(),
                         static_cast<std::uint32_t>(event.timestamp()));
}

std::optional<PlaybackKey> PlaybackKeyboard::KeyFor(const EventMsg& record) {
    if (record.message == kWmChar) {
        const QChar unit(record.paramL);
        // A character beyond the first 65536 (an emoji) comes as two records: the first
        // waits for the second, so that the character is typed whole.
        if (unit.isHighSurrogate()) {
            m_highSurrogate = unit;
            return std::nullopt;
        }
        PlaybackKey key;
        key.key = Qt::Key_unknown;
        key.modifiers = m_modifiers;
        if (unit.isLowSurrogate() && !m_highSurrogate.isNull()) {
            const QChar pair[] = {m_highSurrogate, unit};
            key.text = QString(pair, 2);
        } else {
            key.text = QString(unit);
        }
        m_highSurrogate = QChar();
        return key;
    }
    m_highSurrogate = QChar();
    if (!record.IsKey())
        return std::nullopt;
    const bool press = record.message == kWmKeyDown || record.message == kWmSysKeyDown;
    const bool extended = (record.paramH & kKeyFlagExtended) != 0;
    const std::uint8_t vk = record.VirtualKey();

    Qt::KeyboardModifier modifier = Qt::NoModifier;
    if (vk == kVkShift)
        modifier = Qt::ShiftModifier;
    else if (vk == kVkControl)
        modifier = Qt::ControlModifier;
    else if (vk == kVkMenu && !extended)
        modifier = Qt::AltModifier;
    else if (vk == kVkLeftWin || vk == kVkRightWin)
        modifier = Qt::MetaModifier;
    m_modifiers.setFlag(modifier, press);

    PlaybackKey out;
    out.type = press ? QEvent::KeyPress : QEvent::KeyRelease;
    out.autoRepeat = (record.paramH & kKeyFlagRepeat) != 0;
    out.modifiers = m_modifiers;
    const bool shift = m_modifiers.testFlag(Qt::ShiftModifier);
    const bool control = m_modifiers.testFlag(Qt::ControlModifier);
    const bool plainText = !control && !m_modifiers.testFlag(Qt::AltModifier);

    if (vk >= 'A' && vk <= 'Z') {
        out.key = vk;
        const char letter = static_cast<char>(shift ? vk : vk - 'A' + 'a');
        out.text = control ? QString(QChar(vk - 'A' + 1)) : QString(QChar(letter));
    } else if (const CharacterKey* character = FindCharacterVk(vk)) {
        const char typed = shift ? character->shifted : character->plain;
        out.key = static_cast<unsigned char>(typed);
        if (!control)
            out.text = QString(QChar(typed));
    } else if (vk >= kVkF1 && vk < kVkF1 + kFunctionKeys) {
        out.key = Qt::Key_F1 + (vk - kVkF1);
    } else if (const NamedKey* named = FindNamedVk(vk, extended)) {
        out.key = named->qtKey == Qt::Key_Tab && shift ? int(Qt::Key_Backtab) : named->qtKey;
        if (named->keypad)
            out.modifiers |= Qt::KeypadModifier;
        if (plainText)
            out.text = QString::fromLatin1(named->text);
    } else {
        return std::nullopt;
    }
    return out;
}

}  // namespace lum
