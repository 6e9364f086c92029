// The caret and the view's pixel geometry: where a text position is drawn, which text
// position a click hits, which rows a range covers and which part of a line is selected.
// The caret is drawn by the view itself: a thin bar, or a block one character wide with
// the Notebook cursor option, blinking at the platform's cursor flash time.

#include <QApplication>
#include <algorithm>

#include "base/lum_assert.h"
#include "display/glyph_table.h"
#include "settings/options.h"
#include "text/utf8.h"
#include "view/lum_view.h"

namespace lum {
namespace {

constexpr int kCaretLimit = 32767;
constexpr int kBarCaretWidth = 2;

}  // namespace

int CLumView::XOfPosition(TextPos p) const { return NearestPixel(TextX(p)); }

TextPos CLumView::TextStartPos() const {
    constexpr TextPos kMarkLength = 3;
    if (!Text().IsUtf8() || Text().Length() < kMarkLength)
        return 0;
    const utf8::Char first = Text().CharInfoAt(0);
    return first.valid && first.code == utf8::kByteOrderMark ? kMarkLength : 0;
}

void CLumView::StepOverByteOrderMark() {
    // The caret never stands before a UTF-8 byte order mark, so that nothing typed or
    // pasted can move it away from the start of the file.
    if (m_caretPos < 3)
        m_caretPos = std::max(m_caretPos, TextStartPos());
}

void CLumView::UpdateCaretPos() {
    StepOverByteOrderMark();
    if (m_caretPos < m_topPos) {
        HideCaret();
        return;
    }
    const std::int64_t y = static_cast<std::int64_t>(LineBreaksBetween(m_topPos, m_caretPos)) * m_lineHeight;
    m_caretY = static_cast<int>(std::min<std::int64_t>(y, kCaretLimit));
    // A row that starts exactly at the bottom edge still counts as visible.
    if (m_caretY > ClientBottom()) {
        HideCaret();
        return;
    }
    m_caretX = XOfPosition(m_caretPos);
    if (m_caretX >= 0 && m_caretX <= ClientRight()) {
        SetCaretPixel(m_caretX, m_caretY);
        ShowCaret();
    } else {
        HideCaret();
    }
}

void CLumView::PlaceCaret(TextPos pos) {
    if (pos == m_caretPos) {
        StepOverByteOrderMark();
        pos = m_caretPos;
    }
    if (pos < m_topPos) {
        OnVScroll(VScrollCode::LineUp);
        return;
    }
    const std::int64_t y = static_cast<std::int64_t>(LineBreaksBetween(m_topPos, pos)) * m_lineHeight;
    m_caretY = static_cast<int>(std::min<std::int64_t>(y, kCaretLimit));
    if (m_caretY + m_lineHeight > ClientBottom())
        OnVScroll(VScrollCode::LineDown);
    m_caretX = XOfPosition(pos);
    // Several sideways steps are shown as one repaint.
    const bool batch = (m_caretX < 0 && m_hScroll != 0) || m_caretX > ClientRight();
    if (batch)
        viewport()->setUpdatesEnabled(false);
    PageSidewaysToShow(pos);
    if (batch) {
        viewport()->setUpdatesEnabled(true);
        RepaintAll();
    }
    SetCaretPixel(m_caretX, m_caretY);
    ShowCaret();
}

void CLumView::RecenterIfCaretHidden() {
    if (!m_caretHidden)
        return;
    m_topPos = Text().LineStartOf(m_caretPos);
    const int rows = (ClientBottom() - m_clientRect.top()) / m_lineHeight + 1;
    if (rows > 2)
        m_topPos = Text().MoveLines(m_topPos, -(rows / 2));
    RepaintAll();
    PlaceCaret(m_caretPos);
}

TextPos CLumView::PositionFromPoint(int x, TextPos lineStart, const std::string& lineText) const {
    // The hit origin lies one character right of the drawing origin and a hit on a
    // character gives the position after it: with a fixed-pitch font a click anywhere on
    // a character puts the caret in front of it. A hit on the line feed's cell, like any
    // hit right of the text, stays on this line and never goes on to the next.
    if (HitWidth(x) < 0)
        return lineStart;
    TextPos next = 0;
    PlaceInLine(lineText, TextLayout(), HitWidth(x), next);
    return lineStart + next;
}

QRect CLumView::LineSpanRect(TextPos a, TextPos b) const {
    const TextPos lo = std::min(a, b);
    const TextPos hi = std::max(a, b);
    const int k = lo < m_topPos ? 0 : Text().CountLineBreaks(m_topPos, lo);
    const std::int64_t top = static_cast<std::int64_t>(k) * m_lineHeight;
    const std::int64_t bottom = std::min<std::int64_t>(
        top + (static_cast<std::int64_t>(Text().CountLineBreaks(lo, hi)) + 1) * m_lineHeight, ClientBottom());
    if (top >= ClientBottom() || bottom <= top)
        return {};
    return QRect(0, static_cast<int>(top), ClientRight(), static_cast<int>(bottom - top));
}

SelectionColumns CLumView::SelectionColumnsOnLine(TextPos lineStart, std::int32_t length) const {
    const TextPos s = m_selStart;
    const TextPos e = m_selEnd;
    const TextPos lineEnd = lineStart + length;
    if (s == kNoPos || e == kNoPos)
        return {};
    if (s <= lineStart && lineEnd <= e) {
        if (length == 0 && e == lineStart)
            return {};
        return {0, length - 1, true};
    }
    if (s >= lineStart && lineEnd >= e)
        return {s - lineStart, e - lineStart - 1, false};
    if (s <= lineStart && lineStart <= e && e <= lineEnd)
        return {0, e - lineStart - 1, false};
    if (lineStart <= s && s <= lineEnd && lineEnd <= e)
        return {s - lineStart, length - 1, true};
    return {};
}

// --- the caret drawn by the view ---

QRect CLumView::CaretRect() const {
    const int width = g_options.m_notebookCursor ? m_charWidth : kBarCaretWidth;
    return QRect(m_caretShownX, m_caretShownY, width, m_lineHeight);
}

void CLumView::CreateCaret() {
    m_caretCreated = true;
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0)
        m_blinkTimer.start(flash / 2);
    RestartBlink();
}

void CLumView::DestroyCaret() {
    m_blinkTimer.stop();
    m_caretCreated = false;
    viewport()->update(CaretRect());
}

void CLumView::HideCaret() {
    if (!m_caretHidden) {
        m_caretHidden = true;
        viewport()->update(CaretRect());
    }
}

void CLumView::ShowCaret() {
    if (m_caretHidden) {
        m_caretHidden = false;
        viewport()->update(CaretRect());
    }
}

void CLumView::SetCaretPixel(int x, int y) {
    if (x == m_caretShownX && y == m_caretShownY)
        return;
    viewport()->update(CaretRect());
    m_caretShownX = x;
    m_caretShownY = y;
    RestartBlink();
}

void CLumView::RestartBlink() {
    m_blinkOn = true;
    if (m_blinkTimer.isActive())
        m_blinkTimer.start();
    viewport()->update(CaretRect());
}

void CLumView::OnBlink() {
    m_blinkOn = !m_blinkOn;
    viewport()->update(CaretRect());
}

void CLumView::SetCaretAndSelection(TextPos caret, TextPos selStart, TextPos selEnd) {
    LUM_ASSERT(IsSelectionBound(selStart) && IsSelectionBound(selEnd));
    CaretWatch watch(*this);
    const TextPos old = m_caretPos;
    // No end may stand inside a UTF-8 character: each moves back to the character's start.
    m_caretPos = Text().CharStartOf(std::clamp(caret, 0, Text().Length()));
    m_caretLine += Text().CountLineBreaks(old, m_caretPos);
    m_caretCol = Text().ColumnOf(m_caretPos);
    m_selStart = selStart >= 0 ? Text().CharStartOf(std::min(selStart, Text().Length())) : selStart;
    m_selEnd = selEnd >= 0 ? Text().CharStartOf(std::min(selEnd, Text().Length())) : selEnd;
    UpdateCaretPos();
    RecenterIfCaretHidden();
    SetVThumbToCaret();
    RepaintAll();
}

}  // namespace lum
