// Toggling line comments (see comment_commands.h).

#include "view/comment_commands.h"

#include <string>

#include "display/document_language.h"
#include "platform/user_interface.h"
#include "resources/command_ids.h"
#include "text/line_comments.h"
#include "view/editing_commands.h"
#include "view/lum_view.h"
#include "view/view_messages.h"

namespace lum {
namespace {

// What a toggle works on: the start of the first line, the number of lines, and the first line's
// number counted from 1.
struct LineSpan {
    TextPos first = 0;
    std::int32_t count = 1;
    std::int32_t firstLine = 1;
};

// The lines of the selection, a last line it ends in front of left out; else the caret's.
LineSpan TargetLines(const CLumView& view) {
    const ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    if (!state.HasSelection())
        return {text.LineStartOf(state.m_caretPos), 1, state.m_caretLine};
    TextPos last = state.m_selEnd;
    // A selection ending at a line start steps back onto the line feed before it, which the count
    // then leaves out. In "ab\ncd\nef" a selection from 0 to 6 gives last 5, one line break and so
    // two lines, and "ef" stays untouched.
    if (last > state.m_selStart && last == text.LineStartOf(last))
        --last;
    const TextPos first = text.LineStartOf(state.m_selStart);
    return {first, text.CountLineBreaks(first, last) + 1, text.CountLineBreaks(0, first) + 1};
}

void ToggleComment(CLumView& view) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    if (view.GetDocument().IsReadOnly())
        return;
    const Language language = LanguageOfDocument(view.GetDocument());
    const std::string_view marker = FactsOf(language).lineComment;
    if (marker.empty()) {
        Ui().Beep();
        Ui().ShowStatus(std::string(viewstr::kNoLineComment) + std::string(FactsOf(language).name));
        return;
    }
    const LineSpan lines = TargetLines(view);
    const TextPos caretLineStart = text.LineStartOf(state.m_caretPos);
    const std::int32_t caretIndex = text.CountLineBreaks(lines.first, caretLineStart);
    const std::int32_t caretOffset = state.m_caretPos - caretLineStart;
    // Measured from the start of the first line, not from m_selStart, so that the selection set
    // after the edits takes in that line whole.
    const std::int32_t selectionLength = state.HasSelection() ? state.m_selEnd - lines.first : 0;
    const bool caretAtEnd = state.HasSelection() && state.m_caretPos == state.m_selEnd;
    const std::vector<LineCommentEdit> edits =
        ToggleLineComments(view.GetDocument(), lines.first, lines.count, marker, lines.firstLine);
    // Two edits that each insert 3 bytes and remove none give 6, so a selection from 0 to 6 ends
    // at 12.
    std::int32_t delta = 0;
    for (const LineCommentEdit& edit : edits)
        delta += static_cast<std::int32_t>(edit.insert.size()) - edit.removeLength;
    if (selectionLength > 0) {
        // The whole lines stay selected, the caret at the end it was at.
        state.m_selStart = lines.first;
        state.m_selEnd = std::min(lines.first + selectionLength + delta, text.Length());
        state.m_caretPos = caretAtEnd ? state.m_selEnd : state.m_selStart;
    } else if (static_cast<std::size_t>(caretIndex) < edits.size()) {
        // Without a selection the caret's line is the only target, so caretIndex is 0; when no
        // edit came back the caret keeps its place.
        state.m_caretPos = caretLineStart + OffsetAfterEdit(caretOffset, edits[static_cast<std::size_t>(caretIndex)]);
    }
    // The caret's line and column are worked out from m_caretPos, which must be final by now.
    FollowCaretAfterEdit(view);
}

using namespace cmd;

constexpr ViewCommand kCommentCommands[] = {
    {kToggleComment, ToggleComment, IsWritable},
};

}  // namespace

std::span<const ViewCommand> CommentCommands() { return kCommentCommands; }

}  // namespace lum
