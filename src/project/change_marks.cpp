#include "project/change_marks.h"

#include <algorithm>

namespace lum {
namespace {

// The lines a hunk's mark stands on: its new lines, or the line below a removal.
std::int32_t LastMarkedLine(const DiffHunk& hunk) {
    return hunk.newCount > 0 ? hunk.newStart + hunk.newCount - 1 : hunk.newStart + 1;
}

std::int32_t FirstMarkedLine(const DiffHunk& hunk) { return hunk.newCount > 0 ? hunk.newStart : hunk.newStart + 1; }

// Where line (from 1) starts in text; the text's length for a line past its end.
std::size_t LineStartIn(std::string_view text, std::int32_t line) {
    std::size_t pos = 0;
    for (std::int32_t i = 1; i < line; ++i) {
        const std::size_t lineFeed = text.find('\n', pos);
        if (lineFeed == std::string_view::npos)
            return text.size();
        pos = lineFeed + 1;
    }
    return pos;
}

// The bytes of count lines from line first (from 1) on, their line feeds included.
std::pair<std::size_t, std::size_t> LinesIn(std::string_view text, std::int32_t first, std::int32_t count) {
    const std::size_t start = LineStartIn(text, first);
    const std::size_t end = start + LineStartIn(text.substr(start), count + 1);
    return {start, end};
}

}  // namespace

const DiffHunk* ChangeMarks::BlockAt(std::int32_t line) const {
    const auto it = std::lower_bound(m_hunks.begin(), m_hunks.end(), line,
                                     [](const DiffHunk& hunk, std::int32_t l) { return LastMarkedLine(hunk) < l; });
    if (it == m_hunks.end() || FirstMarkedLine(*it) > line)
        return nullptr;
    return &*it;
}

LineChange ChangeMarks::At(std::int32_t line) const {
    const DiffHunk* hunk = BlockAt(line);
    if (hunk == nullptr)
        return LineChange::None;
    if (hunk->newCount == 0)
        return LineChange::RemovedAbove;
    return hunk->oldCount == 0 ? LineChange::Added : LineChange::Changed;
}

ChangeMarks ComputeChangeMarks(std::string_view base, std::string_view text) {
    return ChangeMarks(DiffLines(base, text));
}

RevertEdit RevertOf(const DiffHunk& hunk, std::string_view base, std::string_view text) {
    // A hunk of no lines on one side lies after its start line there.
    const auto [oldStart, oldEnd] =
        hunk.oldCount > 0 ? LinesIn(base, hunk.oldStart, hunk.oldCount) : LinesIn(base, hunk.oldStart + 1, 0);
    const auto [newStart, newEnd] =
        hunk.newCount > 0 ? LinesIn(text, hunk.newStart, hunk.newCount) : LinesIn(text, hunk.newStart + 1, 0);
    return {static_cast<std::int64_t>(newStart), static_cast<std::int64_t>(newEnd - newStart),
            std::string(base.substr(oldStart, oldEnd - oldStart))};
}

}  // namespace lum
