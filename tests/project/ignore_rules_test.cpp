/*
 * Checks which paths a stack of ignore patterns leaves out. The patterns are pushed as the text of
 * one file together with the folder they apply to, "" for the root or "sub/" with its slash; a
 * query then gives a path from the root and says whether it is a folder. The tests pass in texts
 * and paths alone, so nothing has to exist on disk. They go from single patterns, through one
 * built to be costly, to two files on the stack at once.
 */
#include "project/ignore_rules.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

struct RuleCase {
    const char* rules;  // one ".gitignore" at the root
    const char* path;
    // The caller says what the path is, since a pattern such as "build/" matches a folder and not
    // a file of that name.
    bool folder;
    bool ignored;
};

TEST(IgnoreRulesTest, OneFileOfPatterns) {
    const RuleCase cases[] = {
        {"*.o\n", "main.o", false, true},
        {"*.o\n", "src/deep/main.o", false, true},  // a name at any depth
        {"*.o\n", "main.c", false, false},
        {"*.o\n", "main.o.c", false, false},
        {"build/\n", "build", true, true},
        {"build/\n", "build", false, false},  // folders only
        {"build/\n", "src/build", true, true},
        {"/build\n", "build", true, true},  // anchored to the root
        {"/build\n", "src/build", true, false},
        {"doc/*.txt\n", "doc/a.txt", false, true},  // a "/" inside anchors too
        {"doc/*.txt\n", "x/doc/a.txt", false, false},
        {"doc/*.txt\n", "doc/sub/a.txt", false, false},  // "*" stays in its component
        {"**/gen\n", "gen", true, true},
        {"**/gen\n", "a/b/gen", true, true},
        {"doc/**/*.txt\n", "doc/a.txt", false, true},  // "**" is none or more components
        {"doc/**/*.txt\n", "doc/a/b/c.txt", false, true},
        {"out/**\n", "out/x", false, true},
        {"out/**\n", "out", true, false},                  // everything below, not the folder
        {"*.log\n!keep.log\n", "keep.log", false, false},  // the last match decides
        {"*.log\n!keep.log\n", "drop.log", false, true},
        {"!keep.log\n*.log\n", "keep.log", false, true},
        {"# comment\n\n  \n", "# comment", false, false},
        {"\\#hash\n", "#hash", false, true},
        {"\\!bang\n", "!bang", false, true},
        {"trailing   \n", "trailing", false, true},  // trailing blanks dropped
        {"blank\\ \n", "blank ", false, true},       // unless escaped
        {"a?c\n", "abc", false, true},
        {"[ab]x\n", "bx", false, true},
        {"[!ab]x\n", "bx", false, false},
        {"*.o\r\n", "main.o", false, true},        // CR LF lines
        {"Makefile\n", "makefile", false, false},  // names keep their case
        {"/\n", "anything", false, false},         // a pattern of nothing
    };
    for (const RuleCase& c : cases) {
        // A new object for each row, or the patterns of earlier rows would still count.
        IgnoreRules rules;
        rules.Push(c.rules, "");
        EXPECT_EQ(rules.IsIgnored(c.path, c.folder), c.ignored) << '"' << c.rules << "\" on " << c.path;
    }
}

TEST(IgnoreRulesTest, APatternMadeToTryEverySplitGivesUp) {
    std::string pattern;
    std::string path;
    for (int i = 0; i < 24; ++i)
        pattern += "**/a/";
    for (int i = 0; i < 60; ++i)
        path += "a/";
    IgnoreRules rules;
    // Both patterns go into one object, so the second query shows that nothing spent on the first
    // path is held against the next one.
    rules.Push(pattern + "b\n**/**/c.o\n", "");
    EXPECT_FALSE(rules.IsIgnored(path + "x", false));
    EXPECT_TRUE(rules.IsIgnored("deep/er/c.o", false)) << "the next path starts afresh";
}

TEST(IgnoreRulesTest, ADeeperFileAppliesBelowItsFolderAndBeforeAHigherOne) {
    IgnoreRules rules;
    rules.Push("*.tmp\n", "");
    rules.Push("!keep.tmp\n/local\n", "sub/");
    EXPECT_FALSE(rules.IsIgnored("sub/keep.tmp", false));
    // No pattern of sub/ matches this name, so the decision falls to "*.tmp" of the root.
    EXPECT_TRUE(rules.IsIgnored("sub/other.tmp", false));
    EXPECT_TRUE(rules.IsIgnored("keep.tmp", false)) << "the deeper file's patterns stay below its folder";
    EXPECT_TRUE(rules.IsIgnored("sub/local", false)) << "anchored to sub/";
    EXPECT_FALSE(rules.IsIgnored("local", false));
    // The leading "/" ties the pattern to sub/ itself, not to the folders below it.
    EXPECT_FALSE(rules.IsIgnored("sub/x/local", false));
    // Takes off the file pushed last. With "!keep.tmp" gone, "*.tmp" of the root decides about
    // sub/keep.tmp again.
    rules.Pop();
    EXPECT_EQ(rules.Depth(), 1u);
    EXPECT_TRUE(rules.IsIgnored("sub/keep.tmp", false));
}

}  // namespace
}  // namespace lum
