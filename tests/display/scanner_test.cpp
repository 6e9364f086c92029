/*
 * Runs the line scanner over hand-written lines and compares the runs it returns, turned back into
 * class and text, with the expected ones. The tables go through RunCases, which also checks that
 * BlockCommentAfterLine reaches the same end state and that the runs tile the line. The block
 * comment flag is the one piece of state handed from line to line. Random lines, lines of about
 * eight megabytes and the keyword tables themselves are then checked by rule instead of by
 * written-out results.
 */
#include "display/syntax_scanner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace lum {
namespace {

using enum SyntaxClass;

// A run with its text in place of offsets, so an expected result can be written and read without
// counting bytes. The text is an owned copy and does not depend on the scanned line staying alive.
struct Piece {
    SyntaxClass m_class;
    std::string m_text;
};

// Gives the label used in Describe. A class outside the five listed comes out as "?", which no
// expected table contains, so such a run fails the comparison.
const char* NameOf(SyntaxClass syntaxClass) {
    switch (syntaxClass) {
    case Plain: return "Plain";
    case CKeyword: return "C";
    case CppKeyword: return "C++";
    case Preprocessor: return "Pre";
    case Comment: return "Comment";
    default: break;  // the grammars' classes, which the scanner never gives
    }
    return "?";
}

std::string Describe(const std::vector<Piece>& pieces) {
    std::string text;
    for (const Piece& piece : pieces)
        text += std::string(NameOf(piece.m_class)) + "«" + piece.m_text + "» ";
    return text;
}

// Cuts each run's text out of the line. Runs hold only offsets and a class, so the line passed
// here must be the one they were scanned from.
std::vector<Piece> PiecesOf(std::string_view line, const std::vector<SyntaxRun>& runs) {
    std::vector<Piece> pieces;
    for (const SyntaxRun& run : runs)
        pieces.push_back({run.syntaxClass, std::string(RunText(line, run))});
    return pieces;
}

// The runs must be non-empty, in order and cover the line without gaps or overlap.
void ExpectRunsTile(std::string_view line, const std::vector<SyntaxRun>& runs) {
    std::size_t next = 0;
    for (const SyntaxRun& run : runs) {
        // A failed ASSERT leaves this helper only; the calling test goes on with its next check.
        ASSERT_EQ(run.start, next) << line;
        ASSERT_GT(run.length, 0u) << line;
        next += run.length;
    }
    EXPECT_EQ(next, line.size()) << line;
}

// The test's own idea of a word character, used to look at the neighbours of a keyword run. Digits
// are left out, which is why "int8" holds the word "int". The cast is needed because isalpha is
// undefined for negative values, and a byte such as 0xe9 is negative where char is signed.
bool IsWordChar(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '#' || c == '_'; }

// One line with the comment state before it, the runs expected and the comment state after it.
// Each case is scanned on its own, so its starting state need not follow from the case above it.
struct Case {
    const char* m_line;
    bool m_inComment;
    std::vector<Piece> m_runs;
    bool m_outComment;
};

void RunCases(const std::vector<Case>& cases) {
    // One vector serves all cases on purpose or not, so ScanLine has to replace its contents: runs
    // left from the line before would break both the comparison and the tiling check.
    std::vector<SyntaxRun> runs;
    for (const Case& c : cases) {
        // ScanLine reads the starting state from this variable and writes the end state back into
        // it, so the case's own value is kept apart for the checks below.
        bool inComment = c.m_inComment;
        ScanLine(c.m_line, inComment, runs);
        EXPECT_EQ(Describe(PiecesOf(c.m_line, runs)), Describe(c.m_runs))
            << "line «" << c.m_line << "» starting " << (c.m_inComment ? "in" : "outside") << " a comment";
        EXPECT_EQ(inComment, c.m_outComment) << c.m_line;
        // The state-only scan must start from the case's original state; by now inComment holds
        // the state after the line.
        EXPECT_EQ(BlockCommentAfterLine(c.m_line, c.m_inComment), c.m_outComment) << c.m_line;
        ExpectRunsTile(c.m_line, runs);
    }
}

// Sets a line of blanks against an empty line: blanks make one run, coloured by the state they
// start in, while an empty line makes none. Both hand the comment state on unchanged.
TEST(ScanLineTest, BasicLines) {
    // clang-format off
    RunCases({
        {"#include <stdio.h>", false, {{Preprocessor, "#include"}, {Plain, " <stdio.h>"}}, false},
        {"# include <stdio.h>", false, {{Plain, "# include <stdio.h>"}}, false},
        {"printf(\"while\");", false, {{Plain, "printf(\"while\");"}}, false},
        {"x = 1; // int y", false, {{Plain, "x = 1; "}, {Comment, "// int y"}}, false},
        {"a /* b", false, {{Plain, "a "}, {Comment, "/* b"}}, true},
        {"c */ int d;", true, {{Comment, "c */"}, {Plain, " "}, {CKeyword, "int"}, {Plain, " d;"}}, false},
        {"a/**/b", false, {{Plain, "a"}, {Comment, "/**/"}, {Plain, "b"}}, false},
        {" \t ", false, {{Plain, " \t "}}, false},
        {" \t ", true, {{Comment, " \t "}}, true},
        {"", false, {}, false},
        {"", true, {}, true},
    });
    // clang-format on
}

// Words that miss the tables by case or by extra letters join the plain text around them, so "Int
// INT integer" is a single run and not five. In the last case the escape \xe9 ends at "i", which
// is no hex digit; a letter from a to f after it would be read as part of the escape.
TEST(ScanLineTest, OnlyWholeWordsOfTheTablesAreColoured) {
    // clang-format off
    RunCases({
        {"Int INT integer", false, {{Plain, "Int INT integer"}}, false},
        {"main(argc, argv, envp)",
         false,
         {{CKeyword, "main"},
          {Plain, "("},
          {CKeyword, "argc"},
          {Plain, ", "},
          {CKeyword, "argv"},
          {Plain, ", "},
          {CKeyword, "envp"},
          {Plain, ")"}},
         false},
        {"this->p = new T;",
         false,
         {{CppKeyword, "this"}, {Plain, "->p = "}, {CppKeyword, "new"}, {Plain, " T;"}},
         false},
        // Digits end a word, "_" does not.
        {"_int8 x;", false, {{Plain, "_int8 x;"}}, false},
        {"int8 x;", false, {{CKeyword, "int"}, {Plain, "8 x;"}}, false},
        {"my_int interval forever x_if do_while", false, {{Plain, "my_int interval forever x_if do_while"}}, false},
        {"\tunsigned long\tcount;",
         false,
         {{Plain, "\t"}, {CKeyword, "unsigned"}, {Plain, " "}, {CKeyword, "long"}, {Plain, "\tcount;"}},
         false},
        {"class C : public B {",
         false,
         {{CppKeyword, "class"}, {Plain, " C : "}, {CppKeyword, "public"}, {Plain, " B {"}},
         false},
        {"__virtual_inheritance _set_new_handler",
         false,
         {{CppKeyword, "__virtual_inheritance"}, {Plain, " "}, {CKeyword, "_set_new_handler"}},
         false},
        // Bytes from 0x80 up are not letters, whatever glyph the font has for them.
        {"caf\xe9int", false, {{Plain, "caf\xe9"}, {CKeyword, "int"}}, false},
    });
    // clang-format on
}

// The "#" counts as a word character, so "a#if" is one unknown word and stays plain. A directive
// ends at the first byte that is not part of a word, which is why "#include<x.h>" needs no blank
// to split after "#include".
TEST(ScanLineTest, DirectivesIncludeTheirHash) {
    // clang-format off
    RunCases({
        {"  #endif", false, {{Plain, "  "}, {Preprocessor, "#endif"}}, false},
        {"#pragma once", false, {{Preprocessor, "#pragma"}, {Plain, " once"}}, false},
        {"#include<x.h>", false, {{Preprocessor, "#include"}, {Plain, "<x.h>"}}, false},
        {"a#if b", false, {{Plain, "a#if b"}}, false},
        {"#If #IFDEF #defined", false, {{Plain, "#If #IFDEF #defined"}}, false},
        {"#define X /* note", false, {{Preprocessor, "#define"}, {Plain, " X "}, {Comment, "/* note"}}, true},
    });
    // clang-format on
}

TEST(ScanLineTest, StringsHideMarkersAndKeywords) {
    // clang-format off
    RunCases({
        {"s = \"/* no */\"; int x;", false, {{Plain, "s = \"/* no */\"; "}, {CKeyword, "int"}, {Plain, " x;"}}, false},
        {"s = \"// no\"; int x;", false, {{Plain, "s = \"// no\"; "}, {CKeyword, "int"}, {Plain, " x;"}}, false},
        {"p(\"a\\\"/*\"); int x;", false, {{Plain, "p(\"a\\\"/*\"); "}, {CKeyword, "int"}, {Plain, " x;"}}, false},
        {"s = \"abc /* x", false, {{Plain, "s = \"abc /* x"}}, false},
        // Quotes inside a comment do not open strings.
        {"/* \" */ int x;", false, {{Comment, "/* \" */"}, {Plain, " "}, {CKeyword, "int"}, {Plain, " x;"}}, false},
        // Character literals are not understood: a bare quote between single quotes opens a
        // string, an escaped one does not.
        {"c = '\"'; int x;", false, {{Plain, "c = '\"'; int x;"}}, false},
        {"c = '\\\"'; int x;", false, {{Plain, "c = '\\\"'; "}, {CKeyword, "int"}, {Plain, " x;"}}, false},
        // A quote that opens a gap between words is skipped before a single quote, so here
        // the third quote opens the string and hides the comment.
        {"\"'\" /* c */", false, {{Plain, "\"'\" /* c */"}}, false},
        {"(\"'\" /* c */", false, {{Plain, "(\"'\" "}, {Comment, "/* c */"}}, false},
        {"x = L\"'\"; int y; /* c */", false, {{Plain, "x = L\"'\"; int y; /* c */"}}, false},
    });
    // clang-format on
}

TEST(ScanLineTest, CommentMarkers) {
    // clang-format off
    RunCases({
        {"// int", false, {{Comment, "// int"}}, false},
        {"a // b /* c", false, {{Plain, "a "}, {Comment, "// b /* c"}}, false},
        {"//*", false, {{Comment, "//*"}}, false},
        {"x = a/b*c;", false, {{Plain, "x = a/b*c;"}}, false},
        {"int /* c */ int",
         false,
         {{CKeyword, "int"}, {Plain, " "}, {Comment, "/* c */"}, {Plain, " "}, {CKeyword, "int"}},
         false},
        {"/* int */", false, {{Comment, "/* int */"}}, false},
        {"still int here", true, {{Comment, "still int here"}}, true},
        {"/*/", false, {{Comment, "/*/"}}, true},
        {"*/", true, {{Comment, "*/"}}, false},
        // A closer outside a comment still closes, and takes its "/" from a following "//".
        {"a *// b", false, {{Comment, "a */"}, {Plain, "/ b"}}, false},
        // An opener inside a comment starts it again; the text before it is flushed plain.
        {"/* a /* b */", false, {{Plain, "/* a "}, {Comment, "/* b */"}}, false},
        {"x /* y", true, {{Plain, "x "}, {Comment, "/* y"}}, true},
        // "//" inside a block comment is comment text and does not hide the closer.
        {"/* see http://example.com */ int x;",
         false,
         {{Comment, "/* see http://example.com */"}, {Plain, " "}, {CKeyword, "int"}, {Plain, " x;"}},
         false},
        {"x // y */ int z;", true, {{Comment, "x // y */"}, {Plain, " "}, {CKeyword, "int"}, {Plain, " z;"}}, false},
        {"x // y", true, {{Comment, "x // y"}}, true},
    });
    // clang-format on
}

// Unlike RunCases, this feeds the state left by one line into the next, as a caller going down a
// text does.
TEST(ScanLineTest, StateCarriesThroughLinesButStringsDoNot) {
    const std::vector<Case> lines = {
        {"int a; /* start", false, {{CKeyword, "int"}, {Plain, " a; "}, {Comment, "/* start"}}, true},
        {" * middle int", true, {{Comment, " * middle int"}}, true},
        {"", true, {}, true},
        {" end */ int b;", true, {{Comment, " end */"}, {Plain, " "}, {CKeyword, "int"}, {Plain, " b;"}}, false},
        {"s = \"abc", false, {{Plain, "s = \"abc"}}, false},
        {"int x;", false, {{CKeyword, "int"}, {Plain, " x;"}}, false},
    };
    bool inComment = false;
    std::vector<SyntaxRun> runs;
    for (const Case& c : lines) {
        // Ties the table to the scan: the state carried over must be the start the next case was
        // written for, otherwise its expected runs would mean nothing.
        ASSERT_EQ(inComment, c.m_inComment) << c.m_line;
        ScanLine(c.m_line, inComment, runs);
        EXPECT_EQ(Describe(PiecesOf(c.m_line, runs)), Describe(c.m_runs)) << c.m_line;
    }
    EXPECT_FALSE(inComment);
}

// Random lines built from the pieces that matter to the scanner, checked for the
// properties every caller relies on.
TEST(ScanLineTest, RandomLinesTileAndAgreeWithTheStateScan) {
    // The pieces also join across their borders: "/" and "*" make an opener, "\" and a quote make
    // an escaped quote, and "#" with "if" makes a directive. Words glued together, such as "_x"
    // and "int", test the word borders.
    static const char* const kPieces[] = {
        "int", "if", "new", "#define", "#", "_x", "a",  "Z",  "8",  "\xe9", " ",
        "\t",  "\"", "'",   "\\",      "/", "*",  "/*", "*/", "//", ";",    "(",
    };
    // The seed is fixed, so a failing line comes up again on the next run with the same standard
    // library.
    std::mt19937 random(20240611);
    // Both ends of these distributions are included: 0 lets empty lines occur, and the picker has
    // to stop at the array's size less one.
    std::uniform_int_distribution<std::size_t> pieceCount(0, 24);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
    std::vector<SyntaxRun> runs;
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        for (std::size_t n = pieceCount(random); n > 0; --n)
            line += kPieces[pick(random)];
        // A line has to hold the properties from either starting state, since a marker means
        // different things inside and outside a comment.
        for (bool start : {false, true}) {
            bool inComment = start;
            ScanLine(line, inComment, runs);
            ExpectRunsTile(line, runs);
            ASSERT_EQ(BlockCommentAfterLine(line, start), inComment) << line;
            if (line.empty()) {
                ASSERT_EQ(inComment, start);
            }
            for (const SyntaxRun& run : runs) {
                // Only keyword and directive runs have a table word behind them, so the checks
                // below do not apply to plain text or comments.
                if (run.syntaxClass == Plain || run.syntaxClass == Comment)
                    continue;
                // A keyword run is a whole table word.
                ASSERT_EQ(LookupKeyword(RunText(line, run)), run.syntaxClass) << line;
                // A word character on either side would mean the run is a slice of a longer word,
                // like the "int" in "_xint". The tests for the line's start and end come first, so
                // that no byte outside the line is read.
                const std::size_t end = run.start + run.length;
                ASSERT_TRUE(run.start == 0 || !IsWordChar(line[run.start - 1])) << line;
                ASSERT_TRUE(end == line.size() || !IsWordChar(line[end])) << line;
            }
        }
    }
}

// Long input must keep the same results: many short runs in one line first, then lines that are a
// single run from end to end.
TEST(ScanLineTest, LinesOfMegabytes) {
    // 8 shifted left by 20 is 8388608 bytes.
    const std::size_t kSize = 8u << 20;
    std::vector<SyntaxRun> runs;

    const std::string unit = "int x; /* c */ ";
    std::string repeated;
    while (repeated.size() < kSize)
        repeated += unit;
    bool inComment = false;
    ScanLine(repeated, inComment, runs);
    ExpectRunsTile(repeated, runs);
    EXPECT_EQ(runs.size(), 4 * (repeated.size() / unit.size()));
    // The last run is the closing blank, so the one before it is the last comment: 7 bytes long,
    // starting 8 bytes before the end.
    EXPECT_EQ(runs[runs.size() - 2], (SyntaxRun{repeated.size() - 8, 7, Comment}));
    EXPECT_FALSE(inComment);
    EXPECT_FALSE(BlockCommentAfterLine(repeated, false));

    struct Long {
        std::string m_line;
        SyntaxClass m_class;
        bool m_outComment;
    };
    // One endless word, one open string whose slashes must not start a comment, and one comment
    // whose stars find no "/" to close it. Each must come back as one run over the whole line.
    const Long longs[] = {
        {std::string(kSize, 'a'), Plain, false},
        {"\"" + std::string(kSize, '/'), Plain, false},
        {"/*" + std::string(kSize, '*'), Comment, true},
    };
    for (const Long& l : longs) {
        inComment = false;
        ScanLine(l.m_line, inComment, runs);
        // Has to stop the test on failure, because runs[0] below is undefined for an empty vector.
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0], (SyntaxRun{0, l.m_line.size(), l.m_class}));
        EXPECT_EQ(inComment, l.m_outComment);
        EXPECT_EQ(BlockCommentAfterLine(l.m_line, false), l.m_outComment);
    }
}

// Spoils each table word in three ways and expects no match. This also limits the tables: a new
// word must not become another table word by gaining an "x" or losing its last letter. With "int"
// present, adding "ints" would fail here.
TEST(LookupKeywordTest, EveryTableWordHasItsClassAndNearMissesHaveNone) {
    struct Table {
        std::span<const std::string_view> m_words;
        SyntaxClass m_class;
    };
    const Table tables[] = {
        {kPreprocessorTable, Preprocessor},
        {kCKeywordTable, CKeyword},
        {kCppKeywordTable, CppKeyword},
    };
    for (const Table& table : tables) {
        for (std::string_view word : table.m_words) {
            EXPECT_EQ(LookupKeyword(word), table.m_class) << word;
            std::string longer = std::string(word) + "x";
            EXPECT_EQ(LookupKeyword(longer), Plain) << longer;
            std::string shorter(word.substr(0, word.size() - 1));
            EXPECT_EQ(LookupKeyword(shorter), Plain) << shorter;
            std::string capital(word);
            // Skips the leading signs, which have no capital form, so "#if" becomes "#If". Each
            // table word therefore needs a character other than "#" and "_"; otherwise the search
            // gives npos and the index below is out of range.
            const std::size_t firstLetter = capital.find_first_not_of("#_");
            capital[firstLetter] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[firstLetter])));
            EXPECT_EQ(LookupKeyword(capital), Plain) << capital;
        }
    }
    // The two ends of the length range: no characters at all, and a word of 1000 characters.
    EXPECT_EQ(LookupKeyword(""), Plain);
    EXPECT_EQ(LookupKeyword(std::string(1000, '_')), Plain);
}

}  // namespace
}  // namespace lum
