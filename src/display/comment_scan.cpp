#include "display/comment_scan.h"

#include <algorithm>

namespace lum {
namespace {

enum class Marker { None, Opens, Closes };

// What the "*" at offset k (k >= 1) means for the backward scan.
Marker MarkerAt(const TextBuffer& text, TextPos k) {
    if (text.CharAt(k - 1) == '/' && (k - 1 == 0 || text.CharAt(k - 2) != '/'))
        return Marker::Opens;
    if (text.CharAt(k + 1) == '/')
        return Marker::Closes;
    return Marker::None;
}

// The highest offset in [floor, from] that decides the scan, or -1; state gets its answer.
TextPos ScanDown(const TextBuffer& text, TextPos from, TextPos floor, bool& state) {
    // The star may stand at from itself; the scan ends at the text's end.
    TextPos end = std::min(from + 1, text.Length());
    while (end > floor) {
        TextPos star = text.FindBackward(floor, end, '*');
        if (star < 0)
            return kNoPos;
        Marker marker = MarkerAt(text, star);
        if (marker != Marker::None) {
            state = marker == Marker::Opens;
            return star;
        }
        end = star;
    }
    return kNoPos;
}

}  // namespace

bool ScanBlockCommentBefore(const TextBuffer& text, TextPos top) {
    bool state = false;
    if (top > 0)
        ScanDown(text, top, 1, state);
    return state;
}

const CommentScanCache::Stretch* CommentScanCache::Containing(TextPos pos) const {
    auto it = std::upper_bound(m_stretches.begin(), m_stretches.end(), pos,
                               [](TextPos p, const Stretch& s) { return p < s.lo; });
    if (it == m_stretches.begin())
        return nullptr;
    const Stretch& s = *(it - 1);
    if (pos > s.hi || (!s.known && pos == s.lo))
        return nullptr;
    return &s;
}

TextPos CommentScanCache::FloorBelow(TextPos pos) const {
    TextPos floor = 1;
    for (const Stretch& s : m_stretches)
        if (s.hi < pos)
            floor = std::max(floor, s.hi + 1);
    return floor;
}

bool CommentScanCache::StateAt(const TextBuffer& text, TextPos top) {
    // A change nobody reported shows at least in the length; start afresh then.
    if (m_length != text.Length()) {
        if (m_length >= 0)
            m_stretches.clear();
        m_length = text.Length();
    }
    // Without "/" and "*" side by side nothing opens a comment: no need to look back.
    if (top <= 0 || !text.MayHoldSlashStar())
        return false;
    TextPos pos = top;
    TextPos decidedAt = 0;
    bool state = false;
    while (pos >= 1) {
        if (const Stretch* s = Containing(pos)) {
            if (s->known) {
                decidedAt = s->lo;
                state = s->state;
                break;
            }
            pos = s->lo;
            continue;
        }
        TextPos floor = FloorBelow(pos);
        TextPos hit = ScanDown(text, pos, floor, state);
        if (hit >= 0) {
            decidedAt = hit;
            break;
        }
        state = false;
        pos = floor - 1;
    }
    Record(decidedAt, top, state);
    return state;
}

void CommentScanCache::Record(TextPos decidedAt, TextPos top, bool state) {
    // Whatever lies in [decidedAt, top] is now one known stretch; a stretch reaching
    // above top joins it, for it holds no marker either.
    Stretch merged{decidedAt, top, true, state};
    auto first = std::lower_bound(m_stretches.begin(), m_stretches.end(), decidedAt,
                                  [](const Stretch& s, TextPos p) { return s.lo < p; });
    auto last = first;
    while (last != m_stretches.end() && last->lo <= top) {
        merged.hi = std::max(merged.hi, last->hi);
        ++last;
    }
    first = m_stretches.erase(first, last);
    m_stretches.insert(first, merged);
    if (m_stretches.size() > kMaxStretches)
        m_stretches.assign(1, merged);
}

void CommentScanCache::NoteChange(TextPos pos, std::int32_t oldLength, std::int32_t newLength) {
    // The marker test at offset k reads k - 2 .. k + 1: offsets up to pos - 2 keep their
    // meaning, offsets from pos + oldLength + 2 on keep it and move by the change.
    const TextPos keepBelow = pos - 2;
    const TextPos keepFrom = pos + oldLength + 2;
    const std::int32_t delta = newLength - oldLength;
    std::vector<Stretch> kept;
    kept.reserve(m_stretches.size() + 1);
    for (const Stretch& s : m_stretches) {
        if (s.lo <= keepBelow)
            kept.push_back({s.lo, std::min(s.hi, keepBelow), s.known, s.state});
        if (s.hi >= keepFrom) {
            if (s.lo >= keepFrom)
                kept.push_back({s.lo + delta, s.hi + delta, s.known, s.state});
            else
                kept.push_back({keepFrom - 1 + delta, s.hi + delta, false, false});
        }
    }
    m_stretches = std::move(kept);
    if (m_length >= 0)
        m_length += delta;
}

void CommentScanCache::NoteChangeFrom(TextPos pos) {
    std::erase_if(m_stretches, [pos](const Stretch& s) { return s.lo > pos - 2; });
    for (Stretch& s : m_stretches)
        s.hi = std::min(s.hi, pos - 2);
    m_length = -1;
}

void CommentScanCache::Clear() {
    m_stretches.clear();
    m_length = -1;
}

}  // namespace lum
