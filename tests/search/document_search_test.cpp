/*
 * Runs plain and regex searches, find-next and replace-all on a small document held by the fixture
 * and checks positions, messages and resulting text. Most tests load a text with SetText, make a
 * call and compare the byte offset it returns, where -1 means no match. After a successful
 * FindRegex the length of the match is read from the document's hint value. The find-next tests
 * are sequences: each Next call goes on from the caret, selection and last-found position left by
 * the one before, so their order matters.
 */
#include "search/document_search.h"

#include <gtest/gtest.h>

#include <array>

#include "document_search_fixture.h"
#include "search/regex.h"

namespace lum {
namespace {

using DocumentSearchTest = test::DocumentSearchFixture;

// With the word flag a match needs non-word bytes on both sides. In "xab ab" the "ab" at 1 follows
// an x, so searching down from 0 gives 4, and searching up from 3 gives -1.
TEST_F(DocumentSearchTest, PlainSearch) {
    struct Case {
        const char* text;
        TextPos pos;
        const char* find;
        bool matchCase;
        bool word;
        bool down;
        TextPos result;
    } cases[] = {
        {"abc abc\n", 0, "abc", true, false, true, 0},
        {"abc abc\n", 1, "abc", true, false, true, 4},
        {"abc abc\n", 5, "abc", true, false, true, -1},
        {"abc abc\n", 8, "abc", true, false, false, 4},
        {"xab ab\n", 0, "ab", true, true, true, 4},
        {"xab ab\n", 7, "ab", true, true, false, 4},
        {"xab ab\n", 3, "ab", true, true, false, -1},
        {"xx ABC", 0, "abc", false, false, true, 3},
        {"xx ABC", 0, "abc", true, false, true, -1},
        {"end", 0, "d", true, false, true, 2},  // the last byte of the text can match
        {"", 0, "a", true, false, true, -1},
        {"a\xe4"
         "b",
         0, "\xe4", false, true, true, -1},  // a-umlaut is a word character
    };
    for (const Case& c : cases) {
        // Each case runs with two gap arguments, and the result must not depend on them. The 2
        // falls inside the first "abc" of the longer texts; it is cut to the text size, so the
        // empty text gets 0, while -1 passes through unchanged.
        for (TextPos gap : {-1, 2}) {
            SetText(c.text, std::min<TextPos>(gap, static_cast<TextPos>(std::string_view(c.text).size())));
            EXPECT_EQ(FindPlain(doc.Buffer(), c.pos, c.find, c.matchCase, c.word, c.down), c.result)
                << c.text << " / " << c.find << " from " << c.pos;
        }
    }
}

// Offsets in this text: "abc" is 0 to 2, the two x are 4 and 5, "ABC" is 7 to 9. A downward search
// from 1 therefore passes the lower-case "abc" and finds 7 when case is ignored, and nothing when
// it counts.
TEST_F(DocumentSearchTest, RegexSearch) {
    SetText("abc\nxx ABC\n");
    EXPECT_EQ(FindRegex(doc, 1, "^b", true, true), 1);  // "^" matches where the search starts
    EXPECT_EQ(doc.HintValue(), 1);
    EXPECT_EQ(FindRegex(doc, 0, "a.c", false, true), 0);
    EXPECT_EQ(FindRegex(doc, 1, "a.c", false, true), 7);
    EXPECT_EQ(doc.HintValue(), 3);
    EXPECT_EQ(FindRegex(doc, 1, "a.c", true, true), -1);
    EXPECT_EQ(FindRegex(doc, 10, "x+", true, false), 5);  // the nearest start before 10
    EXPECT_EQ(doc.HintValue(), 1);
    // An upward search tries the start position itself. From 10 the nearest start is the second x,
    // so "x+" covers one byte; from 4 it starts on the first x and covers both.
    EXPECT_EQ(FindRegex(doc, 4, "x+", true, false), 4);
    EXPECT_EQ(doc.HintValue(), 2);
    EXPECT_TRUE(ui.messages.empty());
    // A malformed pattern returns -1 just as a failed search does. What tells them apart is
    // RegexError and the single message; the plain miss above left the message list empty.
    EXPECT_EQ(FindRegex(doc, 0, "a$b", true, true), -1);
    EXPECT_TRUE(RegexError);
    ASSERT_EQ(ui.messages.size(), 1u);
}

TEST_F(DocumentSearchTest, FindNextStepsAndSaysWhenThereIsNoMore) {
    SetText("abc abc\n");
    SearchOptions down;
    EXPECT_EQ(Next("abc", down).match, 0);
    EXPECT_EQ(Next("abc", down).match, 4);
    EXPECT_EQ(Next("abc", down).match, -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "No more occurences of 'abc'");
    EXPECT_EQ(Next("abc", down).match, 4);  // starts at the caret again
    // Clearing the last-found position makes the next call a first search, so a miss is worded
    // "Cannot find" and not "No more". Two messages have been given by then, hence back().
    lastFound = -1;
    caret = 0;
    EXPECT_EQ(Next("zzz", down).match, -1);
    EXPECT_EQ(ui.messages.back().text, "Cannot find 'zzz'");
}

TEST_F(DocumentSearchTest, RegexFindNextUpStepsBackPastTheCurrentMatch) {
    SetText("ab ab ab\n");
    SearchOptions up;
    up.regex = true;
    up.down = false;
    // Offset 8 is the line feed behind the last "ab", so the upward search has all three matches
    // before it.
    caret = 8;
    EXPECT_EQ(Next("ab", up).match, 6);
    EXPECT_EQ(Next("ab", up).match, 3);
    EXPECT_EQ(Next("ab", up).match, 0);
    // At the first match of the text there is none before it: the search says so instead of
    // selecting the same match again and again.
    EXPECT_EQ(Next("ab", up).match, -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "No more occurences of 'ab'");
}

TEST_F(DocumentSearchTest, ReplaceAll) {
    SetText("aaa\n");
    // The result is the position of the last replacement in the new text: each "a" grows to two
    // bytes, so the three go in at 0, 2 and 4. Inserted text is not searched again, otherwise this
    // call would never end.
    EXPECT_EQ(ReplaceAllInDocument(doc, "a", "aa", true, false, false), 4);
    EXPECT_EQ(Text(), "aaaaaa\n");
    SetText("one two one\n");
    EXPECT_EQ(ReplaceAllInDocument(doc, "o.e", "1", true, false, true), 6);
    EXPECT_EQ(Text(), "1 two 1\n");
    SetText("abc\n");
    // Without a match the result is -1 and the text stays as it was.
    EXPECT_EQ(ReplaceAllInDocument(doc, "zz", "y", true, false, false), -1);
    EXPECT_EQ(Text(), "abc\n");
    EXPECT_TRUE(doc.Buffer().CheckInvariants());
}

// However many matches it replaced, Replace all is one undo step, plain or by pattern.
TEST_F(DocumentSearchTest, ReplaceAllIsUndoneAndRedoneWhole) {
    std::string start;
    for (int i = 0; i < 413; ++i)
        start += "lua_State *L;\n";
    for (bool regex : {false, true}) {
        SetText(start);
        // Forgets the history so far, so that the step counted below can only come from the
        // replacement.
        doc.ClearUndoHistory();
        // Both patterns cover the whole of "lua_State", so the two rounds must produce the same
        // text, "State *L;" on every line.
        ASSERT_GE(ReplaceAllInDocument(doc, regex ? "lua_[A-Z][a-z]*" : "lua_State", "State", true, false, regex), 0);
        const std::string replaced = Text();
        ASSERT_EQ(replaced.find("lua_"), std::string::npos);
        EXPECT_EQ(doc.UndoRecords().Steps(), 1);
        std::int32_t line = 0;
        EXPECT_EQ(doc.Undo(line), 0);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of 5,782 bytes
        // each.
        EXPECT_TRUE(Text() == start) << "every replacement taken back";
        EXPECT_FALSE(doc.CanUndo());
        doc.Redo(line);
        EXPECT_TRUE(Text() == replaced) << "every replacement made again";
        EXPECT_FALSE(doc.CanRedo());
    }
}

// A match that consumes nothing replaces nothing: the replacement goes in at its place, and
// the search moves on so that it neither loops nor finds "^" again inside the line.
TEST_F(DocumentSearchTest, ReplaceAllOfAnEmptyMatchInsertsWithoutEatingText) {
    // The "x*" case matches emptily before a, b and c but not again before the line feed. "^" gets
    // no replacement behind a final line feed, yet the empty text still gets one.
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"int a;\nint b;\n", "^", "// ", "// int a;\n// int b;\n"},
        {"int a;\n\nint b;", "^", "// ", "// int a;\n// \n// int b;"},
        {"abc\n", "x*", "-", "-a-b-c\n"},
        {"a\n\nb\n", "^$", "EMPTY", "a\nEMPTY\nb\n"},
        {"", "^", "X", "X"},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        std::vector<std::int32_t> removed;
        ReplaceAllInDocument(doc, c.find, c.replacement, true, false, true,
                             [&](TextPos, std::int32_t bytes, std::int32_t) { removed.push_back(bytes); });
        EXPECT_EQ(Text(), c.result) << c.text << " / " << c.find;
        // Without this check the loop below would pass even if the callback had never been called.
        EXPECT_FALSE(removed.empty());
        for (std::int32_t bytes : removed)
            EXPECT_EQ(bytes, 0) << c.find << ": an empty match deletes nothing";
        EXPECT_TRUE(doc.Buffer().CheckInvariants());
    }
}

// The pattern first takes "xx" and writes one "-". It then matches emptily in front of a and
// writes the second, and once more in front of b, which gives "--a-b".
TEST_F(DocumentSearchTest, ReplaceAllAfterAFilledMatchTriesTheEmptyOneRightBehindIt) {
    SetText("xxab\n");
    ReplaceAllInDocument(doc, "x*", "-", true, false, true);
    EXPECT_EQ(Text(), "--a-b\n");
}

TEST_F(DocumentSearchTest, ReplaceAllReportsEveryReplacementWhereItLiesNow) {
    SetText("ab ab\n");
    std::vector<std::array<std::int32_t, 3>> edits;
    ReplaceAllInDocument(doc, "ab", "xyz", true, false, false,
                         [&](TextPos pos, std::int32_t removed, std::int32_t inserted) {
                             edits.push_back({pos, removed, inserted});
                         });
    // The second "ab" starts at 3 in the old text but is reported at 4, because the first
    // replacement made the text one byte longer. A listener can apply the edits in the order they
    // arrive.
    const std::vector<std::array<std::int32_t, 3>> expected = {{0, 2, 3}, {4, 2, 3}};
    EXPECT_EQ(edits, expected);
    EXPECT_EQ(Text(), "xyz xyz\n");
}

TEST_F(DocumentSearchTest, FindNextTellsAnEmptyMatchFromAOneCharacterOne) {
    SetText("abc\n");
    SearchOptions regex{.regex = true, .matchCase = true};
    FindNextResult empty = Next("x*", regex);
    EXPECT_EQ(empty.match, 0);
    EXPECT_EQ(empty.length, 1) << "shown as one character";
    EXPECT_TRUE(empty.emptyMatch);
    // Puts the search state back to the start, so that the second search does not continue from
    // the empty match.
    caret = 0, selStart = selEnd = lastFound = -1;
    FindNextResult one = Next("a", regex);
    EXPECT_EQ(one.length, 1);
    EXPECT_FALSE(one.emptyMatch);
}

// Without match case the bytes an escape writes fold like the letters of the pattern.
TEST_F(DocumentSearchTest, EscapesFindBothCasesWithoutMatchCase) {
    struct Case {
        const char* text;
        const char* pattern;
        TextPos result;
    } cases[] = {
        {"xA\n", "\\0x41", 1},   {"xA\n", "\\101", 1},    {"xa\n", "\\0x41", 1},     {"xa\n", "\\101", 1},
        {"xA\n", "[\\0x41]", 1}, {"xa\n", "[\\0x41]", 1}, {"aA\n", "[^\\0x61]", -1},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        EXPECT_EQ(FindRegex(doc, 0, c.pattern, false, true), c.result) << c.text << " " << c.pattern;
    }
    SetText("xa\n");
    EXPECT_EQ(FindRegex(doc, 0, "\\0x41", true, true), -1) << "with match case the byte is kept";
}

// Without match case a class takes both cases of its letters, the first and last of the
// alphabet as well as the others, in a code-page document as in a UTF-8 one.
TEST_F(DocumentSearchTest, ClassesFindBothCasesWithoutMatchCaseInEitherEncoding) {
    struct Case {
        const char* text;
        const char* pattern;
        TextPos result;
    } cases[] = {
        {"xz\n", "[Z]", 1},    {"xZ\n", "[Z]", 1},   {"xz\n", "[z]", 1},   {"xZ\n", "[z]", 1},
        {"xa\n", "[A]", 1},    {"xA\n", "[a]", 1},   {"az\n", "[X-Z]", 1}, {"aZ\n", "[x-z]", 1},
        {"bA\n", "[A-C]+", 0}, {"Zza\n", "[^Z]", 2}, {"Aab\n", "[^A]", 2}, {"z\n", "[Y]", -1},
    };
    for (bool utf8 : {false, true}) {
        doc.Buffer().SetUtf8(utf8);
        for (const Case& c : cases) {
            SetText(c.text);
            EXPECT_EQ(FindRegex(doc, 0, c.pattern, false, true), c.result)
                << c.text << " " << c.pattern << (utf8 ? " (UTF-8)" : " (code page)");
        }
    }
    SetText("xz\n");
    EXPECT_EQ(FindRegex(doc, 0, "[Z]", true, true), -1) << "with match case the class keeps its case";
}

TEST_F(DocumentSearchTest, FlagWordsRoundTrip) {
    // Across the four words each of the bits 0 to 4 is set at least once and clear at least once,
    // so a bit that gets lost or stuck on the way changes a result.
    for (unsigned flags : {0x02u, 0x01u, 0x1Eu, 0x0Du}) {
        EXPECT_EQ(SearchOptions::FromFlags(flags).Flags(), flags);
    }
}

}  // namespace
}  // namespace lum
