#include "search/line_test.h"

#include <gtest/gtest.h>

#include <string>

namespace lum {
namespace {

using namespace std::string_literals;

TEST(LineTestTest, PassesTheLinesThatHoldTheTextOrMatchThePattern) {
    struct Case { std::string text; bool ignoreCase, regex; std::string line; bool passes; } cases[] = {
        {"abc", false, false, "xxabcxx\n", true},
        {"abc", false, false, "ABC\n", false},
        {"abc", true, false, "xABCx", true},
        {"\xC9T\xC9", true, false, "\xE9t\xE9\n", true},  // ÉTÉ finds été
        {"\xFF", true, false, "\x9F", true},               // ÿ finds Ÿ
        {"\xDF", true, false, "SS", false},                // ß has no upper case
        {"needle", false, false, "nee\0needle\n"s, true},  // NUL bytes are bytes like others
        {"abc", true, true, "ABC", true},
        {"[A-C]+", true, true, "b", true},
        {"\xE9", true, true, "\xC9", false},  // patterns fold ASCII letters only
        {"^b", false, true, "ab", false},
        {"e$", false, true, "line\n", true},
        {"a.c", false, true, "a\nc", false},
        {"x+", false, true, "\0x"s, true},
    };
    for (const Case& c : cases) {
        const CLineTest test(c.text, c.ignoreCase, c.regex);
        ASSERT_TRUE(test.IsValid()) << c.text;
        EXPECT_EQ(test.Passes(c.line), c.passes) << c.text << " in " << c.line;
        // A passing line always holds a candidate.
        if (c.passes) {
            EXPECT_NE(test.Candidates().Find(c.line.data(), c.line.size(), 0), CLiteralFinder::npos) << c.text;
        }
    }
}

TEST(LineTestTest, InvalidPatternFailsEveryLine) {
    const CLineTest test("a**", false, true);
    EXPECT_FALSE(test.IsValid());
    EXPECT_FALSE(test.Passes("a**"));
    EXPECT_TRUE(CLineTest("a**", false, false).Passes("xa**"));
}

}  // namespace
}  // namespace lum
