#pragma once
// The rows on screen of a text whose long lines wrap at the window's edge. A line shows
// in one row or more; each row holds a part [start, end) of the line, broken after a
// blank when one stands near the edge, else before the first character that would reach
// past it, never inside a character. The rows after a line's first stand indented by the
// width of the line's leading blanks and tabs, unless that would leave less than half of
// the window. Each row is laid out by itself: its tab stops count from its own start.
//
// Rows are found lazily, for the lines asked about, and kept for the lines asked about
// last; the row starts along a line of megabytes are kept as far as they were needed, so
// asking again costs nothing. Edits reach what is kept through the buffer's numbered
// edits (TextBuffer::EditAt), as for the widths of long lines (display/line_widths.h).
// A change of the width or of the layout forgets every row.
//
// Only the rows of the lines measured are known; the rows of the whole text are
// estimated from them (EstimatedRows), which is what the vertical scroll bar shows.

#include <cstdint>
#include <string>
#include <vector>

#include "display/line_widths.h"
#include "text/text_buffer.h"

namespace lum {

// One row on screen.
struct WrapRow {
    TextPos lineStart = 0;
    TextPos start = 0;
    // The next row's start, or for the line's last row the line's end (its line feed or
    // the text's end).
    TextPos end = 0;
    bool last = true;         // the line's last row
    std::int32_t index = 0;   // 0 for the line's first row
    std::int64_t indent = 0;  // pixels its text stands right of the text origin

    bool operator==(const WrapRow&) const = default;
};

class WrapRows {
public:
    // Blanks within this share of a row's bytes from its end are where it breaks.
    static constexpr int kNearBlankShare = 3;

    // The width rows may fill, in pixels from the text origin, and how characters are
    // laid out; a change forgets every row. A width below one character still shows one
    // character a row.
    void Configure(const LineLayout& layout, std::int64_t width);
    std::int64_t Width() const { return m_width; }
    const LineLayout& Layout() const { return m_layout; }

    // The row that holds p: at a row boundary the row that starts there.
    WrapRow RowAt(const TextBuffer& text, TextPos p);
    WrapRow FirstRow(const TextBuffer& text, TextPos lineStart);
    WrapRow LastRow(const TextBuffer& text, TextPos lineStart);
    // The row below (above) row; false at the text's last (first) row, row unchanged.
    bool Next(const TextBuffer& text, WrapRow& row);
    bool Previous(const TextBuffer& text, WrapRow& row);
    // Moves row by count rows, stopping at the text's first and last; returns the rows moved.
    std::int64_t Move(const TextBuffer& text, WrapRow& row, std::int64_t count);
    // Rows from row down to the row of p (0 when p is in row or above it), counting no
    // further than limit.
    std::int64_t RowsDown(const TextBuffer& text, WrapRow row, TextPos p, std::int64_t limit);

    // The width from the text origin to p on row: its indent and the row's text in front of p.
    std::int64_t XOf(const TextBuffer& text, const WrapRow& row, TextPos p) const;
    // The character of row drawn at width x from the text origin: the last one starting at
    // or left of x, and never the next row's start; the row's end for the last row when x
    // lies right of its text. next receives the start of the character after it.
    TextPos PlaceAt(const TextBuffer& text, const WrapRow& row, std::int64_t x, TextPos* next = nullptr) const;
    // The last position the caret may take on row: its end on the line's last row, else
    // its last character's start.
    TextPos LastCaretPos(const TextBuffer& text, const WrapRow& row) const;

    // Rows the whole text would take, estimated from the lines measured so far (exact
    // while every line measured wraps alike), and the rows above row.
    double RowsPerLine() const;
    std::int64_t EstimatedRows(const TextBuffer& text) const;
    std::int64_t EstimatedRowsAbove(std::int32_t lineIndex, const WrapRow& row) const;

    void Clear();
    // The rows broken so far: how tests see that nothing is measured twice.
    std::int64_t RowsBroken() const { return m_rowsBroken; }

private:
    struct Line {
        TextPos start = 0;
        std::vector<std::int32_t> rows;  // offsets of the row starts found, 0 first
        std::int32_t end = -1;           // offset of the line's end once its last row is found
        std::int64_t indent = 0;
        std::uint64_t lastUse = 0;
    };
    static constexpr std::size_t kMaxLines = 512;

    void CatchUp(const TextBuffer& text);
    void Apply(const TextEdit& edit);
    Line& LineOf(const TextBuffer& text, TextPos lineStart);
    // Finds the rows of line as far as offset (or its end).
    void BreakUpTo(const TextBuffer& text, Line& line, std::int64_t offset);
    // The end of the row that starts at offset from, or -1 when it ends the line (its
    // end then in lineEnd).
    std::int32_t RowEnd(const TextBuffer& text, const Line& line, std::int32_t from, std::int32_t& lineEnd);
    std::int64_t Indent(const TextBuffer& text, TextPos lineStart) const;
    WrapRow MakeRow(const Line& line, std::size_t index) const;
    std::int64_t Available(const Line& line, std::size_t index) const;
    std::string RowBytes(const TextBuffer& text, TextPos from, TextPos to) const;

    const TextBuffer* m_text = nullptr;
    std::uint64_t m_editsSeen = 0;
    LineLayout m_layout;
    std::int64_t m_width = 0;
    std::vector<Line> m_lines;  // in the order of their starts
    std::uint64_t m_useClock = 0;
    std::int64_t m_rowsBroken = 0;
    // Lines whose rows were all found since the last change of width, and their rows.
    std::int64_t m_linesMeasured = 0;
    std::int64_t m_rowsMeasured = 0;
};

}  // namespace lum
