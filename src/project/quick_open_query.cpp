/*
 * Splits typed text at its last ":" into a line number and a pattern for matching.
 */
#include "project/quick_open_query.h"

#include <charconv>
#include <climits>

#include "project/fuzzy_match.h"

namespace lum {
namespace {

std::int32_t LineNumber(std::string_view digits) {
    std::int32_t line = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), line);
    // Too many digits, as in "99999999999", give INT32_MAX; no digits at all are an error of
    // another kind and give 0.
    if (error == std::errc::result_out_of_range)
        return INT32_MAX;
    return error == std::errc() && end == digits.data() + digits.size() ? line : 0;
}

}  // namespace

QuickOpenQuery ParseQuickOpenQuery(std::string_view text) {
    QuickOpenQuery query;
    const std::string_view::size_type colon = text.rfind(':');
    if (colon != std::string_view::npos && text.find_first_not_of("0123456789 ", colon + 1) == std::string_view::npos) {
        std::string_view digits = text.substr(colon + 1);
        while (!digits.empty() && digits.front() == ' ')
            digits.remove_prefix(1);
        while (!digits.empty() && digits.back() == ' ')
            digits.remove_suffix(1);
        // Blanks around the number are gone by now, so one still found lies between digits: "a:1
        // 2" has no line part and its pattern is "a:12".
        if (digits.find(' ') == std::string_view::npos) {
            query.line = LineNumber(digits);
            text = text.substr(0, colon);
        }
    }
    for (char c : text)
        if (c != ' ' && c != '\t')
            query.pattern.push_back(FoldAscii(c));
    return query;
}

}  // namespace lum
