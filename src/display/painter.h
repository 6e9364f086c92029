#pragma once
// Drawing runs of text the way the screen and the printer both need it: opaque text
// cells in the current colours, tabs to the stops of the row, and the selected part of a
// run in the selection colours. Measurement and drawing share one glyph table, so the
// widths returned are exactly the pixels covered.

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <string_view>

#include "display/glyph_table.h"

namespace lum {

// A painter with the state a text-drawing context keeps: the font (as a glyph table), the
// current text and background colours and the colours of the selection.
class CRunPainter {
public:
    CRunPainter(QPainter& painter, const CGlyphTable& glyphs, int rowHeight);

    void SetColors(QColor text, QColor back) {
        m_text = text;
        m_back = back;
    }
    QColor TextColor() const { return m_text; }
    QColor BackColor() const { return m_back; }
    void SetMarkedColors(QColor text, QColor back) {
        m_markedText = text;
        m_markedBack = back;
    }
    QColor MarkedText() const { return m_markedText; }
    QColor MarkedBack() const { return m_markedBack; }
    const CGlyphTable& Glyphs() const { return m_glyphs; }
    int RowHeight() const { return m_rowHeight; }

    // Only glyphs that reach into [left, right) are drawn; widths are always measured in
    // full. Nothing outside the painter's clip shows anyway.
    void SetVisibleSpan(int left, int right) {
        m_visibleLeft = left;
        m_visibleRight = right;
    }

    // Draws text with its cells filled in the background colour; returns its width.
    int TabbedTextOut(int x, int y, std::string_view text, int tabStop, int tabOrigin);
    void Fill(int left, int top, int right, int bottom, QColor color);

private:
    QPainter& m_painter;
    const CGlyphTable& m_glyphs;
    int m_rowHeight;
    QColor m_text = Qt::black;
    QColor m_back = Qt::white;
    QColor m_markedText = Qt::white;
    QColor m_markedBack = Qt::black;
    int m_visibleLeft = -(1 << 30);
    int m_visibleRight = 1 << 30;
    QList<quint32> m_glyphIndexes;
    QList<QPointF> m_glyphPositions;
};

// Draws a run of text at (x, y) in the painter's current colours, with the characters
// first..last (inclusive; -1 for none) in the selection colours, and returns its width.
// Tab stops lie every tabStop pixels from tabOrigin, wherever the run starts.
int DrawTextRun(CRunPainter& dc, int x, int y, std::string_view text, std::int32_t first, std::int32_t last,
                int tabStop, int tabOrigin);

}  // namespace lum
