// The regular expression compiler on any pattern and the matcher on any line: a match lies
// inside the line, its end is not before its start, the two entry points agree, and the
// literal every match must contain is in the line.
// Input: the pattern on the first line, the line to search after it.

#include "fuzz_support.h"
#include "search/regex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    SplitInput input = SplitAtLineFeed(AsText(data, size));
    lum::CompiledPattern pattern(input.head);
    if (!pattern.IsValid())
        return 0;
    const std::string_view line = input.rest;
    const std::ptrdiff_t length = static_cast<std::ptrdiff_t>(line.size());
    const std::ptrdiff_t start = lum::MatchLine(line, pattern.Chain(), false);
    const std::ptrdiff_t end = lum::MatchLine(line, pattern.Chain(), true);
    FUZZ_CHECK((start == lum::kNoMatch) == (end == lum::kNoMatch));
    if (start == lum::kNoMatch)
        return 0;
    FUZZ_CHECK(start >= 0 && start <= length);
    FUZZ_CHECK(end >= start);
    FUZZ_CHECK(end < length || end == start);
    const std::string literal = lum::RequiredLiteral(pattern.Chain());
    FUZZ_CHECK(line.find(literal) != std::string_view::npos);
    FUZZ_CHECK(lum::RegexFindEnd(input.head, line) == end);
    return 0;
}
