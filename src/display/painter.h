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
#include <vector>

#include "display/glyph_table.h"

namespace lum {

// A painter with the state a text-drawing context keeps: the font (as a glyph table), the
// current text and background colours and the colours of the selection.
//
// Backgrounds are filled as they come, neighbouring fills of one colour joined into one;
// glyphs are gathered per colour and drawn by Flush, which the owner calls at the end of
// each row (and the destructor at the end). Runs never overlap, so the pixels are those
// of drawing each run opaquely in turn.
class RunPainter {
public:
    RunPainter(QPainter& painter, const GlyphTable& glyphs, int rowHeight);
    ~RunPainter();
    RunPainter(const RunPainter&) = delete;
    RunPainter& operator=(const RunPainter&) = delete;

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

    // Only glyphs that reach into [left, right) are drawn; widths are always measured in
    // full. Nothing outside the painter's clip shows anyway.
    void SetVisibleSpan(int left, int right) {
        m_visibleLeft = left;
        m_visibleRight = right;
    }

    // Draws text with its cells filled in the background colour; returns its width.
    int TabbedTextOut(int x, int y, std::string_view text, int tabStop, int tabOrigin);
    void Fill(int left, int top, int right, int bottom, QColor color);
    // Draws what was gathered: the pending fill, then the glyphs.
    void Flush();

private:
    struct GlyphBatch {
        QColor color;
        int font = 0;  // index of GlyphTable::FontAt
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    // A byte that is no valid UTF-8, drawn as a framed box with its hex value.
    struct HexBox {
        QRect cell;
        QColor color;
        unsigned char byte;
    };
    GlyphBatch& BatchFor(QColor color, int font);
    void FlushFill();
    void DrawHexBoxes();

    QPainter& m_painter;
    const GlyphTable& m_glyphs;
    int m_rowHeight;
    QColor m_text = Qt::black;
    QColor m_back = Qt::white;
    QColor m_markedText = Qt::white;
    QColor m_markedBack = Qt::black;
    int m_visibleLeft = -(1 << 30);
    int m_visibleRight = 1 << 30;
    QRect m_pendingFill;
    QColor m_pendingColor;
    std::vector<GlyphBatch> m_batches;  // kept with their capacity from row to row
    std::size_t m_usedBatches = 0;
    std::vector<HexBox> m_boxes;
};

// Draws a run of text at (x, y) in the painter's current colours, with the characters
// first..last (inclusive; -1 for none) in the selection colours, and returns its width.
// Tab stops lie every tabStop pixels from tabOrigin, wherever the run starts.
int DrawTextRun(RunPainter& dc, int x, int y, std::string_view text, std::int32_t first, std::int32_t last, int tabStop,
                int tabOrigin);

}  // namespace lum
