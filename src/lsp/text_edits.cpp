#include "lsp/text_edits.h"

#include <algorithm>
#include <optional>

namespace lum {

std::optional<std::vector<ByteEdit>> OrderedEdits(std::vector<ByteEdit> edits, TextPos length) {
    std::stable_sort(edits.begin(), edits.end(),
                     [](const ByteEdit& a, const ByteEdit& b) { return a.start > b.start; });
    TextPos limit = length;
    for (const ByteEdit& edit : edits) {
        if (edit.start < 0 || edit.end < edit.start || edit.end > limit)
            return std::nullopt;
        limit = edit.start;
    }
    return edits;
}

void ApplyEdits(std::string& text, const std::vector<ByteEdit>& ordered) {
    for (const ByteEdit& edit : ordered)
        text.replace(static_cast<std::size_t>(edit.start), static_cast<std::size_t>(edit.end - edit.start), edit.bytes);
}

}  // namespace lum
