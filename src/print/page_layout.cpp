/*
 * Cuts a range of text into pages of rows by passing a cursor along: Start makes the first one,
 * LayPage calls LayRow until the page is full, and each returns the cursor from which the next
 * call goes on. The layout keeps no progress of its own, so a saved cursor can be laid out again.
 * The text buffer is held by reference and must outlive the layout.
 */
#include "print/page_layout.h"

#include <cstdio>
#include <utility>

namespace lum {

// A text wider than the area gets a negative x unless it is left-aligned: area 100 and text 120
// give -10 centered and -20 right-aligned.
int AlignedX(int style, int areaWidth, int textWidth) {
    switch (style) {
    case 1: return areaWidth / 2 - textWidth / 2;
    case 2: return areaWidth - textWidth;
    default: return 0;
    }
}

TextPos SelectionRangeEnd(const TextBuffer& text, TextPos selEnd) {
    // Looking at selEnd - 1 keeps out a line the selection only touches: in "ab\ncd", selEnd 3
    // finds the line end at 2 and returns 3, so "cd" is not printed.
    const TextPos end = text.LineEndOf(selEnd - 1);
    return end < text.Length() ? end + 1 : text.Length();
}

PageLayout::PageLayout(const TextBuffer& text, const PageGeometry& geometry, bool lineNumbers, TextPos from, TextPos to,
                       AdvanceFn advance)
    : m_text(text),
      m_geometry(geometry),
      m_lineNumbers(lineNumbers),
      m_from(from),
      m_to(to),
      m_advance(std::move(advance)) {}

LayoutCursor PageLayout::Start() const {
    LayoutCursor cursor;
    cursor.pos = m_from;
    // Counted from the start of the text, not from m_from, so a printed selection keeps the
    // document's line numbers.
    cursor.lineNumber = m_text.CountLineBreaks(0, m_from) + 1;
    return cursor;
}

std::size_t PageLayout::FittingLength(int x, std::string_view text) const {
    // Widths only grow with more text, so the longest fitting prefix is what dropping
    // characters from the end one by one would leave; found in one pass.
    std::size_t n = 0;
    while (n < text.size()) {
        // Each byte is measured from the running x because a tab's width depends on where it
        // starts.
        const int next = m_advance(x, text.substr(n, 1));
        if (next > m_geometry.pageWidth)
            break;
        x = next;
        ++n;
    }
    return n == 0 && !text.empty() ? 1 : n;
}

LayoutCursor PageLayout::LayRow(const LayoutCursor& cursor, LayoutRow& row) const {
    std::string line;
    TextPos nextLine = m_text.GetLineText(cursor.pos, line);
    // Clamping makes the cursor after the last row stand exactly at m_to.
    if (nextLine < 0 || nextLine > m_to)
        nextLine = m_to;

    row.prefix.clear();
    if (m_lineNumbers) {
        if (cursor.continuation) {
            row.prefix = "\t";
        } else {
            char number[24];
            std::snprintf(number, sizeof number, "%ld\t", static_cast<long>(cursor.lineNumber));
            row.prefix = number;
        }
    }
    // With line numbers a continuation row thus starts with two tabs, without them with one.
    if (cursor.continuation)
        row.prefix.insert(0, 1, '\t');
    row.textStart = cursor.pos;

    LayoutCursor next;
    const int prefixEnd = m_advance(0, row.prefix);
    const std::size_t fits = FittingLength(prefixEnd, line);
    if (fits < line.size()) {
        line.resize(fits);
        // If 60 of 100 bytes fit from position 40, the next row starts at 100 under the same line
        // number.
        next.pos = cursor.pos + static_cast<TextPos>(fits);
        next.lineNumber = cursor.lineNumber;
        next.continuation = true;
    } else {
        next.pos = nextLine;
        next.lineNumber = cursor.lineNumber + 1;
        next.continuation = false;
    }
    row.text = std::move(line);
    return next;
}

LayoutCursor PageLayout::LayPage(LayoutCursor cursor, const std::function<void(const LayoutRow&)>& draw) const {
    LayoutRow row;
    int y = m_geometry.FirstBodyY();
    bool first = true;
    // With page height 100, line height 10 and a header, rows stand at y 20 to 60, since 70 + 10
    // is not below 80.
    while ((first || m_geometry.RowFits(y)) && !AtEnd(cursor)) {
        first = false;
        cursor = LayRow(cursor, row);
        row.y = y;
        if (draw)
            draw(row);
        y += m_geometry.lineHeight;
    }
    return cursor;
}

}  // namespace lum
