#pragma once
// Where a view's text stands in pixels: the font's measures, the client area, the
// horizontal scroll offset and the vertical scroll scale, and the mappings between text
// positions, rows and pixels that the caret, the mouse, scrolling and the painter share.
//
// Row r (0 for the top line) covers y from r * LineHeight() to (r + 1) * LineHeight().
// The text starts at x = TextOrigin(): one average character right of the left edge
// (the margin) while the view is not scrolled sideways. Tab stops are TabWidthPx() apart,
// counted from the text origin.
//
// Widths along a line are 64-bit and remembered along the long lines measured last
// (display/line_widths.h), so that a line of any length costs one walk, however often the
// caret, a click or the painter asks about it; the scroll offset is 64-bit with them.

#include <QFont>
#include <QRect>
#include <cstdint>
#include <memory>
#include <string>

#include "display/code_page.h"
#include "display/line_widths.h"
#include "text/text_buffer.h"

namespace lum {

class GlyphTable;

class ViewGeometry {
public:
    // The font's glyphs in code page page; the measures stay until Measure.
    void UseFont(const QFont& font, CodePage page);
    // The font's measures, with the glyphs of page when the text reads in another one.
    void Measure(const QFont& font, CodePage page);
    // The tab stops of tabLength columns (the document's), kept for the next Measure.
    void MeasureTabs(int tabLength);
    int TabLength() const { return m_tabLength; }

    const GlyphTable& Glyphs() const { return *m_glyphs; }
    int LineHeight() const { return m_lineHeight; }
    int CharWidth() const { return m_charWidth; }
    int TabWidthPx() const { return m_tabWidthPx; }

    void SetClientRect(const QRect& rect) { m_clientRect = rect; }
    const QRect& ClientRect() const { return m_clientRect; }
    int ClientBottom() const { return m_clientRect.bottom() + 1; }
    int ClientRight() const { return m_clientRect.right() + 1; }
    // Whole rows of the window.
    int RowsPerPage() const { return ClientBottom() / m_lineHeight; }
    // Rows the window shows at least in part.
    int VisibleRows() const { return (ClientBottom() - m_clientRect.top()) / m_lineHeight + 1; }
    std::int64_t TextOrigin() const { return m_charWidth + m_hScroll; }
    // x lies in the left margin, which shows only while the view is not scrolled sideways.
    bool InMargin(int x) const { return m_hScroll == 0 && x < m_charWidth; }

    // How the text's characters are laid out, and the same with the glyphs the painter
    // shows hidden characters by when showHidden.
    LineLayout TextLayout() const;
    LineLayout ShownLayout(bool showHidden) const;
    // The x of text position p: the text origin plus the width of p's line up to p; far
    // outside the window it stands at the nearest of +-2^30.
    int XOfPosition(const TextBuffer& text, TextPos p) const { return NearestPixel(TextX(text, p)); }
    // The same in full, however far outside the window.
    std::int64_t TextX(const TextBuffer& text, TextPos p) const;
    static int NearestPixel(std::int64_t x);
    // The width along a line at which a click at x hits: the hit origin lies one character
    // right of the drawing origin.
    std::int64_t HitWidth(int x) const { return x - (TextOrigin() + m_charWidth); }
    // The position a click at x on the line starting at lineStart (its text lineText,
    // ending in a line feed) puts the caret at.
    TextPos PositionFromPoint(const TextBuffer& text, int x, TextPos lineStart, const std::string& lineText) const;
    // The same for the line at lineStart as the text holds it, read where it lies.
    TextPos PositionFromPoint(const TextBuffer& text, int x, TextPos lineStart) const;
    // CountLineBreaks(from, to), without counting along a long line known to hold none.
    std::int32_t LineBreaksBetween(const TextBuffer& text, TextPos from, TextPos to) const;
    // The row of p with the window's top line at top; 0 above it.
    int RowOf(const TextBuffer& text, TextPos top, TextPos p) const;
    // The rows from the line of a to that of b, clipped to the window; empty when none shows.
    QRect LineSpanRect(const TextBuffer& text, TextPos top, TextPos a, TextPos b) const;

    // The widths remembered along long lines; a cache, filled by the questions above.
    LineWidths& Widths() const { return m_lineWidths; }

    // Horizontal scroll offset in pixels: 0 or negative, a multiple of the character width.
    // On lines of hundreds of megabytes it may pass what an int holds.
    std::int64_t m_hScroll = 0;
    // Text lines per unit of the vertical scroll bar: 1, 10, 100 ...
    int m_vScrollScale = 1;

private:
    std::shared_ptr<const GlyphTable> m_glyphs;
    int m_lineHeight = 7;
    int m_charWidth = 1;
    int m_tabLength = 8;
    int m_tabWidthPx = 8;
    QRect m_clientRect;
    mutable LineWidths m_lineWidths;
};

}  // namespace lum
