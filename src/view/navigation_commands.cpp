// The navigation commands (see navigation_commands.h).

#include "view/navigation_commands.h"

#include <algorithm>
#include <string_view>

#include "platform/user_interface.h"
#include "resources/command_ids.h"
#include "settings/options.h"
#include "view/doc_views.h"
#include "view/goto_line_dialog.h"
#include "view/lum_view.h"

namespace lum {
namespace {

// The order carries meaning: an opening bracket stands at an even index with its closing one right
// after it. IsOpeningBracket and PartnerOf both rely on this, so a new pair must be added as a
// pair.
constexpr std::string_view kBrackets = "()[]{}";

bool IsBracket(unsigned char ch) { return ch != 0 && kBrackets.find(static_cast<char>(ch)) != std::string_view::npos; }
// Anything that is not a bracket gives false too, because npos is an odd number.
bool IsOpeningBracket(unsigned char ch) { return kBrackets.find(static_cast<char>(ch)) % 2 == 0; }

// The bracket that closes or opens ch: the neighbour in "()[]{}".
unsigned char PartnerOf(unsigned char ch) {
    // Flipping the lowest bit of the index goes to the other half of the pair: ')' at 1 gives '('
    // at 0, '[' at 2 gives ']' at 3. ch must be a bracket, or the index lies outside the string;
    // MatchBrace tests that first.
    const std::size_t at = kBrackets.find(static_cast<char>(ch));
    return static_cast<unsigned char>(kBrackets[at ^ 1]);
}

TextPos CaretLineStart(const CLumView& view) { return view.Text().LineStartOf(view.State().m_caretPos); }

void ToggleBookmarkAtCaret(CLumView& view) {
    if (!view.State().ToggleBookmark(CaretLineStart(view))) {
        Ui().Beep();
        return;
    }
    view.RepaintAll();
}

void GoToBookmark(CLumView& view, TextPos target) {
    if (target == kNoPos) {
        Ui().Beep();
        return;
    }
    ViewState& state = view.State();
    const TextPos oldCaret = state.m_caretPos;
    // A bookmark is the start of a line, so the column is 1 without asking the text.
    state.m_caretCol = 1;
    state.m_caretPos = target;
    view.UpdateCaretPos();
    view.RecenterIfCaretHidden();
    state.m_caretLine += view.Text().CountLineBreaks(oldCaret, target);
    view.SetVThumbToCaret();
    view.RepaintAll();
}

void GoToNextBookmark(CLumView& view) { GoToBookmark(view, view.State().NextBookmark(CaretLineStart(view))); }

void GoToPreviousBookmark(CLumView& view) { GoToBookmark(view, view.State().PreviousBookmark(CaretLineStart(view))); }

void ClearAllBookmarks(CLumView& view) {
    view.State().ClearBookmarks();
    view.RepaintAll();
}

void AskForLineAndGoThere(CLumView& view) {
    if (std::optional<long> line = CGotoLineDialog::Ask(view.State().m_caretLine, &view))
        view.GotoLine(static_cast<std::int32_t>(*line));
}

void GoToRequestedLine(CLumView& view) { view.GotoLine(view.GetDocument().HintValue()); }

void GoToLastEdit(CLumView& view) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    std::int32_t line = -1;
    const TextPos pos = view.GetDocument().LastEditPosition(line);
    if (pos < 0)
        return;
    // The remembered position may lie past the end of a text that has become shorter: 500 in a
    // text of 480 gives 480.
    state.m_caretPos = std::min(pos, text.Length());
    state.m_caretLine = line >= 0 ? line : text.CountLineBreaks(0, state.m_caretPos) + 1;
    state.m_caretCol = text.ColumnOf(state.m_caretPos);
    view.UpdateCaretPos();
    view.RecenterIfCaretHidden();
    view.SetVThumbToCaret();
}

// Each view wraps or not by itself; the last choice is what new views take.
void ToggleWrapLongLines(CLumView& view) {
    view.SetWrapping(!view.IsWrapping());
    g_options.m_wrapLongLines = view.IsWrapping();
}

void ToggleShowHidden(CLumView& view) {
    view.State().m_showHidden = !view.State().m_showHidden;
    view.RepaintAll();
}

// The setting holds for every view at once.
void ToggleLineNumbers(CLumView&) {
    g_options.m_lineNumbers = !g_options.m_lineNumbers;
    for (CLumView* view : DocViews::AllViews())
        view->LayOutGutter();
}

using namespace cmd;

constexpr ViewCommand kNavigationCommands[] = {
    {kToggleBookmark, ToggleBookmarkAtCaret},
    {kNextBookmark, GoToNextBookmark},
    {kPreviousBookmark, GoToPreviousBookmark},
    {kClearBookmarks, ClearAllBookmarks},
    {kGotoLine, AskForLineAndGoThere},
    {kGotoRequestedLine, GoToRequestedLine},
    {kLastEditPosition, GoToLastEdit, [](const CLumView& view) { return view.GetDocument().CanUndo(); }},
    {kMatchBrace, MatchBrace},
    {kShowHidden, ToggleShowHidden, nullptr, [](const CLumView& view) { return view.State().m_showHidden; }},
    {kWrapLongLines, ToggleWrapLongLines, nullptr, [](const CLumView& view) { return view.IsWrapping(); }},
    {kLineNumbers, ToggleLineNumbers, nullptr, [](const CLumView&) { return g_options.m_lineNumbers; }},
};

}  // namespace

std::span<const ViewCommand> NavigationCommands() { return kNavigationCommands; }

// Looks at the caret's own character alone, while MatchBrace also takes a bracket right before it.
// At the end of the text there is no character to read, hence the length test.
bool CaretOnBracket(const CLumView& view) {
    const TextPos caret = view.State().m_caretPos;
    return caret < view.Text().Length() && IsBracket(view.Text().CharAt(caret));
}

// In "f(a)" with the caret at 1, the partner is at 3, so 1 to 4 is selected and the caret goes to
// 4. Run again from there, it takes the ')' before the caret, selects the same span and puts the
// caret back at 1. A bracket at the caret wins over one before it.
void MatchBrace(CLumView& view) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    TextPos p = state.m_caretPos;
    if (p >= text.Length() || !IsBracket(text.CharAt(p))) {
        if (p > 0 && IsBracket(text.CharAt(p - 1)))
            --p;
        else
            return;
    }
    const unsigned char bracket = text.CharAt(p);
    const bool opening = IsOpeningBracket(bracket);
    const TextPos partner = text.FindMatchingBrace(p, PartnerOf(bracket), opening);
    if (partner < 0) {
        Ui().Beep();
        // Asked before ClearSelection, which would leave nothing to tell that the marked rows need
        // a repaint.
        if (state.HasSelection())
            view.RepaintAll();
        state.ClearSelection();
        return;
    }
    const TextPos oldCaret = state.m_caretPos;
    if (opening) {
        state.m_selStart = p;
        state.m_selEnd = partner + 1;
        state.m_caretPos = state.m_selEnd;
    } else {
        state.m_selStart = partner;
        state.m_selEnd = p + 1;
        state.m_caretPos = state.m_selStart;
    }
    view.UpdateCaretPos();
    view.RecenterIfCaretHidden();
    // The line moves by the feeds between the old caret and the new, so oldCaret has to be saved
    // before the caret is set.
    state.m_caretLine += text.CountLineBreaks(oldCaret, state.m_caretPos);
    state.m_caretCol = text.ColumnOf(state.m_caretPos);
    view.SetVThumbToCaret();
    view.RepaintAll();
}

}  // namespace lum
