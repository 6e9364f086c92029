#pragma once
// The change marks of a document's lines against what its repository's index holds: the
// lines added, the lines changed, and where lines were removed (marked on the line below
// the gap, which always exists: a text whose removed lines were its last ends in a line
// feed, and the line after it is its last); the block a line's mark belongs to, and what
// putting that block back as committed takes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "project/line_diff.h"

namespace lum {

enum class LineChange : std::uint8_t {
    None,
    Added,
    Changed,
    RemovedAbove,  // lines were removed between this line and the one above
};

class ChangeMarks {
public:
    ChangeMarks() = default;
    explicit ChangeMarks(std::vector<DiffHunk> hunks) : m_hunks(std::move(hunks)) {}

    bool Empty() const { return m_hunks.empty(); }
    const std::vector<DiffHunk>& Hunks() const { return m_hunks; }
    // The mark of line (from 1).
    LineChange At(std::int32_t line) const;
    // The block whose mark line bears, or none.
    const DiffHunk* BlockAt(std::int32_t line) const;

private:
    std::vector<DiffHunk> m_hunks;  // ascending
};

// The marks of text against base.
ChangeMarks ComputeChangeMarks(std::string_view base, std::string_view text);

// What puts a block of text back as base has it: the bytes [pos, pos + length) of text
// give way to the committed lines.
struct RevertEdit {
    std::int64_t pos = 0;
    std::int64_t length = 0;
    std::string committed;
};
RevertEdit RevertOf(const DiffHunk& hunk, std::string_view base, std::string_view text);

}  // namespace lum
