// Long lines wrapped at the window's edge. The text stays as it is: only the window shows
// a line in rows (view/wrap_rows.h), and the caret, scrolling, the mouse and the scroll
// bar go by those rows. The window's top is the start of its top row.
//
// Rows are found only for the lines shown or passed over, so a large text costs what the
// window shows. The vertical scroll bar counts rows, the rows of the lines not yet seen
// estimated from the lines seen: it reads exactly for a text whose lines were all seen, and
// roughly, never off its ends, for the rest.

#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "view/lum_view.h"

namespace lum {

WrapRows& CLumView::Rows() const {
    // One character's room is kept at the right edge for the caret behind a full row.
    m_wrapRows.Configure(ShownLayout(m_showHidden), std::int64_t{ClientRight()} - TextOrigin() - CharWidth());
    return m_wrapRows;
}

void CLumView::SetWrapping(bool on) {
    if (on == m_wrap)
        return;
    CaretWatch watch(*this);
    // Rows of wrapped lines hold no columns one above the other.
    m_columnBlock.reset();
    // A caret in sight stays in sight; one scrolled away stays away until it moves.
    const bool caretShown = !m_caretHidden;
    m_wrap = on;
    m_goalPos = kNoPos;
    const TextPos top = std::min(m_topPos, Text().Length());
    if (on) {
        m_unwrappedScale = m_vScrollScale;
        m_vScrollScale = 1;
        m_hScroll = 0;
        SetHThumb(0);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        m_topPos = Text().LineStartOf(top);
        m_vScrollScale = m_unwrappedScale;
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_wrapRows.Clear();
    }
    SetClientRect(viewport()->rect());
    ComputeVScrollScale();
    ResetVScrollRange();
    RepaintAll();
    UpdateCaretPos();
    if (caretShown) {
        RecenterIfCaretHidden();
        PlaceCaret(m_caretPos);
    }
    SetVThumbToCaret();
}

std::int64_t CLumView::RowsFromTop(TextPos p) const {
    if (!m_wrap)
        return LineBreaksBetween(Text(), m_topPos, p);
    const WrapRow top = TopRow();
    if (p < top.start)
        return 0;
    return Rows().RowsDown(Text(), top, p, VisibleRows() + 1);
}

int CLumView::WrappedRowOf(TextPos p) const { return static_cast<int>(RowsFromTop(p)); }

int CLumView::WrappedXOf(TextPos p) const {
    const WrapRow row = RowAt(p);
    return NearestPixel(TextOrigin() + Rows().XOf(Text(), row, p));
}

QRect CLumView::WrappedSpanRect(TextPos a, TextPos b) const {
    const TextPos lo = std::min(a, b);
    const TextPos hi = std::max(a, b);
    const std::int64_t first = RowsFromTop(lo) * LineHeight();
    const std::int64_t bottom = std::min<std::int64_t>((RowsFromTop(hi) + 1) * LineHeight(), ClientBottom());
    if (first >= ClientBottom() || bottom <= first)
        return {};
    return QRect(0, static_cast<int>(first), ClientRight(), static_cast<int>(bottom - first));
}

void CLumView::MoveCaretByRows(std::int64_t count) {
    const TextBuffer& text = Text();
    WrapRows& rows = Rows();
    WrapRow row = RowAt(m_caretPos);
    if (m_goalPos != m_caretPos)
        m_goalX = rows.XOf(text, row, m_caretPos);
    rows.Move(text, row, count);
    const TextPos old = m_caretPos;
    m_caretPos = rows.PlaceAt(text, row, m_goalX);
    m_caretLine += m_caretPos >= old ? text.CountLineBreaks(old, m_caretPos) : -text.CountLineBreaks(m_caretPos, old);
    m_caretCol = text.ColumnOf(m_caretPos);
    m_goalPos = m_caretPos;
}

void CLumView::ShowCaretRowAtBottom() {
    WrapRow top = RowAt(m_caretPos);
    Rows().Move(Text(), top, 1 - std::max(VisibleRows(), 2));
    SetTopRow(top);
}

void CLumView::RecenterWrapped() {
    WrapRow top = RowAt(m_caretPos);
    const int rows = VisibleRows();
    if (rows > 2)
        Rows().Move(Text(), top, -(rows / 2));
    SetTopRow(top);
}

TextPos CLumView::WrappedPositionAt(QPoint point) const {
    WrapRow row = TopRow();
    Rows().Move(Text(), row, point.y() <= 0 ? 0 : (point.y() - 1) / LineHeight());
    // A click in the margin takes the whole line; elsewhere, as on a line that does not
    // wrap, a click on a character puts the caret in front of it.
    if (InMargin(point.x()))
        return row.lineStart;
    if (HitWidth(point.x()) < 0)
        return row.start;
    TextPos next = row.start;
    Rows().PlaceAt(Text(), row, HitWidth(point.x()), &next);
    return next;
}

// --- the vertical scroll bar by rows ---

std::int32_t CLumView::LineIndexOf(TextPos lineStart) const {
    // Counted from the caret's line, which is known: only the lines in between are read.
    const TextBuffer& text = Text();
    if (m_caretPos >= lineStart)
        return m_caretLine - 1 - text.CountLineBreaks(lineStart, m_caretPos);
    return m_caretLine - 1 + text.CountLineBreaks(m_caretPos, lineStart);
}

std::int64_t CLumView::WrapScrollRows() const { return Rows().EstimatedRows(Text()) - 1; }

void CLumView::SetVThumbWrapped(const WrapRow& row, std::int32_t lineIndex) {
    ResetVScrollRange();
    SetVThumb(static_cast<int>(Rows().EstimatedRowsAbove(lineIndex, row) / m_vScrollScale));
}

void CLumView::OnVScrollWrapped(VScrollCode code, int thumb) {
    const TextBuffer& text = Text();
    WrapRows& rows = Rows();
    WrapRow top = TopRow();
    const int h = LineHeight();
    switch (code) {
    case VScrollCode::LineUp:
        if (rows.Previous(text, top)) {
            ScrollContents(0, h);
            SetTopRow(top);
            viewport()->update(QRect(0, 0, ClientRight(), h));
        }
        break;
    case VScrollCode::LineDown:
        if (rows.Next(text, top)) {
            SetTopRow(top);
            ScrollContents(0, -h);
        }
        break;
    case VScrollCode::PageUp:
    case VScrollCode::PageDown:
        rows.Move(text, top, code == VScrollCode::PageUp ? -RowsPerPage() : RowsPerPage());
        SetTopRow(top);
        RepaintAll();
        break;
    case VScrollCode::ThumbTrack: {
        // The thumb stands for rows of the estimate: the window goes to the first row of
        // the line that many rows down.
        const std::int64_t current = LineIndexOf(top.lineStart);
        const auto wanted = std::clamp<std::int64_t>(
            std::llround(static_cast<double>(thumb) * m_vScrollScale / rows.RowsPerLine()), 0, text.LineBreaks());
        m_topPos = text.MoveLines(top.lineStart, static_cast<std::int32_t>(wanted - current));
        RepaintAll();
        SetVThumb(thumb);
        UpdateCaretPos();
        return;
    }
    case VScrollCode::Top:
        m_topPos = 0;
        RepaintAll();
        break;
    case VScrollCode::Bottom:
        SetTopRow(rows.LastRow(text, text.Length() == 0 ? 0 : text.LineStartOf(text.Length())));
        RepaintAll();
        break;
    case VScrollCode::ThumbPosition:
    case VScrollCode::EndScroll: return;
    }
    top = TopRow();
    SetVThumbWrapped(top, LineIndexOf(top.lineStart));
    UpdateCaretPos();
}

void CLumView::FollowChangeWrapped(TextPos oldTop, const TextChange& change) {
    // The top row stays where it was in the text, unless the change took it away; the
    // next look at the rows puts it on a row's start.
    m_topPos = std::min(MovedByChange(oldTop, change), Text().Length());
}

}  // namespace lum
