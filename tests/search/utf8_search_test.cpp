// Plain search in a UTF-8 document: hits start and end between characters, whole words
// take letters of every script as word characters, and ignoring case folds the Latin-1
// letters in their UTF-8 form as well as ASCII.

#include <gtest/gtest.h>

#include "search/document_search.h"
#include "text/text_buffer.h"

namespace lum::test {
namespace {

struct SearchCase {
    const char* name;
    const char* text;
    const char* find;
    bool matchCase;
    bool wholeWord;
    TextPos expected;  // first hit searching down from 0
};

const SearchCase kCases[] = {
    {"CafeWholeWord", "cafés caf\xC3\xA9, caf\xC3\xA9", "caf\xC3\xA9", true, true, 7},
    {"CafeNotInsideLongerWord", "caf\xC3\xA9s", "caf\xC3\xA9", true, true, kNoPos},
    {"CafeBeforeJapaneseIsInsideAWord", "caf\xC3\xA9\xE6\x97\xA5", "caf\xC3\xA9", true, true, kNoPos},
    {"CafeBeforeDashIsAWord", "caf\xC3\xA9\xE2\x80\x94x", "caf\xC3\xA9", true, true, 0},
    {"IgnoreCaseFoldsLatin1Letters", "CAF\xC3\x89", "caf\xC3\xA9", false, false, 0},
    {"IgnoreCaseFoldsSharpUmlauts", "GR\xC3\x9C\xC3\x9F" "E", "gr\xC3\xBC\xC3\x9F" "e", false, false, 0},
    {"MatchCaseKeepsLatin1Case", "CAF\xC3\x89 caf\xC3\xA9", "caf\xC3\xA9", true, false, 6},
    {"MultiplicationSignIsNoLetter", "\xC3\x97", "\xC3\xB7", false, false, kNoPos},
    // The last byte of "é" followed by "x" is no hit for those bytes: it ends a character.
    {"NoHitStartsInsideACharacter", "\xC3\xA9x \xA9x", "\xA9x", true, false, 4},
    {"NoHitEndsInsideACharacter", "a\xE6\x97\xA5 a\xE6", "a\xE6", true, false, 5},
    {"JapaneseWholeWord", "\xE6\x97\xA5\xE6\x9C\xAC \xE6\x97\xA5", "\xE6\x97\xA5", true, true, 7},
};

class Utf8SearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Utf8SearchTest, FindsWholeCharactersOnly) {
    const SearchCase& c = GetParam();
    TextBuffer buffer;
    buffer.SetUtf8(true);
    ASSERT_TRUE(buffer.Assign(c.text));
    EXPECT_EQ(FindPlain(buffer, 0, c.find, c.matchCase, c.wholeWord, true), c.expected);
    // Searching up from the end finds the last hit; for one hit it is the same.
    const TextPos up = FindPlain(buffer, buffer.Length(), c.find, c.matchCase, c.wholeWord, false);
    EXPECT_EQ(up >= 0, c.expected >= 0);
}

INSTANTIATE_TEST_SUITE_P(Utf8, Utf8SearchTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same bytes read one per character: the old byte rules hold.
TEST(CodePageSearch, BytesStillMatchAnywhere) {
    TextBuffer buffer;
    ASSERT_TRUE(buffer.Assign("\xC3\xA9x"));
    EXPECT_EQ(FindPlain(buffer, 0, "\xA9x", true, false, true), 1);
}

}  // namespace
}  // namespace lum::test
