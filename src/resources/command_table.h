#pragma once
// The one table of the program's commands: for each id the menu text, the prompt that the
// status bar shows with the short name a tool tip shows ("prompt\nshort name"), and the keys
// that give the command. Menus, toolbars and tool tips are built from it; the key table of
// the editing view binds the same keys while a view has the focus.

#include <span>
#include <string>
#include <string_view>

namespace lum {

struct CommandInfo {
    int id = 0;
    std::string_view menuText;  // the item without its key, "&New"; empty for key-only commands
    std::string_view prompt;    // "Create a new document\nNew"
    // The keys of the Classic keymap, several separated by ", ", written as the menus show
    // them ("Ctrl+N", "Alt+Enter"); the other keymaps change some of them
    // (resources/keymaps.h).
    std::string_view keys;
    // The keys also work where no view has the focus, as the main window's own accelerators.
    bool windowKeys = false;
};

// Every command, in id order.
std::span<const CommandInfo> CommandTable();
// The row of id, or nullptr.
const CommandInfo* FindCommand(int id);

// The menu item: the menu text, a tab and the first of keys when there is one; without
// keys, those of the Classic keymap.
std::string MenuItemText(const CommandInfo& info);
std::string MenuItemText(const CommandInfo& info, std::string_view keys);
// The part of the prompt before its line feed, and the short name after it (empty when the
// prompt has no short name).
std::string_view PromptText(const CommandInfo& info);
std::string_view ShortName(const CommandInfo& info);
// The menu text without "&" and without its key, for captions and fall-back icons.
std::string PlainMenuText(const CommandInfo& info);
// The access key of a menu or control text: the character after the first single "&",
// folded to lower case; 0 when the text has none ("&&" is a plain ampersand).
char AccessKey(std::string_view text);

}  // namespace lum
