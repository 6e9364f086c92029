#pragma once
// The Find and Replace dialogs as a view serves them, and Find next and Find previous
// from the search box: a match becomes the selection with the caret at its start. The
// open dialog speaks to the view that had the focus last (CLumView::OnFindDialogNotice),
// which answers with the functions below.

#include <span>

#include "view/view_commands.h"

namespace lum {

class CFindDialog;

std::span<const ViewCommand> FindCommands();

// Whether the search box holds something to search for.
bool SearchBoxHasEntries();
// The dialog's Find next; true when a match was found and selected.
bool FindNextFromDialog(CLumView& view, CFindDialog& dialog);
// The dialog's Replace: the selected match gives way to the replacement, then Find next.
void ReplaceSelection(CLumView& view, CFindDialog& dialog);
void ReplaceAllMatches(CLumView& view, CFindDialog& dialog);

}  // namespace lum
