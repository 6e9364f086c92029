// Select all, copy, cut, paste, append to the clipboard and the keypad's line copy and
// line cut. The clipboard holds Unicode text: the document's bytes, with every line feed
// written as CR LF, are decoded in the view's character set on the way out and encoded
// back on the way in, where carriage returns are dropped.

#include <algorithm>

#include "display/qt_text.h"
#include "platform/user_interface.h"
#include "resources/strings.h"
#include "settings/options.h"
#include "view/lum_view.h"
#include "view/text_clipboard.h"
#include "view/view_messages.h"

namespace lum {
namespace {

QString ToClipboardText(CodePage page, std::string_view bytes) { return ShownText(page, bytes); }

// The clipboard's text as the document's bytes, up to its first zero character; nothing
// when the document's code page lacks one of its characters.
std::optional<std::string> FromClipboardText(CodePage page, const QString& text) {
    return ExactDocumentBytes(page, text.left(text.indexOf(QChar(0))));
}

bool OpenClipboard() {
    if (TextClipboard().Open())
        return true;
    ShowMessage(viewstr::kCannotOpenClipboard, MessageIcon::Exclamation);
    return false;
}

}  // namespace

void CLumView::OnSelectAll() {
    m_selStart = 0;
    m_selEnd = Text().Length();
    RepaintAll();
}

std::optional<std::string> CLumView::ExportSelection() const {
    std::optional<std::string> block = Text().ExportText(m_selStart, m_selEnd);
    if (!block)
        ShowMessage(str::kInsufficientMemory, MessageIcon::Exclamation);
    return block;
}

bool CLumView::CopySelection() {
    if (!OpenClipboard())
        return false;
    std::optional<std::string> block = ExportSelection();
    if (block)
        TextClipboard().SetText(ToClipboardText(TextCodePage(), *block));
    TextClipboard().Close();
    return block.has_value();
}

void CLumView::OnCopy() { CopySelection(); }

void CLumView::OnCut() {
    if (m_doc.IsReadOnly() || !HasSelection() || !CopySelection())
        return;
    DeleteSelection();
    ResetVScrollRange();
    SetVThumbToCaret();
}

void CLumView::OnPaste() {
    if (m_doc.IsReadOnly() || !OpenClipboard())
        return;
    const QString text = TextClipboard().Text().value_or(QString());
    TextClipboard().Close();
    InsertShownText(text);
}

bool CLumView::InsertShownText(const QString& text) {
    const std::optional<std::string> exact = FromClipboardText(TextCodePage(), text);
    if (!exact) {
        // Refused before the selection goes, so that nothing changes.
        RefuseUnencodable();
        return false;
    }
    if (HasSelection())
        DeleteSelection();
    else
        m_selStart = m_selEnd = kNoPos;
    const std::string& bytes = *exact;
    const TextPos at = m_caretPos;
    const std::int32_t n = bytes.empty() ? 0 : m_doc.InsertBlock(at, bytes, m_caretLine);
    if (n <= 0)
        return false;
    ShiftMarksForEdit(at, n, true);
    m_caretLine += Text().CountLineBreaks(at, at + n);
    m_caretPos += n;
    m_caretCol = Text().ColumnOf(m_caretPos);
    UpdateCaretPos();
    RecenterIfCaretHidden();
    ResetVScrollRange();
    SetVThumbToCaret();
    RepaintAll();
    Notify({at, n});
    return true;
}

void CLumView::OnAppendToClipboard() {
    if (!OpenClipboard())
        return;
    QString old = TextClipboard().Text().value_or(QString());
    if (qsizetype zero = old.indexOf(QChar(u'\0')); zero >= 0)
        old.truncate(zero);
    std::optional<std::string> added = ExportSelection();
    if (added)
        TextClipboard().SetText(old + ToClipboardText(TextCodePage(), *added));
    TextClipboard().Close();
}

void CLumView::SelectCaretLine() {
    m_selStart = Text().LineStartOf(m_caretPos);
    m_selEnd = std::min(Text().LineEndOf(m_caretPos) + 1, Text().Length());
    RepaintAll();
}

void CLumView::OnKeypadCopyLine() {
    if (!g_options.m_lineCutCopy) {
        OnChar('+');
        return;
    }
    SelectCaretLine();
    CopySelection();
}

void CLumView::OnKeypadCutLine() {
    if (m_doc.IsReadOnly())
        return;
    if (!g_options.m_lineCutCopy) {
        OnChar('-');
        return;
    }
    SelectCaretLine();
    OnCut();
}

}  // namespace lum
