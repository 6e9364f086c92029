#pragma once
// The stretches of a document's text that its person changed since it was loaded or last
// saved, followed through every later change: what a save trims of trailing blanks when
// the project asks for it, so that lines nobody touched keep their bytes. A deletion
// leaves an empty stretch where it was, so that the line it shortened counts as changed.

#include <vector>

#include "text/text_change.h"
#include "text/text_pos.h"

namespace lum {

class ChangedSpans {
public:
    struct Span {
        TextPos start = 0;
        TextPos end = 0;  // past the last changed byte; equal to start for a deletion
        bool operator==(const Span&) const = default;
    };

    // Follows one change of the text: the stretch it replaced becomes changed, those
    // after it move with the text, and overlapping or touching stretches merge.
    void Follow(const TextChange& change);
    void Clear() { m_spans.clear(); }
    // Every stretch, ascending, none touching the next.
    const std::vector<Span>& Spans() const { return m_spans; }

private:
    std::vector<Span> m_spans;
};

}  // namespace lum
