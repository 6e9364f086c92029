#pragma once
// The edits of a rename or any other change a server proposes, as byte ranges of one
// text: put in order from the end backwards, so that each leaves the places of the ones
// still to come alone; edits that overlap are refused, since no order makes them mean
// one thing.

#include <optional>
#include <string>
#include <vector>

#include "text/text_pos.h"

namespace lum {

struct ByteEdit {
    TextPos start = 0;
    TextPos end = 0;
    std::string bytes;  // in the text's own encoding
};

// The edits from the last to the first, or nothing when two overlap or one lies outside
// [0, length].
std::optional<std::vector<ByteEdit>> OrderedEdits(std::vector<ByteEdit> edits, TextPos length);

// Applies ordered edits to text.
void ApplyEdits(std::string& text, const std::vector<ByteEdit>& ordered);

}  // namespace lum
