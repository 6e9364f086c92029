// The rectangular selection's commands (see column_commands.h).

#include "view/column_commands.h"

#include <algorithm>
#include <new>

#include "display/code_page.h"
#include "platform/user_interface.h"
#include "resources/command_ids.h"
#include "resources/strings.h"
#include "settings/options.h"
#include "text/utf8.h"
#include "view/clip_data.h"
#include "view/doc_views.h"
#include "view/editing_commands.h"
#include "view/lum_view.h"
#include "view/text_clipboard.h"
#include "view/view_messages.h"

namespace lum {
namespace {

using namespace cmd;

// The caret's line and its start, from which the lines of a block near it are counted;
// good until a command's first edit, which does not move the caret.
KnownLine CaretLine(const CLumView& view) {
    const ViewState& state = view.State();
    return {state.m_caretLine, view.Text().LineStartOf(state.m_caretPos)};
}

// The number is clamped into the text first, because LineStartOfNumber gives kNoPos past the last
// line and the callers use the result as a position at once.
TextPos LineStartOf(const CLumView& view, std::int32_t line, KnownLine known) {
    return LineStartOfNumber(view.Text(), std::clamp(line, 1, view.LastLine()), known);
}

// The block's top line, found before a command's edits; none of them moves its start.
KnownLine TopLineOf(const CLumView& view, const ColumnBlock& block) {
    return {block.TopLine(), LineStartOf(view, block.TopLine(), CaretLine(view))};
}

// The caret stands where text typed at the block's caret corner would go.
void PlaceCaretAtBlock(CLumView& view, KnownLine known) {
    ViewState& state = view.State();
    const ColumnBlock& block = *state.m_columnBlock;
    const TextPos lineStart = LineStartOf(view, block.caretLine, known);
    state.m_caretPos = InsertPointOf(view.Text(), lineStart, block.caretCol).pos;
    state.m_caretLine = std::clamp(block.caretLine, 1, view.LastLine());
    // On a line too short for the block, the caret's column and the block's corner differ. With
    // the corner at column 10 of the line "ab", the caret goes to the line's end and m_caretCol
    // becomes 3, while the block keeps 10. Nothing is filled with blanks until text is really
    // inserted.
    state.m_caretCol = view.Text().ColumnOf(state.m_caretPos);
    view.PlaceCaret(state.m_caretPos);
    view.SetVThumbToCaret();
}

// The block a key or the mouse starts from: the one held, or one at the caret.
ColumnBlock BlockOrCaret(const CLumView& view) {
    const ViewState& state = view.State();
    if (state.m_columnBlock)
        return *state.m_columnBlock;
    const std::int32_t column = view.Text().ColumnOf(state.m_caretPos);
    return {state.m_caretLine, column, state.m_caretLine, column};
}

// The one place where a block is stored together with its caret. The stream selection is cleared
// here, so that the view does not hold both kinds at once. known must be right for the text as it
// stands now: after an edit pass the block's top line, not the caret's old line.
void ShowColumnBlock(CLumView& view, const ColumnBlock& block, KnownLine known) {
    ViewState& state = view.State();
    state.m_columnBlock = block;
    state.ClearSelection();
    PlaceCaretAtBlock(view, known);
    view.RepaintAll();
}

// The common end of the edits that leave a block behind. lineBreaksBefore has to be read before
// the edit: rows inserted past the last line add lines, and only then does the scroll range need
// setting anew.
void AfterColumnEdit(CLumView& view, const ColumnBlock& block, std::int32_t lineBreaksBefore, KnownLine top) {
    ShowColumnBlock(view, block, top);
    if (view.Text().LineBreaks() != lineBreaksBefore)
        view.ResetVScrollRange();
}

// Columns stand one above the other only on lines shown whole.
bool MayHoldColumns(const CLumView& view) {
    if (!view.IsWrapping())
        return true;
    Ui().Beep();
    Ui().ShowStatus(viewstr::kNoColumnsWhileWrapping);
    return false;
}

void ExtendColumn(CLumView& view, std::int32_t lines, int sideways) {
    if (!MayHoldColumns(view))
        return;
    ColumnBlock block = BlockOrCaret(view);
    // A move up or down keeps the block's column even where the new line is shorter, so the
    // block's width does not follow the line ends it passes.
    block.caretLine = std::clamp(block.caretLine + lines, 1, view.LastLine());
    // The step is measured on the line of the caret corner, since the width of a step depends on
    // the tab or wide character found there.
    if (sideways != 0)
        block.caretCol =
            ColumnStep(view.Text(), LineStartOf(view, block.caretLine, CaretLine(view)), block.caretCol, sideways > 0);
    SetColumnBlock(view, block);
}

bool HoldsColumns(const CLumView& view) {
    const std::optional<ColumnBlock>& block = view.State().m_columnBlock;
    return block && !block->IsZeroWidth();
}

// The block's text on the clipboard, marked as a block; false when it did not get there.
bool PutBlockOnClipboard(CLumView& view) {
    if (!TextClipboard().Open()) {
        ShowMessage(viewstr::kCannotOpenClipboard, MessageIcon::Exclamation);
        return false;
    }
    // Stays empty when memory runs out, so that the clipboard is still closed below and the false
    // result keeps a cut from deleting text that was not copied.
    std::optional<std::string> rows;
    try {
        rows = ColumnBlockText(view.Text(), *view.State().m_columnBlock, CaretLine(view));
    } catch (const std::bad_alloc&) {
        ShowMessage(str::kInsufficientMemory, MessageIcon::Exclamation);
    }
    if (rows)
        TextClipboard().SetText(ClipText(view.TextCodePage(), *rows), ClipBytesData(view.TextCodePage(), *rows), true);
    TextClipboard().Close();
    return rows.has_value();
}

// The bytes a typed character puts on every line at column; nothing when the document's
// encoding cannot hold it.
std::optional<std::string> TypedBytes(const CLumView& view, char32_t ch, std::int32_t column) {
    // Blanks up to the next tab stop, counted from a 1-based column: with a tab length of 8,
    // column 1 gives 8 blanks and column 5 gives 8 - 4 = 4, both ending at column 9.
    if (ch == '\t' && g_options.m_useBlanks)
        return std::string(static_cast<std::size_t>(TabLength() - (column - 1) % TabLength()), ' ');
    std::string bytes;
    if (view.Text().IsUtf8()) {
        utf8::Append(bytes, ch);
    } else if (const int byte = EncodeChar(view.TextCodePage(), ch); byte >= 0) {
        bytes += static_cast<char>(byte);
    } else {
        return std::nullopt;
    }
    return bytes;
}

// Control characters but the tab end the block: a line break belongs to one line.
bool EndsColumnTyping(const QString& text) {
    const QList<uint> chars = text.toUcs4();
    // Carriage return (13) and Escape (27) lie below 0x20 and end the block; a tab (9) is typed
    // into it.
    return std::any_of(chars.begin(), chars.end(), [](uint ch) { return ch < 0x20 && ch != '\t'; });
}

// Rows pasted at column from line on; the caret goes behind the first row.
void PasteRows(CLumView& view, KnownLine first, std::int32_t column, const std::vector<std::string_view>& rows) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    // Taken before the insertion, while the line still has its old length. The position stays good
    // afterwards, because the rows go in at it or behind it. rows must hold at least one entry,
    // since its front is read here.
    const InsertPoint at = InsertPointOf(text, first.start, column);
    // The line "ab" at position 0 with column 5 gives pos 2 and 2 blanks, so a first row "xyz"
    // leaves the caret at 2 + 2 + 3 = 7. An empty first row adds no blanks either, hence the caret
    // stays at pos. The sum is made in 64 bits so that it cannot overflow a position.
    const std::int64_t caret =
        rows.front().empty() ? at.pos : std::int64_t{at.pos} + at.blanks + std::ssize(rows.front());
    InsertColumnRows(view.GetDocument(), first.line, column, rows, first);
    state.m_columnBlock.reset();
    state.ClearSelection();
    state.m_caretPos = static_cast<TextPos>(std::min<std::int64_t>(caret, text.Length()));
    FollowCaretAfterEdit(view);
}

constexpr ViewCommand kColumnCommands[] = {
    {kColumnLeft, [](CLumView& view) { ExtendColumn(view, 0, -1); }},
    {kColumnRight, [](CLumView& view) { ExtendColumn(view, 0, 1); }},
    {kColumnUp, [](CLumView& view) { ExtendColumn(view, -1, 0); }},
    {kColumnDown, [](CLumView& view) { ExtendColumn(view, 1, 0); }},
};

// The commands that work on the block or leave it alone.
constexpr int kKeepingCommands[] = {
    kColumnLeft, kColumnRight, kColumnUp, kColumnDown,      kCopy,        kCut,
    kPaste,      kBackspace,   kDelete,   kToggleOverwrite, kContextMenu, kReloadSettings,
};

}  // namespace

std::span<const ViewCommand> ColumnCommands() { return kColumnCommands; }

bool InsideColumnBlock(const CLumView& view, QPoint point) {
    if (!HoldsColumns(view))
        return false;
    const ColumnBlock& block = *view.State().m_columnBlock;
    const LineColumn at = LineColumnAt(view, point);
    // The right edge is exclusive: a block from column 3 to 6 is hit at 3, 4 and 5, but not at 6.
    return at.line >= block.TopLine() && at.line <= block.BottomLine() && at.column >= block.LeftCol() &&
           at.column < block.RightCol();
}

// The view must hold a block, as it is read without a test.
std::unique_ptr<QMimeData> ColumnDragData(const CLumView& view) {
    std::string rows;
    try {
        rows = ColumnBlockText(view.Text(), *view.State().m_columnBlock, CaretLine(view));
    } catch (const std::bad_alloc&) {
        ShowMessage(str::kInsufficientMemory, MessageIcon::Exclamation);
        return nullptr;
    }
    auto data = std::make_unique<QMimeData>();
    OfferClipData(*data, view.TextCodePage(), rows);
    MarkColumnBlock(*data);
    return data;
}

void FinishColumnDrag(CLumView& view, bool moved) {
    ViewState& state = view.State();
    // DropColumnRows clears m_columnDragOut in the source view once it has removed the block
    // itself. The flag is therefore read before it is reset, and a move within one document does
    // not delete twice.
    const bool removeHere = moved && state.m_columnDragOut && state.m_columnBlock;
    state.m_columnDragOut = false;
    if (!removeHere)
        return;
    const std::int32_t lineBreaks = view.Text().LineBreaks();
    const KnownLine top = TopLineOf(view, *state.m_columnBlock);
    AfterColumnEdit(view, DeleteColumnBlock(view.GetDocument(), *state.m_columnBlock, top), lineBreaks, top);
}

// Finds the view of this document that the block is being dragged out of, if there is one, removes
// its block on a move, and then inserts the rows at the drop point. Rows from elsewhere match no
// view and are just inserted.
bool DropColumnRows(CLumView& view, QPoint point, const std::string& bytes, bool move) {
    CLumDoc& doc = view.GetDocument();
    LineColumn at = LineColumnAt(view, point);
    const std::vector<std::string_view> rows = ColumnRows(bytes);
    for (CLumView* source : DocViews::ViewsOf(&doc)) {
        ViewState& from = source->State();
        if (!from.m_columnDragOut || !from.m_columnBlock)
            continue;
        // A copy, because the source's block is reset below while its edges are still needed to
        // shift the drop column.
        const ColumnBlock block = *from.m_columnBlock;
        const bool onItsLines = at.line >= block.TopLine() && at.line <= block.BottomLine();
        // Refused before any edit, for a copy as well as for a move.
        if (onItsLines && at.column >= block.LeftCol() && at.column < block.RightCol())
            return false;
        if (!move)
            break;
        // The source goes first; what stood right of it on its lines moves left with it.
        DeleteColumnBlock(doc, block);
        // Tells FinishColumnDrag that the removal is done.
        from.m_columnDragOut = false;
        from.m_columnBlock.reset();
        // With a source from column 3 to 6 and a drop at column 10 on one of its lines, the target
        // becomes 10 - 3 = 7. A drop left of the block, or on another line, keeps its column.
        if (onItsLines && at.column >= block.RightCol())
            at.column -= block.RightCol() - block.LeftCol();
        break;
    }
    // The source's removal may have moved every line: they are counted from the start.
    const std::int32_t lineBreaks = view.Text().LineBreaks();
    const KnownLine top{at.line, LineStartOf(view, at.line, KnownLine{})};
    const ColumnBlock dropped = InsertColumnRows(doc, at.line, at.column, rows, top);
    AfterColumnEdit(view, dropped, lineBreaks, top);
    return true;
}

bool HasColumnBlock(const CLumView& view) { return view.State().m_columnBlock.has_value(); }

bool KeepsColumnBlock(int id) {
    return std::find(std::begin(kKeepingCommands), std::end(kKeepingCommands), id) != std::end(kKeepingCommands);
}

bool HasColumnsToCopy(const CLumView& view) { return HoldsColumns(view); }

void EndColumnBlock(CLumView& view) {
    ViewState& state = view.State();
    if (!state.m_columnBlock)
        return;
    state.m_columnBlock.reset();
    state.m_columnMouse = false;
    view.RepaintAll();
}

// Counts from the caret, so m_caretPos and m_caretLine must still fit the text; after an edit use
// ShowColumnBlock with the top line instead.
void SetColumnBlock(CLumView& view, const ColumnBlock& block) { ShowColumnBlock(view, block, CaretLine(view)); }

std::int32_t TopLineNumber(const CLumView& view) {
    const ViewState& state = view.State();
    if (state.m_caretPos >= state.m_topPos)
        return state.m_caretLine - view.Geometry().LineBreaksBetween(view.Text(), state.m_topPos, state.m_caretPos);
    return state.m_caretLine + view.Text().CountLineBreaks(state.m_caretPos, state.m_topPos);
}

LineColumn LineColumnAt(const CLumView& view, QPoint point) {
    const TextBuffer& text = view.Text();
    const ViewState& state = view.State();
    const int row = point.y() <= 0 ? 0 : (point.y() - 1) / view.LineHeight();
    const std::int32_t topLine = TopLineNumber(view);
    const std::int32_t line = std::min(topLine + row, view.LastLine());
    const TextPos lineStart = text.MoveLines(state.m_topPos, line - topLine);
    const TextPos pos = view.PositionFromPoint(point.x(), lineStart);
    std::int32_t column = text.ColumnOf(pos);
    if (pos >= text.Length() || text.CharAt(pos) == '\n') {
        // Past the end each cell is one more column, hit as the characters are.
        const int beyond = point.x() - view.XOfPosition(pos);
        // Whole cells only: 20 pixels past the end at a character width of 8 add 2 columns.
        if (beyond > 0)
            column += beyond / view.CharWidth();
    }
    return {line, std::clamp(column, 1, kMaxBlockColumn)};
}

bool PressForColumnBlock(CLumView& view, QPoint point, bool extend) {
    if (!MayHoldColumns(view))
        return false;
    const LineColumn at = LineColumnAt(view, point);
    ColumnBlock block = extend ? BlockOrCaret(view) : ColumnBlock{at.line, at.column, at.line, at.column};
    block.caretLine = at.line;
    block.caretCol = at.column;
    SetColumnBlock(view, block);
    return true;
}

void DragColumnBlockTo(CLumView& view, QPoint point) {
    const LineColumn at = LineColumnAt(view, point);
    ColumnBlock block = BlockOrCaret(view);
    // Mouse moves within one cell change nothing, and leaving here saves a full repaint for each
    // of them.
    if (block.caretLine == at.line && block.caretCol == at.column)
        return;
    block.caretLine = at.line;
    block.caretCol = at.column;
    SetColumnBlock(view, block);
}

int XOfColumn(const CLumView& view, TextPos lineStart, std::int32_t column) {
    // The place found may lie on either side of column. Past a line end at column 5, column 9 is 4
    // cells further right. Inside a tab reaching from column 1 to 9, column 4 finds the place at 9
    // and goes 5 cells back.
    const ColumnPlace place = PlaceOfColumn(view.Text(), lineStart, column);
    const std::int64_t x =
        view.XOfPosition(place.pos) + static_cast<std::int64_t>(column - place.column) * view.CharWidth();
    // The product is made in 64 bits and then cut to a range that fits an int and leaves room for
    // callers to add to it.
    return static_cast<int>(std::clamp<std::int64_t>(x, -(1 << 30), 1 << 30));
}

bool TypeIntoColumnBlock(CLumView& view, const QString& text) {
    ViewState& state = view.State();
    if (!state.m_columnBlock)
        return false;
    if (EndsColumnTyping(text)) {
        EndColumnBlock(view);
        return false;
    }
    CLumDoc& doc = view.GetDocument();
    // True although nothing changes: the key is used up and must not go on to the stream
    // selection's way.
    if (doc.IsReadOnly())
        return true;
    const std::int32_t lineBreaks = view.Text().LineBreaks();
    ColumnBlock block = *state.m_columnBlock;
    const KnownLine top = TopLineOf(view, block);
    if (!block.IsZeroWidth())
        block = DeleteColumnBlock(doc, block, top);
    // Each round starts from the block the last one gave, so a tab in the middle of the text is
    // measured from the column reached so far.
    for (char32_t ch : text.toUcs4()) {
        const std::optional<std::string> bytes = TypedBytes(view, ch, block.LeftCol());
        // A character that cannot be encoded stops the rest, but what was typed before it stays,
        // and the block is still shown at its new column.
        if (!bytes) {
            RefuseUnencodable(view);
            break;
        }
        block = TypeIntoColumn(doc, block, *bytes, top);
    }
    AfterColumnEdit(view, block, lineBreaks, top);
    return true;
}

bool DeleteInColumnBlock(CLumView& view, bool forward) {
    const ViewState& state = view.State();
    if (!state.m_columnBlock)
        return false;
    CLumDoc& doc = view.GetDocument();
    if (doc.IsReadOnly())
        return true;
    const std::int32_t lineBreaks = view.Text().LineBreaks();
    const ColumnBlock& block = *state.m_columnBlock;
    const KnownLine top = TopLineOf(view, block);
    AfterColumnEdit(view,
                    block.IsZeroWidth() ? DeleteAtColumn(doc, block, forward, top) : DeleteColumnBlock(doc, block, top),
                    lineBreaks, top);
    return true;
}

bool CopyColumnBlock(CLumView& view) {
    if (!HasColumnBlock(view))
        return false;
    // A block of no width leaves the clipboard as it was, yet the command counts as handled.
    if (HoldsColumns(view))
        PutBlockOnClipboard(view);
    return true;
}

bool CutColumnBlock(CLumView& view) {
    if (!HasColumnBlock(view))
        return false;
    // The order matters: a read-only document or an empty block leaves the clipboard untouched,
    // and a failed copy leaves the text in place.
    if (view.GetDocument().IsReadOnly() || !HoldsColumns(view) || !PutBlockOnClipboard(view))
        return true;
    const std::int32_t lineBreaks = view.Text().LineBreaks();
    const ColumnBlock& block = *view.State().m_columnBlock;
    const KnownLine top = TopLineOf(view, block);
    AfterColumnEdit(view, DeleteColumnBlock(view.GetDocument(), block, top), lineBreaks, top);
    return true;
}

// A true result means that the paste is finished; on false the caller still has to insert bytes at
// the caret, which may have been moved here for that.
bool PasteIntoColumns(CLumView& view, const std::string& bytes, bool markedBlock) {
    ViewState& state = view.State();
    CLumDoc& doc = view.GetDocument();
    const std::vector<std::string_view> rows = ColumnRows(bytes);
    if (!state.m_columnBlock) {
        if (!markedBlock)
            return false;
        // The selection goes before the caret's line and column are read for the paste.
        if (state.HasSelection())
            DeleteSelection(view);
        PasteRows(view, CaretLine(view), view.Text().ColumnOf(state.m_caretPos), rows);
        return true;
    }
    const std::int32_t lineBreaks = view.Text().LineBreaks();
    ColumnBlock block = *state.m_columnBlock;
    const KnownLine top = TopLineOf(view, block);
    if (!block.IsZeroWidth())
        block = DeleteColumnBlock(doc, block, top);
    // A marked block of a single row does not come this way: it goes onto one line only, through
    // PasteRows.
    if (!markedBlock && rows.size() == 1) {
        // One line goes onto every line, as if typed there.
        AfterColumnEdit(view, TypeIntoColumn(doc, block, rows.front(), top), lineBreaks, top);
        return true;
    }
    // Three unmarked lines over a block of three lines fall through and go in one per line; two
    // lines over three do not.
    if (!markedBlock && static_cast<std::int32_t>(rows.size()) != block.Lines()) {
        // Lines of another number than the block's go in as a stream at its corner.
        ShowColumnBlock(view, block, top);
        // The caret was set by the call above and outlives the block, so the stream goes in there.
        EndColumnBlock(view);
        return false;
    }
    PasteRows(view, top, block.LeftCol(), rows);
    return true;
}

}  // namespace lum
