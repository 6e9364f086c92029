// Caret movement with and without Shift. A plain movement clears the selection unless
// m_extendSelection is set; the Shift variants anchor the selection, run the plain
// movement with the flag set and move the end of the selection at which the caret stands.
// Line numbers are kept incrementally, never recounted from the start.

#include <QScrollBar>
#include <algorithm>

#include "view/lum_view.h"

namespace lum {

// Moves the caret by character, word, line, page, empty line or to either end of the text, keeping
// its position, line and column in step. The plain movements update these three and drop the
// selection through ClearUnlessExtending, which takes equal ends to mean that nothing is selected.
// The selecting variants pass a plain movement as a member pointer to ExtendForward or
// ExtendBackward, which compare the new caret with the selection's ends afterwards. The searches
// for empty lines look for two adjacent line feeds and hand the second to GoToEmptyLine, which
// resets the selection itself.
void CLumView::ClearUnlessExtending() {
    if (m_selStart != m_selEnd && !m_extendSelection) {
        m_selStart = m_selEnd = kNoPos;
        RepaintAll();
    }
}

void CLumView::OnCharLeft() {
    RecenterIfCaretHidden();
    if (m_caretPos > 0) {
        m_caretPos = Text().PrevCharPos(m_caretPos);
        m_caretCol = Text().ColumnOf(m_caretPos);
        // Tested after the move: a line feed under the caret now means that the step went back
        // over it, onto the end of the line above.
        if (Text().CharAt(m_caretPos) == '\n')
            --m_caretLine;
    }
    PlaceCaret(m_caretPos);
    SetVThumbToCaret();
    ClearUnlessExtending();
}

void CLumView::OnCharRight() {
    RecenterIfCaretHidden();
    if (m_caretPos < Text().Length()) {
        // Tested before the move, unlike in OnCharLeft, because the line feed about to be crossed
        // is the one under the caret.
        if (Text().CharAt(m_caretPos) == '\n') {
            ++m_caretLine;
            m_caretCol = 1;
        }
        m_caretPos = Text().NextCharPos(m_caretPos);
        m_caretCol = Text().ColumnOf(m_caretPos);
    }
    PlaceCaret(m_caretPos);
    SetVThumbToCaret();
    ClearUnlessExtending();
}

void CLumView::OnLineUp() {
    RecenterIfCaretHidden();
    if (m_caretLine <= 1)
        return;
    m_caretPos = Text().MoveLines(m_caretPos, -1);
    m_caretCol = Text().PositionOfColumn(m_caretPos, m_caretCol);
    --m_caretLine;
    PlaceCaret(m_caretPos);
    SetVThumbToCaret();
    ClearUnlessExtending();
}

void CLumView::OnLineDown() {
    RecenterIfCaretHidden();
    if (m_caretLine >= LastLine())
        return;
    m_caretPos = Text().MoveLines(m_caretPos, 1);
    m_caretCol = Text().PositionOfColumn(m_caretPos, m_caretCol);
    ++m_caretLine;
    PlaceCaret(m_caretPos);
    SetVThumbToCaret();
    ClearUnlessExtending();
}

void CLumView::OnLineStart() {
    RecenterIfCaretHidden();
    // The caret stays on its line, so m_caretLine needs no change.
    m_caretPos = Text().LineStartOf(m_caretPos);
    m_caretCol = 1;
    PlaceCaret(m_caretPos);
    ClearUnlessExtending();
}

void CLumView::OnLineEnd() {
    RecenterIfCaretHidden();
    m_caretPos = Text().LineEndOf(m_caretPos);
    m_caretCol = Text().ColumnOf(m_caretPos);
    PlaceCaret(m_caretPos);
    ClearUnlessExtending();
}

void CLumView::OnPageDown() {
    if (m_caretLine >= LastLine())
        return;
    const int n = RowsPerPage();
    OnVScroll(VScrollCode::PageDown);
    // Outside wrap mode OnVScroll has just moved the top by the same n lines, so the caret keeps
    // its row unless an end of the text cuts a move short.
    m_caretPos = Text().MoveLines(m_caretPos, n);
    m_caretCol = Text().PositionOfColumn(m_caretPos, m_caretCol);
    m_caretLine = std::min(m_caretLine + n, LastLine());
    PlaceCaret(m_caretPos);
    SetVThumbToCaret();
    ClearUnlessExtending();
}

void CLumView::OnPageUp() {
    const int n = RowsPerPage();
    OnVScroll(VScrollCode::PageUp);
    m_caretPos = Text().MoveLines(m_caretPos, -n);
    m_caretCol = Text().PositionOfColumn(m_caretPos, m_caretCol);
    m_caretLine = std::max(m_caretLine - n, 1);
    PlaceCaret(m_caretPos);
    SetVThumbToCaret();
    ClearUnlessExtending();
}

void CLumView::OnTextStart() {
    m_topPos = m_caretPos = 0;
    ClearUnlessExtending();
    RepaintAll();
    m_caretLine = 1;
    m_caretCol = 1;
    PlaceCaret(m_caretPos);
    SetVThumb(0);
}

void CLumView::OnTextEnd() {
    m_topPos = m_caretPos = Text().Length();
    // With 40 visible rows the top goes back 39 lines from the last one. The floor of 2 makes it
    // go back at least one line in a very low window.
    const int rows = std::max(VisibleRows(), 2);
    // The last line goes to the window's last row.
    m_topPos = Text().MoveLines(m_topPos, 1 - rows);
    ClearUnlessExtending();
    PlaceCaret(m_caretPos);
    RepaintAll();
    m_caretLine = LastLine();
    m_caretCol = Text().ColumnOf(m_caretPos);
    SetVThumbToCaret();
}

void CLumView::OnWordLeft() {
    ClearUnlessExtending();
    MoveCaretByWord(Text().PrevWordStart(m_caretPos));
}

void CLumView::OnWordRight() {
    ClearUnlessExtending();
    MoveCaretByWord(Text().NextWordStart(m_caretPos));
}

// The line follows by the line feeds crossed, never by a recount from the start.
void CLumView::MoveCaretByWord(TextPos target) {
    // Must run before m_caretPos is overwritten. OnWordLeft comes through here too, so the sum
    // relies on a negative count when target lies before the caret.
    m_caretLine += Text().CountLineBreaks(m_caretPos, target);
    m_caretPos = target;
    m_caretCol = Text().ColumnOf(m_caretPos);
    PlaceCaret(m_caretPos);
    SetVThumbToCaret();
}

// --- empty lines: a line that holds nothing but its line feed ---

void CLumView::OnNextEmptyLine() {
    const TextBuffer& text = Text();
    TextPos found = kNoPos;
    // A line feed at p followed by another at p + 1 encloses an empty line that starts at p + 1.
    // With line feeds at 1 and 2 and the caret at 0, found is 1 and the caret goes to 2. The bound
    // on p + 1 keeps CharAt inside the text.
    for (TextPos p = text.FindForward(m_caretPos, text.Length(), '\n'); p >= 0 && p + 1 < text.Length();
         p = text.FindForward(p + 1, text.Length(), '\n')) {
        if (text.CharAt(p + 1) == '\n') {
            found = p;
            break;
        }
    }
    if (found < 0) {
        OnTextEnd();
        return;
    }
    GoToEmptyLine(found + 1);
}

void CLumView::OnPreviousEmptyLine() {
    const TextBuffer& text = Text();
    // The pair found last before from (a pair may start at from itself).
    auto pairBefore = [&text](TextPos from) {
        if (from < 0)
            return kNoPos;
        TextPos end = std::min(from + 2, text.Length());
        // Here q is the second line feed of a possible pair, hence the end at from + 2 and the
        // result q - 1. A line feed at 0 has nothing before it, so the loop stops there.
        for (TextPos q = text.FindBackward(0, end, '\n'); q > 0; q = text.FindBackward(0, q, '\n'))
            if (text.CharAt(q - 1) == '\n')
                return q - 1;
        return kNoPos;
    };
    TextPos found = pairBefore(m_caretPos);
    // A pair that ends at the caret is the empty line the caret already stands on. Searching again
    // from two positions earlier skips it; otherwise the caret would stay where it is.
    if (found >= 0 && found == m_caretPos - 1)
        found = pairBefore(m_caretPos - 2);
    if (found < 0) {
        OnTextStart();
        return;
    }
    GoToEmptyLine(found + 1);
}

void CLumView::GoToEmptyLine(TextPos target) {
    // Both positions are needed after the jump: the caret's for the line number, the top's for the
    // thumb, since recentering may move the top.
    const TextPos oldCaret = m_caretPos;
    const TextPos oldTop = m_topPos;
    const std::int64_t oldThumb = verticalScrollBar()->value();
    m_caretPos = target;
    UpdateCaretPos();
    RecenterIfCaretHidden();
    m_selStart = m_selEnd = kNoPos;
    m_caretLine += Text().CountLineBreaks(oldCaret, m_caretPos);
    m_caretCol = Text().ColumnOf(m_caretPos);
    const std::int64_t topMoved = Text().CountLineBreaks(oldTop, m_topPos);
    // Worked out in lines, so that the top's movement is added before the division: thumb 12 at
    // scale 10 and 25 lines down give 145 / 10 = 14.
    SetVThumb(static_cast<int>((oldThumb * m_vScrollScale + topMoved) / m_vScrollScale));
    RepaintAll();
}

// --- the Shift variants ---

void CLumView::RepaintCaretRows(TextPos from, TextPos to, int margin) {
    if (margin < 0) {
        RepaintAll();
        return;
    }
    QRect rows = LineSpanRect(from, to);
    if (rows.isEmpty())
        return;
    rows.adjust(0, -margin * LineHeight(), 0, margin * LineHeight());
    viewport()->update(rows);
}

void CLumView::ExtendForward(void (CLumView::*movement)(), bool always, int repaintMargin) {
    const TextPos oldCaret = m_caretPos;
    // Equal ends mean no selection, so the caret's place before the movement becomes the start.
    if (m_selStart == m_selEnd)
        m_selStart = m_caretPos;
    m_extendSelection = true;
    (this->*movement)();
    m_extendSelection = false;
    // Without always, a caret that did not move must not get further: with 5 to 10 selected and
    // the caret at 10, the test 10 < 10 fails and the start would become 10, emptying the
    // selection.
    if (always || m_caretPos != oldCaret) {
        // With 5 to 10 selected, a step from 10 to 11 moves the end, while a step from 5 to 6
        // leaves the end ahead of the caret and moves the start, shrinking the selection.
        if (m_selEnd < m_caretPos)
            m_selEnd = m_caretPos;
        else
            m_selStart = m_caretPos;
    }
    RepaintCaretRows(oldCaret, m_caretPos, repaintMargin);
}

void CLumView::ExtendBackward(void (CLumView::*movement)(), int repaintMargin) {
    const TextPos oldCaret = m_caretPos;
    // The mirror of ExtendForward: the old caret becomes the end, and the start is filled in after
    // the movement.
    if (m_selStart == m_selEnd)
        m_selEnd = m_caretPos;
    m_extendSelection = true;
    (this->*movement)();
    m_extendSelection = false;
    // kNoPos is negative, so no caret is ever below it; the second test catches a selection just
    // begun. From 10 to 9 with nothing selected this gives 9 to 10.
    if (m_caretPos < m_selStart || m_selStart == kNoPos)
        m_selStart = m_caretPos;
    else
        m_selEnd = m_caretPos;
    RepaintCaretRows(oldCaret, m_caretPos, repaintMargin);
}

// A margin of -1 repaints the whole window.
void CLumView::OnExtendCharRight() { ExtendForward(&CLumView::OnCharRight, false, 0); }
void CLumView::OnExtendLineDown() { ExtendForward(&CLumView::OnLineDown, false, 1); }
void CLumView::OnExtendLineEnd() { ExtendForward(&CLumView::OnLineEnd, true, 0); }
void CLumView::OnExtendPageDown() { ExtendForward(&CLumView::OnPageDown, false, -1); }
void CLumView::OnExtendWordRight() { ExtendForward(&CLumView::OnWordRight, false, 0); }
void CLumView::OnExtendTextEnd() { ExtendForward(&CLumView::OnTextEnd, false, -1); }
void CLumView::OnExtendCharLeft() { ExtendBackward(&CLumView::OnCharLeft, 0); }
void CLumView::OnExtendLineUp() { ExtendBackward(&CLumView::OnLineUp, 1); }
void CLumView::OnExtendLineStart() { ExtendBackward(&CLumView::OnLineStart, 0); }
void CLumView::OnExtendPageUp() { ExtendBackward(&CLumView::OnPageUp, -1); }
void CLumView::OnExtendWordLeft() { ExtendBackward(&CLumView::OnWordLeft, 0); }
void CLumView::OnExtendTextStart() { ExtendBackward(&CLumView::OnTextStart, -1); }

}  // namespace lum
