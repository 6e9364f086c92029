/*
 * Translates columns into text positions line by line and edits rectangular blocks with them.
 * Columns count from 1; a line may end before a column, or a wide character such as a tab may lie
 * across it, so the edits measure each line through PlaceOfColumn, directly or by way of its
 * helpers. They walk downwards, measure a line just before changing it and look for the next line
 * start only afterwards, which keeps positions right while the text changes. Each edit returns the
 * block as it stands after the change.
 */
#include "view/column_block.h"

#include <algorithm>
#include <limits>

#include "text/lum_doc.h"

namespace lum {
namespace {

// The start of the line after the one at lineStart, or kNoPos after the last line.
TextPos NextLineStart(const TextBuffer& text, TextPos lineStart) {
    // Text that ends in a line feed has one more, empty line: its start is the text's length, not
    // kNoPos.
    const TextPos lineFeed = text.FindForward(lineStart, text.Length(), '\n');
    return lineFeed < 0 ? kNoPos : lineFeed + 1;
}

bool AtLineEnd(const TextBuffer& text, TextPos p) { return p >= text.Length() || text.CharAt(p) == '\n'; }

// Where a line at lineStart puts text typed at column when it reaches that far: in front
// of a character that covers the column without starting there.
TextPos TypingPos(const TextBuffer& text, TextPos lineStart, const ColumnPlace& place, std::int32_t column) {
    // If a tab covers columns 3 to 8 and the wanted column is 5, place is behind the tab at column
    // 9; one character back is in front of the tab.
    if (place.column > column && place.pos > lineStart)
        return text.PrevCharPos(place.pos);
    return place.pos;
}

}  // namespace

// Callers compare the returned column with the wanted one: equal means the position is exactly
// there, greater means a character lies across the column and the position is behind it, less
// means the line ends too early.
ColumnPlace PlaceOfColumn(const TextBuffer& text, TextPos lineStart, std::int32_t column) {
    TextPos pos = lineStart;
    std::int32_t reached = text.PositionOfColumn(pos, column);
    // The buffer's walk stops on the text's last byte; the block reaches past it.
    if (reached < column && !AtLineEnd(text, pos)) {
        pos = text.NextCharPos(pos);
        reached = text.ColumnOf(pos);
    }
    return {pos, reached};
}

// The right column is exclusive. A character lying across the left edge stays out of the span, one
// lying across the right edge is taken whole. With a tab over columns 3 to 8, a left edge of 5
// starts behind it, while a right edge of 5 ends behind it. A line that ends before the left edge
// gives an empty span at its end.
ColumnSpan SpanOfColumns(const TextBuffer& text, TextPos lineStart, std::int32_t left, std::int32_t right) {
    const TextPos start = PlaceOfColumn(text, lineStart, left).pos;
    const TextPos end = right > left ? PlaceOfColumn(text, lineStart, right).pos : start;
    return {start, std::max(start, end)};
}

InsertPoint InsertPointOf(const TextBuffer& text, TextPos lineStart, std::int32_t column) {
    const ColumnPlace place = PlaceOfColumn(text, lineStart, column);
    // The line is too short and needs blanks first: "abc" reaches column 4, so column 7 asks for 3
    // blanks at its end.
    if (place.column < column)
        return {place.pos, column - place.column};
    return {TypingPos(text, lineStart, place, column), 0};
}

std::int32_t ColumnStep(const TextBuffer& text, TextPos lineStart, std::int32_t column, bool right) {
    const ColumnPlace place = PlaceOfColumn(text, lineStart, column);
    if (right) {
        // Inside a wide character the step goes to its far edge; beyond the line's end, where
        // there are no characters, it goes one column at a time.
        if (place.column > column)
            return place.column;
        if (place.column < column || AtLineEnd(text, place.pos))
            return std::min(column + 1, kMaxBlockColumn);
        return std::min(text.ColumnOf(text.NextCharPos(place.pos)), kMaxBlockColumn);
    }
    if (column <= 1)
        return 1;
    if (place.column < column || place.pos == lineStart)
        return column - 1;
    // Also leaves a wide character from within: with a tab over columns 3 to 8, a step left from
    // column 5 lands on 3.
    return text.ColumnOf(text.PrevCharPos(place.pos));
}

TextPos LineStartOfNumber(const TextBuffer& text, std::int32_t line, KnownLine known) {
    if (line < 1 || line - 1 > text.LineBreaks())
        return kNoPos;
    // Moving from a line whose start is known saves counting from the top. The known pair must fit
    // the text as it is now.
    return text.MoveLines(known.start, line - known.line);
}

std::string ColumnBlockText(const TextBuffer& text, const ColumnBlock& block, KnownLine known) {
    std::string rows;
    TextPos lineStart = LineStartOfNumber(text, block.TopLine(), known);
    for (std::int32_t line = block.TopLine(); line <= block.BottomLine() && lineStart != kNoPos; ++line) {
        if (line > block.TopLine())
            rows += '\n';
        const ColumnSpan span = SpanOfColumns(text, lineStart, block.LeftCol(), block.RightCol());
        // A line too short for the block adds an empty row, not blanks, so the rows still match
        // the lines.
        rows += text.GetText(span.start, span.end);
        lineStart = NextLineStart(text, lineStart);
    }
    return rows;
}

// The rows are views into blockText, which must outlive them.
std::vector<std::string_view> ColumnRows(std::string_view blockText) {
    std::vector<std::string_view> rows;
    std::size_t from = 0;
    while (from <= blockText.size()) {
        const std::size_t lineFeed = blockText.find('\n', from);
        if (lineFeed == std::string_view::npos) {
            // A closing line feed adds no row: "ab\ncd\n" gives two rows. Empty text still gives
            // one empty row.
            if (from < blockText.size() || rows.empty())
                rows.push_back(blockText.substr(from));
            break;
        }
        rows.push_back(blockText.substr(from, lineFeed - from));
        from = lineFeed + 1;
    }
    return rows;
}

ColumnBlock DeleteColumnBlock(CLumDoc& doc, const ColumnBlock& block, KnownLine known) {
    const TextBuffer& text = doc.Buffer();
    TextPos lineStart = LineStartOfNumber(text, block.TopLine(), known);
    for (std::int32_t line = block.TopLine(); line <= block.BottomLine() && lineStart != kNoPos; ++line) {
        const ColumnSpan span = SpanOfColumns(text, lineStart, block.LeftCol(), block.RightCol());
        // The span never reaches past the line's end, so no line feed is deleted and the line
        // numbers below stay valid.
        if (span.end > span.start)
            doc.DeleteRange(span.start, span.end - span.start, line, span.start);
        lineStart = NextLineStart(text, lineStart);
    }
    return ColumnBlock::ZeroWidth(block.TopLine(), block.BottomLine(), block.LeftCol());
}

// The bytes must hold no line feed: it would split the line, and the walk would take the second
// half for the block's next line.
ColumnBlock TypeIntoColumn(CLumDoc& doc, const ColumnBlock& block, std::string_view bytes, KnownLine known) {
    const TextBuffer& text = doc.Buffer();
    const std::int32_t column = block.LeftCol();
    // The block moves by the columns the bytes take where they went in at the column itself.
    std::int32_t advance = -1;
    TextPos lineStart = LineStartOfNumber(text, block.TopLine(), known);
    for (std::int32_t line = block.TopLine(); line <= block.BottomLine() && lineStart != kNoPos; ++line) {
        const InsertPoint at = InsertPointOf(text, lineStart, column);
        const std::string inserted = std::string(static_cast<std::size_t>(at.blanks), ' ') + std::string(bytes);
        const std::int32_t n = doc.InsertVerbatim(at.pos, inserted, line);
        const TextPos typed = at.pos + at.blanks;
        // The first line where the bytes start exactly at the column decides. Typing "ab" at
        // column 5 moves the block to 7. Where a tab lies across the column the bytes start
        // further left, so that line is passed over; if no line qualifies, the block stays put.
        if (n > 0 && advance < 0 && text.ColumnOf(typed) == column)
            advance = text.ColumnOf(at.pos + n) - column;
        lineStart = NextLineStart(text, lineStart);
    }
    const std::int32_t moved = std::clamp(column + std::max(advance, 0), 1, kMaxBlockColumn);
    return ColumnBlock::ZeroWidth(block.TopLine(), block.BottomLine(), moved);
}

ColumnBlock DeleteAtColumn(CLumDoc& doc, const ColumnBlock& block, bool forward, KnownLine known) {
    const TextBuffer& text = doc.Buffer();
    const std::int32_t column = block.LeftCol();
    if (!forward && column <= 1)
        return block;
    std::int32_t leftmost = std::numeric_limits<std::int32_t>::max();
    TextPos lineStart = LineStartOfNumber(text, block.TopLine(), known);
    for (std::int32_t line = block.TopLine(); line <= block.BottomLine() && lineStart != kNoPos; ++line) {
        const ColumnPlace place = PlaceOfColumn(text, lineStart, column);
        // Lines that end before the column have nothing to delete and are left alone.
        if (place.column >= column) {
            const TextPos at = TypingPos(text, lineStart, place, column);
            if (forward && !AtLineEnd(text, at)) {
                doc.DeleteRange(at, text.NextCharPos(at) - at, line, at);
            } else if (!forward && at > lineStart) {
                const TextPos from = text.PrevCharPos(at);
                // The column is taken before the deletion. The block moves to the leftmost deleted
                // character: from column 9, if one line loses a letter at 8 and another a tab
                // starting at 3, it goes to 3. If nothing was deleted, it moves left by one.
                leftmost = std::min(leftmost, text.ColumnOf(from));
                doc.DeleteRange(from, at - from, line, from);
            }
        }
        lineStart = NextLineStart(text, lineStart);
    }
    if (forward)
        return block;
    const std::int32_t moved = leftmost == std::numeric_limits<std::int32_t>::max() ? column - 1 : leftmost;
    return ColumnBlock::ZeroWidth(block.TopLine(), block.BottomLine(), std::max(moved, 1));
}

ColumnBlock InsertColumnRows(CLumDoc& doc, std::int32_t firstLine, std::int32_t column,
                             const std::vector<std::string_view>& rows, KnownLine known) {
    const TextBuffer& text = doc.Buffer();
    // Lines are added only up to the last row that brings something.
    std::size_t used = rows.size();
    while (used > 0 && rows[used - 1].empty())
        --used;
    std::int32_t widest = 0;
    TextPos lineStart = LineStartOfNumber(text, firstLine, known);
    for (std::size_t i = 0; i < used; ++i) {
        const std::int32_t line = firstLine + static_cast<std::int32_t>(i);
        if (lineStart == kNoPos) {
            // Past the last line a line feed is appended, counted as a change to the line before,
            // and the new empty line starts at the text's end.
            doc.InsertVerbatim(text.Length(), "\n", line - 1);
            lineStart = text.Length();
        }
        if (!rows[i].empty()) {
            const InsertPoint at = InsertPointOf(text, lineStart, column);
            const std::string inserted = std::string(static_cast<std::size_t>(at.blanks), ' ') + std::string(rows[i]);
            const std::int32_t n = doc.InsertVerbatim(at.pos, inserted, line);
            // Measured in the text after insertion, because the width of a tab depends on the
            // column where it stands.
            if (n > 0)
                widest = std::max(widest, text.ColumnOf(at.pos + n) - text.ColumnOf(at.pos + at.blanks));
        }
        lineStart = NextLineStart(text, lineStart);
    }
    const std::int32_t lastLine = std::min(
        firstLine + std::max<std::int32_t>(static_cast<std::int32_t>(rows.size()) - 1, 0), text.LineBreaks() + 1);
    return {firstLine, column, lastLine, std::min(column + widest, kMaxBlockColumn)};
}

}  // namespace lum
