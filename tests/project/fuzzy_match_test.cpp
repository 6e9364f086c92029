#include "project/fuzzy_match.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

struct MatchCase {
    const char* pattern;
    const char* path;
    bool matches;
};

TEST(FuzzyMatchTest, APatternMatchesWhenItsCharactersAppearInOrder) {
    const MatchCase cases[] = {
        {"", "anything", true},
        {"strbuf", "src/util/strbuf.c", true},
        {"sus", "src/util/strbuf.c", true},
        {"STRBUF", "src/util/strbuf.c", true},  // letters without regard to case
        {"strbuf", "SRC/UTIL/STRBUF.C", true},
        {"u/s", "src/util/strbuf.c", true},       // the "/" is a character like any other
        {"bufstr", "src/util/strbuf.c", false},   // out of order
        {"strbuff", "src/util/strbuf.c", false},  // one "f" too many
        {"x", "src/util/strbuf.c", false},
        {"longer than the path", "a.c", false},
        {"\xC3\xA9", "caf\xC3\xA9.txt", true},   // other bytes match themselves
        {"\xC3\x89", "caf\xC3\xA9.txt", false},  // and are not folded
        {"c", "", false},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(FuzzyScore(c.pattern, c.path).has_value(), c.matches) << c.pattern << " in " << c.path;
}

// For each pattern the better path scores more than the worse one.
struct OrderCase {
    const char* pattern;
    const char* better;
    const char* worse;
    const char* why;
};

TEST(FuzzyMatchTest, ThePlaceOfTheMatchedCharactersDecidesTheScore) {
    const OrderCase cases[] = {
        {"strbuf", "src/util/strbuf.c", "src/string/tbuffer.c", "one run beats characters spread over two names"},
        {"util", "src/util.c", "util/src/x.c", "the file name weighs more than a folder"},
        {"main", "src/main.c", "src/domain.c", "a name's start beats its middle"},
        {"fb", "foo_bar.c", "fabric.c", "word starts after \"_\""},
        {"fb", "FooBar.java", "fabric.java", "word starts at a capital"},
        {"fb", "foo-bar.c", "fabric.c", "word starts after \"-\""},
        {"abc", "abc.txt", "a_b_c.txt", "a run beats the same letters at word starts"},
        {"doc", "doc/readme", "xdoxc/readme", "consecutive letters beat gaps"},
        {"ab", "xaxxb", "xaxxxxxxxb", "a short gap costs less than a long one"},
        {"v2", "lib/v2/api.h", "lib/very/long2.h", "a digit after a letter starts a word"},
        {"cpp", "src/x.cpp", "src/cxpxp.h", "the extension after \".\" is a word"},
        {"ed", "src/editor/x.c", "src/redo/x.c", "a folder's start beats its middle"},
    };
    for (const OrderCase& c : cases) {
        const std::optional<int> better = FuzzyScore(c.pattern, c.better);
        const std::optional<int> worse = FuzzyScore(c.pattern, c.worse);
        ASSERT_TRUE(better && worse) << c.pattern;
        EXPECT_GT(*better, *worse) << c.pattern << ": " << c.better << " over " << c.worse << " (" << c.why << ")";
    }
}

TEST(FuzzyMatchTest, TheBestPlacementIsFoundNotTheFirst) {
    // The greedy first placement of "ab" uses the "a" of "xa"; the best one uses the run
    // in the file name.
    const std::optional<int> spread = FuzzyScore("ab", "xa/yb/ab");
    const std::optional<int> run = FuzzyScore("ab", "ab");
    ASSERT_TRUE(spread && run);
    EXPECT_EQ(*spread, *run);
}

TEST(FuzzyMatchTest, CaseMakesNoDifferenceToTheScore) {
    EXPECT_EQ(FuzzyScore("strbuf", "src/util/strbuf.c"), FuzzyScore("StrBuf", "src/util/strbuf.c"));
    EXPECT_EQ(FoldAscii("Src/ÄB.C"), "src/Äb.c");
}

}  // namespace
}  // namespace lum
