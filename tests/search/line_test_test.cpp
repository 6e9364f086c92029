#include "search/line_test.h"

#include <gtest/gtest.h>

#include <string>

namespace lum {
namespace {

using namespace std::string_literals;

TEST(LineTestTest, PassesTheLinesThatHoldTheTextOrMatchThePattern) {
    constexpr bool kUtf8 = true;
    struct Case {
        std::string text;
        bool ignoreCase, regex;
        std::string line;
        bool passes;
        bool utf8 = false;
    } cases[] = {
        {"abc", false, false, "xxabcxx\n", true},
        {"abc", false, false, "ABC\n", false},
        {"abc", true, false, "xABCx", true},
        {"\xC9T\xC9", true, false, "\xE9t\xE9\n", true},   // ÉTÉ finds été
        {"\xFF", true, false, "\x9F", true},               // ÿ finds Ÿ
        {"\xDF", true, false, "SS", false},                // ß has no upper case
        {"needle", false, false, "nee\0needle\n"s, true},  // NUL bytes are bytes like others
        {"abc", true, true, "ABC", true},
        {"[A-C]+", true, true, "b", true},
        {"[Z]", true, true, "z", true},
        {"[z]", true, true, "Z", true},
        {"[Z]", true, true, "z", true, kUtf8},
        {"[X-Z]", true, true, "z", true, kUtf8},
        {"\xE9", true, true, "\xC9", false},  // patterns fold ASCII letters only
        {"^b", false, true, "ab", false},
        {"e$", false, true, "line\n", true},
        {"a.c", false, true, "a\nc", false},
        {"x+", false, true, "\0x"s, true},
        // A code-page file keeps the byte fold: UTF-8 É and é are other bytes there.
        {"caf\xC3\xA9", true, false, "CAF\xC3\x89", false},
        {"caf\xC3\xA9", true, true, "CAF\xC3\x89", false},
        {"caf.$", false, true, "caf\xC3\xA9", false},  // "." takes a byte
        // In a UTF-8 file the Latin-1 letters fold both ways, plain and as a pattern.
        {"CAF\xC3\x89", true, false, "caf\xC3\xA9 x", true, kUtf8},
        {"caf\xC3\xA9", true, false, "x CAF\xC3\x89", true, kUtf8},
        {"\xC3\xA9t\xC3\xA9", true, false, "\xC3\x89T\xC3\x89", true, kUtf8},
        {"caf\xC3\xA9", false, false, "CAF\xC3\x89", false, kUtf8},
        {"\xC3\x97", true, false, "\xC3\xB7", false, kUtf8},  // × is no letter
        {"\xC3\x9F", true, false, "\xC3\xBF", false, kUtf8},  // ß has no upper case
        // 日 (E6 97 A5) ends in a byte of the lower-case half but is no Latin-1 letter.
        {"\xE6\x97\xA5", true, false, "\xE6\x97\x85", false, kUtf8},
        {"\xE6\x97\x85", true, false, "\xE6\x97\xA5", false, kUtf8},
        {"x\xE6\x97\xA5", true, false, "X\xE6\x97\x85 X\xE6\x97\xA5", true, kUtf8},
        {"\xE6\x97\xA5", true, false, "\xE6\x97\xA5", true, kUtf8},
        {"caf\xC3\xA9", true, true, "CAF\xC3\x89", true, kUtf8},
        {"CAF\xC3\x89", true, true, "caf\xC3\xA9", true, kUtf8},
        {"^\xC3\x89+$", true, true, "\xC3\xA9", true, kUtf8},
        {"\xE6\x97\xA5", true, true, "\xE6\x97\x85", false, kUtf8},
        {"caf\xC3\xA9", false, true, "CAF\xC3\x89", false, kUtf8},
        // "." and classes take one whole character.
        {"caf.$", false, true, "caf\xC3\xA9", true, kUtf8},
        {"^.$", false, true, "\xE6\x97\xA5", true, kUtf8},
        {"^..$", false, true, "\xC3\xA9", false, kUtf8},
        {"[\xC3\xA9]", false, true, "caf\xC3\xA9", true, kUtf8},
        {"[\xC3\xA9]", false, true, "cafe C)", false, kUtf8},
        {"[\xC3\xA9]", true, true, "CAF\xC3\x89", true, kUtf8},
        {"a[^x]b", false, true,
         "a\xE6\x97\xA5"
         "b",
         true, kUtf8},
    };
    for (const Case& c : cases) {
        const LineTest test(c.text, c.ignoreCase, c.regex);
        ASSERT_TRUE(test.IsValid()) << c.text;
        EXPECT_EQ(test.Passes(c.line, c.utf8), c.passes) << c.text << " in " << c.line << (c.utf8 ? " (UTF-8)" : "");
        // A passing line always holds a candidate.
        const bool found = test.Candidates().Find(c.line.data(), c.line.size(), 0) != LiteralFinder::npos;
        if (c.passes) {
            EXPECT_TRUE(found) << c.text;
        }
        // Where the candidate decides, it decides as the test does.
        if (test.CandidateDecides()) {
            EXPECT_EQ(found, c.passes) << c.text << " in " << c.line;
        }
    }
}

// The scanner asks a file's encoding only where it can change a result.
TEST(LineTestTest, DependsOnTheEncodingOnlyWhereItMatters) {
    struct Case {
        const char* text;
        bool ignoreCase, regex;
        bool depends;
    } cases[] = {
        {"needle", true, false, false},     {"caf\xC3\xA9", false, false, false},
        {"caf\xC3\xA9", true, false, true}, {"^ne+dle$", true, true, false},
        {"needle.*7", true, true, false},   {"needle.*$", false, true, false},
        {"needle.*", false, true, false},   {"needle.7", false, true, true},
        {"needle.*[7]", false, true, true}, {"needle.*\xC3\xA9", false, true, true},
        {"x[ab]", true, true, true},        {"caf\xC3\xA9", false, true, true},
        {"caf\xC3\xA9", true, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineTest(c.text, c.ignoreCase, c.regex).DependsOnEncoding(), c.depends) << c.text;
}

TEST(LineTestTest, InvalidPatternFailsEveryLine) {
    const LineTest test("a**", false, true);
    EXPECT_FALSE(test.IsValid());
    EXPECT_FALSE(test.Passes("a**"));
    EXPECT_TRUE(LineTest("a**", false, false).Passes("xa**"));
}

}  // namespace
}  // namespace lum
