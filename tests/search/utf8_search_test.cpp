// Search in a UTF-8 document: plain hits start and end between characters, whole words
// take letters of every script as word characters, ignoring case folds the Latin-1 letters
// in their UTF-8 form as well as ASCII, and a regular expression's "." and negated classes
// take one whole character.

#include <gtest/gtest.h>

#include "search/document_search.h"
#include "text/lum_doc.h"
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
    {"IgnoreCaseFoldsLatin1LettersUpward", "caf\xC3\xA9", "CAF\xC3\x89", false, false, 0},
    // 日 is E6 97 A5: its last byte is no Latin-1 letter's, so E6 97 85 is another character.
    {"IgnoreCaseLeavesOtherContinuationBytes", "\xE6\x97\x85", "\xE6\x97\xA5", false, false, kNoPos},
    {"IgnoreCaseLeavesOtherContinuationBytesUpward", "\xE6\x97\xA5", "\xE6\x97\x85", false, false, kNoPos},
    {"IgnoreCaseFoldsSharpUmlauts",
     "GR\xC3\x9C\xC3\x9F"
     "E",
     "gr\xC3\xBC\xC3\x9F"
     "e",
     false, false, 0},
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
                         [](const auto& test) { return std::string(test.param.name); });

struct RegexCase {
    const char* name;
    const char* text;
    const char* pattern;
    TextPos at;
    std::int32_t length;  // bytes
    bool matchCase = true;
};

const RegexCase kRegexCases[] = {
    {"DotTakesTwoBytes", "caf\xC3\xA9!", "caf.!", 0, 6},
    {"DotTakesFourBytes", "<\xF0\x9F\x98\x80>", "<.>", 0, 6},
    {"DotsCountCharacters", "x\xE6\x97\xA5\xE6\x9C\xACy", "x..y", 0, 8},
    {"TwoDotsDoNotFitOneCharacter", "x\xC3\xA9y", "x..y", kNoPos, 0},
    {"NegatedClassTakesACharacter",
     "a\xE6\x97\xA5"
     "b",
     "a[^x]b", 0, 5},
    {"ClosureEndsBetweenCharacters", "\xC3\xA9\xC3\xA9=", ".*=", 0, 5},
    {"MatchEndsOnAWholeCharacter", "ab\xC3\xA9", "b.$", 1, 3},
    // Classes name UTF-8 characters: a member of several bytes takes that character whole.
    {"ClassOfOneAccentedLetter", "cafe caf\xC3\xA9", "caf[\xC3\xA9]", 5, 5},
    {"ClassOfUmlauts", "x\xC3\xB6y", "x[\xC3\xA4\xC3\xB6\xC3\xBC]y", 0, 4},
    {"ClassIsNotItsBytes", "\xC3\xA9 C)", "[\xC3\xA9][\xC3\xA9]", kNoPos, 0},
    {"ClassLeadByteIsNoMember", "\xC3\xA8", "[\xC3\xA9]", kNoPos, 0},
    {"ClassOfThreeByteCharacter", "a\xE6\x97\xA5", "[\xE6\x97\xA5]", 1, 3},
    {"ClassMixesAsciiAndAccented", "-\xC3\xBC-u", "[u\xC3\xBC]+", 1, 2},
    {"NegatedClassSkipsItsMember", "\xC3\xA9\xC3\xA8", "[^\xC3\xA9]", 2, 2},
    {"NegatedClassRefusesItsMemberWhole", "\xC3\xA9", "^[^\xC3\xA9]", kNoPos, 0},
    {"RangeOfAccentedLetters", "z\xC3\xB1", "[\xC3\xA0-\xC3\xBF]", 1, 2},
    {"RangeEndsWhereWritten", "\xC3\x9F\xC3\xA0", "[\xC3\xA0-\xC3\xBF]", 2, 2},
    {"RangeFromAsciiToAccented", "\xC3\x80", "[A-\xC3\x80]", 0, 2},
    {"RangeAcrossByteLengths", "\xE2\x82\xAC", "[\xC3\xA0-\xF0\x9F\x98\x80]", 0, 3},
    {"ClosureOverAccentedClass", "\xC3\xA4\xC3\xB6\xC3\xBC!", "^[\xC3\xA4\xC3\xB6\xC3\xBC]*!", 0, 7},
    {"InvalidByteMemberMatchesThatByte", "a\xE9", "a[\xE9]", 0, 2},
    // Without regard to case a class takes both cases of its Latin-1 letters.
    {"IgnoreCaseClassTakesUpperCase", "CAF\xC3\x89", "caf[\xC3\xA9]", 0, 5, false},
    {"IgnoreCaseClassTakesLowerCase", "caf\xC3\xA9", "caf[\xC3\x89]", 0, 5, false},
    {"IgnoreCaseSharpSStaysAlone", "SS", "[\xC3\x9F]", kNoPos, 0, false},
    {"IgnoreCaseNoPartnerForTimesSign", "\xC3\xB7", "[\xC3\x97]", kNoPos, 0, false},
    // Literals fold their Latin-1 letters as plain search does.
    {"IgnoreCaseLiteralTakesUpperCase", "CAF\xC3\x89", "caf\xC3\xA9", 0, 5, false},
    {"IgnoreCaseLiteralTakesLowerCase", "caf\xC3\xA9", "CAF\xC3\x89", 0, 5, false},
    {"IgnoreCaseLiteralBeforeClosure", "\xC3\xA9\xC3\xA9!", "\xC3\x89.*!", 0, 5, false},
    {"IgnoreCaseLiteralLeavesOtherContinuationBytes", "\xE6\x97\x85", "\xE6\x97\xA5", kNoPos, 0, false},
    {"IgnoreCaseLiteralTimesSignStays", "\xC3\xB7", "\xC3\x97", kNoPos, 0, false},
    {"MatchCaseLiteralKeepsCase", "CAF\xC3\x89", "caf\xC3\xA9", kNoPos, 0},
    {"MatchCaseClassKeepsCase", "CAF\xC3\x89", "CAF[\xC3\xA9]", kNoPos, 0},
};

class Utf8RegexTest : public ::testing::TestWithParam<RegexCase> {};

TEST_P(Utf8RegexTest, DotAndClassesTakeWholeCharacters) {
    const RegexCase& c = GetParam();
    CLumDoc doc;
    ASSERT_TRUE(doc.Buffer().Assign(c.text));
    doc.SetEncoding(TextEncoding::Utf8);
    EXPECT_EQ(FindRegex(doc, 0, c.pattern, c.matchCase, true), c.at);
    if (c.at != kNoPos) {
        EXPECT_EQ(doc.HintValue(), c.length);
    }
}

INSTANTIATE_TEST_SUITE_P(Utf8, Utf8RegexTest, ::testing::ValuesIn(kRegexCases),
                         [](const auto& test) { return std::string(test.param.name); });

// In a document of a byte per character a class's members are bytes, as they always were:
// "[é]" written in UTF-8 is the class of the bytes C3 and A9.
TEST(CodePageSearch, ClassMembersAreBytes) {
    struct Case {
        const char* text;
        const char* pattern;
        TextPos at;
    } const cases[] = {
        {"x\xA9", "[\xC3\xA9]", 1},
        {"x\xC3\xA9", "[\xC3\xA9][\xC3\xA9]", 1},
        {"\xE9", "[\xE0-\xFF]", 0},
        {"\xC3\xA9", "[^\xC3]", 1},
    };
    for (const Case& c : cases) {
        CLumDoc doc;
        ASSERT_TRUE(doc.Buffer().Assign(c.text));
        doc.SetEncoding(TextEncoding::Ansi);
        EXPECT_EQ(FindRegex(doc, 0, c.pattern, true, true), c.at) << c.pattern;
    }
}

// The same bytes read one per character: the old byte rules hold.
TEST(CodePageSearch, BytesStillMatchAnywhere) {
    TextBuffer buffer;
    ASSERT_TRUE(buffer.Assign("\xC3\xA9x"));
    EXPECT_EQ(FindPlain(buffer, 0, "\xA9x", true, false, true), 1);
}

// Ignoring case folds only ASCII letters in a code-page document, plain and regular: the
// bytes of "É" in UTF-8 are two other characters there.
TEST(CodePageSearch, IgnoreCaseFoldsAsciiOnly) {
    struct Case {
        const char* text;
        const char* find;
        bool regex;
        TextPos at;
    } const cases[] = {
        {"CAF\xC3\x89", "caf\xC3\xA9", false, kNoPos}, {"CAF\xC3\x89", "caf\xC3\xA9", true, kNoPos},
        {"caf\xC3\xA9", "CAF\xC3\x89", true, kNoPos},  {"CAF\xC3\x89", "caf\xC3\x89", false, 0},
        {"CAF\xC3\x89", "caf\xC3\x89", true, 0},
    };
    for (const Case& c : cases) {
        CLumDoc doc;
        ASSERT_TRUE(doc.Buffer().Assign(c.text));
        doc.SetEncoding(TextEncoding::Ansi);
        const TextPos at =
            c.regex ? FindRegex(doc, 0, c.find, false, true) : FindPlain(doc.Buffer(), 0, c.find, false, false, true);
        EXPECT_EQ(at, c.at) << c.find << (c.regex ? " as a pattern" : "");
    }
}

}  // namespace
}  // namespace lum::test
