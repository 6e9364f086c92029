#pragma once
// One undo record per edit, and the bounded stacks of undo steps that hold them.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "text/text_pos.h"

namespace lum {

// The numbers are part of the record; 3 is not used.
enum class UndoKind : std::int16_t {
    CharOverwritten = 0,
    CharInserted = 1,
    CharDeleted = 2,
    BlockInserted = 4,
    BlockDeleted = 5,
    LinesIndented = 6,
    LinesUnindented = 7,
};

struct UndoRecord {
    TextPos position = 0;
    std::int32_t line = -1;  // the caller's 1-based caret line, or -1
    UndoKind kind = UndoKind::CharInserted;
    std::int16_t character = -1;  // the byte, for the single-byte kinds
    std::int32_t length = 0;      // bytes (block kinds) or lines (indentation kinds)
    std::string text;             // removed bytes (BlockDeleted), per-line bytes (LinesUnindented)
    // Deletions: the removed line feeds whose line end was the unusual one (line_end_map.h).
    std::vector<std::int32_t> lineEnds;
    std::uint32_t lineEndGeneration = 0;
};

// The states of the text an undo step leads between. Every text a document has had since
// it was loaded has a number of its own; a step replayed where it was made leads back to
// the state it came from, and a replay on a text that changed meanwhile to a new one.
struct UndoStepStates {
    std::uint64_t done = 0;    // the text with the step done: before its replay
    std::uint64_t undone = 0;  // the text the replay leads to
};

// A stack of at most kCapacity undo steps, each of one record or more: what one command
// changed, undone and redone whole. Pushing a step onto a full stack drops the oldest one
// with all its records.
class UndoStack {
public:
    static constexpr std::size_t kCapacity = 200;

    void PushStep(UndoRecord record, UndoStepStates states) {
        if (m_steps.size() == kCapacity) {
            m_records.erase(m_records.begin(),
                            m_records.begin() + static_cast<std::ptrdiff_t>(m_steps.front().records));
            m_steps.pop_front();
        }
        m_steps.push_back({1, states});
        m_records.push_back(std::move(record));
    }
    // A further record of the newest step.
    void JoinTop(UndoRecord record) {
        ++m_steps.back().records;
        m_records.push_back(std::move(record));
    }
    // The newest record; stepEnded tells whether it was the first of its step, which is
    // then gone.
    UndoRecord Pop(bool& stepEnded) {
        UndoRecord record = std::move(m_records.back());
        m_records.pop_back();
        stepEnded = --m_steps.back().records == 0;
        if (stepEnded)
            m_steps.pop_back();
        return record;
    }
    const UndoStepStates& TopStates() const { return m_steps.back().states; }
    void SetTopStates(UndoStepStates states) { m_steps.back().states = states; }
    const UndoRecord& Top() const { return m_records.back(); }
    const UndoRecord& At(std::size_t fromBottom) const { return m_records[fromBottom]; }
    // Records, and the steps they make.
    std::int32_t Count() const { return static_cast<std::int32_t>(m_records.size()); }
    std::int32_t Steps() const { return static_cast<std::int32_t>(m_steps.size()); }
    bool Empty() const { return m_records.empty(); }
    void Clear() {
        m_records.clear();
        m_steps.clear();
    }

private:
    struct Step {
        std::size_t records;
        UndoStepStates states;
    };
    std::deque<UndoRecord> m_records;
    std::deque<Step> m_steps;
};

}  // namespace lum
