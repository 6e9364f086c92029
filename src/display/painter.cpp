#include "display/painter.h"

#include <QGlyphRun>
#include <algorithm>

namespace lum {

CRunPainter::CRunPainter(QPainter& painter, const CGlyphTable& glyphs, int rowHeight)
    : m_painter(painter), m_glyphs(glyphs), m_rowHeight(rowHeight) {}

void CRunPainter::Fill(int left, int top, int right, int bottom, QColor color) {
    if (right > left && bottom > top)
        m_painter.fillRect(QRect(left, top, right - left, bottom - top), color);
}

int CRunPainter::TabbedTextOut(int x, int y, std::string_view text, int tabStop, int tabOrigin) {
    const int baseline = y + m_glyphs.Ascent();
    int pen = x;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        int next = byte == '\t' ? CGlyphTable::NextTabStop(pen, tabStop, tabOrigin) : pen + m_glyphs.Advance(byte);
        if (!m_glyphs.DrawsNothing(byte) && next >= m_visibleLeft && pen < m_visibleRight) {
            m_glyphIndexes.append(m_glyphs.Glyph(byte));
            m_glyphPositions.append(QPointF(pen, baseline));
        }
        pen = next;
    }
    Fill(std::max(x, m_visibleLeft), y, std::min(pen, m_visibleRight), y + m_rowHeight, m_back);
    if (!m_glyphIndexes.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(m_glyphs.RawFont());
        run.setGlyphIndexes(m_glyphIndexes);
        run.setPositions(m_glyphPositions);
        m_painter.setPen(m_text);
        m_painter.drawGlyphRun(QPointF(0, 0), run);
        m_glyphIndexes.clear();
        m_glyphPositions.clear();
    }
    return pen - x;
}

int DrawTextRun(CRunPainter& dc, int x, int y, std::string_view text, std::int32_t first, std::int32_t last,
                int tabStop, int tabOrigin) {
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    if (first < 0 || last < 0 || last < first || first > n)
        return dc.TabbedTextOut(x, y, text, tabStop, tabOrigin);
    int w1 = 0;
    if (first > 0) {
        w1 = dc.TabbedTextOut(x, y, text.substr(0, static_cast<std::size_t>(first)), tabStop, tabOrigin);
        text.remove_prefix(static_cast<std::size_t>(first));
        last -= first;
    }
    const QColor oldText = dc.TextColor();
    const QColor oldBack = dc.BackColor();
    dc.SetColors(dc.MarkedText(), dc.MarkedBack());
    const auto remaining = static_cast<std::int32_t>(text.size());
    const auto marked = static_cast<std::size_t>(std::min(last + 1, remaining));
    int w2 = dc.TabbedTextOut(x + w1, y, text.substr(0, marked), tabStop, tabOrigin);
    dc.SetColors(oldText, oldBack);
    int w3 = 0;
    if (last < remaining)
        w3 = dc.TabbedTextOut(x + w1 + w2, y, text.substr(static_cast<std::size_t>(last) + 1), tabStop, tabOrigin);
    return w1 + w2 + w3;
}

}  // namespace lum
