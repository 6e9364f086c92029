// Typing and the editing commands (see editing_commands.h).

#include "view/editing_commands.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/lum_assert.h"
#include "display/comment_scan.h"
#include "display/document_language.h"
#include "display/smart_indent.h"
#include "platform/user_interface.h"
#include "resources/command_ids.h"
#include "settings/options.h"
#include "text/utf8.h"
#include "view/column_commands.h"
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

// The text of p's line, without its line feed.
std::string LineTextAt(const CLumView& view, TextPos p) {
    const TextBuffer& text = view.Text();
    std::string line;
    text.GetLineText(text.LineStartOf(p), line);
    return line;
}

// The text of the line at pos before an edit there, for RepaintIfCommentsChange; nothing
// in a view without syntax colours or on a long line, which is not copied.
std::optional<std::string> LineBeforeEdit(const CLumView& view, TextPos pos) {
    const TextBuffer& text = view.Text();
    if (!view.State().m_syntaxColor || ScreenPainter::IsLongLine(text, view.Geometry().Widths().LineStartOf(text, pos)))
        return std::nullopt;
    return LineTextAt(view, pos);
}

// Whether the comment state the line at pos hands on may have changed by an edit there:
// by comparing the line with lineBefore, or, when the line was or is long and is not
// copied, whenever a line follows it.
bool CommentsMayChangeBelow(const CLumView& view, TextPos pos, const std::optional<std::string>& lineBefore) {
    const TextBuffer& text = view.Text();
    LineWidths& widths = view.Geometry().Widths();
    const TextPos lineStart = widths.LineStartOf(text, pos);
    if (lineBefore && !ScreenPainter::IsLongLine(text, lineStart))
        return ScreenPainter::ChangesLinesBelow(*lineBefore, LineTextAt(view, pos));
    return widths.LineEnd(text, lineStart) < text.Length();
}

void RepaintIfCommentsChange(CLumView& view, TextPos pos, const std::optional<std::string>& lineBefore) {
    ViewState& state = view.State();
    // Rows below the caret row change colour only when the comment state the line hands
    // on changes; the top line also changes when its first characters do.
    if (!state.m_syntaxColor)
        return;
    if (pos <= state.m_topPos + 1 || CommentsMayChangeBelow(view, pos, lineBefore))
        view.RepaintAll();
}

// After ch was deleted at the caret: its row, or the rows below for a line feed, or all of
// them where a comment marker went.
void RepaintAfterCharChange(CLumView& view, unsigned char ch) {
    ViewState& state = view.State();
    if (ch == '\n') {
        view.RepaintRows(view.RowOf(state.m_caretPos), view.Geometry().RowsPerPage() + 1);
        view.ResetVScrollRange();
        view.SetVThumbToCaret();
    } else if (state.m_syntaxColor && (ch == '/' || ch == '*')) {
        view.RepaintAll();
    } else {
        view.RepaintCaretRow(state.m_syntaxColor ? 0 : view.CaretX());
    }
}

// --- typing ---

// The caret steps behind count typed bytes; a selection left over is dropped.
void CaretPastTyped(CLumView& view, std::int32_t count) {
    ViewState& state = view.State();
    state.m_caretPos += count;
    state.m_caretCol = view.Text().ColumnOf(state.m_caretPos);
    view.PlaceCaret(state.m_caretPos);
    if (state.HasSelection()) {
        state.ClearSelection();
        view.RepaintAll();
    }
}

// Removes the character at `at` (all its bytes); gives its first byte.
unsigned char RemoveCharacterAt(CLumView& view, TextPos at) {
    ViewState& state = view.State();
    CLumDoc& doc = view.GetDocument();
    const TextBuffer& text = view.Text();
    const int length = text.CharInfoAt(at).length;
    const unsigned char first = text.CharAt(at);
    if (length == 1)
        doc.DeleteChar(at, state.m_caretLine);
    else
        doc.DeleteRange(at, length, state.m_caretLine, at);
    return first;
}

// Types one character of several bytes (UTF-8) as one edit.
void TypeSequence(CLumView& view, std::string_view bytes) {
    ViewState& state = view.State();
    CLumDoc& doc = view.GetDocument();
    const TextBuffer& text = view.Text();
    if (doc.IsReadOnly())
        return;
    if (state.HasSelection() && (state.m_caretPos == state.m_selStart || state.m_caretPos == state.m_selEnd))
        DeleteSelection(view);
    view.RecenterIfCaretHidden();
    const TextPos at = state.m_caretPos;
    const std::optional<std::string> lineBefore = LineBeforeEdit(view, at);
    if (state.m_overwrite && at < text.Length() && text.CharAt(at) != '\n')
        RemoveCharacterAt(view, at);
    const std::int32_t count = doc.InsertVerbatim(at, bytes, state.m_caretLine);
    view.RepaintCaretRow(state.m_syntaxColor ? 0 : view.CaretX());
    RepaintIfCommentsChange(view, at, lineBefore);
    g_lastTyped = -1;
    CaretPastTyped(view, count);
}

// --- indentation ---

void ChangeIndent(CLumView& view, bool indent) {
    ViewState& state = view.State();
    CLumDoc& doc = view.GetDocument();
    const TextBuffer& text = view.Text();
    if (!state.HasSelection() || doc.IsReadOnly())
        return;
    const std::int32_t n = indent ? doc.IndentLines(state.m_selStart, state.m_selEnd, state.m_caretLine)
                                  : doc.UnindentLines(state.m_selStart, state.m_selEnd, state.m_caretLine);
    const std::int32_t delta = indent ? n : -n;
    if (state.m_caretPos == state.m_selEnd) {
        state.m_caretPos += delta;
        view.PlaceCaret(state.m_caretPos);
        state.m_caretCol = text.ColumnOf(state.m_caretPos);
    }
    state.m_selEnd += delta;
    state.m_topPos = text.LineStartOf(std::min(state.m_topPos, text.Length()));
    view.RepaintAll();
}

void IndentSelection(CLumView& view) { ChangeIndent(view, true); }

void UnindentSelection(CLumView& view) { ChangeIndent(view, false); }

void ToggleOverwrite(CLumView& view) { view.State().m_overwrite = !view.State().m_overwrite; }

// --- indentation that follows the code ---

bool SmartIndentOn() { return g_options.m_autoIndent && g_options.m_smartIndent; }

// After a line break typed at `at` (its copied indentation already in), the new line goes
// one level deeper when the line it ended opens a block. Gives the bytes inserted.
std::int32_t IndentOpenedBlock(CLumView& view, TextPos at, std::int32_t typed) {
    const TextBuffer& text = view.Text();
    const Language language = LanguageOfDocument(view.GetDocument());
    if (!IndentsAfterBrace(language) && !IndentsAfterColon(language))
        return 0;
    const TextPos lineStart = text.LineStartOf(at);
    const std::string line = text.GetText(lineStart, at);
    // Only a line that ends like a block is worth the look back for an open comment.
    const std::size_t last = line.find_last_not_of(" \t\r");
    if (last == std::string::npos || (line[last] != '{' && line[last] != ':'))
        return 0;
    const bool inComment = text.MayHoldSlashStar() && ScanBlockCommentBefore(text, lineStart);
    if (!OpensBlock(line, language, inComment))
        return 0;
    return view.GetDocument().InsertVerbatim(at + typed, IndentLevel(g_options.m_useBlanks, TabLength()),
                                             view.State().m_caretLine + 1);
}

// A "}" just typed at `at` as the first thing on its line takes the indentation of the
// line of its "{". Gives the change of the bytes in front of the caret, which the caller
// moves the caret by.
std::int32_t AlignClosingBrace(CLumView& view, TextPos at) {
    const TextBuffer& text = view.Text();
    CLumDoc& doc = view.GetDocument();
    const TextPos lineStart = text.LineStartOf(at);
    const std::string before = text.GetText(lineStart, at);
    if (before.find_first_not_of(" \t") != std::string::npos)
        return 0;
    const Language language = LanguageOfDocument(doc);
    if (!IndentsAfterBrace(language))
        return 0;
    const TextPos open = OpeningBraceOf(text, at, language);
    if (open == kNoPos)
        return 0;
    const std::string wanted = IndentationOfLine(text, open);
    if (wanted == before)
        return 0;
    const std::int32_t line = view.State().m_caretLine;
    doc.DeleteRange(lineStart, static_cast<std::int32_t>(before.size()), line, kNoPos);
    doc.InsertVerbatim(lineStart, wanted, line);
    return static_cast<std::int32_t>(wanted.size()) - static_cast<std::int32_t>(before.size());
}

// --- deleting ---

// Removes the character at the caret and repaints what its going changed.
void RemoveCharacterAtCaret(CLumView& view) {
    const ViewState& state = view.State();
    const std::optional<std::string> lineBefore = LineBeforeEdit(view, state.m_caretPos);
    const unsigned char ch = RemoveCharacterAt(view, state.m_caretPos);
    RepaintAfterCharChange(view, ch);
    RepaintIfCommentsChange(view, state.m_caretPos, lineBefore);
}

void DeleteForward(CLumView& view) {
    ViewState& state = view.State();
    if (DeleteInColumnBlock(view, true) || view.GetDocument().IsReadOnly())
        return;
    if (state.HasSelection()) {
        DeleteSelection(view);
        view.ResetVScrollRange();
        view.SetVThumbToCaret();
        return;
    }
    if (state.m_caretPos < view.Text().Length())
        RemoveCharacterAtCaret(view);
}

void DeleteBackward(CLumView& view) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    if (DeleteInColumnBlock(view, false) || view.GetDocument().IsReadOnly() || state.m_caretPos <= view.TextStartPos())
        return;
    state.m_caretPos = text.PrevCharPos(state.m_caretPos);
    state.m_caretCol = text.ColumnOf(state.m_caretPos);
    if (text.CharAt(state.m_caretPos) == '\n')
        --state.m_caretLine;
    view.PlaceCaret(state.m_caretPos);
    // The marks move once the character is gone, so that a mark of a line joined to the
    // one above is seen to stand inside a line.
    RemoveCharacterAtCaret(view);
}

void DeleteCaretLine(CLumView& view) {
    ViewState& state = view.State();
    CLumDoc& doc = view.GetDocument();
    const TextBuffer& text = view.Text();
    if (doc.IsReadOnly() || text.Length() == 0)
        return;
    state.m_caretPos = text.LineStartOf(state.m_caretPos);
    // The last line goes together with the line feed in front of it.
    const TextPos lineEnd = text.LineEndOf(state.m_caretPos);
    const bool lastLine = lineEnd == text.Length();
    const TextPos from = lastLine && state.m_caretPos > 0 ? state.m_caretPos - 1 : state.m_caretPos;
    const std::int32_t length = lastLine ? lineEnd - from : lineEnd + 1 - from;
    // The line's mark goes, and so does that of the line after it.
    state.DropMarksInRange(state.m_caretPos, state.m_caretPos + length);
    const std::int32_t n = doc.DeleteLine(state.m_caretPos, state.m_caretLine);
    LUM_ASSERT(n == length);
    if (state.m_caretPos > text.Length()) {
        state.m_caretPos = text.LineStartOf(text.Length());
        state.m_caretLine = std::max(state.m_caretLine - 1, 1);
    }
    state.m_caretCol = text.ColumnOf(state.m_caretPos);
    view.ResetVScrollRange();
    view.SetVThumbToCaret();
    if (state.m_selStart == kNoPos && state.m_selEnd == kNoPos) {
        view.RepaintRows(view.RowOf(state.m_caretPos), view.Geometry().RowsPerPage() + 1);
    } else {
        state.ClearSelection();
        view.RepaintAll();
    }
    view.PlaceCaret(state.m_caretPos);
}

// --- undo and redo ---

void Replay(CLumView& view, bool undo) {
    ViewState& state = view.State();
    CLumDoc& doc = view.GetDocument();
    const TextBuffer& text = view.Text();
    std::int32_t line = -1;
    const TextPos pos = undo ? doc.Undo(line) : doc.Redo(line);
    if (pos < 0)
        return;
    state.m_caretPos = std::min(pos, text.Length());
    state.m_caretLine = line >= 0 ? line : text.CountLineBreaks(0, state.m_caretPos) + 1;
    view.UpdateCaretPos();
    view.RecenterIfCaretHidden();
    state.m_caretCol = text.ColumnOf(state.m_caretPos);
    view.ResetVScrollRange();
    view.SetVThumbToCaret();
    view.RepaintAll();
    if (state.HasSelection())
        state.ClearSelection();
}

void UndoEdit(CLumView& view) { Replay(view, true); }

void RedoEdit(CLumView& view) { Replay(view, false); }

}  // namespace

void DeleteSelection(CLumView& view) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    const TextPos s = state.m_selStart;
    const TextPos e = state.m_selEnd;
    // The marks of the selected lines go with them, that of the line right behind too.
    state.DropMarksInRange(s, e);
    const std::int32_t breaks = view.GetDocument().DeleteRange(s, e - s, state.m_caretLine, state.m_caretPos);
    if (state.m_caretPos >= e) {
        state.m_caretPos -= e - s;
        state.m_caretLine -= breaks;
    } else if (state.m_caretPos > s) {
        state.m_caretPos = s;
        state.m_caretLine = text.CountLineBreaks(0, s) + 1;
    }
    if (state.m_caretPos < state.m_topPos)
        state.m_topPos = text.LineStartOf(state.m_caretPos);
    state.m_caretCol = text.ColumnOf(state.m_caretPos);
    view.PlaceCaret(state.m_caretPos);
    state.ClearSelection();
    view.RepaintAll();
}

void FollowCaretAfterEdit(CLumView& view) {
    ViewState& state = view.State();
    const TextBuffer& text = view.Text();
    state.m_caretCol = text.ColumnOf(state.m_caretPos);
    state.m_caretLine = text.CountLineBreaks(0, state.m_caretPos) + 1;
    view.UpdateCaretPos();
    view.RecenterIfCaretHidden();
    view.ResetVScrollRange();
    view.SetVThumbToCaret();
    view.RepaintAll();
}

void RefuseUnencodable(CLumView& view) {
    Ui().Beep();
    Ui().ShowStatus(std::string(viewstr::kNotInEncoding) + std::string(EncodingName(view.GetDocument().Encoding())));
}

void TypeCharacter(CLumView& view, unsigned char c) {
    ViewState& state = view.State();
    CLumDoc& doc = view.GetDocument();
    const TextBuffer& text = view.Text();
    if (doc.IsReadOnly())
        return;
    if (c == '\t' && state.HasSelection()) {
        IndentSelection(view);
        g_lastTyped = -1;
        return;
    }
    if (c == kEscape) {
        g_lastTyped = -1;
        return;
    }
    if (state.HasSelection() && (state.m_caretPos == state.m_selStart || state.m_caretPos == state.m_selEnd))
        DeleteSelection(view);
    view.RecenterIfCaretHidden();
    if (c == '\r')
        c = '\n';
    const TextPos at = state.m_caretPos;
    const std::optional<std::string> lineBefore = LineBeforeEdit(view, at);
    std::int32_t count = 0;
    if (c == '\t' && doc.UseBlanks()) {
        const int blanks = doc.IndentSize() - (state.m_caretCol - 1) % doc.IndentSize();
        for (int i = 0; i < blanks; ++i)
            count += doc.InsertChar(at + count, ' ', state.m_caretLine);
    } else if (!state.m_overwrite) {
        count = doc.InsertChar(at, c, state.m_caretLine);
    } else if (text.IsUtf8() && at < text.Length() && text.CharInfoAt(at).length > 1) {
        RemoveCharacterAt(view, at);
        count = doc.InsertChar(at, c, state.m_caretLine);
    } else {
        const std::int32_t before = text.Length();
        doc.OverwriteChar(at, c, state.m_caretLine);
        count = std::max(text.Length() - before, 1);
    }
    if (c == '\n' && SmartIndentOn())
        count += IndentOpenedBlock(view, at, count);
    if (c == '\n')
        view.RepaintRows(view.RowOf(at), view.Geometry().RowsPerPage() + 1);
    else
        view.RepaintCaretRow(state.m_syntaxColor ? 0 : view.CaretX());
    if (state.m_syntaxColor && FormsCommentDelimiter(g_lastTyped, c))
        view.RepaintAll();
    if (c != '\n')
        RepaintIfCommentsChange(view, at, lineBefore);
    g_lastTyped = c;
    if (text.CharAt(at) == '\n') {
        ++state.m_caretLine;
        view.ResetVScrollRange();
        state.m_caretCol = 1;
    }
    if (c == '}' && count == 1 && !state.m_overwrite && SmartIndentOn()) {
        // The caret first follows the indentation, so that its row is the one repainted.
        if (const std::int32_t shift = AlignClosingBrace(view, at); shift != 0) {
            state.m_caretPos += shift;
            view.RepaintCaretRow(0);
        }
    }
    CaretPastTyped(view, count);
}

void TypeByteAsIs(CLumView& view, unsigned char byte) { TypeSequence(view, std::string(1, static_cast<char>(byte))); }

void TypeText(CLumView& view, const QString& text) {
    if (TypeIntoColumnBlock(view, text))
        return;
    for (char32_t ch : text.toUcs4()) {
        if (ch < 0x80) {
            TypeCharacter(view, static_cast<unsigned char>(ch));
        } else if (view.Text().IsUtf8()) {
            std::string bytes;
            utf8::Append(bytes, ch);
            TypeSequence(view, bytes);
        } else if (const int byte = EncodeChar(view.TextCodePage(), ch); byte >= 0) {
            TypeCharacter(view, static_cast<unsigned char>(byte));
        } else {
            // A "?" in place of the character would change the text behind the person's back.
            RefuseUnencodable(view);
            return;
        }
    }
}

namespace {

using namespace cmd;

constexpr ViewCommand kEditingCommands[] = {
    {kBackspace, DeleteBackward},
    {kDelete, DeleteForward},
    {kDeleteLine, DeleteCaretLine},
    {kToggleOverwrite, ToggleOverwrite},
    {kUnindent, UnindentSelection, HasSelectionIn},
    {kIndent, IndentSelection, HasSelectionIn},
    {kUndo, UndoEdit, [](const CLumView& view) { return view.GetDocument().CanUndo(); }},
    {kRedo, RedoEdit, [](const CLumView& view) { return view.GetDocument().CanRedo(); }},
};

}  // namespace

std::span<const ViewCommand> EditingCommands() { return kEditingCommands; }

}  // namespace lum
