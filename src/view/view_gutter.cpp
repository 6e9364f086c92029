// The line-number gutter beside the text area, the selection of whole lines by their
// numbers, the marks other features show there, and the caret's line drawn in a
// background of its own: when the caret changes rows, the row it left and the row it
// reached are painted again, nothing more.

#include <QScrollBar>
#include <algorithm>

#include "settings/options.h"
#include "view/line_gutter.h"
#include "view/lum_view.h"

namespace lum {

std::int32_t CLumView::TopLine() const {
    // Counted from the nearest place whose line is known: the top last asked about, the
    // caret, either end of the text.
    struct Known {
        TextPos pos;
        std::int32_t line;
    };
    const TextBuffer& text = Text();
    const Known candidates[] = {
        {m_knownLinePos, m_knownLine}, {m_caretPos, m_caretLine}, {text.Length(), text.LineBreaks() + 1}};
    auto distance = [this](TextPos p) { return p > m_topPos ? p - m_topPos : m_topPos - p; };
    Known best{0, 1};
    for (const Known& known : candidates) {
        if (known.pos <= text.Length() && distance(known.pos) < distance(best.pos))
            best = known;
    }
    const std::int32_t line = best.pos <= m_topPos ? best.line + text.CountLineBreaks(best.pos, m_topPos)
                                                   : best.line - text.CountLineBreaks(m_topPos, best.pos);
    m_knownLinePos = m_topPos;
    m_knownLine = line;
    return line;
}

void CLumView::GutterRows(int firstRow, int lastRow, std::vector<GutterRow>& rows) const {
    rows.clear();
    const TextBuffer& text = Text();
    const std::int32_t lastLine = LastLine();
    std::int32_t line = TopLine();
    if (!m_wrap) {
        TextPos lineStart = text.MoveLines(m_topPos, firstRow);
        for (int row = firstRow; row <= lastRow && line + row <= lastLine; ++row) {
            rows.push_back({lineStart, line + row, true});
            lineStart = text.MoveLines(lineStart, 1);
        }
        return;
    }
    WrapRows& wrapRows = Rows();
    WrapRow row = TopRow();
    for (int skip = 0; skip < firstRow; ++skip) {
        const bool last = row.last;
        if (!wrapRows.Next(text, row))
            return;
        line += last ? 1 : 0;
    }
    for (int at = firstRow; at <= lastRow; ++at) {
        rows.push_back({row.lineStart, line, row.index == 0});
        const bool last = row.last;
        if (!wrapRows.Next(text, row))
            break;
        line += last ? 1 : 0;
    }
}

void CLumView::LayOutGutter() {
    const bool shown = g_options.m_lineNumbers;
    const GutterLayout layout = shown ? GutterLayout::For(CharWidth(), LastLine()) : GutterLayout{};
    if (layout == m_gutter->Layout() && m_gutter->isHidden() == !shown)
        return;
    m_gutter->SetLayout(layout);
    m_gutter->setHidden(!shown);
    setViewportMargins(layout.width, 0, 0, 0);
    PlaceGutter();
    SetClientRect(viewport()->rect());
    ResetVScrollRange();
    RepaintAll();
}

void CLumView::PlaceGutter() {
    const QRect area = viewport()->geometry();
    const int width = m_gutter->Layout().width;
    m_gutter->setGeometry(area.left() - width, area.top(), width, area.height());
}

int CLumView::GutterWidth() const { return m_gutter->isHidden() ? 0 : m_gutter->Layout().width; }

void CLumView::SelectLinesFromGutter(int y, bool extend, bool dragging) {
    if (!m_painted)
        return;
    CaretWatch watch(*this);
    if (dragging && y < 0)
        OnVScroll(VScrollCode::LineUp);
    else if (dragging && y >= ClientBottom())
        OnVScroll(VScrollCode::LineDown);
    const int row = std::clamp(y, 0, std::max(ClientBottom() - 1, 0)) / LineHeight();
    std::vector<GutterRow> rows;
    GutterRows(row, row, rows);
    const TextPos line = rows.empty() ? Text().LineStartOf(Text().Length()) : rows.front().lineStart;
    if (!extend)
        m_gutterAnchor = line;
    else if (!dragging)
        m_gutterAnchor = Text().LineStartOf(HasSelection() ? m_selStart : m_caretPos);
    const TextPos first = std::min(m_gutterAnchor, line);
    const TextPos end = std::min(Text().LineEndOf(std::max(m_gutterAnchor, line)) + 1, Text().Length());
    // Dragged downwards, the caret goes with the end of the lines selected; placed, it
    // scrolls by a line when that end lies below the window.
    const TextPos old = m_caretPos;
    m_caretPos = line > m_gutterAnchor ? end : first;
    m_caretLine += Text().CountLineBreaks(old, m_caretPos);
    m_caretCol = Text().ColumnOf(m_caretPos);
    m_selStart = first;
    m_selEnd = end;
    PlaceCaret(m_caretPos);
    SetVThumbToCaret();
    RepaintAll();
}

void CLumView::OnGutterMarksChanged(std::int32_t first, std::int32_t last) {
    if (m_gutter->isHidden())
        return;
    if (m_wrap) {
        // Lines take rows of their own width; finding them is not worth it for a repaint.
        m_gutter->update();
        return;
    }
    const std::int64_t top = TopLine();
    const std::int64_t rows = VisibleRows();
    const std::int64_t from = std::max<std::int64_t>(first - top, 0);
    const std::int64_t to = std::min<std::int64_t>(static_cast<std::int64_t>(last) - top, rows);
    if (from <= to)
        m_gutter->RepaintRows(static_cast<int>(from), static_cast<int>(to));
}

void CLumView::FollowLineCount(std::int32_t delta, TextPos pos) {
    if (delta == 0 || m_gutter->isHidden())
        return;
    // A change of the lines' count moves the marks of the lines below it, and may
    // need another digit.
    if (GutterLayout::For(CharWidth(), LastLine()) != m_gutter->Layout()) {
        LayOutGutter();
        return;
    }
    m_gutter->RepaintRows(RowOf(pos), VisibleRows());
}

void CLumView::FollowCaretRow(int y) {
    if (y == m_currentRowY)
        return;
    if (g_options.m_highlightCurrentLine) {
        RepaintRowAt(m_currentRowY);
        RepaintRowAt(y);
    }
    m_currentRowY = y;
}

void CLumView::RepaintRowAt(int y) {
    if (y < 0)
        return;
    viewport()->update(QRect(0, y, ClientRight(), LineHeight()));
    if (!m_gutter->isHidden())
        m_gutter->update(QRect(0, y, m_gutter->width(), LineHeight()));
}

}  // namespace lum
