#include "text/changed_spans.h"

#include <algorithm>

namespace lum {

void ChangedSpans::Follow(const TextChange& change) {
    if (change.IsWholeText()) {
        Clear();
        return;
    }
    const TextPos oldEnd = change.pos + change.removed;
    Span merged{change.pos, change.pos + change.inserted};
    // The first stretch that reaches the change; edits that go forward through the text
    // (Replace All) find nothing after it to move.
    auto first = std::lower_bound(m_spans.begin(), m_spans.end(), change.pos,
                                  [](const Span& span, TextPos pos) { return span.end < pos; });
    auto last = first;
    for (; last != m_spans.end() && last->start <= oldEnd; ++last) {
        merged.start = std::min(merged.start, last->start);
        merged.end = std::max(merged.end, last->end > oldEnd ? last->end + change.Delta() : merged.end);
    }
    for (auto it = last; it != m_spans.end(); ++it) {
        it->start += change.Delta();
        it->end += change.Delta();
    }
    const auto at = m_spans.erase(first, last);
    m_spans.insert(at, merged);
}

}  // namespace lum
