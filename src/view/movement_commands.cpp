// Caret movement with and without Shift (see movement_commands.h).

#include "view/movement_commands.h"

#include <algorithm>

#include "resources/command_ids.h"
#include "view/lum_view.h"

namespace lum {
namespace {

// A selection exists when its two ends differ, and the repaint is asked for only when one was
// cleared. ExtendForward and ExtendBackward set m_extendSelection around the movement, which makes
// this leave the selection alone.
void ClearUnlessExtending(CLumView& view) {
    ViewState& state = view.State();
    if (state.m_selStart != state.m_selEnd && !state.m_extendSelection) {
        state.ClearSelection();
        view.RepaintAll();
    }
}

// The caret where the movement put it, the thumb on its line, the selection cleared
// unless the movement extends it.
void ShowMovedCaret(CLumView& view) {
    view.PlaceCaret(view.State().m_caretPos);
    view.SetVThumbToCaret();
    ClearUnlessExtending(view);
}

}  // namespace

void MoveToTextStart(CLumView& view) {
    ViewState& state = view.State();
    state.m_topPos = state.m_caretPos = 0;
    ClearUnlessExtending(view);
    view.RepaintAll();
    state.m_caretLine = 1;
    state.m_caretCol = 1;
    view.PlaceCaret(state.m_caretPos);
    view.SetVThumb(0);
}

void MoveToTextEnd(CLumView& view) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    state.m_topPos = state.m_caretPos = text.Length();
    // With 30 visible rows the top goes back 29 lines from the last one, which leaves the last
    // line in the thirtieth row. The minimum of 2 keeps a line above the last even in a window
    // that shows one row or none.
    const int rows = std::max(view.Geometry().VisibleRows(), 2);
    // The last line (row) goes to the window's last row.
    if (view.IsWrapping())
        view.ShowCaretRowAtBottom();
    else
        state.m_topPos = text.MoveLines(state.m_topPos, 1 - rows);
    ClearUnlessExtending(view);
    view.PlaceCaret(state.m_caretPos);
    view.RepaintAll();
    state.m_caretLine = view.LastLine();
    state.m_caretCol = text.ColumnOf(state.m_caretPos);
    view.SetVThumbToCaret();
}

namespace {

void MoveCharLeft(CLumView& view) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    view.RecenterIfCaretHidden();
    if (state.m_caretPos > 0) {
        state.m_caretPos = text.PrevCharPos(state.m_caretPos);
        state.m_caretCol = text.ColumnOf(state.m_caretPos);
        if (text.CharAt(state.m_caretPos) == '\n')
            --state.m_caretLine;
    }
    ShowMovedCaret(view);
}

void MoveCharRight(CLumView& view) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    view.RecenterIfCaretHidden();
    // At the end of the text the caret stays, but ShowMovedCaret still runs, so a plain Right
    // there clears the selection.
    if (state.m_caretPos < text.Length()) {
        if (text.CharAt(state.m_caretPos) == '\n') {
            ++state.m_caretLine;
            state.m_caretCol = 1;
        }
        state.m_caretPos = text.NextCharPos(state.m_caretPos);
        state.m_caretCol = text.ColumnOf(state.m_caretPos);
    }
    ShowMovedCaret(view);
}

// One line up (step -1) or down (+1), to the column reached before, unless the caret
// stands on the first or last line.
void MoveByLine(CLumView& view, std::int32_t step) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    view.RecenterIfCaretHidden();
    if (view.IsWrapping()) {
        view.MoveCaretByRows(step);
        ShowMovedCaret(view);
        return;
    }
    if (step < 0 ? state.m_caretLine <= 1 : state.m_caretLine >= view.LastLine())
        return;
    // MoveLines must run first: PositionOfColumn works from the position it gives and the column
    // held until now, and what it returns becomes the new column.
    state.m_caretPos = text.MoveLines(state.m_caretPos, step);
    state.m_caretCol = text.PositionOfColumn(state.m_caretPos, state.m_caretCol);
    state.m_caretLine += step;
    ShowMovedCaret(view);
}

void MoveLineUp(CLumView& view) { MoveByLine(view, -1); }

void MoveLineDown(CLumView& view) { MoveByLine(view, 1); }

// While wrapping, Home goes to the start of the caret's row first, End to the row's end;
// from there they go on to the line's.
void MoveToLineStart(CLumView& view) {
    ViewState& state = view.State();
    view.RecenterIfCaretHidden();
    // Without wrapping rowStart is the caret itself, so the comparison below sends the caret
    // straight to the line's start. The same happens while wrapping when the caret already stands
    // at its row's start. MoveToLineEnd uses rowEnd in the same way.
    const TextPos rowStart = view.IsWrapping() ? view.RowAt(state.m_caretPos).start : state.m_caretPos;
    state.m_caretPos = rowStart != state.m_caretPos ? rowStart : view.Text().LineStartOf(state.m_caretPos);
    state.m_caretCol = view.Text().ColumnOf(state.m_caretPos);
    view.PlaceCaret(state.m_caretPos);
    ClearUnlessExtending(view);
}

void MoveToLineEnd(CLumView& view) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    view.RecenterIfCaretHidden();
    const TextPos rowEnd =
        view.IsWrapping() ? view.Rows().LastCaretPos(text, view.RowAt(state.m_caretPos)) : state.m_caretPos;
    state.m_caretPos = rowEnd != state.m_caretPos ? rowEnd : text.LineEndOf(state.m_caretPos);
    state.m_caretCol = text.ColumnOf(state.m_caretPos);
    view.PlaceCaret(state.m_caretPos);
    ClearUnlessExtending(view);
}

void MovePageDown(CLumView& view) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    // On the last line the command does nothing and the selection stays. While wrapping, that line
    // may fill several rows, so the caret must also be on the row marked last.
    if (state.m_caretLine >= view.LastLine() && (!view.IsWrapping() || view.RowAt(state.m_caretPos).last))
        return;
    const int n = view.Geometry().RowsPerPage();
    view.OnVScroll(CLumView::VScrollCode::PageDown);
    if (view.IsWrapping()) {
        view.MoveCaretByRows(n);
        ShowMovedCaret(view);
        return;
    }
    state.m_caretPos = text.MoveLines(state.m_caretPos, n);
    state.m_caretCol = text.PositionOfColumn(state.m_caretPos, state.m_caretCol);
    state.m_caretLine = std::min(state.m_caretLine + n, view.LastLine());
    ShowMovedCaret(view);
}

void MovePageUp(CLumView& view) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    const int n = view.Geometry().RowsPerPage();
    view.OnVScroll(CLumView::VScrollCode::PageUp);
    if (view.IsWrapping()) {
        view.MoveCaretByRows(-n);
        ShowMovedCaret(view);
        return;
    }
    state.m_caretPos = text.MoveLines(state.m_caretPos, -n);
    state.m_caretCol = text.PositionOfColumn(state.m_caretPos, state.m_caretCol);
    state.m_caretLine = std::max(state.m_caretLine - n, 1);
    ShowMovedCaret(view);
}

// The line follows by the line feeds crossed, never by a recount from the start.
void MoveCaretByWord(CLumView& view, TextPos target) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    state.m_caretLine += text.CountLineBreaks(state.m_caretPos, target);
    state.m_caretPos = target;
    state.m_caretCol = text.ColumnOf(state.m_caretPos);
    view.PlaceCaret(state.m_caretPos);
    view.SetVThumbToCaret();
}

void MoveWordLeft(CLumView& view) {
    ViewState& state = view.State();
    ClearUnlessExtending(view);
    MoveCaretByWord(view, view.Text().PrevWordStart(state.m_caretPos));
}

void MoveWordRight(CLumView& view) {
    ViewState& state = view.State();
    ClearUnlessExtending(view);
    MoveCaretByWord(view, view.Text().NextWordStart(state.m_caretPos));
}

// --- empty lines: a line that holds nothing but its line feed ---

void GoToEmptyLine(CLumView& view, TextPos target) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    const TextPos oldCaret = state.m_caretPos;
    const TextPos oldTop = state.m_topPos;
    const std::int64_t oldThumb = view.VThumb();
    state.m_caretPos = target;
    view.UpdateCaretPos();
    view.RecenterIfCaretHidden();
    state.ClearSelection();
    state.m_caretLine += text.CountLineBreaks(oldCaret, state.m_caretPos);
    state.m_caretCol = text.ColumnOf(state.m_caretPos);
    const std::int64_t topMoved = text.CountLineBreaks(oldTop, state.m_topPos);
    // The thumb is turned into lines, moved by as many lines as the top has moved, and turned
    // back. With thumb 10, a scale of 4 and the top 6 lines lower, (10 * 4 + 6) / 4 gives 11.
    view.SetVThumb(static_cast<int>((oldThumb * view.VScrollScale() + topMoved) / view.VScrollScale()));
    view.RepaintAll();
}

// An empty line is found as two line feeds in a row and starts at the second, hence found + 1. In
// "a\n\nb" from position 0 the pair is at 1 and the caret goes to 2. From 2 the search starts at
// the second feed, so the same line is not found again. An empty first line has no feed before it
// and is not found.
void MoveToNextEmptyLine(CLumView& view) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    TextPos found = kNoPos;
    for (TextPos p = text.FindForward(state.m_caretPos, text.Length(), '\n'); p >= 0 && p + 1 < text.Length();
         p = text.FindForward(p + 1, text.Length(), '\n')) {
        if (text.CharAt(p + 1) == '\n') {
            found = p;
            break;
        }
    }
    if (found < 0) {
        MoveToTextEnd(view);
        return;
    }
    GoToEmptyLine(view, found + 1);
}

void MoveToPreviousEmptyLine(CLumView& view) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    // The pair found last before from (a pair may start at from itself).
    auto pairBefore = [&text](TextPos from) {
        if (from < 0)
            return kNoPos;
        TextPos end = std::min(from + 2, text.Length());
        for (TextPos q = text.FindBackward(0, end, '\n'); q > 0; q = text.FindBackward(0, q, '\n'))
            if (text.CharAt(q - 1) == '\n')
                return q - 1;
        return kNoPos;
    };
    TextPos found = pairBefore(state.m_caretPos);
    // A pair right before the caret is the empty line the caret already stands on, and going there
    // would not move it. At caret 5 with found = 4 the second search looks from 3. At caret 1 it
    // looks from -1, which gives kNoPos, and the caret goes to the start of the text.
    if (found >= 0 && found == state.m_caretPos - 1)
        found = pairBefore(state.m_caretPos - 2);
    if (found < 0) {
        MoveToTextStart(view);
        return;
    }
    GoToEmptyLine(view, found + 1);
}

// --- the Shift variants ---

void RepaintCaretRows(CLumView& view, TextPos from, TextPos to, int margin) {
    if (margin < 0) {
        view.RepaintAll();
        return;
    }
    QRect rows = view.LineSpanRect(from, to);
    if (rows.isEmpty())
        return;
    rows.adjust(0, -margin * view.Geometry().LineHeight(), 0, margin * view.Geometry().LineHeight());
    view.RepaintRect(rows);
}

// The selection starts at the caret, or stays anchored where it started, and its end
// follows the caret. With always the end moves even when the caret did not.
void ExtendForward(CLumView& view, void (*movement)(CLumView&), bool always, int repaintMargin) {
    ViewState& state = view.State();
    const TextPos oldCaret = state.m_caretPos;
    if (state.m_selStart == state.m_selEnd)
        state.m_selStart = state.m_caretPos;
    // ClearUnlessExtending reads this inside the movement. It has to be reset right after, or the
    // next plain movement would keep the selection.
    state.m_extendSelection = true;
    movement(view);
    state.m_extendSelection = false;
    if (always || state.m_caretPos != oldCaret) {
        if (state.m_selEnd < state.m_caretPos)
            state.m_selEnd = state.m_caretPos;
        else
            state.m_selStart = state.m_caretPos;
    }
    RepaintCaretRows(view, oldCaret, state.m_caretPos, repaintMargin);
}

// The mirror of ExtendForward, anchored in m_selEnd: from caret 10 a move to 6 selects 6 to 10.
// With 5 to 10 selected and the caret at 10, a move to 8 brings the end back to 8.
void ExtendBackward(CLumView& view, void (*movement)(CLumView&), int repaintMargin) {
    ViewState& state = view.State();
    const TextPos oldCaret = state.m_caretPos;
    if (state.m_selStart == state.m_selEnd)
        state.m_selEnd = state.m_caretPos;
    state.m_extendSelection = true;
    movement(view);
    state.m_extendSelection = false;
    // kNoPos is negative, so no caret position lies below it; without the second test a fresh
    // selection would not get its start.
    if (state.m_caretPos < state.m_selStart || state.m_selStart == kNoPos)
        state.m_selStart = state.m_caretPos;
    else
        state.m_selEnd = state.m_caretPos;
    RepaintCaretRows(view, oldCaret, state.m_caretPos, repaintMargin);
}

// A margin of -1 repaints the whole window.
void ExtendCharRight(CLumView& view) { ExtendForward(view, MoveCharRight, false, 0); }
void ExtendLineDown(CLumView& view) { ExtendForward(view, MoveLineDown, false, 1); }
void ExtendToLineEnd(CLumView& view) { ExtendForward(view, MoveToLineEnd, true, 0); }
void ExtendPageDown(CLumView& view) { ExtendForward(view, MovePageDown, false, -1); }
void ExtendWordRight(CLumView& view) { ExtendForward(view, MoveWordRight, false, 0); }
void ExtendToTextEnd(CLumView& view) { ExtendForward(view, MoveToTextEnd, false, -1); }
void ExtendCharLeft(CLumView& view) { ExtendBackward(view, MoveCharLeft, 0); }
void ExtendLineUp(CLumView& view) { ExtendBackward(view, MoveLineUp, 1); }
void ExtendToLineStart(CLumView& view) { ExtendBackward(view, MoveToLineStart, 0); }
void ExtendPageUp(CLumView& view) { ExtendBackward(view, MovePageUp, -1); }
void ExtendWordLeft(CLumView& view) { ExtendBackward(view, MoveWordLeft, 0); }
void ExtendToTextStart(CLumView& view) { ExtendBackward(view, MoveToTextStart, -1); }

using namespace cmd;

constexpr ViewCommand kMovementCommands[] = {
    {kCharLeft, MoveCharLeft},
    {kCharRight, MoveCharRight},
    {kLineUp, MoveLineUp},
    {kLineDown, MoveLineDown},
    {kLineStart, MoveToLineStart},
    {kLineEnd, MoveToLineEnd},
    {kPageUp, MovePageUp},
    {kPageDown, MovePageDown},
    {kWordLeft, MoveWordLeft},
    {kWordRight, MoveWordRight},
    {kTextStart, MoveToTextStart},
    {kTextEnd, MoveToTextEnd},
    {kPreviousEmptyLine, MoveToPreviousEmptyLine},
    {kNextEmptyLine, MoveToNextEmptyLine},
    {kExtendCharLeft, ExtendCharLeft},
    {kExtendCharRight, ExtendCharRight},
    {kExtendLineUp, ExtendLineUp},
    {kExtendLineDown, ExtendLineDown},
    {kExtendLineStart, ExtendToLineStart},
    {kExtendLineEnd, ExtendToLineEnd},
    {kExtendPageUp, ExtendPageUp},
    {kExtendPageDown, ExtendPageDown},
    {kExtendWordLeft, ExtendWordLeft},
    {kExtendWordRight, ExtendWordRight},
    {kExtendTextStart, ExtendToTextStart},
    {kExtendTextEnd, ExtendToTextEnd},
};

}  // namespace

// The span points into the constant table, so it stays valid while the program runs and the caller
// owns nothing.
std::span<const ViewCommand> MovementCommands() { return kMovementCommands; }

}  // namespace lum
