#pragma once
// A rectangular (column) selection: the lines from one corner to the other and the display
// columns between them, counted as the caret's column is counted (TextBuffer::ColumnOf:
// tabs to the next stop, wide characters two columns). A corner's column may stand past
// the end of its line; short lines simply hold less of the block.
//
// Which bytes of a line the block holds: every character whose first column lies inside
// [left, right). A tab or a wide character across the block's left edge stays outside it,
// one across the right edge belongs to it, so that neighbouring blocks share no character.
// Text goes in at a column in front of a character that covers the column without starting
// there, so that the characters typed one after another on every line keep their order;
// a line too short for the column is first filled up to it with blanks.
//
// The edits change the text only through the document's primitives, line by line from the
// top; a caller that opened an UndoStep gets them undone together. Core code: no Qt.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_buffer.h"

namespace lum {

class CLumDoc;

struct ColumnBlock {
    std::int32_t anchorLine = 1;
    std::int32_t anchorCol = 1;
    std::int32_t caretLine = 1;
    std::int32_t caretCol = 1;

    std::int32_t TopLine() const { return anchorLine < caretLine ? anchorLine : caretLine; }
    std::int32_t BottomLine() const { return anchorLine < caretLine ? caretLine : anchorLine; }
    std::int32_t LeftCol() const { return anchorCol < caretCol ? anchorCol : caretCol; }
    std::int32_t RightCol() const { return anchorCol < caretCol ? caretCol : anchorCol; }
    std::int32_t Lines() const { return BottomLine() - TopLine() + 1; }
    // No column wide: typing and Backspace then act on every line at the one column.
    bool IsZeroWidth() const { return anchorCol == caretCol; }
    // Both corners at the one column of the given lines.
    static ColumnBlock ZeroWidth(std::int32_t top, std::int32_t bottom, std::int32_t column) {
        return {top, column, bottom, column};
    }
    bool operator==(const ColumnBlock&) const = default;
};

// Columns stop here: far enough for any line a person lays out by hand.
inline constexpr std::int32_t kMaxBlockColumn = 1 << 20;

// A place on a line: a character start (or the line's end) and the column it stands at.
struct ColumnPlace {
    TextPos pos = 0;
    std::int32_t column = 1;
};

// The first character start on the line at lineStart whose column is column or more; the
// line's end (its line feed or the text's end) when the line is shorter.
ColumnPlace PlaceOfColumn(const TextBuffer& text, TextPos lineStart, std::int32_t column);

// The bytes [start, end) of the line at lineStart that the columns [left, right) hold.
struct ColumnSpan {
    TextPos start = 0;
    TextPos end = 0;
};
ColumnSpan SpanOfColumns(const TextBuffer& text, TextPos lineStart, std::int32_t left, std::int32_t right);

// Where text typed at column goes on the line at lineStart, and how many blanks must fill
// the line up to the column first.
struct InsertPoint {
    TextPos pos = 0;
    std::int32_t blanks = 0;
};
InsertPoint InsertPointOf(const TextBuffer& text, TextPos lineStart, std::int32_t column);

// The column one character to the right (left) of column on the line at lineStart: the
// next character start, or past the line's end the next cell; from inside a tab or a wide
// character to its edge. Never below 1 or above kMaxBlockColumn.
std::int32_t ColumnStep(const TextBuffer& text, TextPos lineStart, std::int32_t column, bool right);

// A line whose start is known (in a view, the caret's), from which other lines are found
// by counting: a block far down a large text costs the lines in between, not the text
// before it.
struct KnownLine {
    std::int32_t line = 1;
    TextPos start = 0;
};
// The start of line (1-based), found from known; kNoPos past the last line.
TextPos LineStartOfNumber(const TextBuffer& text, std::int32_t line, KnownLine known = {});

// The block's rows, top to bottom, each the bytes its line holds, joined by line feeds.
std::string ColumnBlockText(const TextBuffer& text, const ColumnBlock& block, KnownLine known = {});
// The rows of a block's text: split at its line feeds (a final line feed ends the last row).
std::vector<std::string_view> ColumnRows(std::string_view blockText);

// --- edits; each gives the block as it stands afterwards. None moves the start of the
// block's top line, so one KnownLine serves a command's edits one after another ---
// Removes what the block holds on every line; the block keeps its lines, no column wide at
// its left edge.
ColumnBlock DeleteColumnBlock(CLumDoc& doc, const ColumnBlock& block, KnownLine known = {});
// Inserts bytes (no line feed) at the column of a zero-width block on every line of it;
// the block stays zero-width, behind what went in.
ColumnBlock TypeIntoColumn(CLumDoc& doc, const ColumnBlock& block, std::string_view bytes, KnownLine known = {});
// Deletes the character in front of a zero-width block's column on every line that
// reaches it, or behind it (forward); a line too short loses nothing. Backward, the block
// moves to the leftmost column a deletion left; nothing happens at column 1.
ColumnBlock DeleteAtColumn(CLumDoc& doc, const ColumnBlock& block, bool forward, KnownLine known = {});
// Inserts rows at column on successive lines from firstLine, lines added at the text's end
// as needed; an empty row changes its line not at all. Gives the rectangle the rows fill
// now: from column, as wide as the widest row, over the rows' lines.
ColumnBlock InsertColumnRows(CLumDoc& doc, std::int32_t firstLine, std::int32_t column,
                             const std::vector<std::string_view>& rows, KnownLine known = {});

}  // namespace lum
