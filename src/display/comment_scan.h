#pragma once
// Whether the top line of a window begins inside a /* ... */ comment. The painter looks
// backwards from the top line's first character for the nearest comment marker: a "*"
// with "/" before it (not part of "//*") opens, a "*" with "/" after it closes, and the
// start of the text means no comment. On a text without comments that look runs to the
// start, so a view keeps what it has learnt in a CommentScanCache, which does not look at
// all while the buffer knows it holds no "/*".

#include <cstdint>
#include <vector>

#include "text/text_buffer.h"

namespace lum {

// The plain backward scan, from the character at top down to offset 1.
bool ScanBlockCommentBefore(const TextBuffer& text, TextPos top);

// Remembers stretches of the text that hold no comment marker, each with the state that
// the marker below it gives, so that a scan from anywhere inside a stretch ends at once
// and a scan from above it stops at its top. Every change of the text must be reported
// (NoteChange / NoteChangeFrom / Clear); the answers then equal ScanBlockCommentBefore.
class CommentScanCache {
public:
    bool StateAt(const TextBuffer& text, TextPos top);

    // The oldLength bytes at pos were replaced by newLength bytes.
    void NoteChange(TextPos pos, std::int32_t oldLength, std::int32_t newLength);
    // Anything from pos on may have changed.
    void NoteChangeFrom(TextPos pos);
    void Clear();

    std::size_t StretchCount() const { return m_stretches.size(); }

private:
    // No offset in (lo, hi] decides the scan. When known, offset lo decides it with
    // state, or lo is 0 and the scan reaches the start (state false).
    struct Stretch {
        TextPos lo = 0;
        TextPos hi = 0;
        bool known = false;
        bool state = false;
    };
    static constexpr std::size_t kMaxStretches = 64;

    const Stretch* Containing(TextPos pos) const;
    TextPos FloorBelow(TextPos pos) const;
    void Record(TextPos decidedAt, TextPos top, bool state);

    std::vector<Stretch> m_stretches;  // disjoint, sorted by lo
    std::int32_t m_length = -1;        // text length the stretches describe, -1 unknown
};

}  // namespace lum
