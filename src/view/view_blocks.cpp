// The commands that rebuild a block of text or bring text from files: case, number base,
// blanks and tabs, reformatting, inserting a file at the caret, and opening the file whose
// name stands under the caret. The text operations themselves are the document's; here
// the caret and the selection are placed after them.

#include "platform/file_chooser.h"
#include "platform/user_interface.h"
#include "services/document_opener.h"
#include "settings/app_settings.h"
#include "text/block_transform.h"
#include "text/number_conversion.h"
#include "view/doc_views.h"
#include "view/editing_commands.h"
#include "view/lum_view.h"
#include "view/reformat_dialog.h"
#include "view/view_messages.h"

namespace lum {

// --- case ---

void CLumView::OnUppercase() { ChangeCase(true); }
void CLumView::OnLowercase() { ChangeCase(false); }

void CLumView::ChangeCase(bool upper) {
    if (m_doc.IsReadOnly())
        return;
    if (!HasSelection()) {
        // The character at the caret alone; the caret stays in front of it.
        if (m_caretPos < Text().Length() && ConvertCase(m_doc, m_caretPos, m_caretPos + 1, upper, m_caretLine) > 0) {
            RepaintCaretRow(m_caretX);
            UpdateCaretPos();
        }
        return;
    }
    // Each record finds its own line when it is undone.
    ConvertCase(m_doc, m_selStart, m_selEnd, upper, -1);
    RepaintAll();
    UpdateCaretPos();
    // The text changed in place: the other views repaint and drop their selections.
    DocViews::UpdateAllViews(m_doc, this, kHintSavedAs, nullptr);
}

// --- number base ---

void CLumView::OnToDecimal() { ConvertSelectedNumber(10); }
void CLumView::OnToHexadecimal() { ConvertSelectedNumber(16); }
void CLumView::OnToOctal() { ConvertSelectedNumber(8); }

void CLumView::ConvertSelectedNumber(int base) {
    if (m_doc.IsReadOnly() || !HasSelection())
        return;
    const std::string result = ConvertNumber(Text().GetText(m_selStart, m_selEnd), base);
    if (result.empty())
        return;
    // The whole selection goes, the text after the number in it too.
    const TextPos at = m_selStart;
    DeleteSelection(*this);
    const std::int32_t n = m_doc.InsertString(at, result, m_caretLine);
    m_caretPos = at + n;
    m_caretCol = Text().ColumnOf(m_caretPos);
    PlaceCaret(m_caretPos);
    m_selStart = at;
    m_selEnd = at + n;
    RepaintCaretRow(0);
}

// --- blanks and tabs ---

void CLumView::OnBlanksToTabs() { ConvertBlanks(false); }
void CLumView::OnTabsToBlanks() { ConvertBlanks(true); }

void CLumView::ConvertBlanks(bool toBlanks) {
    if (m_doc.IsReadOnly() || m_selStart == kNoPos || m_selEnd == kNoPos)
        return;
    WaitCursor wait;
    m_caretPos = m_selStart;
    // The lines keep their number: every bookmark of this view stays on its line, found
    // again by its distance in lines from the first one.
    const TextPos blockStart = Text().LineStartOf(m_selStart);
    const std::int32_t lines = 1 + Text().CountLineBreaks(blockStart, m_selEnd);
    const BlockMarks saved = NoteBlockMarks(Text(), blockStart, lines);
    const std::int32_t n = toBlanks ? TabsToBlanks(m_doc, m_selStart, m_selEnd, -1)
                                    : -BlanksToTabs(m_doc, m_selStart, m_selEnd, -1);
    m_selEnd += n;
    RestoreBlockMarks(saved, Text(), n);
    FollowCaretAfterEdit(*this);
}

// --- reformat ---

void CLumView::OnReformat() {
    if (m_doc.IsReadOnly() || !HasSelection())
        return;
    const std::optional<ReformatChoice> choice = CReformatDialog::Ask(this);
    if (!choice)
        return;
    const TextPos s = m_selStart;
    const TextPos e = m_selEnd;
    const TextPos lengthBefore = Text().Length();
    // The old text goes and the new text comes in its place, two changes that tell
    // nobody they belong together: this view's marks are placed from what they were. The
    // marks of lines inside the old text are freed; those behind it move with it, the
    // line right behind it included.
    const std::array<TextPos, kBookmarkCount> marksBefore = m_bookmarks;
    if (!ReformatRange(m_doc, s, e, choice->lineLength, choice->keepBreaks))
        return;
    const std::int32_t delta = Text().Length() - lengthBefore;
    for (std::size_t i = 0; i < m_bookmarks.size(); ++i) {
        const TextPos mark = marksBefore[i];
        m_bookmarks[i] = mark == kNoPos || (s < mark && mark < e) ? kNoPos : mark >= e ? mark + delta : mark;
    }
    if (delta < 0)
        DropMarksOffLineStarts(Text());

    m_caretPos = s;
    if (m_caretPos < m_topPos)
        m_topPos = Text().LineStartOf(m_caretPos);
    m_caretCol = Text().ColumnOf(m_caretPos);
    m_caretLine = Text().CountLineBreaks(0, m_caretPos) + 1;
    PlaceCaret(m_caretPos);
    m_selStart = m_selEnd = kNoPos;
    ResetVScrollRange();
    SetVThumbToCaret();
    RepaintAll();
}

// --- files ---

void CLumView::OnInsertFile() {
    if (m_doc.IsReadOnly())
        return;
    OpenNamesRequest request;
    request.title = viewstr::kInsertFileTitle;
    request.filters = g_appSettings.m_fileFilters;
    request.fileMustExist = true;
    const std::optional<OpenNamesAnswer> answer = FileChooser().ChooseOpenNames(request);
    if (!answer || answer->paths.empty())
        return;
    const TextPos at = m_caretPos;
    const std::int32_t n = m_doc.InsertFileAt(at, answer->paths.front(), m_caretLine);
    if (n <= 0)
        return;
    // The caret stays in front of the new text.
    ResetVScrollRange();
    SetVThumbToCaret();
    RepaintAll();
}

void CLumView::OnOpenFileAtCaret() {
    std::string name;
    std::int32_t line = -1;
    if (m_selStart != kNoPos && m_selEnd != kNoPos) {
        name = Text().GetText(m_selStart, m_selEnd);
    } else {
        FileNameHit hit = FileNameAt(Text(), m_caretPos);
        // A double click leaves the caret just behind the word it took, at the line end
        // for the last word of a line: a name that ends at the caret counts as well.
        if (hit.name.empty() && m_caretPos > 0)
            hit = FileNameAt(Text(), m_caretPos - 1);
        name = std::move(hit.name);
        line = hit.line;
    }
    if (name.empty())
        return;
    // A name found nowhere is passed over without a word.
    const std::string path = FindIncludedFile(name);
    if (path.empty())
        return;
    if (CLumDoc* doc = OpenDocumentAtPath(path); doc != nullptr && line != -1)
        doc->RequestLine(line);
}

}  // namespace lum
