// Commenting lines out and back in (see line_comments.h).

#include "text/line_comments.h"

#include <algorithm>
#include <limits>

#include "base/lum_assert.h"
#include "text/lum_doc.h"

namespace lum {
namespace {

// Counts bytes, a tab as one. A line of nothing but blanks gives its whole length, which is how
// IsBlank knows it.
std::int32_t IndentationOf(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return static_cast<std::int32_t>(first == std::string_view::npos ? line.size() : first);
}

bool IsBlank(std::string_view line) { return IndentationOf(line) == static_cast<std::int32_t>(line.size()); }

bool IsCommented(std::string_view line, std::string_view marker) {
    return line.substr(static_cast<std::size_t>(IndentationOf(line))).starts_with(marker);
}

// With the marker "//", "  // x" gives offset 2 and length 3, while "//x" gives offset 0 and
// length 2. Only one blank goes, so further indentation behind the marker stays.
LineCommentEdit Uncommented(std::string_view line, std::string_view marker) {
    const std::int32_t at = IndentationOf(line);
    const std::size_t after = static_cast<std::size_t>(at) + marker.size();
    const bool blankBehind = after < line.size() && line[after] == ' ';
    return {at, static_cast<std::int32_t>(marker.size()) + (blankBehind ? 1 : 0), {}};
}

}  // namespace

std::vector<LineCommentEdit> PlanCommentToggle(std::span<const std::string> lines, std::string_view marker) {
    LUM_ASSERT(!marker.empty());
    std::vector<LineCommentEdit> edits(lines.size());
    const bool allBlank = std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return IsBlank(l); });
    const std::string inserted = std::string(marker) + ' ';
    // Must be settled before uncomment is: blank lines pass that test too, and a group of them
    // would get no marker.
    if (allBlank) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            edits[i] = {static_cast<std::int32_t>(lines[i].size()), 0, inserted};
        return edits;
    }
    const bool uncomment = std::all_of(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return IsBlank(l) || IsCommented(l, marker); });
    // At least one line is not blank here, so the maximum never reaches an edit. Indentations of 4
    // and 8 give column 4, which lies within every line that is not blank.
    std::int32_t column = std::numeric_limits<std::int32_t>::max();
    for (const std::string& l : lines)
        if (!IsBlank(l))
            column = std::min(column, IndentationOf(l));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsBlank(lines[i]))
            edits[i] = {IndentationOf(lines[i]), 0, {}};
        else if (uncomment)
            edits[i] = Uncommented(lines[i], marker);
        else
            edits[i] = {column, 0, inserted};
    }
    return edits;
}

std::vector<LineCommentEdit> ToggleLineComments(CLumDoc& doc, TextPos first, std::int32_t lineCount,
                                                std::string_view marker, std::int32_t line) {
    const TextBuffer& text = doc.Buffer();
    LUM_ASSERT(text.IsPosition(first) && first == text.LineStartOf(first) && lineCount > 0);
    std::vector<TextPos> starts;
    std::vector<std::string> lines;
    // starts and lines grow together, so that edit i belongs to starts[i] even where the text ends
    // before lineCount lines.
    for (TextPos p = first; starts.size() < static_cast<std::size_t>(lineCount);) {
        starts.push_back(p);
        text.GetLineText(p, lines.emplace_back());
        const TextPos lineFeed = text.FindForward(p, text.Length(), '\n');
        if (lineFeed < 0)
            break;
        p = lineFeed + 1;
    }
    std::vector<LineCommentEdit> edits = PlanCommentToggle(lines, marker);
    UndoStep step(doc);
    // From the last line up, so that the starts of the lines above stay where they were.
    for (std::size_t i = edits.size(); i-- > 0;) {
        const LineCommentEdit& edit = edits[i];
        const TextPos at = starts[i] + edit.offset;
        const std::int32_t lineNo = line + static_cast<std::int32_t>(i);
        // A planned edit either removes or inserts. The marker goes in verbatim, so the text grows
        // by just the size OffsetAfterEdit counts with.
        if (edit.removeLength > 0)
            doc.DeleteRange(at, edit.removeLength, lineNo, kNoPos);
        if (!edit.insert.empty())
            doc.InsertVerbatim(at, edit.insert, lineNo);
    }
    return edits;
}

// With "// " inserted at 4, offset 4 becomes 7 and offset 3 stays. With 3 bytes removed at 2,
// offset 6 becomes 3, and offsets 3 and 4 both land on 2.
std::int32_t OffsetAfterEdit(std::int32_t offset, const LineCommentEdit& edit) {
    const std::int32_t delta = static_cast<std::int32_t>(edit.insert.size()) - edit.removeLength;
    if (offset >= edit.offset + edit.removeLength)
        return offset + delta;
    return std::min(offset, edit.offset);
}

}  // namespace lum
