// Every change to a document's text goes through these primitives. Each keeps the
// buffer's invariants, marks the document modified, leaves one undo record and announces
// what it changed to the document's watchers.

#include <algorithm>
#include <new>

#include "base/lum_assert.h"
#include "platform/user_interface.h"
#include "resources/strings.h"
#include "settings/options.h"
#include "text/file_reports.h"
#include "text/lum_doc.h"
#include "text/text_file.h"

namespace lum {
namespace {

bool IsIndentByte(unsigned char ch) { return ch == ' ' || ch == '\t'; }

UndoRecord MakeRecord(UndoKind kind, TextPos position, std::int32_t line, std::int16_t character = -1,
                      std::int32_t length = 0) {
    UndoRecord record;
    record.kind = kind;
    record.position = position;
    record.line = line;
    record.character = character;
    record.length = length;
    return record;
}

}  // namespace

bool CLumDoc::RecordFitsText(const UndoRecord& record) const {
    const std::int32_t length = m_buffer.Length();
    if (record.position < 0 || record.position > length || record.length < 0)
        return false;
    switch (record.kind) {
    case UndoKind::BlockInserted: return record.length <= length - record.position;
    case UndoKind::BlockDeleted:
        // Made before the bytes go: they are still there, and the record holds them all.
        return record.length <= length - record.position &&
               record.text.size() == static_cast<std::size_t>(record.length);
    case UndoKind::LinesUnindented:
        // One removed byte (or zero) per line, and a closing zero.
        return record.text.size() == static_cast<std::size_t>(record.length) + 1;
    default: return true;
    }
}

void CLumDoc::PushRecord(UndoRecord record) {
    LUM_ASSERT(RecordFitsText(record));
    m_lineEnds.Remember(record);
    UndoStack& stack = m_undoing ? m_redoStack : m_undoStack;
    if (m_stepDepth > 0 && m_stepStarted) {
        stack.JoinTop(std::move(record));
        return;
    }
    m_stepStarted = m_stepDepth > 0;
    // A replay gives its step the states once it knows where it led.
    UndoStepStates states;
    if (!m_undoing && !m_redoing) {
        states.undone = m_textState;
        m_textState = NewTextState();
        states.done = m_textState;
    }
    stack.PushStep(std::move(record), states);
}

void CLumDoc::BeginUndoStep() {
    if (m_stepDepth++ == 0)
        m_stepStarted = false;
}

void CLumDoc::EndUndoStep() {
    LUM_ASSERT(m_stepDepth > 0);
    if (--m_stepDepth == 0)
        m_stepStarted = false;
}

std::int32_t CLumDoc::InsertChar(TextPos p, unsigned char ch, std::int32_t line) {
    // A line break and the indentation it copies are undone together.
    UndoStep step(*this);
    if (!m_buffer.InsertByte(p, ch)) {
        ShowMessage(str::kNoMemory, MessageIcon::Stop);
        return 0;
    }
    PushRecord(MakeRecord(UndoKind::CharInserted, p, line, ch));
    std::int32_t inserted = 1;
    if (ch == '\n' && g_options.m_autoIndent && p > 0 && !m_undoing && !m_redoing) {
        TextPos start = m_buffer.LineStartOf(p);
        if (start != p) {
            // The run ends at the latest at the new line feed, which is no blank.
            std::int32_t copied = 0;
            for (TextPos from = start; IsIndentByte(m_buffer.CharAt(from)); ++from) {
                if (!m_buffer.InsertByte(p + 1 + copied, m_buffer.CharAt(from)))
                    break;
                ++copied;
            }
            PushRecord(MakeRecord(UndoKind::BlockInserted, p + 1, line + 1, -1, copied));
            inserted += copied;
        }
    }
    MarkChanged();
    Announce({p, 0, inserted});
    return inserted;
}

std::int32_t CLumDoc::OverwriteChar(TextPos p, unsigned char ch, std::int32_t line) {
    if (p >= m_buffer.Length() || m_buffer.CharAt(p) == '\n')
        return InsertChar(p, ch, line);
    ReplaceByte(p, ch, line);
    return 1;
}

void CLumDoc::ReplaceByte(TextPos p, unsigned char ch, std::int32_t line) {
    PushRecord(MakeRecord(UndoKind::CharOverwritten, p, line, m_buffer.CharAt(p)));
    m_buffer.SetByte(p, ch);
    MarkChanged();
    Announce({p, 1, 1});
}

std::int32_t CLumDoc::DeleteChar(TextPos p, std::int32_t line) {
    if (m_buffer.Length() == 0 || p >= m_buffer.Length())
        return 0;
    unsigned char removed = m_buffer.CharAt(p);
    PushRecord(MakeRecord(UndoKind::CharDeleted, p, line, removed));
    m_buffer.RemoveBytes(p, 1);
    MarkChanged();
    Announce({p, 1, 0});
    return removed;
}

std::int32_t CLumDoc::DeleteLine(TextPos p, std::int32_t line) {
    if (m_buffer.Length() == 0)
        return 0;
    TextPos start = m_buffer.LineStartOf(p);
    TextPos end = m_buffer.LineEndOf(p);
    TextPos from = start;
    TextPos to = end + 1;
    if (end == m_buffer.Length()) {
        // The last line has no line feed of its own: it goes together with the line feed
        // in front of it, so that no empty line is left behind. The record is an ordinary
        // block deletion from that line feed on, which undo puts back exactly.
        from = start > 0 ? start - 1 : start;
        to = end;
    }
    const std::int32_t before = m_buffer.Length();
    DeleteRange(from, to - from, line, kNoPos);
    return before - m_buffer.Length();
}

std::int32_t CLumDoc::DeleteRange(TextPos p, std::int32_t length, std::int32_t line, TextPos caret) {
    LUM_ASSERT(m_buffer.IsPosition(p) && length >= 0);
    length = std::clamp(length, 0, m_buffer.Length() - p);
    const std::int32_t lineBreaks = m_buffer.CountLineBreaks(p, p + length);
    UndoRecord record =
        MakeRecord(UndoKind::BlockDeleted, p, (caret != p && caret != kNoPos) ? line - lineBreaks : line, -1, length);
    try {
        // The record keeps every removed byte, however many, so that undo restores them all.
        record.text = m_buffer.GetText(p, p + length);
    } catch (const std::bad_alloc&) {
        ShowMessage(str::kInsufficientMemory, MessageIcon::Exclamation);
        return 0;
    }
    PushRecord(std::move(record));
    m_buffer.RemoveBytes(p, length);
    MarkChanged();
    Announce({p, length, 0});
    return lineBreaks;
}

std::int32_t CLumDoc::InsertRecorded(TextPos p, std::string_view bytes, std::int32_t line, bool dropCr) {
    std::int32_t inserted = m_buffer.InsertBytes(p, bytes, dropCr);
    if (inserted < 0) {
        ShowMessage(str::kInsufficientMemory, MessageIcon::Exclamation);
        return 0;
    }
    PushRecord(MakeRecord(UndoKind::BlockInserted, p, line, -1, inserted));
    MarkChanged();
    Announce({p, 0, inserted});
    return inserted;
}

std::int32_t CLumDoc::InsertBlock(TextPos p, std::string_view block, std::int32_t line) {
    // A block from the clipboard ends at its first zero byte; its CR LF pairs arrive as LF.
    return InsertRecorded(p, block.substr(0, block.find('\0')), line, true);
}

std::int32_t CLumDoc::InsertString(TextPos p, std::string_view text, std::int32_t line) {
    return InsertRecorded(p, text, line, true);
}

std::int32_t CLumDoc::InsertVerbatim(TextPos p, std::string_view bytes, std::int32_t line) {
    return InsertRecorded(p, bytes, line, false);
}

std::int32_t CLumDoc::InsertFileAt(TextPos p, const std::string& path, std::int32_t line) {
    std::string text;
    {
        WaitCursor wait;
        if (FileError error = ReadTextFileToString(path, text); error != FileError::None) {
            ReportLoadFailure(path, error);
            return 0;
        }
    }
    return InsertRecorded(p, text, line, false);
}

std::int32_t CLumDoc::LinesStartingIn(TextPos start, TextPos end) const {
    return start < end ? 1 + m_buffer.CountLineBreaks(start, end - 1) : 0;
}

// The indentation records count lines rather than bytes: every line start moves by the
// bytes inserted before it, but the number of lines from the first one stays the same.
std::int32_t CLumDoc::IndentLines(TextPos p, TextPos end, std::int32_t line, const char* chars) {
    LUM_ASSERT(m_buffer.IsPosition(p) && p <= end);
    TextPos start = m_buffer.LineStartOf(p);
    end = std::min(end, m_buffer.Length());
    std::int32_t lines = LinesStartingIn(start, end);
    std::string_view perLine;
    if (chars != nullptr)
        perLine = std::string_view(chars, static_cast<std::size_t>(lines));
    return IndentCountedLines(start, lines, line, perLine);
}

std::int32_t CLumDoc::IndentCountedLines(TextPos start, std::int32_t lines, std::int32_t line, std::string_view chars) {
    PushRecord(MakeRecord(UndoKind::LinesIndented, start, line, -1, lines));
    const char fill = UseBlanks() ? ' ' : '\t';
    std::int32_t inserted = 0;
    TextPos pos = start;
    for (std::int32_t i = 0; i < lines && pos <= m_buffer.Length(); ++i) {
        char ch = chars.empty()
                      ? fill
                      : (static_cast<std::size_t>(i) < chars.size() ? chars[static_cast<std::size_t>(i)] : '\0');
        // Each line's byte is told as it goes in: every line start keeps its line.
        if (ch != '\0' && m_buffer.InsertBytes(pos, std::string_view(&ch, 1), false) == 1) {
            ++inserted;
            Announce({pos, 0, 1});
        }
        TextPos lineFeed = m_buffer.FindForward(pos, m_buffer.Length(), '\n');
        if (lineFeed < 0)
            break;
        pos = lineFeed + 1;
    }
    MarkChanged();
    return inserted;
}

std::int32_t CLumDoc::UnindentLines(TextPos p, TextPos end, std::int32_t line) {
    LUM_ASSERT(m_buffer.IsPosition(p) && p <= end);
    TextPos start = m_buffer.LineStartOf(p);
    end = std::min(end, m_buffer.Length());
    return UnindentCountedLines(start, LinesStartingIn(start, end), line);
}

std::int32_t CLumDoc::UnindentCountedLines(TextPos start, std::int32_t lines, std::int32_t line) {
    std::string removedBytes;
    std::int32_t removed = 0;
    TextPos pos = start;
    for (std::int32_t i = 0; i < lines; ++i) {
        unsigned char first = pos < m_buffer.Length() ? m_buffer.CharAt(pos) : 0;
        if (IsIndentByte(first)) {
            m_buffer.RemoveBytes(pos, 1);
            ++removed;
            removedBytes += static_cast<char>(first);
            Announce({pos, 1, 0});
        } else {
            removedBytes += '\0';
        }
        TextPos lineFeed = m_buffer.FindForward(pos, m_buffer.Length(), '\n');
        if (lineFeed < 0) {
            removedBytes.resize(static_cast<std::size_t>(lines), '\0');
            break;
        }
        pos = lineFeed + 1;
    }
    UndoRecord record = MakeRecord(UndoKind::LinesUnindented, start, line, -1, lines);
    record.text = std::move(removedBytes);
    record.text += '\0';
    PushRecord(std::move(record));
    MarkChanged();
    return removed;
}

}  // namespace lum
