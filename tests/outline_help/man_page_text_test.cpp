// The formatter's output turned into styled text: overstrike and SGR styles, dropped
// control characters, and "name(N)" references as links.

#include "outline_help/man_page_text.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

// The runs as "text|style|link" strings, easy to compare as a whole.
std::vector<std::string> Runs(std::string_view formatted) {
    std::vector<std::string> runs;
    // Each run is flattened to text, style number and link. The number adds 1 for bold and 2 for
    // underlined, so 3 is both. Neighbouring characters of equal style and link are expected in a
    // single run.
    for (const ManRun& run : DecodeManOutput(formatted).runs)
        runs.push_back(run.text + "|" + std::to_string(run.style) + "|" + run.link);
    return runs;
}

// A character struck over itself turns bold, and one paired with an underscore, in either order,
// turns underlined. In "_\bX\bX" the X first replaces the underscore (2), then meets itself (1),
// which gives 3. An underscore over an underscore could mean either, and counts as bold.
TEST(ManPageText, OverstrikeBecomesStyles) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string formatted;
        V runs;
    } cases[] = {
        {"bold", "N\bNA\bAM\bME\bE", V{"NAME|1|"}},
        {"underline", "_\bf_\bd", V{"fd|2|"}},
        {"underline written after the letter", "f\b_d\b_", V{"fd|2|"}},
        {"bold underscore", "_\b_", V{"_|1|"}},
        {"bold and underlined", "_\bX\bX", V{"X|3|"}},
        {"styles change mid-line", "int x\bx _\bs;\n", V{"int |0|", "x|1|", " |0|", "s|2|", ";\n|0|"}},
        {"bold UTF-8 hyphen", "a\ba\xe2\x80\x90\b\xe2\x80\x90z\bz", V{"a\xe2\x80\x90z|1|"}},
        {"made-up glyph keeps the last one drawn", "+\bo item", V{"o item|0|"}},
        {"stray controls are dropped", "\ba\rb\x07\x7f\tc\n", V{"ab\tc\n|0|"}},
        {"backspace at the end", "ab\b", V{"ab|0|"}},
        {"a control character struck over a letter is dropped, not shown", "n\b\x15x\b\x1b[1mB\x1b[0ma\b\tb",
         V{"nx|0|", "B|1|", "a\tb|0|"}},
        {"empty", "", V{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Runs(c.formatted), c.runs) << c.name;
}

// Codes add up until something ends them: 1;4 sets both styles, 24 ends the underline, 22 ends
// bold, and a bare m resets everything. The second input is cut into several literals because
// "\x07c" would otherwise be read as one longer hex escape.
TEST(ManPageText, SgrEscapesBecomeStyles) {
    EXPECT_EQ(Runs("\x1b[1mNAME\x1b[0m\n\x1b[4mfd\x1b[24m and \x1b[1;4mboth\x1b[22m\x1b[m."),
              (std::vector<std::string>{"NAME|1|", "\n|0|", "fd|2|", " and |0|", "both|3|", ".|0|"}));
    // Other sequences (a hyperlink, a cursor move) leave no trace; a cut-off one ends the text.
    EXPECT_EQ(Runs("a\x1b]8;;man:x\x1b\\b\x1b]8;;\x07"
                   "c\x1b[2Kd\x1b(Be\x1b[1"),
              (std::vector<std::string>{"abcde|0|"}));
}

TEST(ManPageText, ReferencesBecomeLinks) {
    using V = std::vector<std::string>;
    // The link holds the whole reference even where a style change splits it, so both "open" and
    // "(2)" carry open(2). A U+2010 hyphen stays in the shown text but becomes an ASCII hyphen in
    // the link, since that is how page names spell it.
    struct Case {
        const char* name;
        std::string formatted;
        V runs;
    } cases[] = {
        {"a list", "see open(2), read(2).", V{"see |0|", "open(2)|0|open(2)", ", |0|", "read(2)|0|read(2)", ".|0|"}},
        {"bold name", "o\bop\bpe\ben\bn(2)", V{"open|1|open(2)", "(2)|0|open(2)"}},
        {"section with letters", "printf(3p)", V{"printf(3p)|0|printf(3p)"}},
        {"one after another", "a(1)b(2)", V{"a(1)|0|a(1)", "b(2)|0|b(2)"}},
        {"hyphen as U+2010", "systemd\xe2\x80\x90journald(8)",
         V{"systemd\xe2\x80\x90journald(8)|0|systemd-journald(8)"}},
        {"leading punctuation stays out", "--foo(1)", V{"--|0|", "foo(1)|0|foo(1)"}},
        {"C++ names", "std::vector(3cxx)", V{"std::vector(3cxx)|0|std::vector(3cxx)"}},
        {"not a section", "f(x) g() h(-1) (2) 3(4)", V{"f(x) g() h(-1) (2) 3(4)|0|"}},
        {"unclosed", "open(2", V{"open(2|0|"}},
        {"a blank before the section", "open (2)", V{"open (2)|0|"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Runs(c.formatted), c.runs) << c.name;
}

TEST(ManPageText, SplitManReference) {
    std::string name;
    std::string section;
    ASSERT_TRUE(SplitManReference("open(2)", name, section));
    EXPECT_EQ(name, "open");
    EXPECT_EQ(section, "2");
    ASSERT_TRUE(SplitManReference("std::vector(3cxx)", name, section));
    // The name is cut before the bracket, so the colons of a C++ name stay in it.
    EXPECT_EQ(name, "std::vector");
    // A closing "(1)" is not enough: the name must also be a plain word, which refuses "$(id)",
    // "-rf" and "a/b", and the section may not hold a semicolon.
    for (const char* bad : {"", "open", "open(2", "(2)", "open()", "$(id)(1)", "-rf(1)", "a(1;b)", "a/b(1)"})
        EXPECT_FALSE(SplitManReference(bad, name, section)) << bad;
}

}  // namespace
}  // namespace lum
