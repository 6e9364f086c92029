// The caret: placing it at a text position (scrolling the window to show it, sideways in
// one step however long the line) and going to a line. The caret is drawn by the view
// itself: a thin bar, or a block one character wide with the Notebook cursor option,
// blinking at the platform's cursor flash time. The pixel geometry is view_geometry.cpp's.

#include <QApplication>
#include <QScrollBar>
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

std::int64_t StepsToCover(std::int64_t distance, std::int64_t step) { return (distance + step - 1) / step; }

// The start of line (1-based, within the text's lines), counted from the start or from
// the end of the text, whichever is nearer: a far jump in a large text reads at most half
// of it, and once.
TextPos LineStartFromNearerEnd(const TextBuffer& text, std::int32_t line) {
    const std::int32_t lines = text.LineBreaks() + 1;
    if (line - 1 <= lines - line)
        return text.MoveLines(0, line - 1);
    return text.MoveLines(text.LineStartOf(text.Length()), line - lines);
}

}  // namespace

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
    if (m_caretPos < (m_wrap ? TopRow().start : m_topPos)) {
        FollowCaretRow(-1);
        HideCaret();
        return;
    }
    const std::int64_t y = RowsFromTop(m_caretPos) * LineHeight();
    m_caretY = static_cast<int>(std::min<std::int64_t>(y, kCaretLimit));
    FollowCaretRow(m_caretY < ClientBottom() ? m_caretY : -1);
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
    if (pos < (m_wrap ? TopRow().start : m_topPos)) {
        OnVScroll(VScrollCode::LineUp);
        return;
    }
    const std::int64_t y = RowsFromTop(pos) * LineHeight();
    m_caretY = static_cast<int>(std::min<std::int64_t>(y, kCaretLimit));
    if (m_caretY + LineHeight() > ClientBottom())
        OnVScroll(VScrollCode::LineDown);
    m_caretX = XOfPosition(pos);
    if (m_wrap) {
        SetCaretPixel(m_caretX, m_caretY);
        FollowCaretRow(m_caretY < ClientBottom() ? m_caretY : -1);
        ShowCaret();
        return;
    }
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
    FollowCaretRow(m_caretY < ClientBottom() ? m_caretY : -1);
    ShowCaret();
}

void CLumView::PageSidewaysToShow(TextPos pos) {
    // The steps are counted, not taken: the offset and the thumb come out as stepping would
    // leave them, without measuring the line once a step.
    const std::int64_t width = TextX(Text(), pos) - TextOrigin();
    const int pageColumns = horizontalScrollBar()->pageStep();
    const std::int64_t page = std::int64_t{pageColumns} * CharWidth();
    std::int64_t thumb = horizontalScrollBar()->value();
    bool moved = false;
    if (TextOrigin() + width < 0 && m_hScroll != 0) {
        const std::int64_t steps =
            std::min(StepsToCover(-(TextOrigin() + width), page), StepsToCover(-m_hScroll, page));
        m_hScroll = std::min<std::int64_t>(m_hScroll + steps * page, 0);
        thumb = std::max<std::int64_t>(thumb - steps * pageColumns, 0);
        moved = true;
    }
    if (TextOrigin() + width > ClientRight()) {
        const std::int64_t steps = StepsToCover(TextOrigin() + width - ClientRight(), page);
        m_hScroll -= steps * page;
        thumb += steps * pageColumns;
        moved = true;
    }
    if (moved) {
        RepaintAll();
        SetHThumb(static_cast<int>(std::min<std::int64_t>(thumb, horizontalScrollBar()->maximum())));
        UpdateCaretPos();
    }
    m_caretX = NearestPixel(TextOrigin() + width);
}

void CLumView::RecenterIfCaretHidden() {
    if (!m_caretHidden)
        return;
    if (m_wrap) {
        RecenterWrapped();
        RepaintAll();
        PlaceCaret(m_caretPos);
        return;
    }
    m_topPos = Text().LineStartOf(m_caretPos);
    const int rows = VisibleRows();
    if (rows > 2)
        m_topPos = Text().MoveLines(m_topPos, -(rows / 2));
    RepaintAll();
    PlaceCaret(m_caretPos);
}

void CLumView::GotoLine(std::int32_t line) {
    line = std::clamp(line, 1, Text().LineBreaks() + 1);
    m_topPos = m_caretPos = LineStartFromNearerEnd(Text(), line);
    m_caretLine = line;
    m_caretCol = 1;
    PlaceCaret(m_caretPos);
    SetVThumbToCaret();
    RepaintAll();
}

void CLumView::GotoLineAndColumn(std::int32_t line, std::int32_t column) {
    GotoLine(line);
    if (column <= 1)
        return;
    const TextPos lineEnd = Text().LineEndOf(m_caretPos);
    m_caretPos = std::min<TextPos>(m_caretPos + (column - 1), lineEnd);
    m_caretCol = Text().ColumnOf(m_caretPos);
    PlaceCaret(m_caretPos);
    RepaintAll();
}

// --- the caret drawn by the view ---

QRect CLumView::CaretRect() const {
    const int width = g_options.m_notebookCursor ? CharWidth() : kBarCaretWidth;
    return QRect(m_caretShownX, m_caretShownY, width, LineHeight());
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
    m_columnBlock.reset();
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
