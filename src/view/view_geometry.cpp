#include "view/view_geometry.h"

#include <algorithm>

#include "display/glyph_table.h"
#include "settings/options.h"
#include "text/utf8.h"

namespace lum {

void CViewGeometry::UseFont(const QFont& font, CodePage page) { m_glyphs = CGlyphTable::For(font, page); }

void CViewGeometry::Measure(const QFont& font, CodePage page) {
    if (!m_glyphs || m_glyphs->Page() != page)
        m_glyphs = CGlyphTable::For(font, page);
    m_lineHeight = std::max(m_glyphs->Height(), 1);
    m_charWidth = std::max(m_glyphs->AverageCharWidth(), 1);
    MeasureTabs();
}

void CViewGeometry::MeasureTabs() { m_tabWidthPx = m_charWidth * TabLength(); }

int CViewGeometry::XOfPosition(const TextBuffer& text, TextPos p) const {
    const int x0 = TextOrigin();
    const TextPos lineStart = text.LineStartOf(p);
    // A character split by the gap must be measured whole.
    if (text.IsUtf8() && lineStart < text.GapPos() && text.GapPos() < p)
        return m_glyphs->AdvanceTabbed(x0, text.GetText(lineStart, p), m_tabWidthPx, x0);
    int x = x0;
    text.ForEachRun(lineStart, p, [&](const char* chunk, std::size_t size) {
        x = m_glyphs->AdvanceTabbed(x, std::string_view(chunk, size), m_tabWidthPx, x0);
    });
    return x;
}

TextPos CViewGeometry::PositionFromPoint(const TextBuffer& text, int x, TextPos lineStart,
                                         const std::string& lineText) const {
    // The hit origin lies one character right of the drawing origin and a hit on a
    // character gives the position after it: with a fixed-pitch font a click anywhere on
    // a character puts the caret in front of it.
    auto width = [this](std::string_view part) { return m_glyphs->AdvanceTabbed(0, part, m_tabWidthPx, 0); };
    const int left = 2 * m_charWidth + m_hScroll;
    std::string_view rest = lineText;
    if (left + width(rest) < x)
        return lineStart + static_cast<TextPos>(rest.size()) - 1;  // the line feed is the last byte
    if (x < left)
        return lineStart;
    const bool utf8 = text.IsUtf8();
    // The halves are cut at character starts, so that no width is taken of half a character.
    auto firstLength = [&](std::string_view part) {
        return utf8 ? static_cast<std::size_t>(utf8::NextBoundary(part, 0)) : std::size_t{1};
    };
    TextPos base = lineStart;
    while (rest.size() > firstLength(rest)) {
        std::size_t k = rest.size() / 2;
        if (utf8) {
            k = utf8::CharStart(rest, k);
            if (k == 0)
                k = firstLength(rest);
        }
        const int firstWidth = width(rest.substr(0, k));
        if (left + firstWidth > x) {
            rest = rest.substr(0, k);
        } else {
            rest.remove_prefix(k);
            base += static_cast<TextPos>(k);
            x -= firstWidth;
        }
    }
    // The last character is the line feed: a hit on its cell, like any hit right of the
    // text, stays on this line and never goes on to the next.
    const TextPos lineEnd = lineStart + static_cast<TextPos>(lineText.size()) - 1;
    return std::min(rest.empty() ? base : base + static_cast<TextPos>(rest.size()), lineEnd);
}

int CViewGeometry::RowOf(const TextBuffer& text, TextPos top, TextPos p) const {
    return p < top ? 0 : text.CountLineBreaks(top, p);
}

QRect CViewGeometry::LineSpanRect(const TextBuffer& text, TextPos top, TextPos a, TextPos b) const {
    const TextPos lo = std::min(a, b);
    const TextPos hi = std::max(a, b);
    const std::int64_t first = static_cast<std::int64_t>(RowOf(text, top, lo)) * m_lineHeight;
    const std::int64_t bottom = std::min<std::int64_t>(
        first + (static_cast<std::int64_t>(text.CountLineBreaks(lo, hi)) + 1) * m_lineHeight, ClientBottom());
    if (first >= ClientBottom() || bottom <= first)
        return {};
    return QRect(0, static_cast<int>(first), ClientRight(), static_cast<int>(bottom - first));
}

}  // namespace lum
