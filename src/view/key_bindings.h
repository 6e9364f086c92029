#pragma once
// The editor's keyboard: every key that is a command rather than a typed character. The
// main window and every document window share this one table; a key that is not in it
// arrives at the view as a typed character.

#include <Qt>
#include <optional>
#include <span>

namespace lum {

struct KeyBinding {
    int key;                          // Qt::Key
    Qt::KeyboardModifiers modifiers;  // exactly these must be held (keypad keys add KeypadModifier)
    int command;
};

// Every binding; the table's rows are the count.
std::span<const KeyBinding> KeyBindings();

// The command of a key press, if the key is bound. Keypad keys match their own entries
// first and otherwise count as the keys they stand for (keypad Home is Home).
std::optional<int> CommandForKey(int key, Qt::KeyboardModifiers modifiers);

}  // namespace lum
