// The Find and Replace dialogs as the view serves them, and Find next from the search box:
// a match becomes the selection with the caret at its start.

#include <algorithm>

#include "platform/user_interface.h"
#include "search/document_search.h"
#include "search/find_dialog.h"
#include "search/long_run_cancel.h"
#include "search/search_box.h"
#include "view/doc_views.h"
#include "view/lum_view.h"

namespace lum {

void CLumView::OnFind() { OpenFindDialog(false); }

void CLumView::OnReplace() { OpenFindDialog(true); }

void CLumView::OpenFindDialog(bool replace) {
    CFindDialog::CloseOpen();
    m_lastFound = kNoPos;
    auto* dialog = new CFindDialog(replace, TextCodePage(), window());
    g_pFindDialog = dialog;
    dialog->SetOwner(this);
    if (HasSelection()) {
        // Find What holds one line: a selection over several lines gives its first.
        std::string selected = Text().GetText(m_selStart, m_selEnd);
        selected.erase(std::find(selected.begin(), selected.end(), '\n'), selected.end());
        dialog->SetFindWhat(selected);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

bool CLumView::SearchBoxHasEntries() const {
    const CSearchBox* box = TheSearchBox();
    return box != nullptr && box->count() > 0;
}

void CLumView::OnFindNextFromSearchBox() { FindSearchBoxEntry(false); }

void CLumView::OnFindPreviousFromSearchBox() { FindSearchBoxEntry(true); }

void CLumView::FindSearchBoxEntry(bool reverse) {
    CSearchBox* box = TheSearchBox();
    if (box == nullptr || box->currentIndex() < 0)
        return;
    const int entry = box->currentIndex();
    SearchOptions options = SearchOptions::FromFlags(box->EntryOptionWord(entry));
    if (reverse)
        options.down = !options.down;
    FindAndSelect(box->EntryText(entry, TextCodePage()), options);
}

bool CLumView::FindAndSelect(const std::string& text, const SearchOptions& options) {
    FindNextRequest request{text, options, m_caretPos, m_selStart, m_selEnd, m_lastFound};
    // A plain search down steps one past the caret to leave the current match; after a
    // replacement the caret already stands behind it, and a match may start right there.
    // After an empty match got its replacement in front of it, the search goes on one
    // character further, or it would find the same place again.
    if (m_caretPastMatch && options.down) {
        if (!options.regex)
            --request.caret;
        else if (m_lastMatchEmpty)
            ++request.caret;
    }
    m_caretPastMatch = false;
    const FindNextResult found = FindNext(m_doc, request);
    if (found.invalidPattern)
        return false;
    m_lastFound = found.match;
    m_lastMatchEmpty = found.emptyMatch;
    if (found.match == kNoPos) {
        RepaintAll();
        return false;
    }
    SetCaretAndSelection(found.match, found.match, found.match + found.length);
    return true;
}

void CLumView::OnFindDialogNotice(CFindDialog& dialog, FindNotice notice) {
    CaretWatch watch(*this);
    switch (notice) {
    case FindNotice::FindNext: {
        const std::string text = dialog.FindWhat();
        if (text.empty())
            return;
        const SearchOptions options = dialog.Options();
        if (m_lastFound == kNoPos)
            if (CSearchBox* box = TheSearchBox())
                box->AddToTop(text, static_cast<std::uint16_t>(options.Flags()), TextCodePage());
        if (FindAndSelect(text, options) && dialog.ReplaceWith().empty()) {
            CFindDialog::DismissOpen();
            activateWindow();
            setFocus();
        }
        return;
    }
    case FindNotice::Replace: ReplaceSelection(dialog); return;
    case FindNotice::ReplaceAll: ReplaceAllMatches(dialog); return;
    case FindNotice::Closing: CFindDialog::DismissOpen(); return;
    }
}

void CLumView::ReplaceSelection(CFindDialog& dialog) {
    if (!HasSelection() || m_doc.IsReadOnly())
        return;
    const TextPos at = m_selStart;
    // An empty match («^», «x*») is shown as one selected character that is no part of it:
    // the replacement goes in front of that character and replaces nothing.
    const bool emptyMatch = m_lastMatchEmpty && at == m_lastFound;
    // A Perl pattern's groups fill the replacement, from the match found again here.
    const std::optional<std::string> replacement = ReplacementFor(
        m_doc, at, emptyMatch ? at : m_selEnd, dialog.FindWhat(), dialog.ReplaceWith(), dialog.Options());
    if (!replacement)
        return;
    if (emptyMatch) {
        m_selStart = m_selEnd = kNoPos;
    } else {
        DeleteSelection();
    }
    m_caretLine += Text().CountLineBreaks(m_caretPos, at);
    m_caretPos = at;
    const std::int32_t n = replacement->empty() ? 0 : m_doc.InsertString(at, *replacement, m_caretLine);
    if (n > 0) {
        ShiftMarksForEdit(at, n, true);
        m_caretLine += Text().CountLineBreaks(at, at + n);
    }
    m_caretPos = at + n;
    m_caretCol = Text().ColumnOf(m_caretPos);
    m_selStart = m_selEnd = kNoPos;
    UpdateCaretPos();
    RecenterIfCaretHidden();
    ResetVScrollRange();
    SetVThumbToCaret();
    RepaintAll();
    if (n > 0)
        Notify({at, n});
    m_caretPastMatch = true;
    dialog.PressFindNext();
    m_caretPastMatch = false;
}

void CLumView::FollowReplacement(TextPos pos, std::int32_t removed, std::int32_t inserted) {
    // A match holds no line feed, so nothing behind pos inside it is a line start: the marks
    // move by the difference, checked against the text as it is now.
    if (const std::int32_t delta = inserted - removed; delta != 0) {
        ShiftMarksForEdit(pos, delta > 0 ? delta : -delta, delta > 0);
        KeepTopAfterEdit(pos, delta);
        if (pos < m_caretPos)
            m_caretPos = MovedByEdit(m_caretPos, pos, delta);
    }
    // The other views hear of the bytes both texts have as replaced in place and of the rest
    // as inserted or removed behind them: a mark at the start of the match is no deleted text.
    const std::int32_t kept = std::min(removed, inserted);
    if (kept > 0)
        Notify({pos, 0, kept});
    if (removed != inserted)
        Notify({pos + kept, inserted - removed});
}

void CLumView::ReplaceAllMatches(CFindDialog& dialog) {
    if (m_doc.IsReadOnly())
        return;
    const SearchOptions options = dialog.Options();
    // Each replacement moves this view's marks and tells the other views, as any edit does,
    // so bookmarks and caret lines everywhere follow the text.
    auto followEdit = [this](TextPos pos, std::int32_t removed, std::int32_t inserted) {
        FollowReplacement(pos, removed, inserted);
    };
    CLongRunCancel cancel(window(), QStringLiteral("Replacing..."));
    const ReplaceAllResult result =
        ReplaceAll(m_doc, {dialog.FindWhat(), dialog.ReplaceWith(), options, followEdit, [&] { return cancel.Cancelled(); }});
    if (result.end != ReplaceAllEnd::InvalidPattern)
        Ui().ShowStatus(ReplacedCountNote(result));
    const TextPos last = result.last;
    m_lastFound = last;
    if (last == kNoPos)
        return;
    m_selStart = m_selEnd = kNoPos;
    m_caretLine = Text().CountLineBreaks(0, m_caretPos) + 1;
    ResetVScrollRange();
    SetCaretAndSelection(last, kNoPos, kNoPos);
}

}  // namespace lum
