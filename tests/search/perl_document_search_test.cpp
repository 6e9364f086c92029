// Find next, Replace and Replace all in a document with Perl-syntax patterns.

#include "search/document_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_search_fixture.h"
#include "search/pattern_report.h"

namespace lum {
namespace {

// The defaults are those of most tests here: downwards, case-sensitive, parts of words allowed.
SearchOptions Perl(bool down = true, bool matchCase = true, bool wholeWord = false) {
    SearchOptions options;
    options.regex = true;
    options.syntax = RegexSyntax::Perl;
    options.down = down;
    options.matchCase = matchCase;
    options.wholeWord = wholeWord;
    return options;
}

class PerlDocumentSearchTest : public test::DocumentSearchFixture {
protected:
    // The text in encoding, searched from its start.
    void SetText(std::string_view text, TextPos gapAt = -1, TextEncoding encoding = TextEncoding::Utf8) {
        // This hides the base fixture's SetText and also resets the search state, so a test that
        // wants another caret or selection has to set it after this call.
        doc.SetEncoding(encoding);
        DocumentSearchFixture::SetText(text, gapAt);
        caret = 0;
        selStart = selEnd = lastFound = -1;
    }

    // Each call of Next goes on from the state the one before left in the fixture, so the caller
    // sets caret and lastFound first. The limit of ten ends the walk even if the search keeps
    // finding the same place.
    std::vector<TextPos> Walk(const std::string& pattern, SearchOptions options) {
        std::vector<TextPos> found;
        for (int i = 0; i < 10; ++i) {
            const FindNextResult result = Next(pattern, options);
            if (result.match < 0)
                break;
            found.push_back(result.match);
        }
        return found;
    }

    // Works on the document directly and takes no caret or selection. Without a cancel function an
    // empty one is passed on.
    ReplaceAllResult ReplaceAllOf(const std::string& find, const std::string& replacement,
                                  SearchOptions options = Perl(), const ReplaceCancelFn& cancelled = {}) {
        return ReplaceAll(doc, {find, replacement, options, {}, cancelled});
    }
};

TEST_F(PerlDocumentSearchTest, FindNextWalksDownAndUpOverEveryMatch) {
    for (TextPos gap : {-1, 7}) {
        SetText("foo1 foo22\nbar foo3\n", gap);
        EXPECT_EQ(Walk("foo\\d+", Perl()), (std::vector<TextPos>{0, 5, 15})) << "gap " << gap;
        EXPECT_EQ(ui.messages.back().text, "No more occurences of 'foo\\d+'");
        EXPECT_EQ(doc.HintValue(), 4) << "the length of the last match";
        // The walk down ended behind the last match. The walk up needs the caret at the end of the
        // text and no last match, and then gives the same three places in reverse.
        caret = doc.Buffer().Length();
        lastFound = -1;
        EXPECT_EQ(Walk("foo\\d+", Perl(false)), (std::vector<TextPos>{15, 5, 0}));
    }
}

TEST_F(PerlDocumentSearchTest, EachLineIsMatchedWholeFromWhereTheSearchStarts) {
    // pos is the caret the search starts from. An at of -1 means no match, and a length of 0 an
    // empty one.
    struct Case {
        const char* text;
        TextPos pos;
        const char* pattern;
        bool down;
        TextPos at;
        std::int32_t length;
    } cases[] = {
        {"ab\nb\n", 1, "^b", true, 3, 1},        // ^ stands at the line's start only
        {"ab\nab\n", 1, "(?<=a)b", true, 1, 1},  // the lookbehind sees the text before
        {"ab\ncd\n", 0, "b\\nc", true, -1, 0},   // no match crosses a line end
        {"ab\ncd\n", 0, "b$", true, 1, 1},
        {"one\ntwo\n", 0, "^$", true, -1, 0},  // the place behind the last line is none
        {"one\n\ntwo\n", 0, "^$", true, 4, 0},
        {"x = 1; y = 22;", 14, "\\d+", false, 12, 1},  // up: the nearest start before
        {"x = 1; y = 22;", 9, "\\d+", false, 11, 2},   // up: a match from the start on first
        {"ab ab\nzz\n", 8, "a(?=b)", false, 3, 1},     // up: from the lines above
        {"Caf\xC3\xA9 caf\xC3\xA9", 1, "CAF\xC3\x89", true, 6, 5},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        // Only the row with the accented capitals ignores case. It finds the lower-case word at 6,
        // five bytes long because its last letter takes two.
        const bool matchCase = std::string(c.pattern) != "CAF\xC3\x89";
        lastFound = -1;
        caret = c.pos;
        const FindNextResult result = Next(c.pattern, Perl(c.down, matchCase));
        EXPECT_EQ(result.match, c.at) << c.text << " / " << c.pattern;
        if (c.at >= 0) {
            EXPECT_EQ(result.emptyMatch, c.length == 0) << c.pattern;
            // An empty match is reported with length 1 and told apart by emptyMatch: "^$" finds
            // the blank line at 4 with length 1 and the flag set.
            EXPECT_EQ(result.length, std::max(c.length, 1)) << c.pattern;
        }
    }
}

TEST_F(PerlDocumentSearchTest, WholeWordAndCaseAreOptionsOfThePattern) {
    SetText("concat cat Cat\n");
    caret = 0;
    // The "cat" inside "concat" at 3 has a letter before it, so the first whole word is at 7. The
    // second call goes on from there and finds none, as "Cat" at 11 differs in case.
    EXPECT_EQ(Next("cat", Perl(true, true, true)).match, 7);
    EXPECT_EQ(Next("cat", Perl(true, true, true)).match, -1);
    lastFound = -1;
    caret = 0;
    EXPECT_EQ(Walk("cat", Perl(true, false, true)), (std::vector<TextPos>{7, 11}));
}

TEST_F(PerlDocumentSearchTest, ABadPatternOrARunawayMatchIsToldOnceAndChangesNothing) {
    // Caret, selection and last match get values of their own, so that a search that fails can be
    // seen to leave the last match at 1. The second line is for the runaway pattern further down.
    SetText("abc\n" + std::string(40, 'a') + "!\n");
    caret = 2;
    selStart = 1;
    selEnd = 2;
    lastFound = 1;
    // The pattern is four characters long, so offset 4 is its end, where the parenthesis was still
    // missing.
    FindNextResult result = Next("(abc", Perl());
    EXPECT_TRUE(result.invalidPattern);
    EXPECT_EQ(result.match, 1) << "the last match stays";
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Invalid regular expression: missing closing parenthesis at offset 4");
    EXPECT_EQ(ui.messages[0].caption, "");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);

    lastFound = -1;
    // Nested repeats can split forty letters in a huge number of ways, and the "!" makes each of
    // them fail at "$". The match is given up and reported through the same invalidPattern flag,
    // but with a text of its own.
    result = Next("(a+)+$", Perl());
    EXPECT_TRUE(result.invalidPattern);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, RunawayPatternText(""));
}

// matchCase comes last and has a default, so only the rows that ignore case need to give it.
struct ReplaceCase {
    const char* text;
    const char* find;
    const char* replacement;
    const char* result;
    long count;
    bool matchCase = true;
};

TEST_F(PerlDocumentSearchTest, ReplaceAllExpandsGroupsInEveryMatch) {
    // In "xxab" the four matches of "x*" are "xx" and the empty ones before "a", before "b" and at
    // the line's end, which gives "--a-b-". A group that took no part expands to nothing, so
    // "(a)|(b)" turns "a" into "<a|>". "^" matches twice in "a\nb\n", since no line follows the
    // last line feed.
    const ReplaceCase cases[] = {
        {"item_12 x_3\nnone\nz_9\n", "(\\w+)_(\\d+)", "$2_$1", "12_item 3_x\nnone\n9_z\n", 3},
        {"luaH_get(t); luaH_set(t);\n", "luaH_(\\w+)", "LUAH_\\1", "LUAH_get(t); LUAH_set(t);\n", 2},
        {"a=1 b=2", "(?<key>\\w+)=(?<val>\\w+)", "${val}=${key}", "1=a 2=b", 2},
        {"ab", "(a)|(b)", "<$1|$2>", "<a|><|b>", 2},
        {"abc\n", "x*", "-", "-a-b-c-\n", 4},  // an empty match at every place
        {"xxab\n", "x*", "-", "--a-b-\n", 4},  // as Perl: empty right after xx
        {"a\nb\n", "^", "> ", "> a\n> b\n", 2},
        {"a\nb", "$", ";", "a;\nb;", 2},
        {"aaa", "(?<=a)a", "b", "abb", 2},  // matches of the line as it was
        {"AB ab Ab", "ab", "x", "x x x", 3, false},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9", "e", "ete", 2, false},
        {"one two", "\\s+", "\\n", "one\ntwo", 1},  // a line feed put in
        {"x\n", "y", "z", "x\n", 0},
        {"", "^$", "empty", "empty", 1},
    };
    for (const ReplaceCase& c : cases) {
        for (TextPos gap : {-1, 1}) {
            // The gap is held within the text: the empty text gets 0 in place of 1, while -1 is
            // passed on unchanged. Where the gap lies must make no difference to the result.
            SetText(c.text, std::min<TextPos>(gap, static_cast<TextPos>(std::string_view(c.text).size())));
            const ReplaceAllResult result = ReplaceAllOf(c.find, c.replacement, Perl(true, c.matchCase));
            EXPECT_EQ(Text(), c.result) << c.text << " / " << c.find << " -> " << c.replacement;
            EXPECT_EQ(result.count, c.count) << c.find;
            EXPECT_EQ(result.end, ReplaceAllEnd::Completed);
            EXPECT_TRUE(doc.Buffer().CheckInvariants());
        }
    }
    // This covers the row without a match as well: finding nothing is no reason for a message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PerlDocumentSearchTest, ReplaceAllInAWindows1252DocumentTakesBytesAsCharacters) {
    // The byte 0xE9 alone would be no valid UTF-8. Here it is one letter, folds with 0xC9 and
    // counts as a word character, so "\\b" holds behind it.
    SetText("Caf\xE9 CAF\xC9 cafe\n", -1, TextEncoding::Ansi);
    const ReplaceAllResult result = ReplaceAllOf("caf\xE9\\b", "[$0]", Perl(true, false));
    EXPECT_EQ(Text(), "[Caf\xE9] [CAF\xC9] cafe\n");
    EXPECT_EQ(result.count, 2);
    SetText("\xE9l\xE8ve\n", -1, TextEncoding::Ansi);
    // The whole line is matched only if both accented bytes count as word characters; otherwise
    // "^\\w+$" finds nothing and the text stays as it was.
    ReplaceAllOf("^\\w+$", "<$0>");
    EXPECT_EQ(Text(), "<\xE9l\xE8ve>\n");
}

TEST_F(PerlDocumentSearchTest, ReplaceAllCountsWithEveryEngine) {
    SetText("a.b a.b\n");
    SearchOptions plain;
    // With default options "." is plain text and occurs twice. Taken as a pattern it would match
    // all seven characters.
    EXPECT_EQ(ReplaceAllOf(".", "!", plain).count, 2);
    SearchOptions classic;
    classic.regex = true;
    // This runs on the result of the replacement before, "a!b a!b", so the final text shows the
    // work of both engines.
    EXPECT_EQ(ReplaceAllOf("b", "c", classic).count, 2);
    EXPECT_EQ(Text(), "a!c a!c\n");
}

TEST_F(PerlDocumentSearchTest, ABadPatternOrReplacementChangesNothingAndSaysWhy) {
    SetText("a_1 b_2\n");
    // The first call fails in the pattern, whose ten characters end with a group still open. The
    // second has a good pattern with two groups, but its replacement asks for a third. Both end as
    // InvalidPattern, and the offset in the second message counts within the replacement text.
    ReplaceAllResult result = ReplaceAllOf("(\\w+_(\\d+)", "$1");
    EXPECT_EQ(result.end, ReplaceAllEnd::InvalidPattern);
    result = ReplaceAllOf("(\\w+)_(\\d+)", "$3_$1");
    EXPECT_EQ(result.end, ReplaceAllEnd::InvalidPattern);
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(Text(), "a_1 b_2\n");
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "Invalid regular expression: missing closing parenthesis at offset 10");
    EXPECT_EQ(ui.messages[1].text, "Invalid replacement text: reference to a missing group 3 at offset 0");
}

TEST_F(PerlDocumentSearchTest, ARunawayMatchStopsReplaceAllAndKeepsWhatWasDone) {
    const std::string runaway = std::string(40, 'a') + "!";
    SetText("aa_1\n" + runaway + "\naa_1\n");
    // The first line matches as "aa" and "_1" and becomes "X". The second runs away, so the third
    // is never reached, though it would match just as the first did.
    const ReplaceAllResult result = ReplaceAllOf("^(a+)+(_1|$)", "X");
    EXPECT_EQ(result.end, ReplaceAllEnd::Runaway);
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(Text(), "X\n" + runaway + "\naa_1\n");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, RunawayPatternText(""));
    EXPECT_EQ(ReplacedCountNote(result), "1 occurrence replaced (stopped)");
}

TEST_F(PerlDocumentSearchTest, CancelStopsReplaceAllBetweenReplacementsAndLosesNothing) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "k_" + std::to_string(i) + "\n";
    SetText(text);
    long asked = 0;
    // The answer is yes from the third question on. How many replacements lie between two
    // questions is left open, so the test only asks for a count above 0 and below 2000.
    const ReplaceAllResult result = ReplaceAllOf("(\\w)_(\\d+)", "$2_$1", Perl(), [&] { return ++asked >= 3; });
    EXPECT_EQ(result.end, ReplaceAllEnd::Cancelled);
    EXPECT_GT(result.count, 0);
    EXPECT_LT(result.count, 2000);
    // Exactly the first count lines changed; every other line is as it was.
    std::string expected;
    // The expected text is built from the reported count, so a count that does not agree with the
    // changes made fails here too.
    for (int i = 0; i < 2000; ++i)
        expected += i < result.count ? std::to_string(i) + "_k\n" : "k_" + std::to_string(i) + "\n";
    EXPECT_EQ(Text(), expected);
    EXPECT_TRUE(ui.messages.empty()) << "the user's own doing";
    EXPECT_EQ(ReplacedCountNote(result), std::to_string(result.count) + " occurrences replaced (stopped)");

    SetText("abab\n");
    SearchOptions plain;
    // The function says yes at once, and still one of the two matches is replaced.
    EXPECT_EQ(ReplaceAllOf("ab", "x", plain, [] { return true; }).count, 1) << "plain: stops after the first";
}

TEST_F(PerlDocumentSearchTest, TheCountNoteSaysHowMany) {
    // The wording follows the count, with the singular for 1 alone. A run that completed gets no
    // "(stopped)" behind it.
    EXPECT_EQ(ReplacedCountNote({kNoPos, 0, ReplaceAllEnd::Completed}), "No occurrences replaced");
    EXPECT_EQ(ReplacedCountNote({0, 1, ReplaceAllEnd::Completed}), "1 occurrence replaced");
    EXPECT_EQ(ReplacedCountNote({9, 12, ReplaceAllEnd::Completed}), "12 occurrences replaced");
}

TEST_F(PerlDocumentSearchTest, ReplaceExpandsTheGroupsOfTheMatchFoundAgainAtTheSelection) {
    SetText("x luaH_get y\n");
    // The selection runs from 2 up to but not including 10, the eight characters of "luaH_get".
    // The pattern is matched there again to get the text of group 1, "get".
    EXPECT_EQ(ReplacementFor(doc, 2, 10, "luaH_(\\w+)", "LUAH_\\1", Perl()), "LUAH_get");
    // A selection that is no match of the pattern stands for the whole match.
    EXPECT_EQ(ReplacementFor(doc, 0, 1, "luaH_(\\w+)", "[$0|\\1]", Perl()), "[x|]");
    SearchOptions classic;
    classic.regex = true;
    EXPECT_EQ(ReplacementFor(doc, 2, 10, "luaH_", "$0\\1", classic), "$0\\1") << "the classic text is as written";
    EXPECT_TRUE(ui.messages.empty());
    // This pattern has no group, so the reference cannot be expanded. The answer is no value at
    // all, not an empty text, which would be a valid replacement.
    EXPECT_EQ(ReplacementFor(doc, 2, 10, "luaH_", "\\1", Perl()), std::nullopt);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Invalid replacement text: reference to a missing group 1 at offset 0");
}

TEST_F(PerlDocumentSearchTest, TheSearchBoxKeepsTheSyntaxInItsOptionWord) {
    const SearchOptions perl = Perl(false, true, true);
    // Comparing the whole word, not single bits, also shows that no further flag is set.
    EXPECT_EQ(perl.Flags(), kSearchUp | kSearchWholeWord | kSearchMatchCase | kSearchRegex | kSearchPerl);
    const SearchOptions back = SearchOptions::FromFlags(perl.Flags());
    EXPECT_TRUE(back.IsPerl());
    EXPECT_FALSE(back.down);
    SearchOptions classic;
    classic.regex = true;
    EXPECT_EQ(classic.Flags() & kSearchPerl, 0u);
    EXPECT_FALSE(SearchOptions::FromFlags(kSearchDown | kSearchRegex).IsPerl()) << "an older entry is classic";
}

}  // namespace
}  // namespace lum
