// The Find and Replace dialogs as the view serves them, and Find next from the search box:
// a match becomes the selection with the caret at its start.

#include <algorithm>

#include "search/document_search.h"
#include "search/find_dialog.h"
#include "search/search_box.h"
#include "view/editing_commands.h"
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
    case FindNotice::Replace: {
        OwnEdit edit(*this);
        ReplaceSelection(dialog);
        return;
    }
    case FindNotice::ReplaceAll: {
        OwnEdit edit(*this);
        ReplaceAllMatches(dialog);
        return;
    }
    case FindNotice::Closing: CFindDialog::DismissOpen(); return;
    }
}

void CLumView::ReplaceSelection(CFindDialog& dialog) {
    if (!HasSelection() || m_doc.IsReadOnly())
        return;
    const TextPos at = m_selStart;
    // An empty match («^», «x*») is shown as one selected character that is no part of it:
    // the replacement goes in front of that character and replaces nothing.
    if (m_lastMatchEmpty && at == m_lastFound) {
        m_selStart = m_selEnd = kNoPos;
    } else {
        DeleteSelection(*this);
    }
    m_caretLine += Text().CountLineBreaks(m_caretPos, at);
    m_caretPos = at;
    const std::string replacement = dialog.ReplaceWith();
    const std::int32_t n = replacement.empty() ? 0 : m_doc.InsertString(at, replacement, m_caretLine);
    if (n > 0)
        m_caretLine += Text().CountLineBreaks(at, at + n);
    m_caretPos = at + n;
    m_caretCol = Text().ColumnOf(m_caretPos);
    m_selStart = m_selEnd = kNoPos;
    UpdateCaretPos();
    RecenterIfCaretHidden();
    ResetVScrollRange();
    SetVThumbToCaret();
    RepaintAll();
    m_caretPastMatch = true;
    dialog.PressFindNext();
    m_caretPastMatch = false;
}

void CLumView::ReplaceAllMatches(CFindDialog& dialog) {
    if (m_doc.IsReadOnly())
        return;
    const SearchOptions options = dialog.Options();
    // The caret stays with the text around it: one behind a match stays behind its
    // replacement. Every other mark, here and in the other views, follows the changes.
    auto followEdit = [this](TextPos pos, std::int32_t removed, std::int32_t inserted) {
        if (pos < m_caretPos)
            m_caretPos = MovedByChange(m_caretPos, {pos, removed, inserted});
    };
    const TextPos last = ReplaceAllInDocument(m_doc, dialog.FindWhat(), dialog.ReplaceWith(), options.matchCase,
                                              options.wholeWord, options.regex, followEdit);
    m_lastFound = last;
    if (last == kNoPos)
        return;
    m_selStart = m_selEnd = kNoPos;
    m_caretLine = Text().CountLineBreaks(0, m_caretPos) + 1;
    ResetVScrollRange();
    SetCaretAndSelection(last, kNoPos, kNoPos);
}

}  // namespace lum
