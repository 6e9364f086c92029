/*
 * Checks how a command line is cut into words: blanks separate, quotes and backslashes keep blanks
 * inside a word.
 */
#include "platform/command_words.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(CommandWordsTest, SplitsLikeAShellWithoutExpanding) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"make  -f  build.mak", {"make", "-f", "build.mak"}},
        {"cc \"my file.c\" -o 'out put'", {"cc", "my file.c", "-o", "out put"}},
        {"echo \"a\\\"b\" 'c\\d'", {"echo", "a\"b", "c\\d"}},
        {"echo a\\ b $HOME *.c", {"echo", "a b", "$HOME", "*.c"}},
        {"echo \"\" ''", {"echo", "", ""}},
        {"x\"y z\"w", {"xy zw"}},
        {"echo \"unterminated word", {"echo", "unterminated word"}},
    };
    // Quotes may sit inside a word, empty quotes still make one, and a missing closing quote ends
    // with the line.
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandWords(c.line), c.words) << c.line;
}

}  // namespace
}  // namespace lum
