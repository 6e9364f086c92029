/*
 * Paints the mark column and the line numbers beside a view's text and turns presses and drags
 * there into selections of lines. The view supplies the row height, the line of each row, the
 * caret's row and the bookmarks, and its document supplies the marks. A paint first fills m_rows
 * with the rows its clip touches, starting at m_firstRow; PaintNumbers and PaintMarks draw from
 * that list and must run after it is filled.
 */
#include "view/line_gutter.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "display/syntax_colors.h"
#include "settings/options.h"
#include "view/lum_view.h"

namespace lum {
namespace {

QColor ToColor(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

struct NumberColors {
    ColorSlotIndex text;
    ColorSlotIndex back;
};

}  // namespace

int GutterDigits(std::int32_t lastLine) {
    int digits = 1;
    for (std::int32_t rest = lastLine; rest >= 10; rest /= 10)
        ++digits;
    return std::max(digits, 2);
}

// With characters 8 wide and 1200 lines, the marks take 8, the numbers end at 8 + 4 * 8 = 40, and
// the width is 40 + 4 + 1 = 45.
GutterLayout GutterLayout::For(int charWidth, std::int32_t lastLine) {
    GutterLayout layout;
    layout.markWidth = charWidth;
    layout.numberRight = layout.markWidth + GutterDigits(lastLine) * charWidth;
    // Half a character of room, then the dividing line.
    layout.width = layout.numberRight + std::max(charWidth / 2, 1) + 1;
    return layout;
}

CLineGutter::CLineGutter(CLumView& view) : QWidget(&view), m_view(view) {
    setObjectName("lineGutter");
    // Qt does not clear the background with this attribute set, so paintEvent has to fill its
    // whole clip before it draws.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
}

void CLineGutter::RepaintRows(int firstRow, int lastRow) {
    firstRow = std::max(firstRow, 0);
    if (lastRow < firstRow)
        return;
    const int h = m_view.LineHeight();
    const int top = firstRow * h;
    // lastRow is inclusive, hence the 1 added. The sum is done in 64 bits, so a very large lastRow
    // that means "to the end" cannot overflow before the height cuts it.
    const int bottom = static_cast<int>(std::min<std::int64_t>(height(), (static_cast<std::int64_t>(lastRow) + 1) * h));
    if (bottom > top)
        update(QRect(0, top, width(), bottom - top));
}

void CLineGutter::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect clip = event->rect();
    painter.fillRect(clip, SlotColor(kColorLineNumberBk));
    const int h = m_view.LineHeight();
    // With rows 20 high, a clip from y 45 to 99 touches rows 2 to 4. QRect's bottom is the last
    // pixel inside, so the division gives the last row touched.
    m_firstRow = clip.top() / h;
    m_view.GutterRows(m_firstRow, clip.bottom() / h, m_rows);
    PaintNumbers(painter);
    // Below the end of the text there may be no rows, and front() and back() need at least one.
    if (!m_rows.empty()) {
        m_view.GetDocument().Marks().MarksOfLines(m_rows.front().line, m_rows.back().line, m_marks);
        PaintMarks(painter);
    }
    painter.setPen(SlotColor(kColorLineNumber));
    painter.drawLine(m_layout.width - 1, clip.top(), m_layout.width - 1, clip.bottom());
}

void CLineGutter::PaintNumbers(QPainter& painter) {
    const int h = m_view.LineHeight();
    const bool showCurrent = g_options.m_highlightCurrentLine;
    // The caret's row, as the text area paints it (the row, not every row of a wrapped line).
    const int caretY = m_view.CurrentRowY();
    painter.setFont(m_view.ViewFont());
    int row = m_firstRow;
    for (const GutterRow& gutterRow : m_rows) {
        NumberColors colors{kColorLineNumber, kColorLineNumberBk};
        // A bookmark goes before the caret's row. Its colours appear on the first row of a wrapped
        // line, so the caret's row further down that line can still show the current line's
        // colours.
        if (gutterRow.first && m_view.IsBookmarked(gutterRow.lineStart))
            colors = {kColorBookmark, kColorBookmarkBk};
        else if (showCurrent && row * h == caretY)
            colors = {kColorCurrentLine, kColorCurrentLineBk};
        // The cell stops one pixel short of the dividing line, so a coloured row does not cover
        // it.
        const QRect cell(0, row * h, m_layout.width - 1, h);
        if (colors.back != kColorLineNumberBk)
            painter.fillRect(cell, SlotColor(colors.back));
        if (gutterRow.first) {
            painter.setPen(SlotColor(colors.text));
            painter.drawText(QRect(0, row * h, m_layout.numberRight, h), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(gutterRow.line));
        }
        ++row;
    }
}

// Also -1 when the line is in m_rows with a later row alone, its first row being above the clip;
// its mark is then not drawn in this paint.
int CLineGutter::RowOfLine(std::int32_t line) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].first && m_rows[i].line == line)
            return m_firstRow + static_cast<int>(i);
    }
    return -1;
}

void CLineGutter::PaintMarks(QPainter& painter) {
    const int h = m_view.LineHeight();
    // Leaves a pixel free on either side of the column: a column of 8 gives marks 6 wide.
    const int w = std::max(m_layout.markWidth - 2, 2);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    for (const GutterMark& mark : m_marks) {
        const int row = RowOfLine(mark.line);
        if (row < 0)
            continue;
        const int y = row * h;
        painter.setBrush(ToColor(mark.color));
        switch (mark.kind) {
        case GutterMarkKind::Bar: painter.fillRect(QRect(1, y, std::max(w / 2, 2), h), ToColor(mark.color)); break;
        case GutterMarkKind::Wedge: {
            // Inside its own row, so that repainting the row repaints all of it.
            const QPoint wedge[] = {{1, y}, {1 + w, y}, {1, y + h / 2}};
            painter.drawPolygon(wedge, 3);
            break;
        }
        case GutterMarkKind::Dot: {
            // The dot fits both the column and the row: with w 6 and h 20 it is 6 across and
            // starts 7 pixels below the row's top.
            const int d = std::min(w, h - 2);
            painter.drawEllipse(QRect(1 + (w - d) / 2, y + (h - d) / 2, d, d));
            break;
        }
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void CLineGutter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // An ignored press goes on to the parent widget, which is the view.
        event->ignore();
        return;
    }
    m_dragging = true;
    m_view.SelectLinesFromGutter(event->position().toPoint().y(), event->modifiers() & Qt::ShiftModifier, false);
}

void CLineGutter::mouseMoveEvent(QMouseEvent* event) {
    // m_dragging ties the move to a press that began in the gutter. The selection is extended from
    // there, with or without Shift.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        m_view.SelectLinesFromGutter(event->position().toPoint().y(), true, true);
}

void CLineGutter::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

bool CLineGutter::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        ShowNotes(help->pos(), help->globalPos());
        return true;
    }
    return QWidget::event(event);
}

void CLineGutter::ShowNotes(const QPoint& at, const QPoint& globalAt) {
    const int row = at.y() / m_view.LineHeight();
    // Uses lists of its own, so m_rows and m_marks stay as the last paint left them. Any row of a
    // wrapped line shows the line's notes, though the mark stands at its first row alone.
    std::vector<GutterRow> rows;
    m_view.GutterRows(row, row, rows);
    if (rows.empty())
        return;
    const std::int32_t line = rows.front().line;
    std::vector<GutterMark> marks;
    m_view.GetDocument().Marks().MarksOfLines(line, line, marks);
    QString notes;
    for (const GutterMark& mark : marks) {
        if (mark.note.empty())
            continue;
        if (!notes.isEmpty())
            notes += '\n';
        notes += QString::fromStdString(mark.note);
    }
    // Moving from a line with notes to one without must take the earlier tip away.
    if (notes.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalAt, notes, this);
}

}  // namespace lum
