/*
 * Checks a Perl-style regular expression engine and the replacement texts that refer to its
 * groups, mostly through tables of patterns with expected results. A pattern is compiled into a
 * PerlRegex, a PerlMatcher built on it searches one line, and the match offsets are then read from
 * the matcher. ReplacementText is compiled against the same regex, so its group references can be
 * checked before a match exists, and it is expanded from the matcher after a successful Find.
 * Offsets of matches count bytes, while offsets in error messages count characters.
 */
#include "search/perl_regex.h"

#include <gtest/gtest.h>

#include <string>

#include "search/replacement_text.h"

namespace lum {
namespace {

constexpr TextEncoding kUtf8 = TextEncoding::Utf8;
constexpr TextEncoding kAnsi = TextEncoding::Ansi;
constexpr TextEncoding kOem = TextEncoding::Oem;
// The largest std::size_t, which no offset in these short lines can reach, so it cannot be
// confused with a match at 0.
constexpr std::size_t kNo = static_cast<std::size_t>(-1);

// One search and its expected result. Rows are filled by position, so a row that needs a later
// field, such as from, must also spell out the encoding and both flags before it.
struct MatchCase {
    const char* pattern;
    const char* line;
    std::size_t start;  // kNo: no match
    // One past the last matched byte: item_12 in "x item_12 y" fills bytes 2 to 8, so end is 9.
    // Rows with kNo put 0 here, which is not compared.
    std::size_t end;
    TextEncoding encoding = kUtf8;
    bool ignoreCase = false;
    bool wholeWord = false;
    // Where the search begins, in bytes. Results still count from the start of the line: "(?<=a)b"
    // on "ab" from 1 gives 1 and 2, and the lookbehind sees the a before the offset.
    std::size_t from = 0;
};

TEST(PerlRegexTest, MatchesAsPerlDoes) {
    const MatchCase cases[] = {
        // Groups, alternation, repeats.
        {"(\\w+)_(\\d+)", "x item_12 y", 2, 9},
        {"cat|dog", "hotdog", 3, 6},
        {"(?:ab)+", "xababa", 1, 5},
        {"a{2,3}", "caaaat", 1, 4},
        {"colou?r", "the color", 4, 9},
        {"\\bint\\b", "print int", 6, 9},
        {"(a)\\1", "xaab", 1, 3},
        {"(?<q>['\"]).*?\\k<q>", "say 'hi' \"x\"", 4, 8},
        // Lookaround, both ways.
        {"foo(?=bar)", "foobaz foobar", 7, 10},
        {"foo(?!bar)", "foobar foobaz", 7, 10},
        {"(?<=\\$)\\d+", "cost $42", 6, 8},
        {"(?<!x)y", "xy zy", 4, 5},
        // The line's ends are the subject's; the start offset leaves ^ at the line's start.
        {"^b", "ab", kNo, 0, kUtf8, false, false, 1},
        {"b$", "ab", 1, 2},
        {"^$", "", 0, 0},
        {"(?<=a)b", "ab", 1, 2, kUtf8, false, false, 1},
        // Case and whole words.
        {"Hello", "say hello", 4, 9, kUtf8, true},
        {"Hello", "say hello", kNo, 0},
        {"cat", "concat cat", 7, 10, kUtf8, false, true},
        {"\\d+", "a1 22", 3, 5, kUtf8, false, true},
        // UTF-8: whole characters, Unicode classes and folding.
        {"\\w+", "caf\xC3\xA9!", 0, 5},
        {"\\p{Lu}",
         "a\xC3\x89"
         "b",
         1, 3},
        {"^.$", "\xC3\xA9", 0, 2},
        {"CAF\xC3\x89", "un caf\xC3\xA9", 3, 8, kUtf8, true},
        {"\xCF\x83", "\xCE\xA3", 0, 2, kUtf8, true},                  // sigma folds with Sigma
        {"caf\xC3\xA9", "caf\xC3\xA9s", kNo, 0, kUtf8, false, true},  // é is a word character
        {"\\d", "\xD9\xA3", 0, 2},                                    // an Arabic-Indic three
        {".", "\xA9x", 1, 2},                                // a byte that starts no character is never matched
        {"\\w", "\xC3\xA9x", 2, 3, kUtf8, false, false, 1},  // nor a match begun inside one
        // Windows-1252: a byte is a character, read as Latin-1.
        {"\\w+", "caf\xE9!", 0, 4, kAnsi},
        {"CAF\xC9", "caf\xE9", 0, 4, kAnsi, true},
        {"^.$", "\xE9", 0, 1, kAnsi},
        {"\\xE9", "caf\xE9", 3, 4, kAnsi},
        // Code page 437: only ASCII letters are letters (é is 0x82 there).
        {"\\w+", "caf\x82!", 0, 3, kOem},
        {"\\x82", "caf\x82!", 3, 4, kOem},
    };
    for (const MatchCase& c : cases) {
        PerlRegexOptions options;
        options.encoding = c.encoding;
        options.ignoreCase = c.ignoreCase;
        options.wholeWord = c.wholeWord;
        const PerlRegex regex(c.pattern, options);
        ASSERT_TRUE(regex.IsValid()) << c.pattern << ": " << regex.ErrorText();
        PerlMatcher matcher(regex);
        const MatchStatus status = matcher.Find(c.line, c.from);
        // A row without a match ends here, because there are no offsets to compare.
        if (c.start == kNo) {
            EXPECT_EQ(status, MatchStatus::NoMatch) << c.pattern << " in " << c.line;
            continue;
        }
        // Asserted rather than expected, so Start and End are read only after a match. A failure
        // here ends the whole test and leaves the later rows unrun.
        ASSERT_EQ(status, MatchStatus::Match) << c.pattern << " in " << c.line;
        EXPECT_EQ(matcher.Start(), c.start) << c.pattern << " in " << c.line;
        EXPECT_EQ(matcher.End(), c.end) << c.pattern << " in " << c.line;
    }
}

// The message joins the reason and a position. The position may equal the pattern's length when
// the end came too early: "(abc" has four characters and reports offset 4.
TEST(PerlRegexTest, AnInvalidPatternSaysWhyAndWhereInCharacters) {
    struct Case {
        const char* pattern;
        const char* error;
    } cases[] = {
        {"(abc", "missing closing parenthesis at offset 4"},
        {"abc)", "unmatched closing parenthesis at offset 3"},
        {"a{2,1}", "numbers out of order in {} quantifier at offset 5"},
        {"[z-a]", "range out of order in character class at offset 3"},
        {"*a", "quantifier does not follow a repeatable item at offset 0"},
        {"\xC3\xA9\xC3\xA9(", "missing closing parenthesis at offset 3"},  // three characters, five bytes
        {"a\\C", "using \\C is disabled by the application at offset 3"},
    };
    for (const Case& c : cases) {
        const PerlRegex regex(c.pattern, {});
        EXPECT_FALSE(regex.IsValid()) << c.pattern;
        EXPECT_EQ(regex.ErrorText(), c.error) << c.pattern;
    }
}

// Patterns whose backtracking grows exponentially must end with a status of their own, distinct
// from NoMatch, instead of hanging the caller.
TEST(PerlRegexTest, ARunawayMatchIsStoppedAndSaidSo) {
    // The final "!" keeps $ from holding after the letters, so the matcher has to try other ways
    // of dividing them. For "(a+)+$", a run of 40 letters can be divided in 2^39 ways.
    const std::string line = std::string(40, 'a') + "!";
    for (const char* pattern : {"(a+)+$", "^(\\w+\\s?)*$", "(a|aa)+$"}) {
        const PerlRegex regex(pattern, {});
        ASSERT_TRUE(regex.IsValid());
        PerlMatcher matcher(regex);
        EXPECT_EQ(matcher.Find(line, 0), MatchStatus::Runaway) << pattern;
        // Uses the same matcher again on purpose: a stopped search must leave no state behind that
        // spoils the next one.
        EXPECT_EQ(matcher.Find("aaa", 0), MatchStatus::Match) << pattern << ": the matcher goes on working";
    }
}

// Named groups are numbered along with the rest, by their opening parentheses, so left is 1 and
// right is 2. An unknown name gives -1, which is no group's number.
TEST(PerlRegexTest, GroupsThatTookNoPartAreUnsetAndNamesHaveNumbers) {
    const PerlRegex regex("(?<left>a)|(?<right>b)", {});
    ASSERT_TRUE(regex.IsValid());
    EXPECT_EQ(regex.GroupCount(), 2);
    EXPECT_EQ(regex.GroupNumber("right"), 2);
    EXPECT_EQ(regex.GroupNumber("middle"), -1);
    PerlMatcher matcher(regex);
    ASSERT_EQ(matcher.Find("xb", 0), MatchStatus::Match);
    // The left branch took no part in matching "xb". kUnset keeps that apart from a group that
    // matched empty text at a real offset.
    EXPECT_EQ(matcher.GroupStart(1), PerlMatcher::kUnset);
    EXPECT_EQ(matcher.GroupStart(2), 1u);
    EXPECT_EQ(matcher.GroupEnd(2), 2u);
}

// A pattern may be run over a block of several lines only if it finds there what it finds line by
// line. \A and \z would hold only at the ends of the block, a lookbehind could see into the line
// before, and (?-m) would tie ^ to the first line.
TEST(PerlRegexTest, OnlyPatternsThatReadTheSameAmongLinesScanManyAtOnce) {
    struct Case {
        const char* pattern;
        bool many;
    } cases[] = {
        {"NEEDLE_(x|y) (marks|here)", true},
        {"(\\w+)_(\\d+)", true},
        {"^\\s*#\\s*include\\b.*$", true},
        {"(?i)abc|(?s:a.b)|(?<name>x)\\k<name>|(?P<n>y)(?P=n)|(?|a|b)", true},
        {"a\\++b", true},  // an escaped plus, repeated, is no possessive repeat
        {"foo(?=bar)", false},
        {"foo(?!bar)", false},
        {"(?<=x)y", false},
        {"(?<!x)y", false},
        {"a++b", false},
        {"a*+b", false},
        {"a?+b", false},
        {"a{2}+b", false},
        {"(?>ab)c", false},
        {"(*COMMIT)a", false},
        {"a\\z", false},
        {"\\Aa", false},
        {"a\\Z", false},
        {"\\Ga", false},
        {"a\\Kb", false},
        {"\\R", false},
        {"\\X", false},
        {"(a)(?1)", false},
        {"(?R)?a", false},
        {"(a)\\g<1>", false},
        {"(?-m)^a", false},
        {"(?x) a b", false},
        {"(a)?(?(1)b|c)", false},
    };
    for (const Case& c : cases) {
        const PerlRegex regex(c.pattern, {});
        // Without this check, a pattern that failed to compile could pass as one of the rows
        // expecting false.
        ASSERT_TRUE(regex.IsValid()) << c.pattern << ": " << regex.ErrorText();
        EXPECT_EQ(regex.ScansManyLinesAtOnce(), c.many) << c.pattern;
    }
}

struct ExpandCase {
    const char* pattern;
    const char* replacement;
    const char* line;
    const char* expanded;  // of the first match
};

// A reference takes the digits that its form allows and leaves the rest as text: "$123" is group
// 12 and then a 3, while "\10" is group 1 and then a 0. Braces set the limit explicitly, and an
// unknown escape such as \q stays as written.
TEST(ReplacementTextTest, ExpandsGroupsAndEscapesByTheRule) {
    const ExpandCase cases[] = {
        {"(\\w+)_(\\d+)", "$2_$1", "item_12", "12_item"},
        {"luaH_(\\w+)", "LUAH_\\1", "luaH_get(t)", "LUAH_get"},
        {"(?<key>\\w+)=(?<val>\\w+)", "${val}=${key}", "a=1", "1=a"},
        {"\\w+", "[$0|$&|${0}]", "ab", "[ab|ab|ab]"},
        {"(a)|(b)", "<$1|$2>", "b", "<|b>"},  // a group that took no part gives nothing
        {"(\\d)", "\\10", "5", "50"},         // one digit after a backslash
        {"(\\d)", "${1}0", "5", "50"},
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)", "$12$1", "abcdefghijkl", "la"},
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)", "$123", "abcdefghijkl", "l3"},  // two digits at most
        {"x", "a\\nb\\tc\\\\d", "x", "a\nb\tc\\d"},
        {"x", "$$1 costs", "x", "$1 costs"},
        {"x", "$x \\q \\$ $", "x", "$x \\q \\$ $"},
        {"x", "\\", "x", "\\"},
        {"(x)", "\\$1", "x", "\\x"},  // the backslash stands for itself, then group 1
        {"(x)", "$\\1", "x", "$x"},
        {"caf(\xC3\xA9)", "[$1]", "caf\xC3\xA9", "[\xC3\xA9]"},
    };
    for (const ExpandCase& c : cases) {
        const PerlRegex regex(c.pattern, {});
        ASSERT_TRUE(regex.IsValid()) << c.pattern;
        const ReplacementText text(c.replacement, regex);
        ASSERT_TRUE(text.IsValid()) << c.replacement << ": " << text.ErrorText();
        PerlMatcher matcher(regex);
        ASSERT_EQ(matcher.Find(c.line, 0), MatchStatus::Match) << c.pattern;
        std::string out;
        // Appends only the expansion, not the text around the match: "luaH_get(t)" yields
        // "LUAH_get" without "(t)". The line is passed along with the matcher, whose groups are
        // offsets into it.
        text.Append(c.line, matcher, out);
        EXPECT_EQ(out, c.expanded) << c.pattern << " -> " << c.replacement;
    }
}

// A bad reference makes the whole replacement invalid instead of expanding to nothing. The offset
// is that of the $ or backslash that opens the reference, so "ok ${}" reports 3. A number too
// large for 32 bits is still reported in full.
TEST(ReplacementTextTest, AReferenceToAMissingGroupIsAnErrorWithItsPlace) {
    struct Case {
        const char* pattern;
        const char* replacement;
        const char* error;
    } cases[] = {
        {"(a)", "x$2", "reference to a missing group 2 at offset 1"},
        {"a", "\\1", "reference to a missing group 1 at offset 0"},
        {"(?<k>a)", "${key}", "reference to a missing group named 'key' at offset 0"},
        {"(a)", "${1", "unfinished ${ at offset 0"},
        {"(a)", "ok ${}", "unfinished ${ at offset 3"},
        {"(a)", "${1a}", "unfinished ${ at offset 0"},
        {"(a)", "${99999999999}", "reference to a missing group 99999999999 at offset 0"},
        {"(a)", "\xC3\xA9\xC3\xA9$7", "reference to a missing group 7 at offset 2"},  // characters
    };
    for (const Case& c : cases) {
        const PerlRegex regex(c.pattern, {});
        const ReplacementText text(c.replacement, regex);
        EXPECT_FALSE(text.IsValid()) << c.replacement;
        EXPECT_EQ(text.ErrorText(), c.error) << c.replacement;
    }
}

TEST(ReplacementTextTest, AForeignTextStandsForTheWholeMatchWithEmptyGroups) {
    const PerlRegex regex("(a)(b)", {});
    const ReplacementText text("<$0|$1|$2>", regex);
    std::string out;
    // No match is involved here: the given text takes the place of $0, and $1 and $2 expand to
    // nothing although the pattern has both groups.
    text.AppendForText("typed", out);
    EXPECT_EQ(out, "<typed||>");
}

}  // namespace
}  // namespace lum
