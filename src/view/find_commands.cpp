// The find commands (see find_commands.h).

#include "view/find_commands.h"

#include <algorithm>

#include "platform/user_interface.h"
#include "resources/command_ids.h"
#include "search/document_search.h"
#include "search/find_dialog.h"
#include "search/long_run_cancel.h"
#include "search/search_box.h"
#include "view/editing_commands.h"
#include "view/lum_view.h"

namespace lum {
namespace {

void OpenFindDialog(CLumView& view, bool replace) {
    ViewState& state = view.State();
    CFindDialog::CloseOpen();
    state.m_lastFound = kNoPos;
    auto* dialog = new CFindDialog(replace, view.TextCodePage(), view.window());
    g_pFindDialog = dialog;
    dialog->SetOwner(&view);
    if (state.HasSelection()) {
        // Find What holds one line: a selection over several lines gives its first.
        std::string selected = view.Text().GetText(state.m_selStart, state.m_selEnd);
        selected.erase(std::find(selected.begin(), selected.end(), '\n'), selected.end());
        dialog->SetFindWhat(selected);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void OpenFind(CLumView& view) { OpenFindDialog(view, false); }

void OpenReplace(CLumView& view) { OpenFindDialog(view, true); }

// Searches from the caret and selects the match; false when nothing was found.
bool FindAndSelect(CLumView& view, const std::string& text, const SearchOptions& options) {
    ViewState& state = view.State();
    FindNextRequest request{text, options, state.m_caretPos, state.m_selStart, state.m_selEnd, state.m_lastFound};
    // A plain search down steps one past the caret to leave the current match; after a
    // replacement the caret already stands behind it, and a match may start right there.
    // After an empty match got its replacement in front of it, the search goes on one
    // character further, or it would find the same place again.
    if (state.m_caretPastMatch && options.down) {
        if (!options.regex)
            --request.caret;
        else if (state.m_lastMatchEmpty)
            ++request.caret;
    }
    state.m_caretPastMatch = false;
    const FindNextResult found = FindNext(view.GetDocument(), request);
    if (found.invalidPattern)
        return false;
    state.m_lastFound = found.match;
    state.m_lastMatchEmpty = found.emptyMatch;
    if (found.match == kNoPos) {
        view.RepaintAll();
        return false;
    }
    view.SetCaretAndSelection(found.match, found.match, found.match + found.length);
    return true;
}

// The search box's current entry, with its direction turned round when reverse.
void FindSearchBoxEntry(CLumView& view, bool reverse) {
    CSearchBox* box = TheSearchBox();
    if (box == nullptr || box->currentIndex() < 0)
        return;
    const int entry = box->currentIndex();
    SearchOptions options = SearchOptions::FromFlags(box->EntryOptionWord(entry));
    if (reverse)
        options.down = !options.down;
    FindAndSelect(view, box->EntryText(entry, view.TextCodePage()), options);
}

void FindNextFromSearchBox(CLumView& view) { FindSearchBoxEntry(view, false); }

void FindPreviousFromSearchBox(CLumView& view) { FindSearchBoxEntry(view, true); }

bool SearchBoxFilled(const CLumView&) { return SearchBoxHasEntries(); }

using namespace cmd;

constexpr ViewCommand kFindCommands[] = {
    {kFind, OpenFind},
    {kReplace, OpenReplace},
    {kFindNext, FindNextFromSearchBox, SearchBoxFilled},
    {kFindPrevious, FindPreviousFromSearchBox, SearchBoxFilled},
};

}  // namespace

std::span<const ViewCommand> FindCommands() { return kFindCommands; }

bool SearchBoxHasEntries() {
    const CSearchBox* box = TheSearchBox();
    return box != nullptr && box->count() > 0;
}

bool FindNextFromDialog(CLumView& view, CFindDialog& dialog) {
    const std::string text = dialog.FindWhat();
    if (text.empty())
        return false;
    const SearchOptions options = dialog.Options();
    if (view.State().m_lastFound == kNoPos)
        if (CSearchBox* box = TheSearchBox())
            box->AddToTop(text, static_cast<std::uint16_t>(options.Flags()), view.TextCodePage());
    return FindAndSelect(view, text, options);
}

void ReplaceSelection(CLumView& view, CFindDialog& dialog) {
    ViewState& state = view.State();
    CLumDoc& doc = view.GetDocument();
    const TextBuffer& text = view.Text();
    if (!state.HasSelection() || doc.IsReadOnly())
        return;
    const TextPos at = state.m_selStart;
    // An empty match («^», «x*») is shown as one selected character that is no part of it:
    // the replacement goes in front of that character and replaces nothing.
    const bool emptyMatch = state.m_lastMatchEmpty && at == state.m_lastFound;
    // A Perl pattern's groups fill the replacement, from the match found again here.
    const std::optional<std::string> replacement = ReplacementFor(
        doc, at, emptyMatch ? at : state.m_selEnd, dialog.FindWhat(), dialog.ReplaceWith(), dialog.Options());
    if (!replacement)
        return;
    if (emptyMatch)
        state.ClearSelection();
    else
        DeleteSelection(view);
    state.m_caretLine += text.CountLineBreaks(state.m_caretPos, at);
    state.m_caretPos = at;
    const std::int32_t n = replacement->empty() ? 0 : doc.InsertString(at, *replacement, state.m_caretLine);
    if (n > 0)
        state.m_caretLine += text.CountLineBreaks(at, at + n);
    state.m_caretPos = at + n;
    state.m_caretCol = text.ColumnOf(state.m_caretPos);
    state.ClearSelection();
    view.UpdateCaretPos();
    view.RecenterIfCaretHidden();
    view.ResetVScrollRange();
    view.SetVThumbToCaret();
    view.RepaintAll();
    state.m_caretPastMatch = true;
    dialog.PressFindNext();
    state.m_caretPastMatch = false;
}

void ReplaceAllMatches(CLumView& view, CFindDialog& dialog) {
    ViewState& state = view.State();
    CLumDoc& doc = view.GetDocument();
    if (doc.IsReadOnly())
        return;
    const SearchOptions options = dialog.Options();
    // The caret stays with the text around it: one behind a match stays behind its
    // replacement. Every other mark, here and in the other views, follows the changes.
    auto followEdit = [&state](TextPos pos, std::int32_t removed, std::int32_t inserted) {
        if (pos < state.m_caretPos)
            state.m_caretPos = ViewState::MovedByChange(state.m_caretPos, {pos, removed, inserted});
    };
    LongRunCancel cancel(view.window(), QStringLiteral("Replacing..."));
    const ReplaceAllResult result = ReplaceAll(
        doc, {dialog.FindWhat(), dialog.ReplaceWith(), options, followEdit, [&] { return cancel.Cancelled(); }});
    if (result.end != ReplaceAllEnd::InvalidPattern)
        Ui().ShowStatus(ReplacedCountNote(result));
    const TextPos last = result.last;
    state.m_lastFound = last;
    if (last == kNoPos)
        return;
    state.ClearSelection();
    state.m_caretLine = view.Text().CountLineBreaks(0, state.m_caretPos) + 1;
    view.ResetVScrollRange();
    view.SetCaretAndSelection(last, kNoPos, kNoPos);
}

}  // namespace lum
