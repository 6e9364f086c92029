// The marks of a document's lines, painted in the strip left of the text: a bar beside
// added and changed lines, a wedge on the line where lines were removed.
#include <QPainter>
#include <map>

#include "display/syntax_colors.h"
#include "view/doc_views.h"
#include "view/line_mark_source.h"
#include "view/lum_view.h"

namespace lum {
namespace {

std::map<const CLumDoc*, const ILineMarkSource*>& Sources() {
    static std::map<const CLumDoc*, const ILineMarkSource*> sources;
    return sources;
}

// The colours `git diff` readers know from other editors' gutters.
struct MarkColor {
    LineChange change;
    QRgb color;
};

// clang-format off
constexpr MarkColor kMarkColors[] = {
    {LineChange::Added,        qRgb(0x2e, 0xa0, 0x43)},
    {LineChange::Changed,      qRgb(0x1f, 0x6f, 0xeb)},
    {LineChange::RemovedBelow, qRgb(0xd0, 0x30, 0x30)},
    {LineChange::RemovedAbove, qRgb(0xd0, 0x30, 0x30)},
};
// clang-format on

QColor ColorOf(LineChange change) {
    for (const MarkColor& mark : kMarkColors)
        if (mark.change == change)
            return QColor(mark.color);
    return {};
}

void PaintMark(QPainter& painter, LineChange change, int y, int width, int height) {
    const QColor color = ColorOf(change);
    if (change == LineChange::Added || change == LineChange::Changed) {
        painter.fillRect(0, y, std::max(2, width / 3), height, color);
        return;
    }
    // A wedge pointing at the gap where the lines were, below the line or above it.
    const int tip = change == LineChange::RemovedBelow ? y + height : y;
    const int base = change == LineChange::RemovedBelow ? y + height - height / 3 : y + height / 3;
    const QPoint wedge[] = {{0, base}, {0, tip}, {width - 1, tip}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(wedge, 3);
}

}  // namespace

void SetLineMarkSource(const CLumDoc& doc, const ILineMarkSource* source) {
    if (source == nullptr)
        Sources().erase(&doc);
    else
        Sources()[&doc] = source;
    RepaintLineMarks(doc);
}

const ILineMarkSource* LineMarkSourceOf(const CLumDoc& doc) {
    const auto it = Sources().find(&doc);
    return it == Sources().end() ? nullptr : it->second;
}

void RepaintLineMarks(const CLumDoc& doc) {
    for (CLumView* view : DocViews::ViewsOf(&doc))
        view->RepaintMarkStrip();
}

void CLumView::RepaintMarkStrip() { viewport()->update(QRect(0, 0, CharWidth(), viewport()->height())); }

void CLumView::PaintLineMarks(QPainter& painter, const QRect& clip) {
    const ILineMarkSource* source = LineMarkSourceOf(m_doc);
    if (source == nullptr || m_hScroll != 0 || clip.left() >= CharWidth())
        return;
    const int height = LineHeight();
    painter.save();
    // A repaint of the strip alone reaches none of the text's rows, so the marks that
    // went are wiped here.
    painter.fillRect(QRect(0, clip.top(), CharWidth(), clip.height()), SlotColor(kColorTextBk));
    // Without wrapping every row is a line of its own: its first row and its last.
    WrapRow row;
    if (m_wrap)
        row = TopRow();
    else
        row.lineStart = m_topPos;
    std::int32_t line = Text().CountLineBreaks(0, row.lineStart) + 1;
    for (int y = 0; y < ClientBottom() && line <= LastLine(); y += height) {
        const LineChange change = source->MarkOf(line);
        const bool shown = change == LineChange::Added || change == LineChange::Changed ||
                           (change == LineChange::RemovedBelow && row.last) ||
                           (change == LineChange::RemovedAbove && row.index == 0);
        if (shown)
            PaintMark(painter, change, y, CharWidth(), height);
        if (m_wrap && !Rows().Next(Text(), row))
            break;
        if (!m_wrap || row.index == 0)
            ++line;
    }
    painter.restore();
}

}  // namespace lum
