// The clipboard commands (see clipboard_commands.h).

#include "view/clipboard_commands.h"

#include <algorithm>
#include <new>

#include "platform/user_interface.h"
#include "resources/command_ids.h"
#include "resources/strings.h"
#include "settings/options.h"
#include "view/clip_data.h"
#include "view/column_commands.h"
#include "view/editing_commands.h"
#include "view/lum_view.h"
#include "view/text_clipboard.h"
#include "view/view_messages.h"

namespace lum {
namespace {

// After true the caller has to close the clipboard on every path out; after false the user has
// already been told, so callers simply return.
bool OpenClipboard() {
    if (TextClipboard().Open())
        return true;
    ShowMessage(viewstr::kCannotOpenClipboard, MessageIcon::Exclamation);
    return false;
}

void SelectAll(CLumView& view) {
    ViewState& state = view.State();
    state.m_selStart = 0;
    state.m_selEnd = view.Text().Length();
    view.RepaintAll();
}

// True means that the selection's bytes were obtained and handed over. Cut deletes only then, so a
// clipboard that won't open or a lack of memory costs no text.
bool CopySelection(CLumView& view) {
    if (!OpenClipboard())
        return false;
    std::optional<std::string> block = ExportSelection(view);
    if (block)
        TextClipboard().SetText(ClipText(view.TextCodePage(), *block), ClipBytesData(view.TextCodePage(), *block),
                                false);
    TextClipboard().Close();
    return block.has_value();
}

void Copy(CLumView& view) {
    if (!CopyColumnBlock(view))
        CopySelection(view);
}

void Cut(CLumView& view) {
    ViewState& state = view.State();
    // The order matters: a column block is tried first, and CopySelection comes last because it
    // already changes the clipboard, which must not happen for a read-only document or without a
    // selection.
    if (CutColumnBlock(view) || view.GetDocument().IsReadOnly() || !state.HasSelection() || !CopySelection(view))
        return;
    DeleteSelection(view);
    view.ResetVScrollRange();
    view.SetVThumbToCaret();
}

void Paste(CLumView& view) {
    if (view.GetDocument().IsReadOnly() || !OpenClipboard())
        return;
    // Everything needed is read before Close, so the clipboard is not held open while the document
    // is edited.
    const QString text = TextClipboard().Text().value_or(QString());
    const QByteArray ownBytes = TextClipboard().OwnBytes();
    const bool block = TextClipboard().HoldsColumnBlock();
    TextClipboard().Close();
    const std::optional<std::string> bytes = PastedBytes(text, ownBytes, view.TextCodePage());
    // Text that cannot be encoded skips the column paste and reaches InsertPasted as nothing,
    // which reports the refusal.
    if (bytes && PasteIntoColumns(view, *bytes, block))
        return;
    InsertPasted(view, bytes);
}

void AppendToClipboard(CLumView& view) {
    if (!OpenClipboard())
        return;
    const CodePage page = view.TextCodePage();
    QString old = TextClipboard().Text().value_or(QString());
    const QByteArray oldOwn = TextClipboard().OwnBytes();
    // When the selection cannot be fetched, the clipboard is closed with its old contents
    // untouched.
    std::optional<std::string> added = ExportSelection(view);
    if (added) {
        // The exact bytes grow too while the old text is still this program's copy from a
        // document of this encoding; after any other text only the text is offered.
        std::optional<std::string> bytes;
        // With no old text this is a plain copy. Moving from added is harmless here, because bytes
        // is then set and the branch that reads added again is not taken.
        if (old.isEmpty())
            bytes = std::move(*added);
        else if (const std::optional<std::string_view> own = ExactClipBytes(old, oldOwn, page))
            bytes = std::string(*own) + *added;
        if (bytes) {
            TextClipboard().SetText(ClipText(page, *bytes), ClipBytesData(page, *bytes), false);
        } else {
            // A paste that falls back on the text stops at the first zero character, so anything
            // appended behind one would be lost.
            if (qsizetype zero = old.indexOf(QChar(u'\0')); zero >= 0)
                old.truncate(zero);
            // No own bytes are offered here: those of the added part alone would not decode to the
            // joined text.
            TextClipboard().SetText(old + ClipText(page, *added), QByteArray(), false);
        }
    }
    TextClipboard().Close();
}

void SelectCaretLine(CLumView& view) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    state.m_selStart = text.LineStartOf(state.m_caretPos);
    // The line feed is taken along, so that cutting removes the line and not just its contents.
    // The last line has none, and min keeps the end inside the text: in "ab\ncd" the second line
    // gives 3 to 5, not 6.
    state.m_selEnd = std::min(text.LineEndOf(state.m_caretPos) + 1, text.Length());
    view.RepaintAll();
}

void CopyCaretLine(CLumView& view) {
    // With the option off, the key types its own character. There is no read-only check on the
    // copying path, since copying changes nothing in the document.
    if (!g_options.m_lineCutCopy) {
        TypeCharacter(view, '+');
        return;
    }
    SelectCaretLine(view);
    CopySelection(view);
}

void CutCaretLine(CLumView& view) {
    if (view.GetDocument().IsReadOnly())
        return;
    if (!g_options.m_lineCutCopy) {
        TypeCharacter(view, '-');
        return;
    }
    // The caret's line replaces whatever was selected before, and Cut then works on that
    // selection.
    SelectCaretLine(view);
    Cut(view);
}

using namespace cmd;

constexpr ViewCommand kClipboardCommands[] = {
    {kCut, Cut,
     [](const CLumView& view) { return (HasSelectionIn(view) || HasColumnsToCopy(view)) && IsWritable(view); }},
    {kCopy, Copy, [](const CLumView& view) { return HasSelectionIn(view) || HasColumnsToCopy(view); }},
    {kPaste, Paste, [](const CLumView& view) { return IsWritable(view) && TextClipboard().HasText(); }},
    {kAppendToClipboard, AppendToClipboard, HasSelectionIn},
    {kSelectAll, SelectAll},
    {kKeypadCopyLine, CopyCaretLine},
    {kKeypadCutLine, CutCaretLine},
};

}  // namespace

std::span<const ViewCommand> ClipboardCommands() { return kClipboardCommands; }

std::optional<std::string> SelectionBytes(const CLumView& view) {
    const ViewState& state = view.State();
    try {
        // The two ends are put in order here, so a selection whose start lies behind its end
        // yields the same bytes.
        return view.Text().GetText(std::min(state.m_selStart, state.m_selEnd),
                                   std::max(state.m_selStart, state.m_selEnd));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<std::string> ExportSelection(const CLumView& view) {
    std::optional<std::string> block = SelectionBytes(view);
    if (!block)
        ShowMessage(str::kInsufficientMemory, MessageIcon::Exclamation);
    return block;
}

// A false result does not mean that the document is unchanged: with empty bytes a selection is
// still deleted and nothing takes its place.
bool InsertPasted(CLumView& view, const std::optional<std::string>& exact) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    if (!exact) {
        // Refused before the selection goes, so that nothing changes.
        RefuseUnencodable(view);
        return false;
    }
    if (state.HasSelection())
        DeleteSelection(view);
    else
        state.ClearSelection();
    const std::string& bytes = *exact;
    // Read only now, after the old selection is gone, so that the position fits the text as it
    // stands.
    const TextPos at = state.m_caretPos;
    const std::int32_t n = bytes.empty() ? 0 : view.GetDocument().InsertVerbatim(at, bytes, state.m_caretLine);
    if (n <= 0)
        return false;
    state.m_caretLine += text.CountLineBreaks(at, at + n);
    state.m_caretPos += n;
    state.m_caretCol = text.ColumnOf(state.m_caretPos);
    view.UpdateCaretPos();
    view.RecenterIfCaretHidden();
    view.ResetVScrollRange();
    view.SetVThumbToCaret();
    view.RepaintAll();
    return true;
}

}  // namespace lum
