// The Perl-syntax pattern and the replacement text on any input: a replacement text that
// reads as valid expands every match of the line without reading outside it, one without
// "$" or "\" expands to itself, and an invalid one says where, within the text.
// Input: the pattern on the first line, the replacement text on the second, the line after.

#include <string>

#include "fuzz_support.h"
#include "search/perl_regex.h"
#include "search/replacement_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    const SplitInput first = SplitAtLineFeed(AsText(data, size));
    const SplitInput second = SplitAtLineFeed(first.rest);
    const lum::PerlRegex regex(first.head, {});
    if (!regex.IsValid())
        return 0;
    const lum::ReplacementText text(second.head, regex);
    if (!text.IsValid()) {
        const std::string& error = text.ErrorText();
        const std::size_t at = error.rfind(" at offset ");
        FUZZ_CHECK(at != std::string::npos);
        FUZZ_CHECK(std::stoul(error.substr(at + 11)) < second.head.size());
        return 0;
    }
    const bool plain = second.head.find_first_of("$\\") == std::string_view::npos;
    lum::PerlMatcher matcher(regex);
    const std::string_view line = second.rest;
    for (std::size_t from = 0, rounds = 0; from <= line.size() && rounds < 64; ++rounds) {
        if (matcher.Find(line, from) != lum::MatchStatus::Match)
            break;
        std::string out;
        text.Append(line, matcher, out);
        if (plain)
            FUZZ_CHECK(out == second.head);
        from = matcher.End() > from ? matcher.End() : from + 1;
    }
    return 0;
}
