// Undo and redo replay one undo step each, its records newest first, through the edit
// primitives, which push the inverse records onto the other stack as one step.

#include <algorithm>
#include <utility>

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

void CLumDoc::TellModified(bool modified) {
    if (m_modified == modified)
        return;
    m_modified = modified;
    if (m_host)
        m_host->ModifiedChanged(*this);
}

void CLumDoc::SetModifiedFlag(bool modified) {
    TellModified(modified);
    m_savedTextState = modified ? kNoTextState : m_textState;
}

TextPos CLumDoc::Replay(UndoStack& from, std::int32_t& line) {
    if (from.Empty())
        return kNoPos;
    UndoStack& to = &from == &m_undoStack ? m_redoStack : m_undoStack;
    const UndoStepStates states = from.TopStates();
    const bool wasModified = m_modified;
    // The inverse records make a step of their own, whatever step a command has open.
    const int outerDepth = std::exchange(m_stepDepth, 1);
    m_stepStarted = false;
    bool& replaying = &from == &m_undoStack ? m_undoing : m_redoing;
    replaying = true;
    std::int32_t change = 0;
    TextPos position = kNoPos;
    for (bool stepEnded = false; !stepEnded;) {
        UndoRecord record = from.Pop(stepEnded);
        ApplyInverse(record, line);
        change += m_hintValue;
        position = record.position;
    }
    replaying = false;
    const bool pushed = m_stepStarted;
    // What the open step made so far is undone or lies below: its next change begins anew.
    m_stepDepth = outerDepth;
    m_stepStarted = false;
    m_hintValue = change;
    // Replayed on the text it was made for, the step gives back the text it came from.
    const std::uint64_t before = m_textState;
    m_textState = before == states.done ? states.undone : NewTextState();
    if (pushed)
        to.SetTopStates({m_textState, before});
    m_modified = wasModified;
    TellModified(m_textState != m_savedTextState);
    return position;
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
