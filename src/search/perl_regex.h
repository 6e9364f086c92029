#pragma once
// Regular expressions as Perl, grep -P and Python write them, by PCRE2 with its JIT: groups,
// alternation, counted repeats, lookaround, back-references, \w \d \s, Unicode properties.
//
// A pattern is compiled for the bytes it will meet: in UTF-8 text (utf8) it takes whole
// characters, never starts or ends a match inside one, and \w, \d, \b and case folding go by
// Unicode; a byte that starts no valid sequence matches nothing but itself never. In a
// Windows-1252 text every byte is one character read as Latin-1 (which the set agrees with
// from A0 on), so é is a letter of \w and folds with É; in code page 437 only the ASCII
// letters are letters.
//
// The searches match one line at a time: the subject handed to Find is a line without its
// line feed, so no match crosses a line end, and ^ and $ stand at the line's ends.
//
// A match that backtracks without end (catastrophic backtracking) is stopped by PCRE2's
// match limit and its depth and stack limits and reported as Runaway, within milliseconds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "text/text_encoding.h"

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;
struct pcre2_real_jit_stack_8;

namespace lum {

struct PerlRegexOptions {
    bool ignoreCase = false;
    bool wholeWord = false;  // the match must begin and end at a word boundary (\b)
    TextEncoding encoding = TextEncoding::Utf8;
};

class PerlRegex {
public:
    PerlRegex() = default;
    PerlRegex(std::string_view pattern, const PerlRegexOptions& options);

    bool IsValid() const { return m_code != nullptr; }
    // Why the pattern did not compile and where, in PCRE2's words: "missing closing
    // parenthesis at offset 4". The offset counts characters of the pattern from 0.
    const std::string& ErrorText() const { return m_error; }

    bool IsUtf8() const { return m_utf8; }
    // The capture groups the pattern has, numbered from 1.
    int GroupCount() const { return m_groupCount; }
    // The number of the group of that name, or -1 when the pattern names none so.
    int GroupNumber(std::string_view name) const;

    // Whether a search for the lines that hold a match may run over many lines at once and
    // test only the lines a match over them starts in (see perl_line_scan.h): true when
    // every match the pattern has in a line alone is also a match in the line among its
    // neighbours. Lookaround, \K, atomic groups and possessive repeats, conditions,
    // backtracking verbs, subject anchors, recursion, changed options and extended syntax
    // make the answer no, as a simple reading of the pattern's text finds them.
    bool ScansManyLinesAtOnce() const { return m_scansManyLines; }

    const pcre2_real_code_8* Code() const { return m_code.get(); }
    bool HasJit() const { return m_jit; }

private:
    struct CodeFree {
        void operator()(pcre2_real_code_8* code) const;
    };
    std::unique_ptr<pcre2_real_code_8, CodeFree> m_code;
    std::string m_error;
    bool m_utf8 = false;
    bool m_jit = false;
    bool m_scansManyLines = false;
    int m_groupCount = 0;
};

enum class MatchStatus { Match, NoMatch, Runaway };

// Matches one compiled pattern; owns the groups of the last match and the limits. One per
// thread: a PerlRegex may be shared by threads, a matcher never.
class PerlMatcher {
public:
    explicit PerlMatcher(const PerlRegex& regex);
    ~PerlMatcher();
    PerlMatcher(const PerlMatcher&) = delete;
    PerlMatcher& operator=(const PerlMatcher&) = delete;

    // The leftmost match in subject that starts at from or later (anchored: at from only).
    // notEmptyAtFrom refuses an empty match at from, for walking on past an empty match.
    MatchStatus Find(std::string_view subject, std::size_t from, bool anchored = false, bool notEmptyAtFrom = false);

    static constexpr std::size_t kUnset = static_cast<std::size_t>(-1);
    // Of the last match: [Start(), End()) of the whole, and of group n (1..GroupCount());
    // kUnset for a group that took no part in it.
    std::size_t Start() const { return GroupStart(0); }
    std::size_t End() const { return GroupEnd(0); }
    std::size_t GroupStart(int n) const;
    std::size_t GroupEnd(int n) const;

    const PerlRegex& Regex() const { return m_regex; }

private:
    const PerlRegex& m_regex;
    pcre2_real_match_data_8* m_data = nullptr;
    pcre2_real_match_context_8* m_context = nullptr;
    pcre2_real_jit_stack_8* m_stack = nullptr;
    const std::size_t* m_ovector = nullptr;
    std::uint32_t m_pairs = 0;
};

// How much work a match may take before it counts as runaway: PCRE2's count of steps
// (about 10 ms of work with the JIT, 0.1 s without) and of nested backtracking levels.
inline constexpr std::uint32_t kPerlMatchLimit = 10'000'000;
inline constexpr std::uint32_t kPerlDepthLimit = 100'000;

}  // namespace lum
