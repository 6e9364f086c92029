/*
 * Pins down how a scan of C-like text becomes outline entries, its odd results included. An
 * entry's text is the line number of the closing parenthesis, then the source from the start of
 * the name's line up to that parenthesis. The table feeds one parameterized test that compares the
 * texts in order; the tests after it cover the line field, the cut to kMaxEntryLength, the given
 * text length and early stops through ScanStop.
 */
#include "plugins/csketch/csketch_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/entry_texts.h"

namespace lum::outliner {
namespace {

using test::Texts;

struct ScanCase {
    // Ends up in the name of the generated test, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // A std::string rather than a C string, so that a case can hold a zero byte with more text
    // behind it: ScanStopsAtZeroByte passes 23 bytes with the zero as its twelfth.
    std::string text;
    std::vector<std::string> expected;
};

class CsketchScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(CsketchScanTest, ListsDefinitions) {
    const ScanCase& c = GetParam();
    EXPECT_EQ(Texts(ScanFunctionDefinitions(c.text)), c.expected);
}

// A definition is a closing parenthesis followed by an opening brace with at most white space
// between, so a trailing const or a semicolon gives no entry. The first closing parenthesis ends
// the list, which is why nested ones yield nothing. Line feeds inside the list vanish while runs
// of blanks become one: "int a,\nint b" gives "int a,int b", but an indented second line keeps one
// space. Keywords are matched as the whole word before the parenthesis, so "xif" is listed and
// "else if" is not; lower-case catch is no such keyword.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsketchScanTest,
    ::testing::Values(
        ScanCase{"MainWithBraceOnNextLine",
                 "int main(int argc, char **argv)\n{\n}\n",
                 {"1 int main(int argc, char **argv)"}},
        ScanCase{"ParametersOverTwoLines", "void f(int a,\n       int b)\n{\n}\n", {"2 void f(int a, int b)"}},
        ScanCase{"LinesJoinedWithoutSeparator", "long g(int a,\nint b) {}\n", {"2 long g(int a,int b)"}},
        ScanCase{"NameOnLineBeforeParen", "static int\nfoo\n(int x)\n{ return x; }\n", {"3 foo(int x)"}},
        ScanCase{"PrototypeAndIfGiveNothing", "void f();\nint g(void) { if (x) {\n} }\n", {"2 int g(void)"}},
        ScanCase{"CatchIsListed", "try {\n} catch (x) {\n}\n", {"2 } catch (x)"}},
        ScanCase{"ControlKeywords",
                 "if (a) {}\nwhile (a) {}\nswitch (a) {}\nfor (;;) {}\ndo (a) {}\n"
                 "CATCH_ALL(e) {}\nTHROW(e) {}\nTHROW_LAST() {}\nAND_CATCH(e) {}\n",
                 {}},
        ScanCase{"KeywordAsPartOfLongerName",
                 "xif (a) {}\nTHROW_LASTX() {}\nelse if (b) {}\n",
                 {"1 xif (a)", "2 THROW_LASTX()"}},
        ScanCase{"ConstMethodIsNotListed", "int CFoo::Bar(int x) const {\n}\n", {}},
        ScanCase{"MethodWithoutConst", "int CFoo::Bar(int x) {\n}\n", {"1 int CFoo::Bar(int x)"}},
        ScanCase{"ParenInBlockComment", "/* f(x) { */ int g() {}\n", {"1 /* f(x) { */ int g()"}},
        ScanCase{"ParenInLineComment", "// f(x) {\nint g() {}\n", {"2 int g()"}},
        ScanCase{"ParenInString", "char *s = \"f(x) {\";\nint g() {}\n", {"2 int g()"}},
        ScanCase{"ParenInCharLiteral", "char c = '(';\nint g() {}\n", {"2 int g()"}},
        ScanCase{"EscapedQuotesInLiterals", "char *s = \"\\\"(\";\nchar c = '\\'';\nint g() {}\n", {"3 int g()"}},
        ScanCase{"CloseParenInsideStringInParameters", "int f(char *s = \")\") {}\n", {"1 int f(char *s = \")\")"}},
        ScanCase{"NestedParensEndAtFirstClose", "int f(int (*p)(int)) {}\n", {}},
        ScanCase{"LineFeedsInCommentsAndStringsCounted", "/*\n\n*/\n\"a\nb\"\nint f() {}\n", {"6 int f()"}},
        ScanCase{"TabsAndBlankRunsCollapse", "int\t\tf(int   a,\t int b)\n{}\n", {"1 int f(int a, int b)"}},
        ScanCase{"IndentedDefinition", "class A {\n    void Foo() {\n    }\n};\n", {"2 void Foo()"}},
        ScanCase{"ParenAtStartOfText", "(x) {}", {"1 (x)"}},
        ScanCase{"UnclosedParenthesis", "int f() {}\nint g(int a", {"1 int f()"}},
        ScanCase{"UnterminatedComment", "int f() {}\n/* int g() {}", {"1 int f()"}},
        ScanCase{"UnterminatedString", "int f() {}\n\"int g() {}", {"1 int f()"}},
        ScanCase{"ScanStopsAtZeroByte", std::string("int f() {}\n\0int g() {}\n", 23), {"1 int f()"}},
        ScanCase{"SeveralDefinitionsInOrder", "int b() {}\nint a() {}\n", {"1 int b()", "2 int a()"}},
        ScanCase{"EmptyText", "", {}}),
    [](const ::testing::TestParamInfo<ScanCase>& p) { return std::string(p.param.name); });

TEST(CsketchScan, EntryKeepsLineOfCloseParen) {
    auto entries = ScanFunctionDefinitions("\n\nint f(a,\nb,\nc)\n\n{\n}\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].line, 5);
    EXPECT_EQ(EntryLine(entries[0].text), 5);
}

TEST(CsketchScan, LongParameterListIsCutToTheEntryBuffer) {
    std::string params(5000, 'x');
    auto entries = ScanFunctionDefinitions("int f(" + params + ")\n{\n}\nint g() {}\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text.size(), kMaxEntryLength);
    EXPECT_EQ(entries[0].text.substr(0, 8), "1 int f(");
    EXPECT_EQ(entries[1].text, "4 int g()");
}

TEST(CsketchScan, LongLineBeforeNameIsCut) {
    std::string line(3000, 'y');
    auto entries = ScanFunctionDefinitions(line + " f() {}");
    ASSERT_EQ(entries.size(), 1u);
    // Here the text before the name fills the entry by itself, and the definition is listed all
    // the same.
    EXPECT_EQ(entries[0].text.size(), kMaxEntryLength);
}

TEST(CsketchScan, ReadsNoMoreThanTheLengthGiven) {
    const char text[] = "int f() {}\nint g() {}\n";
    // Eleven bytes are exactly the first line with its line feed, so g lies outside the text. A
    // null pointer gives no entries even with a length of 10.
    EXPECT_EQ(Texts(ScanFunctionDefinitions(OutlineText(text, 11))), std::vector<std::string>{"1 int f()"});
    EXPECT_TRUE(ScanFunctionDefinitions(OutlineText(nullptr, 10)).empty());
}

TEST(CsketchScan, AStopEndsTheScanAtTheNextCheckAndSaysSo) {
    // One definition on each of 10,000 lines, so the entries tell where the scan ended.
    std::string text;
    for (int line = 1; line <= 10000; ++line)
        text += "int f" + std::to_string(line) + "() {}\n";
    // Never asked to stop, so the scan must pass its checks and lose nothing.
    ScanStop running;
    EXPECT_EQ(ScanFunctionDefinitions(text, &running).size(), 10000u);
    EXPECT_FALSE(running.Stopped());

    ScanStop stopped;
    stopped.Request();
    const std::vector<OutlineEntry> entries = ScanFunctionDefinitions(text, &stopped);
    EXPECT_TRUE(stopped.Stopped());
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(ScanStop::kLinesPerCheck - 1));
    EXPECT_EQ(entries.back().text, "4095 int f4095()");

    // A scan that ends before it first asks has found everything: not stopped.
    ScanStop late;
    late.Request();
    EXPECT_EQ(ScanFunctionDefinitions("int f() {}\nint g() {}\n", &late).size(), 2u);
    EXPECT_FALSE(late.Stopped());
}

TEST(CsketchScan, AStopInsideACommentOrParameterListEndsTheScanCleanly) {
    // The line feed that reaches line 4096, where the scan first asks, stands inside an
    // open comment, then inside a parameter list.
    const std::string before(ScanStop::kLinesPerCheck - 3, '\n');
    for (const std::string& open :
         {std::string("int f() {}\n/* a\nb */ int g() {}\n"), std::string("int f() {}\nint g(a,\nb) {}\n")}) {
        ScanStop stop;
        stop.Request();
        // The half-read g must leave no entry behind, while f, complete before the stop, is kept.
        EXPECT_EQ(Texts(ScanFunctionDefinitions(before + open, &stop)), std::vector<std::string>{"4094 int f()"});
        EXPECT_TRUE(stop.Stopped());
    }
}

TEST(CsketchScan, CaptionFitsTheBuffer) {
    EXPECT_EQ(CsketchCaption("/src/a.c"), "Outlining /src/a.c");
    EXPECT_EQ(CsketchCaption(std::string(4000, 'n')).size(), kMaxEntryLength);
}

TEST(OutlinerInterface, EntryLineReadsLeadingDigits) {
    EXPECT_EQ(kWmGotoLine, 1123);
    EXPECT_EQ(EntryLine("12 int main()"), 12);
    // Zero means that no line could be read: no leading digit, an empty text, or a number too
    // large, as the twenty nines below, which exceed even 64 bits.
    EXPECT_EQ(EntryLine("x 12"), 0);
    EXPECT_EQ(EntryLine(""), 0);
    EXPECT_EQ(EntryLine("99999999999999999999 f()"), 0);
}

}  // namespace
}  // namespace lum::outliner
