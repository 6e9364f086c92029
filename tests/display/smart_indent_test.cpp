// Which lines open a block, and which "{" a "}" closes, with braces in comments and
// strings left out.

#include "display/smart_indent.h"

#include <gtest/gtest.h>

#include <string>

namespace lum {
namespace {

// A line, the comment state it starts in, and whether the line after it should be indented one
// block deeper.
struct OpensCase {
    const char* line;
    Language language;
    bool inBlockComment;
    bool opens;
};

// What counts is the last code on the line: blanks and comments after the "{" do not matter, while
// in "struct S {};" the brace is not last. Python goes by a closing ":" and ignores "{". Make,
// Yaml and Plain open no block here, even with a brace or colon at the end.
const OpensCase kOpensCases[] = {
    {"int main() {", Language::C, false, true},
    {"int main() {   ", Language::Cpp, false, true},
    {"struct S {};", Language::Cpp, false, false},
    {"if (a) { // open", Language::C, false, true},
    {"if (a) /* { */", Language::C, false, false},
    {"x = 1; // {", Language::Cpp, false, false},
    {"puts(\"{\");", Language::C, false, false},
    {"c = '{';", Language::C, false, false},
    {"s = \"\\\"{\";", Language::C, false, false},
    {"inside { comment", Language::C, true, false},
    {"end */ if (x) {", Language::C, true, true},
    {"f() {", Language::Shell, false, true},
    {"echo '{'", Language::Shell, false, false},
    {"echo x # {", Language::Shell, false, false},
    {"{", Language::Json, false, true},
    {"def f(x):", Language::Python, false, true},
    {"if x:  # note", Language::Python, false, true},
    {"d = {'a': 1}  # b:", Language::Python, false, false},
    {"s = 'a:'", Language::Python, false, false},
    {"def f() {", Language::Python, false, false},
    {"all: {", Language::Make, false, false},
    {"key:", Language::Yaml, false, false},
    {"text {", Language::Plain, false, false},
};

TEST(SmartIndentTest, LinesThatOpenABlock) {
    for (const OpensCase& c : kOpensCases)
        EXPECT_EQ(OpensBlock(c.line, c.language, c.inBlockComment), c.opens)
            << c.line << " in " << FactsOf(c.language).name;
}

TEST(SmartIndentTest, CodeOfLineHandsOnTheBlockComment) {
    bool inComment = false;
    EXPECT_EQ(CodeOfLine("a /* b", Language::C, inComment), "a     ");
    EXPECT_TRUE(inComment);
    EXPECT_EQ(CodeOfLine("c */ d", Language::C, inComment), "     d");
    EXPECT_FALSE(inComment);
}

// A tab length of 0 still gives one blank, so a level is not empty.
TEST(SmartIndentTest, IndentLevelIsATabOrTheTabLengthInBlanks) {
    EXPECT_EQ(IndentLevel(false, 4), "\t");
    EXPECT_EQ(IndentLevel(true, 4), "    ");
    EXPECT_EQ(IndentLevel(true, 0), " ");
}

struct BraceCase {
    const char* name;
    const char* text;  // "^" marks the "{" expected ("" when none), "}" at the end is the one typed
    Language language;
};

// In InnerOfTwo the outer block is still open, and the answer must be the nearer brace. In
// ClosedInCommentSkipped a counted "}" would need a second "{" above it, so the real opener would
// be passed over.
const BraceCase kBraceCases[] = {
    {"Simple", "^{\n  x;\n}", Language::C},
    {"Nested", "^{\n  if (a) {\n    b;\n  }\n}", Language::C},
    {"InnerOfTwo", "{\n  ^{\n    b;\n  }", Language::Cpp},
    {"BraceInStringSkipped", "^{\n  s = \"{\";\n}", Language::C},
    {"BraceInLineCommentSkipped", "^{\n  // {\n}", Language::Cpp},
    {"BraceInBlockCommentSkipped", "^{\n  /* {\n  { */\n}", Language::C},
    {"ClosedInCommentSkipped", "^{\n  /* } */\n  x;\n}", Language::C},
    {"ShellFunction", "f() ^{\n  echo '}'\n}", Language::Shell},
    {"Unmatched", "x;\n}", Language::C},
};

TEST(SmartIndentTest, TheOpeningBraceOfAClosingOne) {
    for (const BraceCase& c : kBraceCases) {
        std::string text = c.text;
        const std::size_t mark = text.find('^');
        if (mark != std::string::npos)
            text.erase(mark, 1);
        TextBuffer buffer;
        buffer.InsertBytes(0, text, false);
        const TextPos close = static_cast<TextPos>(text.size()) - 1;
        // Erasing the "^" moves the "{" into its place, so the mark's offset is the brace's
        // offset: 4 in "f() ^{". The close position is taken after the erasing for the same
        // reason.
        const TextPos want = mark == std::string::npos ? kNoPos : static_cast<TextPos>(mark);
        EXPECT_EQ(OpeningBraceOf(buffer, close, c.language), want) << c.name;
    }
}

// Tries two lines fewer and two lines more than the limit and leaves the exact border open. The
// brace of "void f() {" is at offset 9.
TEST(SmartIndentTest, TheOpeningBraceFarAboveIsFoundAndBeyondTheLimitIsNot) {
    for (const std::int32_t lines : {kBraceSearchLines - 2, kBraceSearchLines + 2}) {
        std::string text = "void f() {\n";
        for (std::int32_t i = 0; i < lines; ++i)
            text += "    x();\n";
        text += "}";
        TextBuffer buffer;
        buffer.InsertBytes(0, text, false);
        const TextPos found = OpeningBraceOf(buffer, static_cast<TextPos>(text.size()) - 1, Language::C);
        EXPECT_EQ(found, lines < kBraceSearchLines ? 9 : kNoPos) << lines;
    }
}

// The search is bounded in bytes as well as in lines: only one line lies between the braces, so
// the line limit plays no part. Half the byte limit still finds the brace at offset 0.
TEST(SmartIndentTest, AHugeLineBetweenStopsTheSearch) {
    for (const std::int32_t bytes : {kBraceSearchBytes / 2, kBraceSearchBytes + 10}) {
        const std::string text = "{\n" + std::string(static_cast<std::size_t>(bytes), 'x') + "\n}";
        TextBuffer buffer;
        buffer.InsertBytes(0, text, false);
        const TextPos found = OpeningBraceOf(buffer, static_cast<TextPos>(text.size()) - 1, Language::C);
        EXPECT_EQ(found, bytes < kBraceSearchBytes ? 0 : kNoPos) << bytes;
    }
}

// The position may lie anywhere in its line. Offset 6 is behind the "b", yet the result is the
// line's start, bytes 2 to 4; offset 10 is inside the indentation and still gives both tabs.
TEST(SmartIndentTest, IndentationOfLineStopsAtTheFirstOtherByte) {
    TextBuffer buffer;
    buffer.InsertBytes(0, "a\n \t b {\n\t\t", false);
    EXPECT_EQ(IndentationOfLine(buffer, 0), "");
    EXPECT_EQ(IndentationOfLine(buffer, 6), " \t ");
    EXPECT_EQ(IndentationOfLine(buffer, 10), "\t\t");
}

}  // namespace
}  // namespace lum
