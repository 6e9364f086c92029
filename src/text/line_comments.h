#pragma once
// Commenting lines out and back in with a language's line comment ("//", "#", ";").
//
// The rule for a group of lines: when every line that is not blank already begins (after
// its indentation) with the marker, the marker goes from each of them, with one blank
// behind it where there is one. Otherwise every line that is not blank gets the marker
// and a blank, all at the smallest indentation among them, so that the markers stand in
// one column and the indentation inside stays as it was. Blank lines are left alone,
// unless every line is blank: then each gets the marker at its end.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_pos.h"

namespace lum {

class CLumDoc;

// One line's change: removeLength bytes at offset are replaced by insert.
struct LineCommentEdit {
    std::int32_t offset = 0;
    std::int32_t removeLength = 0;
    std::string insert;

    bool operator==(const LineCommentEdit&) const = default;
};

// The edit of each line, in order (a line that stays gets an edit of nothing). lines are
// the lines' texts without their line feeds; marker must not be empty.
std::vector<LineCommentEdit> PlanCommentToggle(std::span<const std::string> lines, std::string_view marker);

// Toggles the comments of lineCount lines (fewer where the text ends) from the line start
// first, as one undo step; line is the 1-based number of the first. Gives the edits made,
// one per line.
std::vector<LineCommentEdit> ToggleLineComments(CLumDoc& doc, TextPos first, std::int32_t lineCount,
                                                std::string_view marker, std::int32_t line);

// Where a position offset bytes into a line stands after the line's edit: behind what
// was inserted in front of or at it, at the edit where it stood inside what went.
std::int32_t OffsetAfterEdit(std::int32_t offset, const LineCommentEdit& edit);

}  // namespace lum
