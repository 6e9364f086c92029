// The block commands (see block_commands.h).

#include "view/block_commands.h"

#include "platform/file_chooser.h"
#include "platform/user_interface.h"
#include "resources/command_ids.h"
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
namespace {

// --- case ---

void ChangeCase(CLumView& view, bool upper) {
    ViewState& state = view.State();
    CLumDoc& doc = view.GetDocument();
    if (doc.IsReadOnly())
        return;
    if (!state.HasSelection()) {
        // The character at the caret alone; the caret stays in front of it.
        const TextPos caret = state.m_caretPos;
        if (caret < view.Text().Length() && ConvertCase(doc, caret, caret + 1, upper, state.m_caretLine) > 0) {
            view.RepaintCaretRow(view.CaretX());
            view.UpdateCaretPos();
        }
        return;
    }
    // Each record finds its own line when it is undone.
    ConvertCase(doc, state.m_selStart, state.m_selEnd, upper, -1);
    view.RepaintAll();
    view.UpdateCaretPos();
    // The text changed in place: the other views repaint and drop their selections.
    DocViews::UpdateAllViews(doc, &view, kHintSavedAs, nullptr);
}

// --- number base ---

void MakeUppercase(CLumView& view) { ChangeCase(view, true); }
void MakeLowercase(CLumView& view) { ChangeCase(view, false); }

void ConvertSelectedNumber(CLumView& view, int base) {
    ViewState& state = view.State();
    CLumDoc& doc = view.GetDocument();
    if (doc.IsReadOnly() || !state.HasSelection())
        return;
    const std::string result = ConvertNumber(view.Text().GetText(state.m_selStart, state.m_selEnd), base);
    if (result.empty())
        return;
    // The whole selection goes, the text after the number in it too.
    const TextPos at = state.m_selStart;
    DeleteSelection(view);
    const std::int32_t n = doc.InsertString(at, result, state.m_caretLine);
    state.m_caretPos = at + n;
    state.m_caretCol = view.Text().ColumnOf(state.m_caretPos);
    view.PlaceCaret(state.m_caretPos);
    state.m_selStart = at;
    state.m_selEnd = at + n;
    view.RepaintCaretRow(0);
}

void ConvertToDecimal(CLumView& view) { ConvertSelectedNumber(view, 10); }
void ConvertToHexadecimal(CLumView& view) { ConvertSelectedNumber(view, 16); }
void ConvertToOctal(CLumView& view) { ConvertSelectedNumber(view, 8); }

// --- blanks and tabs ---

void ConvertBlanks(CLumView& view, bool toBlanks) {
    ViewState& state = view.State();
    CLumDoc& doc = view.GetDocument();
    const TextBuffer& text = view.Text();
    if (doc.IsReadOnly() || state.m_selStart == kNoPos || state.m_selEnd == kNoPos)
        return;
    WaitCursor wait;
    state.m_caretPos = state.m_selStart;
    // The lines keep their number: every bookmark of this view stays on its line, found
    // again by its distance in lines from the first one.
    const TextPos blockStart = text.LineStartOf(state.m_selStart);
    const std::int32_t lines = 1 + text.CountLineBreaks(blockStart, state.m_selEnd);
    const ViewState::BlockMarks saved = state.NoteBlockMarks(text, blockStart, lines);
    const std::int32_t n = toBlanks ? TabsToBlanks(doc, state.m_selStart, state.m_selEnd, -1)
                                    : -BlanksToTabs(doc, state.m_selStart, state.m_selEnd, -1);
    state.m_selEnd += n;
    state.RestoreBlockMarks(saved, text, n);
    FollowCaretAfterEdit(view);
}

void ConvertBlanksToTabs(CLumView& view) { ConvertBlanks(view, false); }
void ConvertTabsToBlanks(CLumView& view) { ConvertBlanks(view, true); }

// --- reformat ---

void ReformatSelection(CLumView& view) {
    ViewState& state = view.State();
    CLumDoc& doc = view.GetDocument();
    if (doc.IsReadOnly() || !state.HasSelection())
        return;
    const std::optional<ReformatChoice> choice = CReformatDialog::Ask(&view);
    if (!choice)
        return;
    const TextBuffer& text = view.Text();
    const TextPos s = state.m_selStart;
    const TextPos e = state.m_selEnd;
    const TextPos lengthBefore = text.Length();
    // The old text goes and the new text comes in its place, two changes that tell
    // nobody they belong together: this view's marks are placed from what they were. The
    // marks of lines inside the old text are freed; those behind it move with it, the
    // line right behind it included.
    const std::array<TextPos, ViewState::kBookmarkCount> marksBefore = state.m_bookmarks;
    if (!ReformatRange(doc, s, e, choice->lineLength, choice->keepBreaks))
        return;
    const std::int32_t delta = text.Length() - lengthBefore;
    for (std::size_t i = 0; i < state.m_bookmarks.size(); ++i) {
        const TextPos mark = marksBefore[i];
        state.m_bookmarks[i] = mark == kNoPos || (s < mark && mark < e) ? kNoPos : mark >= e ? mark + delta : mark;
    }
    if (delta < 0)
        state.DropMarksOffLineStarts(text);

    state.m_caretPos = s;
    if (state.m_caretPos < state.m_topPos)
        state.m_topPos = text.LineStartOf(state.m_caretPos);
    state.m_caretCol = text.ColumnOf(state.m_caretPos);
    state.m_caretLine = text.CountLineBreaks(0, state.m_caretPos) + 1;
    view.PlaceCaret(state.m_caretPos);
    state.ClearSelection();
    view.ResetVScrollRange();
    view.SetVThumbToCaret();
    view.RepaintAll();
}

// --- files ---

void InsertFileAtCaret(CLumView& view) {
    ViewState& state = view.State();
    CLumDoc& doc = view.GetDocument();
    if (doc.IsReadOnly())
        return;
    OpenNamesRequest request;
    request.title = viewstr::kInsertFileTitle;
    request.filters = g_appSettings.m_fileFilters;
    request.fileMustExist = true;
    const std::optional<OpenNamesAnswer> answer = FileChooser().ChooseOpenNames(request);
    if (!answer || answer->paths.empty())
        return;
    const TextPos at = state.m_caretPos;
    const std::int32_t n = doc.InsertFileAt(at, answer->paths.front(), state.m_caretLine);
    if (n <= 0)
        return;
    // The caret stays in front of the new text.
    view.ResetVScrollRange();
    view.SetVThumbToCaret();
    view.RepaintAll();
}

void OpenFileAtCaret(CLumView& view) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    std::string name;
    std::int32_t line = -1;
    if (state.m_selStart != kNoPos && state.m_selEnd != kNoPos) {
        name = text.GetText(state.m_selStart, state.m_selEnd);
    } else {
        FileNameHit hit = FileNameAt(text, state.m_caretPos);
        // A double click leaves the caret just behind the word it took, at the line end
        // for the last word of a line: a name that ends at the caret counts as well.
        if (hit.name.empty() && state.m_caretPos > 0)
            hit = FileNameAt(text, state.m_caretPos - 1);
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

using namespace cmd;

constexpr ViewCommand kBlockCommands[] = {
    {kUppercase, MakeUppercase},
    {kLowercase, MakeLowercase},
    {kToDecimal, ConvertToDecimal},
    {kToHexadecimal, ConvertToHexadecimal},
    {kToOctal, ConvertToOctal},
    {kBlanksToTabs, ConvertBlanksToTabs},
    {kTabsToBlanks, ConvertTabsToBlanks},
    {kReformat, ReformatSelection, [](const CLumView& view) { return HasSelectionIn(view) && IsWritable(view); }},
    {kInsertFile, InsertFileAtCaret, IsWritable},
    {kOpenFileAtCaret, OpenFileAtCaret},
};

}  // namespace

std::span<const ViewCommand> BlockCommands() { return kBlockCommands; }

}  // namespace lum
