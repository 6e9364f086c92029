// The mouse: a click places the caret, Shift+click extends the selection, a click in the
// left margin selects the line, a double click selects a word or a bracketed block, and
// dragging selects, scrolling by itself while the mouse is held outside the window. A press
// inside the selection and a move beyond the drag distance drag the text out of the view
// (view_drag_drop.cpp).
// Mouse input is ignored until the view has been painted or focused since its last resize.

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "resources/command_ids.h"
#include "view/column_commands.h"
#include "view/lum_view.h"
#include "view/navigation_commands.h"

namespace lum {
namespace {

// The cursor over the left margin: an arrow pointing up and to the right, its hot spot at
// the tip (12, 0). Made once and kept to the end, past the application object.
const QCursor& MarginCursor() {
    static const QCursor* cursor = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QPoint arrow[] = {{12, 0}, {12, 16}, {8, 12}, {5, 19}, {3, 18}, {6, 11}, {1, 11}};
        painter.setPen(Qt::white);
        painter.setBrush(Qt::black);
        painter.drawPolygon(arrow, static_cast<int>(std::size(arrow)));
        return new QCursor(pixmap, 12, 0);
    }();
    return *cursor;
}

}  // namespace

void CLumView::UpdateMouseCursor(int x) {
    const bool margin = InMargin(x);
    if (margin == m_marginCursorShown)
        return;
    m_marginCursorShown = margin;
    viewport()->setCursor(margin ? MarginCursor() : QCursor(Qt::IBeamCursor));
}

bool CLumView::MoveCaretToPoint(QPoint point, Qt::KeyboardModifiers keys) {
    if (!m_caretCreated)
        CreateCaret();
    ShowCaret();
    if (!m_painted)
        return false;
    const bool shift = keys & Qt::ShiftModifier;
    const TextPos oldCaret = m_caretPos;
    if (shift && m_selStart == kNoPos)
        m_selStart = oldCaret;

    if (m_wrap) {
        m_caretPos = WrappedPositionAt(point);
    } else {
        const int row = point.y() <= 0 ? 0 : (point.y() - 1) / LineHeight();
        m_caretPos = PositionFromPoint(point.x(), Text().MoveLines(m_topPos, row));
    }

    bool lineSelected = false;
    if (shift) {
        if (m_caretPos > m_selStart) {
            m_selEnd = m_caretPos;
        } else {
            m_selEnd = m_selStart;
            m_selStart = m_caretPos;
        }
        RepaintAll();
    } else if (!m_oleDragActive && !m_extendSelection && InMargin(point.x())) {
        m_selStart = m_caretPos;
        m_selEnd = std::min(Text().LineEndOf(m_caretPos) + 1, Text().Length());
        RepaintAll();
        lineSelected = true;
    }

    UpdateCaretPos();
    if (m_caretX < 0)
        RecenterIfCaretHidden();
    ShowCaret();
    m_caretLine += Text().CountLineBreaks(oldCaret, m_caretPos);
    SetVThumbToCaret();
    m_caretCol = Text().ColumnOf(m_caretPos);

    // The drop target only wanted the caret under the pointer.
    if (m_oleDragActive)
        return m_caretPos != oldCaret;
    // A press inside the selection may start dragging it out; the mouse decides.
    if (m_selStart < m_caretPos && m_caretPos < m_selEnd && !m_extendSelection) {
        m_dragPending = true;
        m_dragPressPoint = point;
        return m_caretPos != oldCaret;
    }
    if (HasSelection() && !m_extendSelection && !shift && !lineSelected) {
        m_selStart = m_selEnd = kNoPos;
        RepaintAll();
    }
    m_mouseAnchor = m_caretPos;
    return m_caretPos != oldCaret;
}

void CLumView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        PastePrimarySelection(event->position().toPoint());
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_leftButtonDown = true;
    m_lastMousePoint = event->position().toPoint();
    m_lastMouseKeys = event->modifiers();
    CaretWatch watch(*this);
    // Alt makes a rectangular selection, with Shift from the block held or the caret.
    if ((event->modifiers() & Qt::AltModifier) && m_painted &&
        PressForColumnBlock(*this, m_lastMousePoint, event->modifiers() & Qt::ShiftModifier)) {
        m_columnMouse = true;
        return;
    }
    // A press inside the block may drag it out; the mouse decides.
    if (!(event->modifiers() & Qt::ShiftModifier) && m_painted && InsideColumnBlock(*this, m_lastMousePoint)) {
        m_dragPending = true;
        m_dragPressPoint = m_lastMousePoint;
        return;
    }
    EndColumnBlock(*this);
    MoveCaretToPoint(m_lastMousePoint, event->modifiers());
}

void CLumView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_leftButtonDown = true;
    const QPoint point = event->position().toPoint();
    if (InMargin(point.x()) || !m_painted)
        return;
    CaretWatch watch(*this);
    if (CaretOnBracket(*this)) {
        MatchBrace(*this);
        return;
    }
    TextPos first = kNoPos;
    TextPos last = kNoPos;
    Text().WordBounds(m_caretPos, first, last);
    if (first == kNoPos && last == kNoPos)
        return;
    m_selStart = first;
    m_selEnd = last + 1;
    m_caretPos = m_selEnd;
    m_caretCol = Text().ColumnOf(m_caretPos);
    PlaceCaret(m_caretPos);
    if (event->modifiers() & Qt::ShiftModifier) {
        m_selStart = m_selEnd = kNoPos;
        RepaintAll();
        RouteCommand(cmd::kOpenFileAtCaret);
    } else {
        RepaintCaretRow(0);
    }
}

void CLumView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    UpdateMouseCursor(point.x());
    m_lastMousePoint = point;
    m_lastMouseKeys = event->modifiers();
    if (!m_painted)
        return;
    if (m_skipMouseMove) {
        m_skipMouseMove = false;
        return;
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;
    CaretWatch watch(*this);
    if (m_columnMouse) {
        DragColumnBlockTo(*this,
                          QPoint(std::clamp(point.x(), 0, ClientRight()), std::clamp(point.y(), 0, ClientBottom())));
        return;
    }
    if (m_dragPending) {
        if ((point - m_dragPressPoint).manhattanLength() >= QApplication::startDragDistance())
            StartTextDrag();
        return;
    }
    if (!m_mouseCaptured) {
        m_selStart = m_selEnd = m_dragAnchor = m_mouseAnchor;
        m_mouseCaptured = true;
    }
    const bool outside = point.x() < 0 || point.x() > ClientRight() || point.y() < 0 || point.y() > ClientBottom();
    if (outside) {
        if (!m_autoScrollTimer.isActive() && AutoScrollPass())
            m_autoScrollTimer.start();
        return;
    }
    m_autoScrollTimer.stop();
    const TextPos oldCaret = m_caretPos;
    m_extendSelection = true;
    const bool moved = MoveCaretToPoint(point, event->modifiers());
    m_extendSelection = false;
    ApplyInsideRule(oldCaret);
    if (moved)
        viewport()->update(LineSpanRect(oldCaret, m_caretPos));
}

void CLumView::OnAutoScrollTimer() {
    CaretWatch watch(*this);
    if (!AutoScrollPass())
        m_autoScrollTimer.stop();
}

bool CLumView::AutoScrollPass() {
    // One line or one column per pass, while the button is held and the mouse stays
    // beyond an edge; a pass that no longer moves the caret ends it.
    if (!m_leftButtonDown) {
        UpdateCaretPos();
        ShowCaret();
        return false;
    }
    const QPoint mouse = m_lastMousePoint;
    const bool leftOrRight = mouse.x() < 0 || mouse.x() > ClientRight();
    const bool aboveOrBelow = mouse.y() < 0 || mouse.y() > ClientBottom();
    if (!leftOrRight && !aboveOrBelow)
        return false;
    QRect marked;
    QPoint target;
    if (leftOrRight) {
        const bool right = mouse.x() > ClientRight();
        OnHScroll(right ? HScrollCode::LineRight : HScrollCode::LineLeft);
        target = QPoint(right ? ClientRight() : ClientRect().left(), mouse.y());
    } else {
        const int rows = RowsPerPage();
        if (mouse.y() > ClientBottom()) {
            OnVScroll(VScrollCode::LineDown);
            marked = QRect(0, std::max(rows - 3, 0) * LineHeight(), ClientRight(), 3 * LineHeight());
        } else if (m_topPos != 0) {
            OnVScroll(VScrollCode::LineUp);
            marked = QRect(0, 0, ClientRight(), LineHeight());
        }
        target = QPoint(mouse.x(), std::clamp(mouse.y(), ClientRect().top(), ClientBottom()));
    }
    const TextPos oldCaret = m_caretPos;
    m_extendSelection = true;
    const bool moved = MoveCaretToPoint(target, m_lastMouseKeys);
    m_extendSelection = false;
    if (!moved) {
        PlaceCaret(m_caretPos);
        ShowCaret();
        return false;
    }
    ApplyEdgeRule();
    viewport()->update(marked);
    viewport()->update(LineSpanRect(oldCaret, m_caretPos));
    return true;
}

void CLumView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_leftButtonDown = false;
    m_columnMouse = false;
    m_autoScrollTimer.stop();
    if (m_dragPending) {
        CaretWatch watch(*this);
        FinishTextDrag(Qt::IgnoreAction);
    }
    if (m_painted && m_mouseCaptured)
        m_mouseCaptured = false;
}

}  // namespace lum
