#pragma once
// The keymap in use: every key that is a command rather than a typed character. The main
// window and every document window share it; a key that is not in it arrives at the view
// as a typed character (or, with Ctrl, as nothing). A map is one of the keymaps of
// resources/keymaps.h with the person's own keys of [Keys] on top.

#include <QString>
#include <Qt>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resources/keymaps.h"

namespace lum {

class Profile;

// One key with the modifiers that must be held (keypad keys add KeypadModifier), in the
// form key presses are looked up by: Shift+Tab is Backtab, the keypad's Enter is Return.
struct KeyChord {
    int key = 0;  // Qt::Key
    Qt::KeyboardModifiers modifiers;
    bool operator==(const KeyChord& other) const { return key == other.key && modifiers == other.modifiers; }
};

struct KeyBinding {
    KeyChord chord;
    int command;
};

// Another command already holds a key that was to be given.
struct KeyConflict {
    KeyChord chord;
    int holder;
};

// The chord of a key press, in the form the maps hold.
KeyChord ChordOf(int key, Qt::KeyboardModifiers modifiers);

// The keys of a text as the menus write them ("Ctrl+C, Ctrl+Ins", "Num++"); nothing when a
// name in it is no key. An empty text is no keys.
std::optional<std::vector<KeyChord>> ReadKeys(std::string_view text);
// The text of keys as the menus show them.
std::string KeysText(std::span<const KeyChord> chords);

// "Ctrl+D is already the key of "Duplicate line".", the refusal of a key given twice.
std::string ConflictMessage(const KeyConflict& conflict);

// The map of a name ("Classic", "common"), letter case aside.
std::optional<KeymapKind> KeymapOfName(std::string_view name);

class Keymap {
public:
    explicit Keymap(KeymapKind kind = KeymapKind::Classic);

    KeymapKind Kind() const { return m_kind; }
    std::span<const KeyBinding> Bindings() const { return m_bindings; }

    // The command of a key press, if the key is bound. Keypad keys match their own entries
    // first and otherwise count as the keys they stand for (keypad Home is Home).
    std::optional<int> CommandOf(int key, Qt::KeyboardModifiers modifiers) const;
    // The keys of command, in the order they were given; the first is the one menus show.
    std::vector<KeyChord> KeysOf(int command) const;
    std::string KeyText(int command) const;

    // Gives command exactly chords. When another command holds one of them nothing
    // changes and the answer names it.
    std::optional<KeyConflict> SetKeys(int command, std::span<const KeyChord> chords);
    // Gives each listed command its keys at once, so that commands may trade keys; a key
    // another command keeps is left out and answered.
    std::vector<KeyConflict> SetAllKeys(std::span<const std::pair<int, std::vector<KeyChord>>> keys);

private:
    std::optional<int> Find(KeyChord chord) const;
    void Remove(int command);

    KeymapKind m_kind;
    std::vector<KeyBinding> m_bindings;
};

// What [Keys] holds: for each command whose keys differ from its map's, "ID=keys".
inline constexpr std::string_view kKeysSection = "Keys";

// The keys of [Keys] that differ from map's, as SetAllKeys takes them; a line whose keys
// cannot be read is told in problems and left out (the profile keeps it).
std::vector<std::pair<int, std::vector<KeyChord>>> ReadKeysSection(const Profile& profile,
                                                                   std::vector<std::string>& problems);
// Rewrites [Keys] with the commands whose keys in map differ from its base map's.
void WriteKeysSection(Profile& profile, const Keymap& map);

// The map the settings choose: [Options] Keymap with [Keys] on top. problems tells what
// of [Keys] was left out and why.
Keymap KeymapOfSettings(const Profile& profile, std::vector<std::string>& problems);

// Shows the problems of KeymapOfSettings in one message; nothing when there are none.
void ReportKeyProblems(const std::vector<std::string>& problems);

// The map every view and the main window use; Classic until one is set.
const Keymap& KeymapInUse();
void UseKeymap(Keymap map);
// Counts the maps set, so that whoever shows keys knows when to show them again.
int KeymapGeneration();

// The control byte a key stands for when typed literally: Ctrl with @, a letter, [, \, ],
// ^ or _ gives 0..31, Ctrl+? and Delete 127, Escape 27, Tab 9, Enter 13, Backspace 8; a key
// that gives one character gives that. Nothing for keys with no byte (arrows, Shift).
std::optional<unsigned char> ControlByteOfKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);
// Shift, Ctrl, Alt, Meta and the like, which only change other keys.
bool IsModifierKey(int key);

// The command of a key press in the map in use.
std::optional<int> CommandForKey(int key, Qt::KeyboardModifiers modifiers);

}  // namespace lum
