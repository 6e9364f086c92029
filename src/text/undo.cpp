// Undo and redo replay one record each through the edit primitives, which push the
// inverse record onto the other stack.

#include <algorithm>

#include "text/lum_doc.h"

namespace lum {

TextPos CLumDoc::Undo(std::int32_t& line) { return Replay(m_undoStack, line); }

TextPos CLumDoc::Redo(std::int32_t& line) { return Replay(m_redoStack, line); }

void CLumDoc::ClearUndoHistory() {
    m_undoStack.Clear();
    m_redoStack.Clear();
}

TextPos CLumDoc::LastEditPosition(std::int32_t& line) const {
    if (m_undoStack.Empty()) {
        line = -1;
        return kNoPos;
    }
    line = m_undoStack.Top().line;
    return m_undoStack.Top().position;
}

TextPos CLumDoc::Replay(UndoStack& from, std::int32_t& line) {
    if (from.Empty())
        return kNoPos;
    UndoRecord record = from.Pop();
    bool& replaying = &from == &m_undoStack ? m_undoing : m_redoing;
    replaying = true;
    ApplyInverse(record, line);
    replaying = false;
    return record.position;
}

// A record can outlive the text it was made for (undo, a fresh edit, then redo): its
// position and length are clamped to the present text, so no replay reaches outside it.
void CLumDoc::ApplyInverse(UndoRecord& record, std::int32_t& line) {
    const std::int32_t length = m_buffer.Length();
    TextPos p = std::clamp(record.position, 0, length);
    record.position = p;
    line = record.line;
    m_hintValue = 0;
    switch (record.kind) {
    case UndoKind::CharOverwritten:
        // Put the old byte back in place even where a line feed now stands: going through
        // OverwriteChar would insert before it instead.
        if (p < length)
            ReplaceByte(p, static_cast<unsigned char>(record.character), record.line);
        break;
    case UndoKind::CharInserted:
        if (p < length) {
            DeleteChar(p, record.line);
            m_hintValue = -1;
        }
        break;
    case UndoKind::CharDeleted:
        m_hintValue = InsertChar(p, static_cast<unsigned char>(record.character), record.line);
        break;
    case UndoKind::BlockInserted: {
        std::int32_t n = std::min(record.length, length - p);
        DeleteRange(p, n, record.line, p);
        m_hintValue = -n;
        break;
    }
    case UndoKind::BlockDeleted:
        // The removed bytes go back exactly as they were, zero bytes and CRs included.
        m_hintValue = InsertRecorded(p, record.text, record.line, false);
        break;
    case UndoKind::LinesIndented:
        m_hintValue = -UnindentCountedLines(m_buffer.LineStartOf(p), record.length, record.line);
        line = -1;
        break;
    case UndoKind::LinesUnindented:
        m_hintValue =
            IndentCountedLines(m_buffer.LineStartOf(p), record.length, record.line,
                               std::string_view(record.text).substr(0, static_cast<std::size_t>(record.length)));
        line = -1;
        break;
    }
    m_lineEnds.PutBack(record, m_buffer);
}

}  // namespace lum
