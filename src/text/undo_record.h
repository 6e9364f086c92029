#pragma once
// One undo record per edit, and the bounded stacks that hold them.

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

// A stack of at most kCapacity records: pushing onto a full stack drops the oldest.
class UndoStack {
public:
    static constexpr std::size_t kCapacity = 200;

    void Push(UndoRecord record) {
        if (m_records.size() == kCapacity)
            m_records.pop_front();
        m_records.push_back(std::move(record));
    }
    UndoRecord Pop() {
        UndoRecord record = std::move(m_records.back());
        m_records.pop_back();
        return record;
    }
    const UndoRecord& Top() const { return m_records.back(); }
    const UndoRecord& At(std::size_t fromBottom) const { return m_records[fromBottom]; }
    std::int32_t Count() const { return static_cast<std::int32_t>(m_records.size()); }
    bool Empty() const { return m_records.empty(); }
    void Clear() { m_records.clear(); }

private:
    std::deque<UndoRecord> m_records;
};

}  // namespace lum
