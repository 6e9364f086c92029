#pragma once
// The command table of the editing view. A command is a function on a view, and each
// kind of command keeps its rows and its functions in a file pair of its own:
//   movement_commands   caret movement, with Shift the selection
//   editing_commands    typing, deleting, indenting, undo and redo
//   clipboard_commands  select all, copy, cut, paste, append, the keypad's line commands
//   navigation_commands bookmarks, going to a line, the last edit, brackets, hidden characters
//   find_commands       the Find and Replace dialogs and Find next from the search box
//   block_commands      case, number base, blanks and tabs, reformat, files at the caret
//   word_line_commands  deleting a word, duplicating lines
//   column_commands     the rectangular selection, and what copy, cut, paste, typing and
//                       deleting do with it
//   comment_commands    toggling the line comments of the selected lines
// and the commands that are the window's own (its font, the settings, the context menu,
// the outline, help) are rows of CLumView::WindowCommands (view/lum_view.cpp).
// CLumView::OnCommand runs a row, CLumView::OnUpdateCommand answers from it.

#include <span>

namespace lum {

class CLumView;

struct ViewCommand {
    int id;
    void (*run)(CLumView& view);
    // Whether the command can run now; without a test it always can.
    bool (*enabled)(const CLumView& view) = nullptr;
    // Whether its menu item shows a check mark; without a test it never does.
    bool (*checked)(const CLumView& view) = nullptr;
};

// Tests that rows of several groups share.
bool HasSelectionIn(const CLumView& view);
bool IsWritable(const CLumView& view);

// The row of a view command, or nullptr for an id no view answers.
const ViewCommand* FindViewCommand(int id);
// Every group's rows, in the order above.
std::span<const std::span<const ViewCommand>> ViewCommandGroups();

}  // namespace lum
