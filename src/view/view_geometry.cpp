#include "view/view_geometry.h"

#include <algorithm>

#include "display/glyph_table.h"
#include "settings/options.h"
#include "view/screen_painter.h"

namespace lum {
namespace {

// Pixels far outside any window stand at these, with room for the arithmetic of a row.
constexpr std::int64_t kFarPixel = std::int64_t{1} << 30;

}  // namespace

void ViewGeometry::UseFont(const QFont& font, CodePage page) { m_glyphs = GlyphTable::For(font, page); }

void ViewGeometry::Measure(const QFont& font, CodePage page) {
    if (!m_glyphs || m_glyphs->Page() != page)
        m_glyphs = GlyphTable::For(font, page);
    m_lineHeight = std::max(m_glyphs->Height(), 1);
    m_charWidth = std::max(m_glyphs->AverageCharWidth(), 1);
    MeasureTabs(m_tabLength);
}

void ViewGeometry::MeasureTabs(int tabLength) {
    m_tabLength = std::clamp(tabLength, 1, 32);
    m_tabWidthPx = m_charWidth * m_tabLength;
}

LineLayout ViewGeometry::TextLayout() const {
    LineLayout layout;
    layout.glyphs = m_glyphs.get();
    layout.tabStop = m_tabWidthPx;
    layout.tabLength = m_tabLength;
    return layout;
}

LineLayout ViewGeometry::ShownLayout(bool showHidden) const {
    LineLayout layout = TextLayout();
    if (showHidden) {
        layout.blankGlyph = ScreenPainter::kBlankGlyph;
        layout.tabGlyph = ScreenPainter::kTabGlyph;
    }
    return layout;
}

std::int64_t ViewGeometry::TextX(const TextBuffer& text, TextPos p) const {
    return TextOrigin() + m_lineWidths.WidthTo(text, TextLayout(), m_lineWidths.LineStartOf(text, p), p);
}

int ViewGeometry::NearestPixel(std::int64_t x) { return static_cast<int>(std::clamp(x, -kFarPixel, kFarPixel)); }

TextPos ViewGeometry::PositionFromPoint(const TextBuffer& /*text*/, int x, TextPos lineStart,
                                        const std::string& lineText) const {
    // The hit origin lies one character right of the drawing origin and a hit on a
    // character gives the position after it: with a fixed-pitch font a click anywhere on
    // a character puts the caret in front of it. A hit on the line feed's cell, like any
    // hit right of the text, stays on this line and never goes on to the next.
    if (HitWidth(x) < 0)
        return lineStart;
    TextPos next = 0;
    PlaceInLine(lineText, TextLayout(), HitWidth(x), next);
    return lineStart + next;
}

TextPos ViewGeometry::PositionFromPoint(const TextBuffer& text, int x, TextPos lineStart) const {
    if (HitWidth(x) < 0)
        return lineStart;
    TextPos next = 0;
    m_lineWidths.PlaceAt(text, TextLayout(), lineStart, HitWidth(x), next);
    return next;
}

std::int32_t ViewGeometry::LineBreaksBetween(const TextBuffer& text, TextPos from, TextPos to) const {
    if (m_lineWidths.KnownWithoutLineFeed(text, from, to))
        return 0;
    return text.CountLineBreaks(from, to);
}

int ViewGeometry::RowOf(const TextBuffer& text, TextPos top, TextPos p) const {
    return p < top ? 0 : LineBreaksBetween(text, top, p);
}

QRect ViewGeometry::LineSpanRect(const TextBuffer& text, TextPos top, TextPos a, TextPos b) const {
    const TextPos lo = std::min(a, b);
    const TextPos hi = std::max(a, b);
    const std::int64_t first = static_cast<std::int64_t>(RowOf(text, top, lo)) * m_lineHeight;
    const std::int64_t bottom = std::min<std::int64_t>(
        first + (static_cast<std::int64_t>(LineBreaksBetween(text, lo, hi)) + 1) * m_lineHeight, ClientBottom());
    if (first >= ClientBottom() || bottom <= first)
        return {};
    return QRect(0, static_cast<int>(first), ClientRight(), static_cast<int>(bottom - first));
}

}  // namespace lum
