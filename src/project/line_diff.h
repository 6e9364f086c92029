#pragma once
// The lines two texts differ in, as `git diff` finds them: libgit2's diff of two buffers
// (git's own xdiff, with the indent heuristic `git diff` uses by default), without context
// lines, every buffer taken as text. So the change marks of a document show exactly the
// hunks `git diff` prints for its file, and the same blocks a person sees there.

#include <cstdint>
#include <string_view>
#include <vector>

namespace lum {

// Lines counted from 1. A hunk that removes nothing (oldCount 0) inserts after line
// oldStart of the old text; one that adds nothing (newCount 0) removed the lines after
// line newStart of the new text (0: at its top).
struct DiffHunk {
    std::int32_t oldStart = 0;
    std::int32_t oldCount = 0;
    std::int32_t newStart = 0;
    std::int32_t newCount = 0;
    bool operator==(const DiffHunk&) const = default;
};

// The hunks that turn before into after, in order.
std::vector<DiffHunk> DiffLines(std::string_view before, std::string_view after);

}  // namespace lum
