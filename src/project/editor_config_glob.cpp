/*
 * Matches a section name against a path by backtracking. Match walks glob and text side by side
 * and calls itself on what remains wherever a star could end in several places; braces go through
 * MatchBrace and MatchRange, which call back into Match with the rest of the glob. A match
 * therefore means that the whole glob used up the whole text. EditorConfigGlobMatches is the way
 * in: it refills the step budget that these calls share and chooses where in the path matching may
 * start.
 */
#include "project/editor_config_glob.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace lum {
namespace {

// Stars and braces try many splits of the text; a section name made to try them all gives
// up after this many steps (no file is named by it) rather than hold the program.
constexpr long kMaxSteps = 200000;
// Counts calls of Match, not characters. Each thread has its own, so lookups on different threads
// do not use up each other's steps.
thread_local long g_stepsLeft = 0;

bool Match(std::string_view glob, std::string_view text);

// The index of the "}" that closes the "{" at open, or npos.
std::size_t ClosingBrace(std::string_view glob, std::size_t open) {
    // Nested braces raise the depth, so for "{a,{b,c}}" the result is 8, not 7. A character after
    // a backslash is skipped and neither opens nor closes.
    int depth = 0;
    for (std::size_t i = open; i < glob.size(); ++i) {
        if (glob[i] == '\\')
            ++i;
        else if (glob[i] == '{')
            ++depth;
        else if (glob[i] == '}' && --depth == 0)
            return i;
    }
    return std::string_view::npos;
}

// The texts between the top-level commas of a brace's inside.
std::vector<std::string_view> Alternatives(std::string_view inside) {
    // "a,{b,c},d" gives "a", "{b,c}" and "d"; the inner braces are left for a later Match. There
    // is always at least one part, if an empty one, and the parts are views into inside.
    std::vector<std::string_view> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < inside.size(); ++i) {
        if (inside[i] == '\\')
            ++i;
        else if (inside[i] == '{')
            ++depth;
        else if (inside[i] == '}')
            --depth;
        else if (inside[i] == ',' && depth == 0) {
            parts.push_back(inside.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(inside.substr(start));
    return parts;
}

// The whole text must be the number. from_chars takes a leading "-" but no "+", which is why
// MatchRange cuts a "+" off first.
bool ReadNumber(std::string_view text, long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A whole number of the range at the front of text, then rest.
bool MatchRange(long low, long high, std::string_view rest, std::string_view text) {
    const std::size_t sign = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
    std::size_t end = sign;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    // Tries the longest run of digits first and then shorter ones, since the rest may begin with a
    // digit: for "{1..20}5" and "125", 125 is out of range, but 12 fits and leaves "5". The bounds
    // may stand in either order.
    for (; end > sign; --end) {
        long value = 0;
        const std::string_view number =
            text.substr(text.starts_with('+') ? 1 : 0, end - (text.starts_with('+') ? 1 : 0));
        if (ReadNumber(number, value) && value >= std::min(low, high) && value <= std::max(low, high) &&
            Match(rest, text.substr(end)))
            return true;
    }
    return false;
}

bool MatchBrace(std::string_view glob, std::string_view text) {
    const std::size_t close = ClosingBrace(glob, 0);
    if (close == std::string_view::npos)  // no closing brace: a plain "{"
        return !text.empty() && text[0] == '{' && Match(glob.substr(1), text.substr(1));
    const std::string_view inside = glob.substr(1, close - 1);
    const std::string_view rest = glob.substr(close + 1);
    // When either end is no number, as in "{a..b}", this falls through and the inside is treated
    // as a list of texts.
    if (const std::size_t dots = inside.find(".."); dots != std::string_view::npos) {
        long low = 0, high = 0;
        if (ReadNumber(inside.substr(0, dots), low) && ReadNumber(inside.substr(dots + 2), high))
            return MatchRange(low, high, rest, text);
    }
    const std::vector<std::string_view> options = Alternatives(inside);
    if (options.size() == 1)  // "{word}" is the text itself, braces and all
        return text.starts_with(glob.substr(0, close + 1)) && Match(rest, text.substr(close + 1));
    // Each option is joined to the rest and matched as one glob, so a choice that fails later
    // gives way to the next: "{a,ab}c" on "abc" fails as "ac" and succeeds as "abc".
    for (std::string_view option : options)
        if (Match(std::string(option) + std::string(rest), text))
            return true;
    return false;
}

// "[...]" at the front of glob; false with length 0 when it does not close.
bool MatchClass(std::string_view glob, char c, std::size_t& length) {
    std::size_t i = 1;
    const bool negated = i < glob.size() && glob[i] == '!';
    if (negated)
        ++i;
    bool found = false;
    // A "]" right after the "[" or "[!" is a member, not the end, so "[]a]" holds "]" and "a".
    for (bool firstChar = true; i < glob.size() && (firstChar || glob[i] != ']'); firstChar = false, ++i) {
        char low = glob[i];
        if (low == '\\' && i + 1 < glob.size())
            low = glob[++i];
        char high = low;
        // A "-" just before the closing "]" makes no range and is a member itself.
        if (i + 2 < glob.size() && glob[i + 1] == '-' && glob[i + 2] != ']') {
            high = glob[i + 2];
            i += 2;
        }
        if (c >= low && c <= high)
            found = true;
    }
    if (i >= glob.size()) {
        length = 0;
        return false;
    }
    length = i + 1;
    // A "/" is refused even by a negated class, so "[!a]" cannot step into another folder.
    return found != negated && c != '/';
}

bool Match(std::string_view glob, std::string_view text) {
    if (--g_stepsLeft < 0)
        return false;
    while (!glob.empty()) {
        const char g = glob[0];
        if (g == '*') {
            const bool any = glob.starts_with("**");
            const std::string_view rest = glob.substr(any ? 2 : 1);
            // "/**/" is also no folder at all.
            if (any && rest.starts_with('/') && Match(rest.substr(1), text))
                return true;
            // Tries the shortest stretch first. A single star may end before a "/" but not take it
            // in; the loop leaves only by returning.
            for (std::size_t k = 0;; ++k) {
                if (Match(rest, text.substr(k)))
                    return true;
                if (k == text.size() || (!any && text[k] == '/'))
                    return false;
            }
        }
        // Stands after the star, which may match an empty text, and guards the uses of text[0]
        // below.
        if (text.empty())
            return false;
        if (g == '?') {
            if (text[0] == '/')
                return false;
        } else if (g == '{') {
            // MatchBrace has matched the rest of the glob as well, so its answer is final.
            return MatchBrace(glob, text);
        } else if (g == '[') {
            std::size_t length = 0;
            const bool matched = MatchClass(glob, text[0], length);
            // A class that does not close makes "[" a plain character.
            if (length == 0) {
                if (text[0] != '[')
                    return false;
            } else {
                if (!matched)
                    return false;
                // Leaves the closing "]" for the common step at the end of the loop, which removes
                // one more character.
                glob.remove_prefix(length - 1);
            }
        } else if (g == '\\' && glob.size() > 1) {
            glob.remove_prefix(1);
            if (glob[0] != text[0])
                return false;
        } else if (g != text[0]) {
            return false;
        }
        glob.remove_prefix(1);
        text.remove_prefix(1);
    }
    return text.empty();
}

}  // namespace

bool EditorConfigGlobMatches(std::string_view glob, std::string_view relative) {
    g_stepsLeft = kMaxSteps;
    if (glob.find('/') != std::string_view::npos) {
        if (glob.starts_with('/'))
            glob.remove_prefix(1);
        return Match(glob, relative);
    }
    // Without a "/" the glob may start at any component: "*.c" fails on "src/main.c" from 0, as
    // the star stops at the slash, and matches from 4. All the starts draw on one budget.
    for (std::size_t start = 0;;) {
        if (Match(glob, relative.substr(start)))
            return true;
        const std::size_t slash = relative.find('/', start);
        if (slash == std::string_view::npos)
            return false;
        start = slash + 1;
    }
}

}  // namespace lum
