#include "search/regex.h"
#include "search/pattern_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "support/recording_ui.h"

namespace lum {
namespace {

using namespace std::string_literals;

// Where a case's result in a UTF-8 line is the same as in a line of bytes.
constexpr std::ptrdiff_t kAsInBytes = -2;

struct MatchCase {
    std::string pattern;
    std::string line;
    std::ptrdiff_t start;  // kNoMatch when the line does not match
    std::ptrdiff_t end;
    // In a UTF-8 line, where bytes from 0x80 up are characters or bytes of their own.
    std::ptrdiff_t utf8Start = kAsInBytes;
    std::ptrdiff_t utf8End = kAsInBytes;
};

// Keeps the names of the cases short and printable.
std::string Shown(const std::string& text) {
    std::string shown;
    // The unsigned type matters: a negative char would be widened and print as more than two hex
    // digits. Text over 24 bytes is cut, which keeps the 100000-byte line out of the output.
    for (unsigned char c : text.substr(0, 24)) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", c);
        shown += escaped;
    }
    return text.size() > 24 ? shown + "..." : shown;
}

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of MatchCase.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << "pattern \"" << Shown(c.pattern) << "\" line \"" << Shown(c.line) << "\"";
}

class RegexMatchTest : public ::testing::TestWithParam<MatchCase> {};

// The last byte of a match as MatchLine reports it: the start for an empty match.
std::ptrdiff_t LastByte(const LineMatch& match) {
    return match.start == kNoMatch || match.end <= match.start ? match.start : match.end - 1;
}

// The flag of MatchLine picks the start or the end of the same match. RegexFindEnd takes the
// pattern as text and must reach the same end as the chain compiled here.
TEST_P(RegexMatchTest, FindsStartAndEndOfTheLeftmostMatch) {
    const MatchCase& c = GetParam();
    CompiledPattern pattern(c.pattern);
    ASSERT_TRUE(pattern.IsValid());
    EXPECT_EQ(MatchLine(c.line, pattern.Chain(), false), c.start);
    EXPECT_EQ(MatchLine(c.line, pattern.Chain(), true), c.end);
    EXPECT_EQ(RegexFindEnd(c.pattern, c.line), c.end);
}

// The same table in a UTF-8 document, whose classes are read as characters.
TEST_P(RegexMatchTest, FindsTheSameInAUtf8Line) {
    const MatchCase& c = GetParam();
    CompiledPattern pattern(c.pattern);
    ASSERT_TRUE(pattern.IsValid());
    const LineMatch match = MatchLineFrom(c.line, pattern.Chain(), 0, true);
    EXPECT_EQ(match.start, c.utf8Start == kAsInBytes ? c.start : c.utf8Start);
    EXPECT_EQ(LastByte(match), c.utf8End == kAsInBytes ? c.end : c.utf8End);
}

const std::string kLongLiteral(200, 'q');

// clang-format off
INSTANTIATE_TEST_SUITE_P(Closures, RegexMatchTest, ::testing::Values(
    MatchCase{"ab*c", "ac", 0, 1}, MatchCase{"ab*c", "abc", 0, 2}, MatchCase{"ab*c", "abbbc", 0, 4},
    MatchCase{"ab+c", "abc", 0, 2}, MatchCase{"ab+c", "ac", kNoMatch, kNoMatch},
    MatchCase{"a*b", "xaab", 1, 3}, MatchCase{"a.*c", "abcabc", 0, 5},
    MatchCase{".*", "abc\n", 0, 2}, MatchCase{"[ab]+", "xbab", 1, 3},
    // A match that consumes nothing is reported as one character long.
    MatchCase{"x*", "abc", 0, 0}, MatchCase{"^", "abc", 0, 0},
    MatchCase{"a*a*a*a*a*b", std::string(500, 'a'), kNoMatch, kNoMatch},
    MatchCase{"a*a*a*a*a*b", std::string(500, 'a') + "cb", 501, 501},
    MatchCase{".*a.*b.*c", std::string(300, 'a') + std::string(300, 'b'), kNoMatch, kNoMatch}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Anchors, RegexMatchTest, ::testing::Values(
    MatchCase{"^a", "abc", 0, 0}, MatchCase{"^a", "bab", kNoMatch, kNoMatch},
    MatchCase{"c$", "abc", 2, 2}, MatchCase{"c$", "cab", kNoMatch, kNoMatch},
    MatchCase{"c$", "abc\n", 2, 2},
    MatchCase{"^$", "", 0, 0}, MatchCase{"^$", "a", kNoMatch, kNoMatch}, MatchCase{"^$", "\n", 0, 0},
    // A match never starts at the end of the line, only at a line feed.
    MatchCase{"$", "abc", kNoMatch, kNoMatch}, MatchCase{"$", "abc\n", 3, 3},
    MatchCase{"$", "", 0, 0}, MatchCase{"^", "", 0, 0},
    MatchCase{"x*", "", kNoMatch, kNoMatch}, MatchCase{".", "", kNoMatch, kNoMatch}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Classes, RegexMatchTest, ::testing::Values(
    MatchCase{"[a-c]", "b", 0, 0}, MatchCase{"[c-a]", "a", 0, 0}, MatchCase{"[c-a]", "b", 0, 0},
    MatchCase{"[c-a]", "c", 0, 0}, MatchCase{"[-a]", "-", 0, 0}, MatchCase{"[a-]", "-", 0, 0},
    MatchCase{"[^0-9]", "5", kNoMatch, kNoMatch}, MatchCase{"[^-a]", "x-", 0, 0},
    // A "-" first or last in the class is a member, and no range from or to anything.
    MatchCase{"[-x]", "a", kNoMatch, kNoMatch}, MatchCase{"[-x]", "ax", 1, 1},
    MatchCase{"[x-]", "a~", kNoMatch, kNoMatch}, MatchCase{"[^-x]", "-xa", 2, 2},
    MatchCase{"[^x-]", "x-~", 2, 2},
    MatchCase{"a.c", "a\nc", kNoMatch, kNoMatch}, MatchCase{"[^x]", "\n", 0, 0},
    MatchCase{"[a-c-e]", "d", 0, 0}, MatchCase{"[\\t-\\r]", "x\n", 1, 1},
    MatchCase{"[\\]]", "]", 0, 0}, MatchCase{"[abc", "xb", 1, 1},
    // The first "]" ends the class, so «[]a]» is an empty class followed by «a]».
    MatchCase{"[]a]", "a]", kNoMatch, kNoMatch},
    // Bytes from 0x80 up share their bit with their 7-bit partner; in a UTF-8 line a byte
    // that starts no character is a member of its own.
    MatchCase{"[\\0xE4]", "d", 0, 0, kNoMatch, kNoMatch}, MatchCase{"[d]", "\xE4", 0, 0, kNoMatch, kNoMatch},
    MatchCase{"[^a]", "\xE1", kNoMatch, kNoMatch, 0, 0}, MatchCase{"[\\0xE4]", "x\xE4", 1, 1},
    // A class of é takes its two bytes as one character in UTF-8, as two members in bytes.
    MatchCase{"[\xC3\xA9]", "x\xC3\xA9", 1, 1, 1, 2}, MatchCase{"[\xC3\xA9]", "C", 0, 0, kNoMatch, kNoMatch},
    MatchCase{"[-\xC3\xA9]", "a", kNoMatch, kNoMatch}, MatchCase{"[-\xC3\xA9]", "a-", 1, 1},
    MatchCase{"[a-\xC3\xA9]", "\xC3\xA1", 0, 0, 0, 1}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Escapes, RegexMatchTest, ::testing::Values(
    MatchCase{"\\*", "*", 0, 0}, MatchCase{"\\\\", "\\", 0, 0}, MatchCase{"\\\\", "a", kNoMatch, kNoMatch},
    MatchCase{"\\0x41", "A", 0, 0}, MatchCase{"\\101", "A", 0, 0}, MatchCase{"\\q", "q", 0, 0},
    MatchCase{"\\N\\T\\B\\R", "\n\t\b\r", 0, 3}, MatchCase{"\\0101" "2", "A2", 0, 1},
    MatchCase{"\\1234", "\x9C", 0, 0}, MatchCase{"\\0x4", "\x04", 0, 0},
    MatchCase{"\\0", "a\0b"s, 1, 1}, MatchCase{"a\\", "a\\", 0, 1},
    MatchCase{"\\.\\[\\^\\$\\+\\-", ".[^$+-", 0, 5},
    // The pattern ends at a line feed.
    MatchCase{"ab\ncd", "xab", 1, 2}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(LongInput, RegexMatchTest, ::testing::Values(
    MatchCase{kLongLiteral, "x" + kLongLiteral, 1, 200},
    MatchCase{"needle", std::string(100000, ' ') + "needle", 100000, 100005},
    MatchCase{"z.*7", std::string(1000, 'y') + "z" + std::string(5000, 'a') + "7", 1000, 6001}));
// clang-format on

TEST(RegexCompileTest, RejectsInvalidPatterns) {
    for (const char* pattern :
         {"", "*a", "+a", "\na", "a$b", "$$", "x^", "^*", "^+", "a**", "a+*", "a++", "a*+", "^a$x"})
        EXPECT_EQ(CompilePattern(pattern), nullptr) << pattern;
}

TEST(RegexCompileTest, ClosureStandsBeforeItsOperandAndPlusCopiesIt) {
    CompiledPattern pattern("[ab]+c");
    const Token* t = pattern.Chain();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, TokenType::Class);
    const Token* closure = t->next;
    ASSERT_EQ(closure->type, TokenType::Closure);
    const Token* copy = closure->next;
    EXPECT_EQ(copy->type, TokenType::Class);
    EXPECT_NE(copy->classSet, t->classSet);
    EXPECT_EQ(copy->next->literal, 'c');
    EXPECT_EQ(copy->next->next, nullptr);
}

TEST(RegexCompileTest, RequiredLiteralIsTheLongestRunOutsideClosures) {
    struct Case {
        const char* pattern;
        const char* literal;
    } cases[] = {
        {"NEEDLE_x.*7", "NEEDLE_x"}, {"ab*c", "a"},    {"ab+c", "ab"},  {"[ab]xy", "xy"}, {".*", ""},
        {"\\*abc", "*abc"},          {"^foo$", "foo"}, {"a\\n", "a\n"},
    };
    for (const Case& c : cases) {
        CompiledPattern pattern(c.pattern);
        EXPECT_EQ(RequiredLiteral(pattern.Chain()), c.literal) << c.pattern;
    }
}

// The text equals the pattern, so a search that fell back to plain text would find it and fail
// here.
TEST(RegexFindTest, InvalidPatternSetsTheFlagAndTheCallerReportsIt) {
    test::RecordingUi ui;
    EXPECT_EQ(RegexFind("a$b", "a$b"), kNoMatch);
    EXPECT_TRUE(RegexError);
    EXPECT_TRUE(ui.messages.empty());
    ReportInvalidPattern();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Invalid regular expression");
    EXPECT_EQ(ui.messages[0].caption, "");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);

    EXPECT_EQ(RegexFind("b", "abc"), 1);
    EXPECT_FALSE(RegexError);
    EXPECT_EQ(RegexFindEnd("x^", "x^"), kNoMatch);
    EXPECT_EQ(ui.messages.size(), 1u);  // RegexFindEnd shows nothing
}

// The matching rules written out directly: try the rest after a closure at every take,
// longest first. Results are cached by (token, position), which a pure function allows.
bool ReferenceTakes(const Token* t, unsigned char c) {
    switch (t->type) {
    case TokenType::Literal: return c == t->literal;
    case TokenType::Any: return c != '\n';
    case TokenType::Class: return t->classSet->bytes.Has(c);
    case TokenType::NegatedClass: return !t->classSet->bytes.Has(c);
    default: return false;
    }
}

using ReferenceCache = std::map<std::pair<const Token*, std::size_t>, std::ptrdiff_t>;

std::ptrdiff_t ReferenceMatchHere(const Token* t, std::string_view line, std::size_t pos, ReferenceCache& cache) {
    const auto key = std::make_pair(t, pos);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::ptrdiff_t result = kNoMatch;
    for (; t; t = t->next) {
        if (t->type == TokenType::Closure) {
            const Token* operand = t->next;
            std::size_t end = pos;
            while (end < line.size() && ReferenceTakes(operand, static_cast<unsigned char>(line[end])))
                ++end;
            if (!operand->next) {
                result = static_cast<std::ptrdiff_t>(end);
            } else {
                for (std::size_t x = end + 1; x-- > pos && result == kNoMatch;)
                    result = ReferenceMatchHere(operand->next, line, x, cache);
            }
            return cache[key] = result;
        }
        if (t->type == TokenType::LineStart) {
            if (pos != 0)
                return cache[key] = kNoMatch;
        } else if (t->type == TokenType::LineEnd) {
            if (pos != line.size() && line[pos] != '\n')
                return cache[key] = kNoMatch;
        } else {
            if (pos == line.size() || !ReferenceTakes(t, static_cast<unsigned char>(line[pos])))
                return cache[key] = kNoMatch;
            ++pos;
        }
    }
    return cache[key] = static_cast<std::ptrdiff_t>(pos);
}

// Random patterns over a small alphabet against random lines; long lines make the matcher
// switch on its failure bitmap.
void CompareWithReference(unsigned seed, int rounds, int maxTokens, int maxLine) {
    std::mt19937 random(seed);
    const char* pieces[] = {"a", "b", ".", "[ab]", "[^a]", "\\n"};
    // The empty entry stands twice, so about half of the pieces get no closure. One closure at
    // most follows a piece, which keeps the patterns valid.
    const char* closures[] = {"", "", "*", "+"};
    for (int round = 0; round < rounds; ++round) {
        std::string pattern = random() % 5 == 0 ? "^" : "";
        const int tokens = 1 + static_cast<int>(random() % maxTokens);
        for (int i = 0; i < tokens; ++i)
            pattern += std::string(pieces[random() % 6]) + closures[random() % 4];
        if (random() % 5 == 0)
            pattern += "$";
        std::string line;
        const int length = 1 + static_cast<int>(random() % maxLine);
        const char* alphabet = random() % 2 ? "aab\n" : "aaaaaaab";
        for (int i = 0; i < length; ++i)
            line += alphabet[random() % std::strlen(alphabet)];
        CompiledPattern compiled(pattern);
        ASSERT_TRUE(compiled.IsValid()) << pattern;
        // Keys hold token addresses and positions, so a cache is good for one compiled pattern and
        // one line only.
        ReferenceCache cache;
        std::ptrdiff_t start = kNoMatch, end = kNoMatch;
        for (std::size_t s = 0; s < line.size() && start == kNoMatch; ++s) {
            if (std::ptrdiff_t r = ReferenceMatchHere(compiled.Chain(), line, s, cache); r >= 0) {
                start = static_cast<std::ptrdiff_t>(s);
                // Turns the position past the match into the index of its last byte: start 2 and
                // result 5 give end 4. An empty match has r equal to start and is reported as one
                // byte long.
                end = r > start ? r - 1 : start;
            }
        }
        EXPECT_EQ(MatchLine(line, compiled.Chain(), false), start) << pattern << " on " << line;
        EXPECT_EQ(MatchLine(line, compiled.Chain(), true), end) << pattern << " on " << line;
    }
}

TEST(RegexMatchRandomTest, ShortLinesAgreeWithTheDirectRules) { CompareWithReference(1234, 4000, 5, 12); }

TEST(RegexMatchRandomTest, LongLinesAgreeWithTheDirectRules) { CompareWithReference(99, 600, 8, 400); }

}  // namespace
}  // namespace lum
