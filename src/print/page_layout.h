#pragma once
// Where everything stands on a printed page, and which text each body row of a page
// holds. Pagination and printing both run the same layout, so every page prints exactly
// the rows that pagination gave it. Widths come from the caller's measurer, in the
// printer's units; nothing here draws.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "text/text_buffer.h"

namespace lum {

// The fixed positions of a page; lh is the print line height.
struct PageGeometry {
    int lineHeight = 1;
    int pageWidth = 0;
    int pageHeight = 0;
    bool hasHeader = false;

    int HeaderRuleY() const { return lineHeight + lineHeight / 2; }
    int FirstBodyY() const { return hasHeader ? 2 * lineHeight : 0; }
    // A body row at y fits when it ends above the two rows kept for the footer.
    bool RowFits(int y) const { return y + lineHeight < pageHeight - 2 * lineHeight; }
    int FooterRuleY() const { return pageHeight - 2 * lineHeight + lineHeight / 2; }
    int FooterY() const { return pageHeight - lineHeight; }
};

// x of a header or footer of textWidth in an area of areaWidth by its alignment style
// (0 left, 1 center, 2 right; anything else is left).
int AlignedX(int style, int areaWidth, int textWidth);

// Where the layout stands between two rows: the text position of the next row, the
// number of the line that holds it and whether the row continues a wrapped line.
struct LayoutCursor {
    TextPos pos = 0;
    std::int32_t lineNumber = 1;
    bool continuation = false;

    bool operator==(const LayoutCursor&) const = default;
};

// One body row: the prefix (line number and tabs) and the piece of text after it.
struct LayoutRow {
    int y = 0;
    std::string prefix;
    std::string text;
    TextPos textStart = 0;
};

// Measures text drawn from x with tab stops every tab distance from x = 0: the x after it.
using AdvanceFn = std::function<int(int x, std::string_view text)>;

class PageLayout {
public:
    // Lays out [from, to) of text, to being a line start or the text's length.
    PageLayout(const TextBuffer& text, const PageGeometry& geometry, bool lineNumbers, TextPos from, TextPos to,
               AdvanceFn advance);

    // The cursor of the first page.
    LayoutCursor Start() const;
    bool AtEnd(const LayoutCursor& cursor) const { return cursor.pos < 0 || cursor.pos >= m_to; }

    // Lays out the page that starts at cursor, handing each row to draw (when given), and
    // returns the cursor of the next page. A page always takes at least one row, so the
    // text advances even on paper too small for the header and footer.
    LayoutCursor LayPage(LayoutCursor cursor, const std::function<void(const LayoutRow&)>& draw = {}) const;

    // The row at cursor and the cursor after it.
    LayoutCursor LayRow(const LayoutCursor& cursor, LayoutRow& row) const;

private:
    // How many leading bytes of text fit after a prefix that ends at x; at least one
    // when text is not empty, so that a wrapped line always moves on.
    std::size_t FittingLength(int x, std::string_view text) const;

    const TextBuffer& m_text;
    PageGeometry m_geometry;
    bool m_lineNumbers;
    TextPos m_from;
    TextPos m_to;
    AdvanceFn m_advance;
};

// The first position after the range printed for a selection that ends at selEnd (above
// its start): the start of the line after the one that holds the selection's last
// character, or the text's length. Whole selected lines print without the line after them.
TextPos SelectionRangeEnd(const TextBuffer& text, TextPos selEnd);

}  // namespace lum
