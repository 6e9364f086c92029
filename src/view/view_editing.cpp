// Typing and the editing commands. The text changes only through the document's edit
// primitives, each of which leaves its undo record and is announced to every view of the
// document, so that the bookmarks, top lines and the other views' carets follow it
// (FollowChange in view_update.cpp). What stays here is what the command itself decides:
// where this view's caret and selection go, the caret's line and the scroll range, and
// which rows are repainted.

#include <algorithm>

#include "base/lum_assert.h"
#include "settings/options.h"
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

bool FormsCommentDelimiter(int previous, int current) {
    return (previous == '/' && current == '*') || (previous == '*' && current == '/');
}

}  // namespace

void CLumView::DeleteSelection() {
    const TextPos s = m_selStart;
    const TextPos e = m_selEnd;
    // The marks of the selected lines go with them, that of the line right behind too.
    DropMarksInRange(s, e);
    const std::int32_t breaks = m_doc.DeleteRange(s, e - s, m_caretLine, m_caretPos);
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
    m_selStart = m_selEnd = kNoPos;
    RepaintAll();
}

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

void CLumView::RepaintIfCommentsChange(TextPos pos, const std::string& lineBefore) {
    // Rows below the caret row change colour only when the comment state the line hands
    // on changes; the top line also changes when its first characters do.
    if (!m_syntaxColor)
        return;
    if (pos <= m_topPos + 1 || CScreenPainter::ChangesLinesBelow(lineBefore, LineTextAt(pos)))
        RepaintAll();
}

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
            return;
        }
    }
}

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
    const std::string lineBefore = m_syntaxColor ? LineTextAt(at) : std::string();
    if (m_overwrite && at < Text().Length() && Text().CharAt(at) != '\n')
        RemoveCharacterAt(at);
    const std::int32_t count = m_doc.InsertVerbatim(at, bytes, m_caretLine);
    RepaintCaretRow(m_syntaxColor ? 0 : m_caretX);
    RepaintIfCommentsChange(at, lineBefore);
    g_lastTyped = -1;
    CaretPastTyped(count);
}

unsigned char CLumView::RemoveCharacterAt(TextPos at) {
    const int length = Text().CharInfoAt(at).length;
    const unsigned char first = Text().CharAt(at);
    if (length == 1)
        m_doc.DeleteChar(at, m_caretLine);
    else
        m_doc.DeleteRange(at, length, m_caretLine, at);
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
    const std::string lineBefore = m_syntaxColor ? LineTextAt(at) : std::string();
    std::int32_t count = 0;
    if (c == '\t' && g_options.m_useBlanks) {
        const int blanks = TabLength() - (m_caretCol - 1) % TabLength();
        for (int i = 0; i < blanks; ++i)
            count += m_doc.InsertChar(at + count, ' ', m_caretLine);
    } else if (!m_overwrite) {
        count = m_doc.InsertChar(at, c, m_caretLine);
    } else if (Text().IsUtf8() && at < Text().Length() && Text().CharInfoAt(at).length > 1) {
        RemoveCharacterAt(at);
        count = m_doc.InsertChar(at, c, m_caretLine);
    } else {
        const std::int32_t before = Text().Length();
        m_doc.OverwriteChar(at, c, m_caretLine);
        count = std::max(Text().Length() - before, 1);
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
    const std::string lineBefore = m_syntaxColor ? LineTextAt(m_caretPos) : std::string();
    const unsigned char ch = RemoveCharacterAt(m_caretPos);
    RepaintAfterCharChange(ch);
    RepaintIfCommentsChange(m_caretPos, lineBefore);
}

void CLumView::OnBackspace() {
    if (m_doc.IsReadOnly() || m_caretPos <= TextStartPos())
        return;
    m_caretPos = Text().PrevCharPos(m_caretPos);
    m_caretCol = Text().ColumnOf(m_caretPos);
    if (Text().CharAt(m_caretPos) == '\n')
        --m_caretLine;
    PlaceCaret(m_caretPos);
    const std::string lineBefore = m_syntaxColor ? LineTextAt(m_caretPos) : std::string();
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
    const TextPos lineEnd = Text().LineEndOf(m_caretPos);
    const bool lastLine = lineEnd == Text().Length();
    const TextPos from = lastLine && m_caretPos > 0 ? m_caretPos - 1 : m_caretPos;
    const std::int32_t length = lastLine ? lineEnd - from : lineEnd + 1 - from;
    // The line's mark goes, and so does that of the line after it.
    DropMarksInRange(m_caretPos, m_caretPos + length);
    const std::int32_t n = m_doc.DeleteLine(m_caretPos, m_caretLine);
    LUM_ASSERT(n == length);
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
}

void CLumView::OnToggleOverwrite() { m_overwrite = !m_overwrite; }

// --- indentation ---

void CLumView::OnIndent() { ChangeIndent(true); }

void CLumView::OnUnindent() { ChangeIndent(false); }

void CLumView::ChangeIndent(bool indent) {
    if (!HasSelection() || m_doc.IsReadOnly())
        return;
    const std::int32_t n = indent ? m_doc.IndentLines(m_selStart, m_selEnd, m_caretLine)
                                  : m_doc.UnindentLines(m_selStart, m_selEnd, m_caretLine);
    const std::int32_t delta = indent ? n : -n;
    if (m_caretPos == m_selEnd) {
        m_caretPos += delta;
        PlaceCaret(m_caretPos);
        m_caretCol = Text().ColumnOf(m_caretPos);
    }
    m_selEnd += delta;
    m_topPos = Text().LineStartOf(std::min(m_topPos, Text().Length()));
    RepaintAll();
}

// --- undo and redo ---

void CLumView::OnUndo() { Replay(true); }

void CLumView::OnRedo() { Replay(false); }

void CLumView::Replay(bool undo) {
    std::int32_t line = -1;
    const TextPos pos = undo ? m_doc.Undo(line) : m_doc.Redo(line);
    if (pos < 0)
        return;
    m_caretPos = std::min(pos, Text().Length());
    m_caretLine = line >= 0 ? line : Text().CountLineBreaks(0, m_caretPos) + 1;
    UpdateCaretPos();
    RecenterIfCaretHidden();
    m_caretCol = Text().ColumnOf(m_caretPos);
    ResetVScrollRange();
    SetVThumbToCaret();
    RepaintAll();
    if (HasSelection())
        m_selStart = m_selEnd = kNoPos;
}

}  // namespace lum
