// Typing and the editing commands, and the bookkeeping every edit of the view ends with:
// the bookmarks move with the text, the other views hear of the edit, the line count and
// the scroll range follow, and the rows that changed are repainted. The text changes only
// through the document's edit primitives, each of which leaves its undo record.

#include <algorithm>

#include "settings/options.h"
#include "view/doc_views.h"
#include "platform/user_interface.h"
#include "text/utf8.h"
#include "view/lum_view.h"
#include "view/screen_painter.h"
#include "view/view_messages.h"

namespace lum {
namespace {

// The character typed last in any view, -1 for none: typing the second character of a
// comment delimiter repaints the whole window of a coloured view.
int g_lastTyped = -1;

constexpr int kEscape = 27;

// previous is an int so that the -1 of g_lastTyped matches neither character. The order counts:
// "/" then "*" opens a comment, "*" then "/" closes one.
bool FormsCommentDelimiter(int previous, int current) {
    return (previous == '/' && current == '*') || (previous == '*' && current == '/');
}

}  // namespace

// Maps a position from before an edit at pos to the text after it. With pos 10 and delta -5,
// position 12 lay in the deleted stretch and falls back to 10, while 20 becomes 15. A position at
// pos itself stays, so an insertion there lands behind it.
TextPos CLumView::MovedByEdit(TextPos p, TextPos pos, std::int32_t delta) {
    if (p <= pos)
        return p;
    if (delta >= 0)
        return p + delta;
    const std::int32_t n = -delta;
    return p >= pos + n ? p - n : pos;
}

// Runs once the text has changed, since the final step reads the new text: a deletion may leave
// m_topPos inside a joined line or behind the end, and the top must be a line start.
void CLumView::KeepTopAfterEdit(TextPos pos, std::int32_t delta) {
    if (pos < m_topPos)
        m_topPos = MovedByEdit(m_topPos, pos, delta);
    m_topPos = Text().LineStartOf(std::min(m_topPos, Text().Length()));
}

// --- marks ---

void CLumView::ShiftMarksForEdit(TextPos pos, std::int32_t n, bool inserted) {
    bool changed = false;
    for (TextPos& mark : m_bookmarks) {
        // A mark at pos itself stays, so text typed at the start of a bookmarked line goes behind
        // its mark. A mark further on moves together with the line feed in front of it, which is
        // why an insertion needs no check of line starts afterwards.
        if (mark != kNoPos && mark > pos) {
            mark += inserted ? n : -n;
            changed = true;
        }
    }
    if (!inserted)
        changed |= DropMarksOffLineStarts();
    if (changed)
        RepaintAll();
}

// Both ends count, so a mark standing exactly at to is freed as well. The positions are those from
// before the deletion, so this has to run before ShiftMarksForEdit moves the marks.
void CLumView::DropMarksInRange(TextPos from, TextPos to) {
    for (TextPos& mark : m_bookmarks)
        if (mark != kNoPos && from <= mark && mark <= to)
            mark = kNoPos;
}

bool CLumView::DropMarksOffLineStarts() {
    // A deletion can join a bookmarked line to the one before it; its mark then no longer
    // names a line and is freed, as is a second mark that came to stand on the same line.
    bool dropped = false;
    for (std::size_t i = 0; i < m_bookmarks.size(); ++i) {
        TextPos& mark = m_bookmarks[i];
        if (mark == kNoPos)
            continue;
        const bool lineStart = mark == 0 || (mark <= Text().Length() && Text().CharAt(mark - 1) == '\n');
        // Looks through the earlier slots alone: of two marks on one line the one with the lower
        // index survives.
        const bool duplicate = std::find(m_bookmarks.begin(), m_bookmarks.begin() + static_cast<long>(i), mark) !=
                               m_bookmarks.begin() + static_cast<long>(i);
        if (!lineStart || duplicate) {
            mark = kNoPos;
            dropped = true;
        }
    }
    return dropped;
}

// Has to be called before the indentation, as the distances are counted in the old text. A
// position at or before blockStart gets -1, meaning that it does not move.
CLumView::BlockMarks CLumView::NoteBlockMarks(TextPos blockStart, std::int32_t lines) const {
    // An indentation changes no line count: every mark keeps its line, found again by
    // its distance in lines from the block's start.
    BlockMarks saved;
    auto offsetOf = [&](TextPos p) {
        return p > blockStart ? Text().CountLineBreaks(blockStart, p) : std::int32_t{-1};
    };
    for (std::size_t i = 0; i < m_bookmarks.size(); ++i)
        saved.offsets[i] = m_bookmarks[i] == kNoPos ? -1 : offsetOf(m_bookmarks[i]);
    saved.topOffset = offsetOf(m_topPos);
    saved.lines = lines;
    return saved;
}

// The second half of NoteBlockMarks, run on the changed text. Take "ab", "cd", "ef" on three lines
// from position 0, the first two indented by four blanks, so delta is 8. The mark of "cd" has
// offset 1, inside the block, and is looked up as a line start: 3 becomes 7. The mark of "ef" has
// offset 2, past the block, and moves by the whole delta: 6 becomes 14.
void CLumView::RestoreBlockMarks(const BlockMarks& saved, TextPos blockStart, std::int32_t delta) {
    auto moved = [&](TextPos p, std::int32_t offset) {
        if (offset < 0)
            return p;
        return offset < saved.lines ? Text().MoveLines(blockStart, offset) : p + delta;
    };
    bool changed = false;
    for (std::size_t i = 0; i < m_bookmarks.size(); ++i) {
        if (m_bookmarks[i] == kNoPos)
            continue;
        TextPos mark = moved(m_bookmarks[i], saved.offsets[i]);
        changed |= mark != m_bookmarks[i];
        m_bookmarks[i] = mark;
    }
    m_topPos = moved(m_topPos, saved.topOffset);
    if (changed)
        RepaintAll();
}

// --- the shared ending ---

void CLumView::Notify(const CEditHint& hint) {
    NoteEditForPainter(hint);
    m_knownLineBreaks = Text().LineBreaks();
    DocViews::UpdateAllViews(m_doc, this, kHintSavedAs, &hint);
}

void CLumView::DeleteSelection() {
    const TextPos s = m_selStart;
    const TextPos e = m_selEnd;
    const CEditHint hint{s, -(e - s)};
    const std::int32_t breaks = m_doc.DeleteRange(s, e - s, m_caretLine, m_caretPos);
    KeepTopAfterEdit(s, hint.m_delta);
    // Marks inside the deleted stretch are freed first. ShiftMarksForEdit subtracts the full
    // length from every mark behind s and would carry them to places in front of it.
    DropMarksInRange(s, e);
    // A caret at or behind the end moves back by the whole length and by all the removed line
    // feeds. For a caret inside the selection it is unknown how many of them lay in front of it,
    // so its line is counted afresh from the start of the text.
    if (m_caretPos >= e) {
        m_caretPos -= e - s;
        m_caretLine -= breaks;
    } else if (m_caretPos > s) {
        m_caretPos = s;
        m_caretLine = Text().CountLineBreaks(0, s) + 1;
    }
    if (m_caretPos < m_topPos)
        m_topPos = Text().LineStartOf(m_caretPos);
    m_caretCol = Text().ColumnOf(m_caretPos);
    PlaceCaret(m_caretPos);
    ShiftMarksForEdit(s, e - s, false);
    // The selection is cleared before Notify, as its positions no longer fit the text.
    m_selStart = m_selEnd = kNoPos;
    RepaintAll();
    Notify(hint);
}

// Derives column, line and scroll position from m_caretPos alone, so a caller has to set just
// that, to a position in the changed text.
void CLumView::FollowCaretAfterEdit() {
    m_caretCol = Text().ColumnOf(m_caretPos);
    m_caretLine = Text().CountLineBreaks(0, m_caretPos) + 1;
    UpdateCaretPos();
    RecenterIfCaretHidden();
    ResetVScrollRange();
    SetVThumbToCaret();
    RepaintAll();
}

std::string CLumView::LineTextAt(TextPos p) const {
    std::string line;
    Text().GetLineText(Text().LineStartOf(p), line);
    return line;
}

void CLumView::RepaintIfCommentsChange(TextPos pos, const std::optional<std::string>& lineBefore) {
    // Rows below the caret row change colour only when the comment state the line hands
    // on changes; the top line also changes when its first characters do.
    if (!m_syntaxColor)
        return;
    // With the top at 100, an edit at 101 or anywhere before it repaints the whole window without
    // comparing the lines.
    if (pos <= m_topPos + 1 || CommentsMayChangeBelow(pos, lineBefore))
        RepaintAll();
}

// Works on the state after the removal, with the caret where the character stood. A removed line
// feed pulls up all the lines below, so the rows from the caret down are repainted and the scroll
// range is set anew.
void CLumView::RepaintAfterCharChange(unsigned char ch) {
    if (ch == '\n') {
        RepaintRows(RowOf(m_caretPos), RowsPerPage() + 1);
        ResetVScrollRange();
        SetVThumbToCaret();
    } else if (m_syntaxColor && (ch == '/' || ch == '*')) {
        RepaintAll();
    } else {
        RepaintCaretRow(m_syntaxColor ? 0 : m_caretX);
    }
}

// --- typing ---

void CLumView::TypeText(const QString& text) {
    // UCS-4 makes a surrogate pair one character, so it is inserted as a single sequence and not
    // as two halves.
    for (char32_t ch : text.toUcs4()) {
        if (ch < 0x80) {
            OnChar(static_cast<unsigned char>(ch));
        } else if (Text().IsUtf8()) {
            std::string bytes;
            utf8::Append(bytes, ch);
            OnTypeSequence(bytes);
        } else if (const int byte = EncodeChar(TextCodePage(), ch); byte >= 0) {
            OnChar(static_cast<unsigned char>(byte));
        } else {
            // A "?" in place of the character would change the text behind the person's back.
            RefuseUnencodable();
            // The rest of the text is given up here; the characters before the refused one stay
            // typed.
            return;
        }
    }
}

// Moves position and column but not m_caretLine, which a caller that typed a line feed must count
// up itself. A selection still standing here had the caret at neither end, so it was not deleted
// and is just cleared.
void CLumView::CaretPastTyped(std::int32_t count) {
    m_caretPos += count;
    m_caretCol = Text().ColumnOf(m_caretPos);
    PlaceCaret(m_caretPos);
    if (HasSelection()) {
        m_selStart = m_selEnd = kNoPos;
        RepaintAll();
    }
}

void CLumView::RefuseUnencodable() {
    Ui().Beep();
    Ui().ShowStatus(std::string(viewstr::kNotInEncoding) + std::string(EncodingName(m_doc.Encoding())));
}

void CLumView::OnTypeSequence(std::string_view bytes) {
    if (m_doc.IsReadOnly())
        return;
    if (HasSelection() && (m_caretPos == m_selStart || m_caretPos == m_selEnd))
        DeleteSelection();
    RecenterIfCaretHidden();
    const TextPos at = m_caretPos;
    // Taken after the selection is gone and before the text changes, so that the comparison in
    // RepaintIfCommentsChange sees this edit alone.
    const std::optional<std::string> lineBefore = LineBeforeEdit(at);
    // Overwriting spares the line feed, so typing at the end of a line lengthens it and does not
    // join it to the next. The removal sends its own notice, and the Notify at the end reports
    // just the insertion.
    if (m_overwrite && at < Text().Length() && Text().CharAt(at) != '\n')
        RemoveCharacterAt(at);
    const std::int32_t count = m_doc.InsertVerbatim(at, bytes, m_caretLine);
    ShiftMarksForEdit(at, count, true);
    RepaintCaretRow(m_syntaxColor ? 0 : m_caretX);
    RepaintIfCommentsChange(at, lineBefore);
    g_lastTyped = -1;
    CaretPastTyped(count);
    Notify({at, count});
}

// Needs a character at the given position, so callers check for the end of the text first. It
// shifts the marks and notifies the other views itself. The first byte is read before the deletion
// and returned, which lets callers tell a removed line feed.
unsigned char CLumView::RemoveCharacterAt(TextPos at) {
    const int length = Text().CharInfoAt(at).length;
    const unsigned char first = Text().CharAt(at);
    if (length == 1)
        m_doc.DeleteChar(at, m_caretLine);
    else
        m_doc.DeleteRange(at, length, m_caretLine, at);
    ShiftMarksForEdit(at, length, false);
    Notify({at, -length});
    return first;
}

void CLumView::OnChar(unsigned char c) {
    if (m_doc.IsReadOnly())
        return;
    if (c == '\t' && HasSelection()) {
        OnIndent();
        g_lastTyped = -1;
        return;
    }
    if (c == kEscape) {
        g_lastTyped = -1;
        return;
    }
    if (HasSelection() && (m_caretPos == m_selStart || m_caretPos == m_selEnd))
        DeleteSelection();
    RecenterIfCaretHidden();
    if (c == '\r')
        c = '\n';
    const TextPos at = m_caretPos;
    const std::optional<std::string> lineBefore = LineBeforeEdit(at);
    CEditHint hint{at, 0};
    std::int32_t count = 0;
    bool inserted = true;
    if (c == '\t' && g_options.m_useBlanks) {
        // Blanks up to the next tab stop: with a tab length of 8 and the caret in column 3, 8 - 2
        // % 8 gives 6 blanks and the caret ends in column 9. At a stop, such as column 9, a full 8
        // are inserted.
        const int blanks = TabLength() - (m_caretCol - 1) % TabLength();
        for (int i = 0; i < blanks; ++i)
            count += m_doc.InsertChar(at + count, ' ', m_caretLine);
    } else if (!m_overwrite) {
        count = m_doc.InsertChar(at, c, m_caretLine);
    } else if (Text().IsUtf8() && at < Text().Length() && Text().CharInfoAt(at).length > 1) {
        // The new character takes one byte and the old one several, so a plain overwrite would
        // leave the remaining bytes behind.
        RemoveCharacterAt(at);
        count = m_doc.InsertChar(at, c, m_caretLine);
    } else {
        const std::int32_t before = Text().Length();
        m_doc.OverwriteChar(at, c, m_caretLine);
        // The change in length tells whether the call added a character or replaced one. If the
        // length is unchanged, the marks stay, the hint reports one replaced byte, and count
        // becomes 1 so that the caret still steps on.
        count = Text().Length() - before;
        inserted = count > 0;
        if (!inserted)
            count = 1;
    }
    if (inserted) {
        ShiftMarksForEdit(at, count, true);
        hint.m_delta = count;
    } else {
        hint.m_replaced = 1;
    }
    if (c == '\n')
        RepaintRows(RowOf(at), RowsPerPage() + 1);
    else
        RepaintCaretRow(m_syntaxColor ? 0 : m_caretX);
    if (m_syntaxColor && FormsCommentDelimiter(g_lastTyped, c))
        RepaintAll();
    if (c != '\n')
        RepaintIfCommentsChange(at, lineBefore);
    g_lastTyped = c;
    if (Text().CharAt(at) == '\n') {
        ++m_caretLine;
        ResetVScrollRange();
        m_caretCol = 1;
    }
    CaretPastTyped(count);
    Notify(hint);
}

// --- deleting ---

void CLumView::OnDelete() {
    if (m_doc.IsReadOnly())
        return;
    if (HasSelection()) {
        DeleteSelection();
        ResetVScrollRange();
        SetVThumbToCaret();
        return;
    }
    if (m_caretPos >= Text().Length())
        return;
    // Must be read before the removal, as RepaintIfCommentsChange compares this old line with the
    // new one.
    const std::optional<std::string> lineBefore = LineBeforeEdit(m_caretPos);
    const unsigned char ch = RemoveCharacterAt(m_caretPos);
    RepaintAfterCharChange(ch);
    RepaintIfCommentsChange(m_caretPos, lineBefore);
}

void CLumView::OnBackspace() {
    if (m_doc.IsReadOnly() || m_caretPos <= TextStartPos())
        return;
    // The caret steps back over the whole character first, which may be several bytes; from there
    // the work is the same as in OnDelete.
    m_caretPos = Text().PrevCharPos(m_caretPos);
    m_caretCol = Text().ColumnOf(m_caretPos);
    if (Text().CharAt(m_caretPos) == '\n')
        --m_caretLine;
    PlaceCaret(m_caretPos);
    const std::optional<std::string> lineBefore = LineBeforeEdit(m_caretPos);
    // The marks move once the character is gone, so that a mark of a line joined to the
    // one above is seen to stand inside a line.
    const unsigned char ch = RemoveCharacterAt(m_caretPos);
    RepaintAfterCharChange(ch);
    RepaintIfCommentsChange(m_caretPos, lineBefore);
}

void CLumView::OnDeleteLine() {
    if (m_doc.IsReadOnly() || Text().Length() == 0)
        return;
    m_caretPos = Text().LineStartOf(m_caretPos);
    // The last line goes together with the line feed in front of it.
    const bool lastLine = Text().LineEndOf(m_caretPos) == Text().Length();
    // In "ab", "cd" without a final line feed, deleting the second line starts at position 2, not
    // 3, and removes three bytes.
    const TextPos from = lastLine && m_caretPos > 0 ? m_caretPos - 1 : m_caretPos;
    const std::int32_t n = m_doc.DeleteLine(m_caretPos, m_caretLine);
    const CEditHint hint{from, -n};
    KeepTopAfterEdit(from, -n);
    DropMarksInRange(m_caretPos, m_caretPos + n);
    ShiftMarksForEdit(from, n, false);
    // This happens after the last line went together with its line feed: the caret then moves to
    // the start of the line that is now last, one line up.
    if (m_caretPos > Text().Length()) {
        m_caretPos = Text().LineStartOf(Text().Length());
        m_caretLine = std::max(m_caretLine - 1, 1);
    }
    m_caretCol = Text().ColumnOf(m_caretPos);
    ResetVScrollRange();
    SetVThumbToCaret();
    if (m_selStart == kNoPos && m_selEnd == kNoPos) {
        RepaintRows(RowOf(m_caretPos), RowsPerPage() + 1);
    } else {
        m_selStart = m_selEnd = kNoPos;
        RepaintAll();
    }
    PlaceCaret(m_caretPos);
    Notify(hint);
}

void CLumView::OnToggleOverwrite() { m_overwrite = !m_overwrite; }

// --- indentation ---

void CLumView::OnIndent() { ChangeIndent(true); }

void CLumView::OnUnindent() { ChangeIndent(false); }

void CLumView::ChangeIndent(bool indent) {
    if (!HasSelection() || m_doc.IsReadOnly())
        return;
    const TextPos blockStart = Text().LineStartOf(m_selStart);
    const TextPos blockEnd = std::min(m_selEnd, Text().Length());
    // A selection that ends at the start of a line does not count that line, hence the - 1: from 0
    // to 6 in "ab", "cd", "ef" there is one line feed before position 5, which makes two lines.
    const std::int32_t lines = blockEnd > blockStart ? 1 + Text().CountLineBreaks(blockStart, blockEnd - 1) : 0;
    const BlockMarks saved = NoteBlockMarks(blockStart, lines);
    CEditHint hint{m_selStart, 0};
    const std::int32_t n = indent ? m_doc.IndentLines(m_selStart, m_selEnd, m_caretLine)
                                  : m_doc.UnindentLines(m_selStart, m_selEnd, m_caretLine);
    const std::int32_t delta = indent ? n : -n;
    hint.m_delta = delta;
    hint.m_indentLines = lines;
    RestoreBlockMarks(saved, blockStart, delta);
    // Compared with the old selection end, so this stands before m_selEnd moves. A caret at the
    // end of the selection goes along with it; one at the start stays.
    if (m_caretPos == m_selEnd) {
        m_caretPos += delta;
        PlaceCaret(m_caretPos);
        m_caretCol = Text().ColumnOf(m_caretPos);
    }
    m_selEnd += delta;
    m_topPos = Text().LineStartOf(std::min(m_topPos, Text().Length()));
    RepaintAll();
    Notify(hint);
}

// --- undo and redo ---

void CLumView::OnUndo() { Replay(true); }

void CLumView::OnRedo() { Replay(false); }

void CLumView::Replay(bool undo) {
    const UndoStack& stack = undo ? m_doc.UndoRecords() : m_doc.RedoRecords();
    if (stack.Empty())
        return;
    const UndoRecord& record = stack.Top();
    // What is needed from the record is worked out before Undo or Redo runs, since record refers
    // into the stack that call works on. The block marks likewise need the text from before the
    // replay.
    const bool indentation = record.kind == UndoKind::LinesIndented || record.kind == UndoKind::LinesUnindented;
    const bool replacement = record.kind == UndoKind::CharOverwritten;
    const TextPos blockStart = Text().LineStartOf(std::clamp(record.position, 0, Text().Length()));
    const std::int32_t lines = indentation ? record.length : 0;
    const BlockMarks saved = indentation ? NoteBlockMarks(blockStart, lines) : BlockMarks{};
    std::int32_t line = -1;
    const TextPos pos = undo ? m_doc.Undo(line) : m_doc.Redo(line);
    if (pos < 0)
        return;
    // The signed change in length: above zero the replay put text in, below zero it took text out,
    // whichever of undo and redo ran.
    const std::int32_t d = m_doc.HintValue();
    if (indentation)
        RestoreBlockMarks(saved, blockStart, d);
    else
        KeepTopAfterEdit(pos, d);
    m_caretPos = std::min(pos, Text().Length());
    // line keeps its -1 if the call sets no line; the caret line is then counted from the start of
    // the text.
    m_caretLine = line >= 0 ? line : Text().CountLineBreaks(0, m_caretPos) + 1;
    UpdateCaretPos();
    RecenterIfCaretHidden();
    m_caretCol = Text().ColumnOf(m_caretPos);
    ResetVScrollRange();
    SetVThumbToCaret();
    RepaintAll();
    if (!indentation && d != 0)
        ShiftMarksForEdit(pos, d > 0 ? d : -d, d > 0);
    if (HasSelection())
        m_selStart = m_selEnd = kNoPos;
    CEditHint hint{pos, d};
    hint.m_replaced = replacement ? 1 : 0;
    hint.m_indentLines = lines;
    Notify(hint);
}

}  // namespace lum
