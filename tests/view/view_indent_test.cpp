// Indentation that follows the code and toggled line comments, typed and run in a real
// view of a document named for its language; each key and each command is one undo step.

#include <gtest/gtest.h>

#include "resources/command_ids.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

// Feeds tables of marked texts through a real view: the path chooses the language rules, the keys
// or the toggle command change the text, and the result is compared with its caret and selection
// marks. The undo history is cleared once the starting text is in place, so that one undo must
// lead back exactly to it. Options are set in the global g_options before the keys are pressed.
// Separate tests cover what a table row cannot show: the plain rules with an option off, a refused
// command and a read-only document.
struct IndentCase {
    const char* name;
    const char* path;
    const char* in;
    std::vector<std::string> keys;
    const char* out;
    // Defaulted, so a row names it only to get blanks. The test writes it to the options for every
    // row, so one row's choice does not carry over to the next.
    bool useBlanks = false;
};

// Return copies the indentation of the line it leaves and adds one unit after an opening brace or
// a Python colon: four blanks and a brace give four blanks and a tab, with no conversion of what
// was there. A closing brace typed behind nothing but white space takes the indentation of the
// line with its opening brace. In the long row the inner pair is skipped and two tabs become the
// four blanks of the first line.
const IndentCase kIndentCases[] = {
    {"EnterAfterBraceIndentsOneTab", "a.c", "int f() {|", {"Return"}, "int f() {\n\t|"},
    {"EnterAfterBraceIndentsInBlanks", "a.c", "int f() {|", {"Return"}, "int f() {\n    |", true},
    {"NestedBraceAddsToTheIndentation", "a.cpp", "f() {\n    if (x) {|", {"Return"}, "f() {\n    if (x) {\n    \t|"},
    {"NoBraceKeepsTheIndentation", "a.c", "  x;|", {"Return"}, "  x;\n  |"},
    {"BraceInCommentIsNoBlock", "a.c", "x; // {|", {"Return"}, "x; // {\n|"},
    {"BraceInsideBlockCommentIsNoBlock", "a.c", "/* a\n  {|", {"Return"}, "/* a\n  {\n  |"},
    {"ClosingBraceGoesBackToItsOpening", "a.c", "  if (a) {\n      x;\n      |", {"'}'"}, "  if (a) {\n      x;\n  }|"},
    {"ClosingBraceAfterTypedBlock", "a.c", "f() {|", {"Return", "'x;'", "Return", "'}'"}, "f() {\n\tx;\n}|"},
    {"ClosingBraceMatchesFarAbove",
     "a.c",
     "    {\n\t\t1;\n\t\t2;\n\t\t3;\n\t\t{\n\t\t}\n\t\t4;\n\t\t5;\n\t\t6;\n\t\t|",
     {"'}'"},
     "    {\n\t\t1;\n\t\t2;\n\t\t3;\n\t\t{\n\t\t}\n\t\t4;\n\t\t5;\n\t\t6;\n    }|"},
    {"ClosingBraceSkipsBracesInStrings", "a.c", "f() {\n  s = \"{\";\n  |", {"'}'"}, "f() {\n  s = \"{\";\n}|"},
    {"ClosingBraceBehindCodeStays", "a.c", "{\n  x; |", {"'}'"}, "{\n  x; }|"},
    {"UnmatchedClosingBraceStays", "a.c", "  |", {"'}'"}, "  }|"},
    {"PythonColonIndents", "a.py", "def f(x):|", {"Return"}, "def f(x):\n\t|"},
    {"PythonColonInCommentDoesNot", "a.py", "x = 1  # a:|", {"Return"}, "x = 1  # a:\n|"},
    {"PythonBraceDoesNot", "a.py", "d = {|", {"Return"}, "d = {\n|"},
    {"ShellFunctionBrace", "run.sh", "f() {|", {"Return"}, "f() {\n\t|"},
    {"PlainTextKeepsPlainIndentation", "notes.txt", "  a {|", {"Return"}, "  a {\n  |"},
};

class SmartIndentViewTest : public ViewTest, public ::testing::WithParamInterface<IndentCase> {};

TEST_P(SmartIndentViewTest, KeysGiveTheIndentedText) {
    const IndentCase& c = GetParam();
    g_options.m_useBlanks = c.useBlanks;
    // With a tab length of 4 the row that asks for blanks gets four of them for one level.
    g_options.m_tabLength = 4;
    CLumView& view = Open("", c.path);
    SetMarked(view, c.in);
    // Placing the marked text must not count as a step, or CanUndo() would still be true after the
    // undo below.
    doc.ClearUndoHistory();
    PressKeys(&view, c.keys);
    EXPECT_EQ(Marked(view), c.out);
    ExpectConsistent(view);
    // A key with the indentation it brought is one undo step.
    if (c.keys.size() == 1) {
        view.OnCommand(cmd::kUndo);
        EXPECT_EQ(Text(), ParseMarked(c.in).text);
        EXPECT_FALSE(doc.CanUndo());
    }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, SmartIndentViewTest, ::testing::ValuesIn(kIndentCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ViewTest, SmartIndentOffOrWithoutAutoIndentKeepsThePlainRules) {
    for (const bool autoIndent : {true, false}) {
        g_options.m_autoIndent = autoIndent;
        // Exactly one of the two options is on in each pass, which shows that neither is enough
        // alone for indentation that follows the code.
        g_options.m_smartIndent = !autoIndent;
        CLumView& view = views.empty() ? Open("", "a.c") : *views.front();
        SetMarked(view, "  f() {\n    x;\n    |");
        // The typed brace stays at four blanks, since it is not moved back to its opening. Return
        // at the end of "x;" then copies four blanks with automatic indentation and none without
        // it.
        PressKeys(&view, {"'}'", "Up", "End", "Return"});
        EXPECT_EQ(Marked(view), autoIndent ? "  f() {\n    x;\n    |\n    }" : "  f() {\n    x;\n|\n    }")
            << autoIndent;
    }
}

struct CommentCase {
    const char* name;
    const char* path;
    const char* in;
    const char* out;
};

// Files without a telling extension are known by their name or by the "#!" line. The marker goes
// in at column 0, in front of the indentation, so "    return 1" becomes "#     return 1". One
// uncommented line in the selection is enough to comment them all, so "# a: 1" gets a second
// marker. A lone caret at a line start moves behind the marker, while a selection starting there
// keeps the marker inside.
const CommentCase kCommentCases[] = {
    {"CCaretLine", "a.c", "int |x;\nint y;", "// int |x;\nint y;"},
    {"CppUncommentsCaretLine", "a.cpp", "  // x|;", "  x|;"},
    {"MakefileHash", "/src/Makefile", "all:|\n\tcc a.c", "# all:|\n\tcc a.c"},
    {"CMakeHash", "/src/CMakeLists.txt", "add_library(x)|", "# add_library(x)|"},
    {"ShellByShebang", "/bin/run", "#!/bin/sh\n|echo hi", "#!/bin/sh\n# |echo hi"},
    {"PythonSelection", "a.py", "[def f():\n    return 1\n|]x = 2", "[# def f():\n#     return 1\n|]x = 2"},
    {"YamlMixedSelectionComments", "a.yaml", "[# a: 1\nb: 2|]", "[# # a: 1\n# b: 2|]"},
    {"IniSemicolon", "a.ini", "a=1\n|k=v", "a=1\n; |k=v"},
    {"SelectionEndAtLineStartLeavesThatLine", "a.c", "|[a;\nb;\n]c;", "[|// a;\n// b;\n]c;"},
};

class ToggleCommentViewTest : public ViewTest, public ::testing::WithParamInterface<CommentCase> {};

TEST_P(ToggleCommentViewTest, CommandTogglesTheLinesInOneUndoStep) {
    const CommentCase& c = GetParam();
    CLumView& view = Open("", c.path);
    SetMarked(view, c.in);
    doc.ClearUndoHistory();
    view.OnCommand(cmd::kToggleComment);
    EXPECT_EQ(Marked(view), c.out);
    ExpectConsistent(view);
    // One undo must take back the markers of all lines, however many the selection covered.
    view.OnCommand(cmd::kUndo);
    EXPECT_EQ(Text(), ParseMarked(c.in).text);
    EXPECT_FALSE(doc.CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Cases, ToggleCommentViewTest, ::testing::ValuesIn(kCommentCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ViewTest, ToggleCommentWithoutALineCommentChangesNothingAndSaysSo) {
    for (const char* path : {"a.json", "README.md", "notes.txt"}) {
        // The first pass opens the view and the later ones reuse it, so the new path set on the
        // document has to change the language.
        CLumView& view = views.empty() ? Open("", path) : *views.front();
        doc.SetPathName(path);
        SetMarked(view, "ab|c");
        ui.statusTexts.clear();
        view.OnCommand(cmd::kToggleComment);
        EXPECT_EQ(Marked(view), "ab|c") << path;
        ASSERT_EQ(ui.statusTexts.size(), 1u) << path;
        // rfind with start 0 can match only at the beginning, so this tests the prefix and leaves
        // the rest of the message open.
        EXPECT_EQ(ui.statusTexts[0].rfind("No line comment in ", 0), 0u) << ui.statusTexts[0];
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(ViewTest, ToggleCommentIsOffForAReadOnlyDocument) {
    CLumView& view = Open("x", "a.c");
    doc.SetReadOnly(true);
    // The command is run directly, without asking for its state first, so running it must itself
    // leave the text alone.
    view.OnCommand(cmd::kToggleComment);
    EXPECT_EQ(Text(), "x");
}

}  // namespace
}  // namespace lum::test
