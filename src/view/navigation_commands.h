#pragma once
// Bookmarks, going to a line (the dialog and the document's request), the last edit
// position, matching brackets and showing hidden characters. Bookmarks are the starts of
// bookmarked lines, sixteen per view, in no order (view/view_state.h).

#include <span>

#include "view/view_commands.h"

namespace lum {

std::span<const ViewCommand> NavigationCommands();

// Whether the caret stands on a bracket, where a double click matches it.
bool CaretOnBracket(const CLumView& view);
// Selects from the bracket at the caret (or right before it) to its partner.
void MatchBrace(CLumView& view);

}  // namespace lum
