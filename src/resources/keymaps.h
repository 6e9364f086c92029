#pragma once
// The keymaps a person chooses between ([Options] Keymap). "Classic" is the command table's
// own keys; "Common" gives the keys that users of the usual Linux editors press by habit,
// written as the commands whose keys it changes. A command of that table has exactly the
// keys given there; every other command keeps its Classic keys.

#include <span>
#include <string_view>

namespace lum {

enum class KeymapKind { Classic, Common };

// A command and all of its keys in one map, written as the menus show keys
// ("Ctrl+Y, Ctrl+Shift+Z"); empty for a command that has no key there.
struct CommandKeys {
    int command;
    std::string_view keys;
};

// "Classic" and "Common", as the profile and the Keyboard page write them.
std::string_view KeymapName(KeymapKind kind);
// Every map, in the order the Keyboard page offers them.
std::span<const KeymapKind> Keymaps();

// The commands whose keys the map changes from the Classic ones (none for Classic).
std::span<const CommandKeys> ChangedKeys(KeymapKind kind);

}  // namespace lum
