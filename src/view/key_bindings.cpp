/*
 * Turns key presses into command numbers through one map that the main window and the views share.
 * Key texts from the command table, a keymap's own table and the [Keys] section all pass through
 * ReadKeys, which yields chords in the form ChordOf gives; a press is brought to the same form
 * before the lookup, so plain equality decides a match. A Keymap is a flat list of bindings whose
 * order is also the order in which a command's keys are shown. KeymapOfSettings builds a map and
 * collects what it had to leave out, and UseKeymap then puts a map in place and raises the
 * generation count.
 */
#include "view/key_bindings.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <charconv>

#include "base/lum_assert.h"
#include "platform/user_interface.h"
#include "resources/command_ids.h"
#include "resources/command_table.h"
#include "settings/ascii_case.h"
#include "settings/options.h"
#include "settings/profile.h"

namespace lum {
namespace {

// Chords are compared bit for bit, so a modifier outside this set, such as Qt's group switch,
// would keep a press from matching its binding.
constexpr Qt::KeyboardModifiers kRelevant =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier;

int g_keymapGeneration = 0;

// Made at its first use: its keys are read by Qt, which is not ready before main.
Keymap& MapInUse() {
    static Keymap map;
    return map;
}

// Qt gives an empty sequence for an empty text and Key_unknown for a name it does not know; both
// are refused. The count is tested first, so that sequence[0] exists when it is read.
std::optional<KeyChord> ReadOneKey(const QString& name) {
    const QKeySequence sequence = QKeySequence::fromString(name.trimmed(), QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return std::nullopt;
    return ChordOf(sequence[0].key(), sequence[0].keyboardModifiers());
}

// Must give a text that ReadOneKey reads back as the same chord, because WriteKeysSection stores
// it. Backtab with Shift is written as "Shift+Tab", which ChordOf turns into Backtab with Shift
// again.
std::string KeyName(KeyChord chord) {
    // Backtab is how Shift+Tab arrives, not what a person presses.
    if (chord.key == Qt::Key_Backtab)
        chord.key = Qt::Key_Tab;
    return QKeySequence(QKeyCombination(chord.modifiers, static_cast<Qt::Key>(chord.key)))
        .toString(QKeySequence::PortableText)
        .toStdString();
}

std::vector<KeyChord> Keys(std::string_view text) {
    std::optional<std::vector<KeyChord>> keys = ReadKeys(text);
    LUM_ASSERT(keys.has_value());  // the tables' own key texts always read
    return keys.value_or(std::vector<KeyChord>{});
}

}  // namespace

KeyChord ChordOf(int key, Qt::KeyboardModifiers modifiers) {
    modifiers &= kRelevant;
    // Shift+Tab arrives as Backtab on some systems and as Tab with Shift on others; the
    // keypad's Enter is Enter.
    if (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier))
        key = Qt::Key_Backtab;
    // The keypad bit stays set: the keypad's Enter becomes Return with KeypadModifier, and
    // CommandOf reaches a binding of plain Return in its second lookup.
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    return {key, modifiers};
}

// All or nothing: one unreadable name refuses the whole text. "Ctrl+,, Ctrl+A" splits at the
// second comma, the one followed by a space, and gives "Ctrl+," and "Ctrl+A".
std::optional<std::vector<KeyChord>> ReadKeys(std::string_view text) {
    QString names = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    std::vector<KeyChord> chords;
    // ", " separates keys; a comma alone ("Ctrl+,") is a key of its own.
    for (const QString& name : names.split(", ", Qt::SkipEmptyParts)) {
        if (name.trimmed().isEmpty())
            continue;
        std::optional<KeyChord> chord = ReadOneKey(name);
        if (!chord)
            return std::nullopt;
        // A key named twice counts once, at its first place. SetKeys does not look for repeats
        // itself.
        if (std::find(chords.begin(), chords.end(), *chord) == chords.end())
            chords.push_back(*chord);
    }
    return chords;
}

// The inverse of ReadKeys. No chords give an empty text, which is how a command whose keys were
// all taken away is stored in [Keys].
std::string KeysText(std::span<const KeyChord> chords) {
    std::string text;
    for (const KeyChord& chord : chords) {
        if (!text.empty())
            text += ", ";
        text += KeyName(chord);
    }
    return text;
}

std::optional<KeymapKind> KeymapOfName(std::string_view name) {
    for (KeymapKind kind : Keymaps())
        if (SameAsciiName(KeymapName(kind), name))
            return kind;
    return std::nullopt;
}

// --- the map ---

Keymap::Keymap(KeymapKind kind) : m_kind(kind) {
    // The command table's keys form the common ground and go in without a conflict check; the rows
    // of the chosen keymap then replace the keys of the commands they name.
    for (const CommandInfo& info : CommandTable())
        for (const KeyChord& chord : Keys(info.keys))
            m_bindings.push_back({chord, info.id});
    std::vector<std::pair<int, std::vector<KeyChord>>> changed;
    for (const CommandKeys& row : ChangedKeys(kind))
        changed.emplace_back(row.command, Keys(row.keys));
    [[maybe_unused]] const std::vector<KeyConflict> conflicts = SetAllKeys(changed);
    LUM_ASSERT(conflicts.empty());  // a map's own table gives no key twice
}

// The whole modifier set must agree, so Ctrl+Shift+C does not find a binding of Ctrl+C. If two
// bindings held the same chord, the earlier one would win.
std::optional<int> Keymap::Find(KeyChord chord) const {
    for (const KeyBinding& binding : m_bindings)
        if (binding.chord == chord)
            return binding.command;
    return std::nullopt;
}

// Ctrl with keypad Home is looked up as Home with Ctrl and the keypad bit, then as Home with Ctrl.
// The reverse does not hold: a binding made for the keypad key is not found by the key of the main
// block.
std::optional<int> Keymap::CommandOf(int key, Qt::KeyboardModifiers modifiers) const {
    const KeyChord chord = ChordOf(key, modifiers);
    if (std::optional<int> command = Find(chord))
        return command;
    if (chord.modifiers & Qt::KeypadModifier)
        return Find({chord.key, chord.modifiers & ~Qt::KeypadModifier});
    return std::nullopt;
}

std::vector<KeyChord> Keymap::KeysOf(int command) const {
    std::vector<KeyChord> keys;
    for (const KeyBinding& binding : m_bindings)
        if (binding.command == command)
            keys.push_back(binding.chord);
    return keys;
}

std::string Keymap::KeyText(int command) const { return KeysText(KeysOf(command)); }

void Keymap::Remove(int command) {
    std::erase_if(m_bindings, [command](const KeyBinding& binding) { return binding.command == command; });
}

// Every chord is checked before the first change, so a refusal leaves the map as it was. A chord
// the command holds already is no conflict, and an empty list leaves the command without keys.
std::optional<KeyConflict> Keymap::SetKeys(int command, std::span<const KeyChord> chords) {
    for (const KeyChord& chord : chords) {
        std::optional<int> holder = Find(chord);
        if (holder && *holder != command)
            return KeyConflict{chord, *holder};
    }
    Remove(command);
    for (const KeyChord& chord : chords)
        m_bindings.push_back({chord, command});
    return std::nullopt;
}

// Works in three passes: take the keys of all listed commands away, give the new ones, then give
// refused commands their old keys back. Without the first pass two commands could not trade keys,
// since each would find its new key still held by the other. When two listed commands want the
// same key, the one listed first gets it.
std::vector<KeyConflict> Keymap::SetAllKeys(std::span<const std::pair<int, std::vector<KeyChord>>> keys) {
    std::vector<std::pair<int, std::vector<KeyChord>>> before;
    for (const auto& [command, chords] : keys) {
        before.emplace_back(command, KeysOf(command));
        Remove(command);
    }
    std::vector<KeyConflict> conflicts;
    std::vector<int> refused;
    for (const auto& [command, chords] : keys) {
        // One taken key refuses all the new keys of this command, not just the taken one.
        if (std::optional<KeyConflict> conflict = SetKeys(command, chords)) {
            conflicts.push_back(*conflict);
            refused.push_back(command);
        }
    }
    // A refused command keeps the keys it had, as far as no other command took them.
    for (const auto& [command, chords] : before) {
        if (std::find(refused.begin(), refused.end(), command) == refused.end())
            continue;
        // This runs after all new keys are given, so a new key wins over the old holder's claim to
        // it.
        for (const KeyChord& chord : chords)
            if (!Find(chord))
                m_bindings.push_back({chord, command});
    }
    return conflicts;
}

// --- [Keys] ---

std::vector<std::pair<int, std::vector<KeyChord>>> ReadKeysSection(const Profile& profile,
                                                                   std::vector<std::string>& problems) {
    std::vector<std::pair<int, std::vector<KeyChord>>> keys;
    for (const std::string& name : profile.KeyNames(kKeysSection)) {
        int id = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
        const std::string text = profile.GetString(kKeysSection, name);
        // from_chars stops at the first character that is no digit, so "12x" reads as 12 with
        // characters left over, and the test of end refuses it.
        if (error != std::errc() || end != name.data() + name.size() || !FindCommand(id)) {
            problems.push_back("[Keys] " + name + ": no command has this number.");
            continue;
        }
        std::optional<std::vector<KeyChord>> chords = ReadKeys(text);
        // An empty text is no problem here: it reads as an empty list and takes the command's keys
        // away.
        if (!chords) {
            problems.push_back("[Keys] " + name + ": \"" + text + "\" is not a list of keys.");
            continue;
        }
        keys.emplace_back(id, std::move(*chords));
    }
    return keys;
}

void WriteKeysSection(Profile& profile, const Keymap& map) {
    const Keymap base(map.Kind());
    Profile::Batch batch(profile);
    // The section is built anew from the map, so a command that is back at its base keys leaves no
    // line behind.
    profile.DeleteSection(kKeysSection);
    for (const CommandInfo& info : CommandTable()) {
        const std::string keys = map.KeyText(info.id);
        // The texts are compared, so the same keys in another order count as a change; the order
        // decides which key the menus show.
        if (keys != base.KeyText(info.id))
            profile.WriteString(kKeysSection, std::to_string(info.id), keys);
    }
}

std::string ConflictMessage(const KeyConflict& conflict) {
    const CommandInfo* holder = FindCommand(conflict.holder);
    const std::string name = holder ? std::string(ShortName(*holder)) : std::to_string(conflict.holder);
    return KeysText(std::span(&conflict.chord, 1)) + " is already the key of \"" + name + "\".";
}

Keymap KeymapOfSettings(const Profile& profile, std::vector<std::string>& problems) {
    Keymap map(KeymapOfName(g_options.m_keymap).value_or(KeymapKind::Classic));
    if (!KeymapOfName(g_options.m_keymap))
        problems.push_back("[Options] Keymap: \"" + g_options.m_keymap + "\" is no keymap; \"Classic\" is used.");
    // The section is read before the loop body first runs, so its unreadable lines stand in
    // problems ahead of the conflicts.
    for (const KeyConflict& conflict : map.SetAllKeys(ReadKeysSection(profile, problems)))
        problems.push_back("[Keys]: " + ConflictMessage(conflict));
    return map;
}

void ReportKeyProblems(const std::vector<std::string>& problems) {
    if (problems.empty())
        return;
    std::string text = "These keys of the profile are not used:";
    for (const std::string& problem : problems)
        text += "\n" + problem;
    Ui().MessageBox(text, "Keyboard", MessageIcon::Exclamation, MessageButtons::Ok);
}

// --- the map in use ---

const Keymap& KeymapInUse() { return MapInUse(); }

// The map is replaced in place: a reference from KeymapInUse shows the new one, but a span taken
// from Bindings() before this call must not be used after it.
void UseKeymap(Keymap map) {
    MapInUse() = std::move(map);
    ++g_keymapGeneration;
}

int KeymapGeneration() { return g_keymapGeneration; }

std::optional<unsigned char> ControlByteOfKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // These keys are settled before the modifiers and the text are looked at, so Ctrl+Tab gives 9
    // as well.
    switch (key) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Delete: return 127;
    default: break;
    }
    if (modifiers & Qt::ControlModifier) {
        // Qt numbers these keys as their ASCII characters from @ (0x40) to _ (0x5F): Ctrl+C is
        // 0x43 - 0x40 = 3, and Ctrl+_ gives 31.
        if (key >= Qt::Key_At && key <= Qt::Key_Underscore)  // @ A..Z [ \ ] ^ _
            return static_cast<unsigned char>(key - Qt::Key_At);
        if (key == Qt::Key_Question)
            return 127;
    }
    if (text.size() == 1 && text[0].unicode() < 0x80)
        return static_cast<unsigned char>(text[0].unicode());
    return std::nullopt;
}

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_CapsLock;
}

std::optional<int> CommandForKey(int key, Qt::KeyboardModifiers modifiers) {
    return MapInUse().CommandOf(key, modifiers);
}

}  // namespace lum
