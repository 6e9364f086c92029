#pragma once
// What a walk along a long line learns, kept for the next walk along the same line: a
// mark every kStride bytes from the line's start. An edit above the line moves it; an
// edit on it leaves the marks in front of the edit and forgets the others.

#include <cstdint>
#include <limits>
#include <vector>

#include "text/text_pos.h"

namespace lum {

// One edit of a text: at pos, removed bytes gave way to inserted ones.
struct TextEdit {
    TextPos pos = 0;
    std::int32_t removed = 0;
    std::int32_t inserted = 0;
};

inline constexpr std::int32_t kLineMarkStride = 32 * 1024;

// How an edit bears on what is known of the line at lineStart: false when the line feed
// in front of it went (nothing known of it holds). Otherwise lineStart follows an edit
// above the line, and keep receives how many bytes from the line's start stand as before
// (all of them for an edit above).
inline bool FollowEdit(const TextEdit& edit, TextPos& lineStart, std::int32_t& keep) {
    if (lineStart > 0 && edit.pos <= lineStart - 1) {
        if (edit.pos + edit.removed > lineStart - 1)
            return false;
        lineStart += edit.inserted - edit.removed;
        keep = std::numeric_limits<std::int32_t>::max();
        return true;
    }
    keep = edit.pos - lineStart;
    return true;
}

// The display columns along one line, counted with one tab length: what the buffer's
// column queries remember between calls.
class ColumnMarks {
public:
    struct Mark {
        std::int32_t offset = 0;  // from the line's start
        std::int64_t column = 1;
    };

    bool Holds(TextPos lineStart, int tab) const { return m_lineStart == lineStart && m_tab == tab && lineStart >= 0; }
    TextPos LineStart() const { return m_lineStart; }
    const std::vector<Mark>& Marks() const { return m_marks; }
    void Start(TextPos lineStart, int tab) {
        m_lineStart = lineStart;
        m_tab = tab;
        m_marks.clear();
    }
    void Add(const Mark& mark) { m_marks.push_back(mark); }
    void Clear() { m_lineStart = kNoPos; }
    void Follow(const TextEdit& edit) {
        std::int32_t keep = 0;
        if (m_lineStart < 0)
            return;
        if (!FollowEdit(edit, m_lineStart, keep)) {
            Clear();
            return;
        }
        while (!m_marks.empty() && m_marks.back().offset > keep)
            m_marks.pop_back();
    }

private:
    TextPos m_lineStart = kNoPos;
    int m_tab = 0;
    std::vector<Mark> m_marks;
};

}  // namespace lum
