// Select all, copy, cut, paste, append to the clipboard and the keypad's line copy and
// line cut. The clipboard holds Unicode text: the document's bytes, with every line feed
// written as CR LF, are decoded in the document's encoding on the way out and encoded
// back on the way in, where carriage returns are dropped. Beside the text go the
// selection's exact bytes, which a paste into a document of the same encoding takes as
// they stand (view/clip_data.h).

#include <algorithm>
#include <new>

#include "view/clip_data.h"
#include "platform/user_interface.h"
#include "resources/strings.h"
#include "settings/options.h"
#include "view/lum_view.h"
#include "view/text_clipboard.h"
#include "view/view_messages.h"

namespace lum {
namespace {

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

std::optional<std::string> CLumView::SelectionBytes() const {
    try {
        return Text().GetText(std::min(m_selStart, m_selEnd), std::max(m_selStart, m_selEnd));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<std::string> CLumView::ExportSelection() const {
    std::optional<std::string> block = SelectionBytes();
    if (!block)
        ShowMessage(str::kInsufficientMemory, MessageIcon::Exclamation);
    return block;
}

bool CLumView::CopySelection() {
    if (!OpenClipboard())
        return false;
    std::optional<std::string> block = ExportSelection();
    if (block)
        TextClipboard().SetText(ClipText(TextCodePage(), *block), ClipBytesData(TextCodePage(), *block));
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
    const QByteArray ownBytes = TextClipboard().OwnBytes();
    TextClipboard().Close();
    InsertPasted(PastedBytes(text, ownBytes, TextCodePage()));
}

bool CLumView::InsertPasted(const std::optional<std::string>& exact) {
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
    const std::int32_t n = bytes.empty() ? 0 : m_doc.InsertVerbatim(at, bytes, m_caretLine);
    if (n <= 0)
        return false;
    m_caretLine += Text().CountLineBreaks(at, at + n);
    m_caretPos += n;
    m_caretCol = Text().ColumnOf(m_caretPos);
    UpdateCaretPos();
    RecenterIfCaretHidden();
    ResetVScrollRange();
    SetVThumbToCaret();
    RepaintAll();
    return true;
}

void CLumView::OnAppendToClipboard() {
    if (!OpenClipboard())
        return;
    const CodePage page = TextCodePage();
    QString old = TextClipboard().Text().value_or(QString());
    const QByteArray oldOwn = TextClipboard().OwnBytes();
    std::optional<std::string> added = ExportSelection();
    if (added) {
        // The exact bytes grow too while the old text is still this program's copy from a
        // document of this encoding; after any other text only the text is offered.
        std::optional<std::string> bytes;
        if (old.isEmpty())
            bytes = std::move(*added);
        else if (const std::optional<std::string_view> own = ExactClipBytes(old, oldOwn, page))
            bytes = std::string(*own) + *added;
        if (bytes) {
            TextClipboard().SetText(ClipText(page, *bytes), ClipBytesData(page, *bytes));
        } else {
            if (qsizetype zero = old.indexOf(QChar(u'\0')); zero >= 0)
                old.truncate(zero);
            TextClipboard().SetText(old + ClipText(page, *added), QByteArray());
        }
    }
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
