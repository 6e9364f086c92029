#include "view/word_line_commands.h"

#include <algorithm>
#include <string>

#include "resources/command_ids.h"
#include "view/editing_commands.h"
#include "view/lum_view.h"

namespace lum {
namespace {

using namespace cmd;

// Deletes [from, to) as the selection it would be, so that marks, caret and the other
// views follow as they do for a deleted selection.
void DeleteSpan(CLumView& view, TextPos from, TextPos to) {
    ViewState& state = view.State();
    if (from >= to)
        return;
    state.m_selStart = from;
    state.m_selEnd = to;
    DeleteSelection(view);
    view.ResetVScrollRange();
    view.SetVThumbToCaret();
}

// The selection goes if there is one, else the word on the caret's left or right.
void DeleteWordBeside(CLumView& view, bool left) {
    ViewState& state = view.State();
    if (view.GetDocument().IsReadOnly())
        return;
    if (state.HasSelection()) {
        DeleteSpan(view, state.m_selStart, state.m_selEnd);
        return;
    }
    if (left)
        DeleteSpan(view, std::max(view.Text().PrevWordStart(state.m_caretPos), view.TextStartPos()), state.m_caretPos);
    else
        DeleteSpan(view, state.m_caretPos, view.Text().NextWordStart(state.m_caretPos));
}

void DeleteWordLeft(CLumView& view) { DeleteWordBeside(view, true); }

void DeleteWordRight(CLumView& view) { DeleteWordBeside(view, false); }

// The lines to copy: the caret line, or every line the selection touches (a selection
// that ends at a line start leaves that line out).
std::pair<TextPos, TextPos> LinesToDuplicate(const CLumView& view) {
    const ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    if (!state.HasSelection())
        return {text.LineStartOf(state.m_caretPos), text.LineEndOf(state.m_caretPos)};
    const TextPos last = state.m_selEnd > state.m_selStart && text.LineStartOf(state.m_selEnd) == state.m_selEnd
                             ? state.m_selEnd - 1
                             : state.m_selEnd;
    return {text.LineStartOf(state.m_selStart), text.LineEndOf(std::max(last, state.m_selStart))};
}

// Puts a copy of the lines right below them; the caret and the selection go with the copy.
void DuplicateLines(CLumView& view) {
    ViewState& state = view.State();
    CLumDoc& doc = view.GetDocument();
    const TextBuffer& text = view.Text();
    if (doc.IsReadOnly())
        return;
    const auto [start, end] = LinesToDuplicate(view);
    std::string lines;
    for (TextPos p = start; p < end; ++p)
        lines += static_cast<char>(text.CharAt(p));
    // Behind the line feed of the last line, or on a last line without one, behind a new one.
    const bool lastLine = end == text.Length();
    const std::string copy = lastLine ? "\n" + lines : lines + "\n";
    const TextPos at = lastLine ? end : end + 1;
    doc.InsertVerbatim(at, copy, state.m_caretLine);
    const std::int32_t shift = end - start + 1;
    state.m_caretPos += shift;
    if (state.HasSelection()) {
        state.m_selStart += shift;
        state.m_selEnd += shift;
    }
    FollowCaretAfterEdit(view);
}

constexpr ViewCommand kWordLineCommands[] = {
    {kDeleteWordLeft, DeleteWordLeft, IsWritable},
    {kDeleteWordRight, DeleteWordRight, IsWritable},
    {kDuplicateLine, DuplicateLines, IsWritable},
};

}  // namespace

std::span<const ViewCommand> WordLineCommands() { return kWordLineCommands; }

}  // namespace lum
