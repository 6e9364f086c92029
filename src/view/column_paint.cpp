// Drawing the rectangular selection over the painted lines (see column_commands.h). Each
// row of the block is drawn again inside the rectangle of its columns in the selection's
// colours, so that the rectangle is exact on every line: a tab or a wide character across
// an edge shows the part of it inside. A block of no width shows as a bar on each line.

#include <QPainter>
#include <algorithm>

#include "display/painter.h"
#include "display/syntax_colors.h"
#include "settings/app_settings.h"
#include "view/column_commands.h"
#include "view/lum_view.h"
#include "view/screen_painter.h"

namespace lum {
namespace {

constexpr int kBarWidth = 2;

void PaintBlockRow(const CLumView& view, QPainter& painter, const QRect& cells, TextPos lineStart) {
    const TextBuffer& text = view.Text();
    const int x0 = ViewGeometry::NearestPixel(view.Geometry().TextOrigin());
    RunPainter dc(painter, view.Glyphs(), view.LineHeight());
    dc.SetColors(SlotColor(kColorMarked), SlotColor(kColorMarkedBk));
    dc.SetVisibleSpan(cells.left(), cells.right() + 1);
    int drawn = 0;
    // A line too long to copy shows its cells in the selection's background only.
    if (!ScreenPainter::IsLongLine(text, lineStart)) {
        std::string line;
        text.GetLineText(lineStart, line);
        drawn = dc.TabbedTextOut(x0, cells.top(), line, view.Geometry().TabWidthPx(), x0);
    }
    dc.Fill(std::max(x0 + drawn, cells.left()), cells.top(), cells.right() + 1, cells.bottom() + 1,
            SlotColor(kColorMarkedBk));
    dc.Flush();
}

}  // namespace

void PaintColumnBlock(const CLumView& view, QPainter& painter, const QRect& clip) {
    const ColumnBlock& block = *view.State().m_columnBlock;
    const TextBuffer& text = view.Text();
    const TextPos top = view.TopPos();
    const std::int32_t topLine = TopLineNumber(view);
    const int rows = view.Geometry().VisibleRows();
    const std::int32_t first = std::max(block.TopLine(), topLine);
    const std::int32_t last = std::min(block.BottomLine(), topLine + rows - 1);
    TextPos lineStart = text.MoveLines(top, first - topLine);
    const int height = view.LineHeight();
    const int left = view.Geometry().InMargin(0) ? view.CharWidth() : 0;
    for (std::int32_t line = first; line <= last; ++line) {
        const int y = (line - topLine) * height;
        const int xLeft = std::max(XOfColumn(view, lineStart, block.LeftCol()), left);
        const int xRight = XOfColumn(view, lineStart, block.RightCol());
        const QRect cells = block.IsZeroWidth() ? QRect(xLeft - kBarWidth / 2, y, kBarWidth, height)
                                                : QRect(xLeft, y, std::max(xRight - xLeft, 0), height);
        const QRect shown = cells.intersected(clip);
        if (!shown.isEmpty()) {
            painter.save();
            painter.setClipRect(shown);
            if (block.IsZeroWidth())
                painter.fillRect(cells, SlotColor(kColorText));
            else
                PaintBlockRow(view, painter, cells, lineStart);
            painter.restore();
        }
        const TextPos next = text.FindForward(lineStart, text.Length(), '\n');
        if (next < 0)
            break;
        lineStart = next + 1;
    }
}

}  // namespace lum
