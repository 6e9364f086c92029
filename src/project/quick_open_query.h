#pragma once
// What a person types to pick a file of the project: letters of its path, and after a
// final ":" the line to open it at ("strbuf:120"). Blanks only separate the parts a person
// remembers ("util strbuf") and match nothing themselves.

#include <cstdint>
#include <string>
#include <string_view>

namespace lum {

struct QuickOpenQuery {
    std::string pattern;    // folded (FoldAscii), without blanks and without the line part
    std::int32_t line = 0;  // 1 and up, or 0 for none
};

// A final ":" with digits after it (or none yet, while the number is being typed) is the
// line part; a number larger than a line count can reach stands for the last line.
QuickOpenQuery ParseQuickOpenQuery(std::string_view text);

}  // namespace lum
