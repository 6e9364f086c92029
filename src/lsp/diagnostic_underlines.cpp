/*
 * Draws zigzags under the diagnostics that touch the visible text. PaintUnderlines takes the
 * view's top and bottom positions, skips ranges outside them, and cuts the rest into one piece per
 * screen row, which DrawWave paints. Its early stop needs the list ordered by start.
 */
#include "lsp/diagnostic_underlines.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "lsp/diagnostic_list.h"
#include "settings/app_settings.h"
#include "view/lum_view.h"

namespace lum {
namespace {

constexpr int kWaveHeight = 2;
constexpr int kWaveStep = 3;

QColor SlotColor(ColorSlotIndex slot) {
    const Rgb rgb = g_appSettings.m_colors[slot].rgb;
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// A zigzag under the pixels [x0, x1) ending at baseline y.
void DrawWave(QPainter& painter, int x0, int x1, int y, const QColor& color) {
    QPainterPath path;
    path.moveTo(x0, y);
    bool up = true;
    // The loop runs one step past x1 and clamps, so the wave ends exactly at x1: from 0 to 7 the
    // points are 3, 6 and 7.
    for (int x = x0 + kWaveStep; x < x1 + kWaveStep; x += kWaveStep, up = !up)
        path.lineTo(std::min(x, x1), up ? y - kWaveHeight : y);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

}  // namespace

void PaintUnderlines(const CLumView& view, const DiagnosticList& diagnostics, QPainter& painter, const QRect& clip) {
    if (diagnostics.Empty())
        return;
    const TextBuffer& text = view.Text();
    const TextPos top = view.TopPos();
    const TextPos bottom = text.MoveLines(top, view.Geometry().VisibleRows());
    for (const Diagnostic& item : diagnostics.Items()) {
        if (item.start > bottom)
            break;
        // An empty range is widened to one character, so it still yields a piece.
        const TextPos end = std::max(item.end, text.NextCharPos(item.start));
        if (end < top)
            continue;
        const QColor color = SlotColor(item.severity == DiagnosticSeverity::Error ? kColorError : kColorWarning);
        for (TextPos from = std::max(item.start, top); from < end && from <= bottom;) {
            // A piece per screen row: a line, or a row of a wrapped line.
            const TextPos rowEnd = view.IsWrapping() ? view.RowAt(from).end : text.LineEndOf(from);
            const TextPos to = std::min(end, rowEnd);
            const QRect row = view.LineSpanRect(from, from);
            if (!row.isEmpty() && row.intersects(clip)) {
                const int x0 = view.XOfPosition(from);
                // A piece without characters on its row, such as one starting at the line break,
                // gets one character's width; no wave is narrower than 4 pixels.
                const int x1 = std::max(to > from ? view.XOfPosition(to) : x0 + view.Geometry().CharWidth(), x0 + 4);
                DrawWave(painter, x0, x1, row.bottom(), color);
            }
            if (rowEnd >= end || rowEnd >= text.Length())
                break;
            // A line break is stepped over; a wrapped row's end is already the next row's start.
            from = text.CharAt(rowEnd) == '\n' ? rowEnd + 1 : rowEnd;
        }
    }
}

}  // namespace lum
