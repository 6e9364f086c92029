#pragma once
// The two menu bars and the two toolbars as lists of command ids. Menu 2 is the bar shown
// while no document is open, menu 3 the full bar shown with documents. Texts, prompts and
// keys come from the command table.

#include <span>
#include <string_view>

namespace lum {

enum class MenuEntryKind {
    Popup,       // opens a popup with text; the entries up to its End belong to it
    End,         // closes the innermost open popup
    Item,        // the command id
    GrayedItem,  // the command id, always shown disabled in this menu bar
    Separator,
    RecentFiles,  // the recent-file list (or one disabled "Recent File" item)
    WindowList,   // the list of document windows
};

struct MenuEntry {
    MenuEntryKind kind;
    int id = 0;
    std::string_view text;  // the popup's text
};

std::span<const MenuEntry> NoDocumentMenu();  // menu 2
std::span<const MenuEntry> DocumentMenu();    // menu 3

// Toolbar slots from the left; 0 is a separator.
inline constexpr int kToolbarSeparator = 0;
std::span<const int> FirstToolbarSlots();   // toolbar 1, 49 slots
std::span<const int> SecondToolbarSlots();  // toolbar 2, 14 slots
// The search box lies over toolbar 1 from the left edge of this slot to the right edge of
// the last one.
inline constexpr int kSearchBoxFirstSlot = 11;
inline constexpr int kSearchBoxLastSlot = 33;

}  // namespace lum
