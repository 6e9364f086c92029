// A document coloured by its grammar: the classes of chosen spans of a real sample of
// each language, colours that follow edits, and the ways a document stays plain.

#include <gtest/gtest.h>

#include <tree_sitter/parser.h>

#include "coloring_support.h"
#include "syntax/grammar_table.h"
#include "syntax/language_grammar.h"

namespace lum::test {
namespace {

// One row of the table below: the first span found at or after the offset must have the expected
// classes. The rows leave the offset at 0, so a word that occurs often is judged by its first
// occurrence; text added to a sample above that place can change what a row tests. A mixture is
// written in text order: "$dir" with its quotes is String for the quote, Operator for the dollar
// sign, Type for the name and String for the closing quote.
struct SpanCase {
    const char* sample;
    Language language;
    const char* span;
    const char* expected;
    std::size_t after = 0;  // where in the sample to look for span
};

// clang-format off
const SpanCase kSpanCases[] = {
    {"sample.py", Language::Python, "#!/usr/bin/env python3", "Comment"},
    {"sample.py", Language::Python, "\"\"\"Counts the words", "String"},
    {"sample.py", Language::Python, "import", "CKeyword"},
    {"sample.py", Language::Python, "LIMIT", "Constant"},
    {"sample.py", Language::Python, "class", "CKeyword"},
    {"sample.py", Language::Python, "Counter", "Type"},
    {"sample.py", Language::Python, "count", "Function"},
    {"sample.py", Language::Python, "0x1F", "Number"},
    {"sample.py", Language::Python, "+", "Operator"},
    {"sample.py", Language::Python, "True", "Constant"},
    {"sample.py", Language::Python, "print", "Function"},
    {"sample.py", Language::Python, "path", "Plain"},
    {"Makefile", Language::Make, "# The program and its parts.", "Comment"},
    {"Makefile", Language::Make, "CC", "Constant"},
    {"Makefile", Language::Make, ":=", "Operator"},
    {"Makefile", Language::Make, "ifeq", "CKeyword"},
    {"Makefile", Language::Make, "endif", "CKeyword"},
    {"Makefile", Language::Make, ".PHONY", "Constant"},
    {"Makefile", Language::Make, "main.o", "Plain"},
    {"sample.sh", Language::Shell, "# Builds every folder given.", "Comment"},
    {"sample.sh", Language::Shell, "for", "CKeyword"},
    {"sample.sh", Language::Shell, "fi", "CKeyword"},
    {"sample.sh", Language::Shell, "\"$dir\"", "String+Operator+Type+String"},
    {"sample.sh", Language::Shell, "make", "Function"},
    {"sample.sh", Language::Shell, "-C", "Constant"},
    {"sample.sh", Language::Shell, "2", "Number"},
    {"sample.json", Language::Json, "\"name\"", "Type"},
    {"sample.json", Language::Json, "\"lum\"", "String"},
    {"sample.json", Language::Json, "3", "Number"},
    {"sample.json", Language::Json, "true", "Constant"},
    {"sample.json", Language::Json, "null", "Constant"},
    {"sample.yaml", Language::Yaml, "# The build on every push.", "Comment"},
    {"sample.yaml", Language::Yaml, "name", "Type"},
    {"sample.yaml", Language::Yaml, "build\n", "String+Plain"},
    {"sample.yaml", Language::Yaml, "3", "Number"},
    {"sample.yaml", Language::Yaml, "true", "Constant"},
    {"sample.md", Language::Markdown, "Building lum", "CKeyword"},
    {"sample.md", Language::Markdown, "```\nmake test\n```", "String"},
    {"sample.md", Language::Markdown, "Run the tests:", "Plain"},
    {"sample.cpp", Language::Cpp, "#include", "Preprocessor"},
    {"sample.cpp", Language::Cpp, "<string>", "String"},
    {"sample.cpp", Language::Cpp, "// Says hello.", "Comment"},
    {"sample.cpp", Language::Cpp, "class", "CppKeyword"},
    {"sample.cpp", Language::Cpp, "virtual", "CppKeyword"},
    {"sample.cpp", Language::Cpp, "const", "CKeyword"},
    {"sample.cpp", Language::Cpp, "return", "CKeyword"},
    {"sample.cpp", Language::Cpp, "Greet(", "Function+Plain"},
    {"sample.cpp", Language::Cpp, "42", "Number"},
};
// clang-format on

TEST(DocColoringSamples, ChosenSpansTakeTheirClasses) {
    // Each row reads and parses its sample anew, so no row depends on another.
    for (const SpanCase& c : kSpanCases) {
        ColouredDoc coloured(ReadSample(c.sample));
        coloured.Colour(SetupFor(c.language));
        ASSERT_TRUE(coloured.WaitUntilSettled()) << c.sample;
        // The state is checked before the class, because a document that stayed plain would
        // satisfy the rows that expect "Plain" without any colouring at all.
        ASSERT_EQ(coloured.coloring->State(), ColoringState::Coloured) << c.sample << ": " << coloured.coloring->Note();
        EXPECT_EQ(coloured.ClassOf(c.span, c.after), c.expected) << c.sample << ": " << c.span;
    }
}

TEST(DocColoringSamples, TheWholeTextColoursAsEachOfItsLinesAlone) {
    // A window shows many lines at once; each must come out as when asked for alone.
    const std::pair<const char*, Language> samples[] = {
        {"sample.py", Language::Python}, {"Makefile", Language::Make},     {"sample.sh", Language::Shell},
        {"sample.json", Language::Json}, {"sample.yaml", Language::Yaml}, {"sample.md", Language::Markdown},
        {"sample.cpp", Language::Cpp},
    };
    for (const auto& [sample, language] : samples) {
        ColouredDoc coloured(ReadSample(sample));
        coloured.Colour(SetupFor(language));
        ASSERT_TRUE(coloured.WaitUntilSettled()) << sample;
        const TextBuffer& text = coloured.doc.Buffer();
        // One request for the whole text, to be compared byte by byte with the answers for the
        // single lines.
        const std::vector<SyntaxClass> whole = coloured.Classes(0, text.Length());
        std::vector<SyntaxClass> byLines;
        for (TextPos line = 0; line < text.Length();) {
            const TextPos lineFeed = text.FindForward(line, text.Length(), '\n');
            // The line feed belongs to the line it ends, so the pieces join without gap or
            // overlap. When none is left, the rest of the text is the last piece, which also ends
            // the loop.
            const TextPos next = lineFeed < 0 ? text.Length() : lineFeed + 1;
            const std::vector<SyntaxClass> piece = coloured.Classes(line, next);
            byLines.insert(byLines.end(), piece.begin(), piece.end());
            line = next;
        }
        EXPECT_EQ(whole, byLines) << sample;
    }
}

TEST(DocColoringSamples, AStretchThatStartsBetweenStatementsOrInBlanksStillColours) {
    // Stretches as a window's rows start them: on a statement's first byte, on a line
    // of blanks inside a string, on blank lines between statements.
    ColouredDoc coloured("set -e\nfor d in a; do\n  make\ndone\n\n\necho 'one\n   \ntwo'\n");
    // The blank line inside the quotes and the empty lines before echo look alike as bytes; only
    // the parse tells them apart.
    coloured.Colour(SetupFor(Language::Shell));
    ASSERT_TRUE(coloured.WaitUntilSettled());
    const std::string text = coloured.doc.Buffer().GetText(0, coloured.doc.Buffer().Length());
    // Asks for the classes from the start of at up to the end of the text and picks out the first
    // byte of what. The result's first entry belongs to from, hence the index where - from.
    // ClassOf would not do here, as its stretch starts at the very word it looks up.
    auto classFrom = [&](std::string_view at, std::string_view what) {
        const auto from = static_cast<TextPos>(text.find(at));
        const auto where = static_cast<TextPos>(text.find(what, static_cast<std::size_t>(from)));
        const std::vector<SyntaxClass> classes = coloured.Classes(from, coloured.doc.Buffer().Length());
        return ClassName(classes[static_cast<std::size_t>(where - from)]);
    };
    // The stretch starts exactly on the first byte of the statement.
    EXPECT_EQ(classFrom("for", "for"), "CKeyword");
    // The stretch starts on the line feed after "done", so "echo" lies three bytes into it.
    EXPECT_EQ(classFrom("\n\n\necho", "echo"), "Function");
    // The stretch starts inside the string, whose opening quote lies before it; "two" must be a
    // String all the same.
    EXPECT_EQ(classFrom("   \ntwo", "two"), "String");
    EXPECT_EQ(coloured.ClassOf("   \n"), "String") << "blanks inside a string";
    EXPECT_EQ(coloured.ClassOf("\n\n\n"), "Plain") << "blank lines between statements";
}

TEST(DocColoringSamples, EveryGrammarLoadsAndItsQueryCompiles) {
    for (const GrammarPackage& grammar : GrammarPackages()) {
        ColouredDoc coloured("x\n");
        ColoringSetup setup;
        // The setup is filled from the package itself and not through SetupFor, so the test
        // reaches each entry of the table whether or not a Language leads to it.
        setup.language = grammar.language();
        setup.query = grammar.highlights;
        setup.languageName = grammar.name;
        coloured.Colour(setup);
        ASSERT_TRUE(coloured.WaitUntilSettled()) << grammar.name;
        // This one state covers both halves of the test's name: a grammar that does not load ends
        // as GrammarRefused, and a query that does not compile as QueryDamaged.
        EXPECT_EQ(coloured.coloring->State(), ColoringState::Coloured)
            << grammar.name << ": " << coloured.coloring->Note();
    }
}

TEST(DocColoringSamples, EveryLanguageButCMakeHasAGrammar) {
    for (Language language : {Language::C, Language::Cpp, Language::Make, Language::Shell, Language::Python,
                              Language::Json, Language::Yaml, Language::Markdown})
        EXPECT_NE(GrammarOf(language), nullptr) << FactsOf(language).name;
    // Null is an expected answer here: SetupFor checks for it and returns a setup without a
    // grammar.
    EXPECT_EQ(GrammarOf(Language::CMake), nullptr) << "no CMake grammar is built";
    EXPECT_EQ(GrammarOf(Language::Plain), nullptr);
}

TEST(DocColoringEdits, AStringOpenedAndClosedColoursItsText) {
    ColouredDoc coloured("x = 1 + y\nz = 2\n");
    coloured.Colour(SetupFor(Language::Python));
    ASSERT_TRUE(coloured.WaitUntilSettled());
    // The starting point is asserted, so that the later change to String is known to come from the
    // edits.
    ASSERT_EQ(coloured.ClassOf("1"), "Number");

    // Quotes around "1", one edit at a time: the number becomes a string.
    coloured.doc.InsertChar(4, '"', 1);
    // At this point the quote is open and the line does not parse as Python; the damage must not
    // reach the line below.
    ASSERT_TRUE(coloured.WaitUntilSettled());
    EXPECT_EQ(coloured.ClassOf("2"), "Number") << "the next line keeps its colours";
    // The first quote moved the digit from offset 4 to 5, so the closing one goes in at 6.
    coloured.doc.InsertChar(6, '"', 1);
    ASSERT_TRUE(coloured.WaitUntilSettled());
    EXPECT_EQ(coloured.ClassOf("\"1\""), "String");
    EXPECT_EQ(coloured.ClassOf("+"), "Operator");

    // Both quotes taken away again: a number once more.
    coloured.doc.DeleteChar(6, 1);
    // The later quote went first, so the earlier one is still at offset 4.
    coloured.doc.DeleteChar(4, 1);
    ASSERT_TRUE(coloured.WaitUntilSettled());
    // The span takes in the blank after the digit, which shows that the colour ends where the
    // number does.
    EXPECT_EQ(coloured.ClassOf("1 "), "Number+Plain");
}

TEST(DocColoringEdits, ColoursMoveWithTheTextBeforeTheParseComesIn) {
    ColouredDoc coloured("x = 12\n");
    coloured.Colour(SetupFor(Language::Python));
    ASSERT_TRUE(coloured.WaitUntilSettled());
    // Three blanks in front of the line: the number keeps its colour where it went,
    // asked before the worker's parse of the change was taken in.
    coloured.doc.InsertString(0, "   ", 1);
    // The wait is left out on purpose: without it no Poll runs between the edit and this question.
    // The number has moved from offset 4 to 7, and its colour must have moved by the same three
    // bytes.
    EXPECT_EQ(coloured.ClassOf("12"), "Number");
    // The inserted blanks must not take a colour from the text around them.
    EXPECT_EQ(coloured.ClassOf("   x"), "Plain");
}

TEST(DocColoringEdits, ManyEditsEndAsAFreshParseOfTheTextWouldColourIt) {
    const std::string sample = ReadSample("sample.py");
    ColouredDoc edited(sample);
    edited.Colour(SetupFor(Language::Python));
    ASSERT_TRUE(edited.WaitUntilSettled());
    // Edits in quick succession, most before any parse of them ends, and undone in part.
    edited.doc.InsertString(0, "def f(a):\n    return 'a' * 3\n", 1);
    // Five single bytes go, at 40, 77, 114, 151 and 188, wherever in the code these offsets fall.
    // Each deletion moves the rest of the text, so the next one works on text already shifted.
    for (TextPos p = 40; p < 200; p += 37)
        edited.doc.DeleteChar(p, 1);
    // A triple quote that is never closed, so that the edits include one that leaves the text's
    // end inside a string.
    edited.doc.InsertString(edited.doc.Buffer().Length(), "s = \"\"\"open\n", 1);
    std::int32_t line = 1;
    edited.doc.Undo(line);
    ASSERT_TRUE(edited.WaitUntilSettled());

    // The fresh document gets the text the edits left behind, so the test needs no colours worked
    // out by hand: any difference comes from the way the edited document got there.
    const std::string text = edited.doc.Buffer().GetText(0, edited.doc.Buffer().Length());
    ColouredDoc fresh(text);
    fresh.Colour(SetupFor(Language::Python));
    ASSERT_TRUE(fresh.WaitUntilSettled());
    const TextPos length = edited.doc.Buffer().Length();
    // Each byte is compared, not just chosen spans, as a stale colour could sit anywhere.
    EXPECT_EQ(edited.Classes(0, length), fresh.Classes(0, length));
}

TEST(DocColoringLimits, AFileAboveTheSizeLimitStaysPlainAndSaysSoOnce) {
    ColouredDoc coloured("x = \"a long enough line\"\n");
    ColoringSetup setup = SetupFor(Language::Python);
    // The text has 25 bytes, so a limit of 10 keeps it from being parsed.
    setup.sizeLimitBytes = 10;
    coloured.Colour(setup);
    // Too large counts as settled, so this wait returns true although the text stays plain.
    ASSERT_TRUE(coloured.WaitUntilSettled());
    EXPECT_EQ(coloured.coloring->State(), ColoringState::TooLarge);
    EXPECT_EQ(coloured.ClassOf("\"a long"), "Plain");
    EXPECT_NE(coloured.coloring->Note().find("larger than"), std::string::npos) << coloured.coloring->Note();
    EXPECT_TRUE(coloured.coloring->TakeNewNote());
    EXPECT_FALSE(coloured.coloring->TakeNewNote()) << "the note is told once";

    // Cut below the limit, the text is parsed after all.
    coloured.doc.DeleteRange(5, 18, 1, 5);
    ASSERT_TRUE(coloured.WaitUntilSettled());
    EXPECT_EQ(coloured.coloring->State(), ColoringState::Coloured);
    EXPECT_EQ(coloured.ClassOf("\"\""), "String");
}

TEST(DocColoringLimits, AParseOutOfTimeOrMemoryLeavesThePlainText) {
    // Each line has 41 bytes, so the loop stops after 9757 of them, at 400,037 bytes. The text
    // must be big enough for a parse to run into either of the limits below.
    std::string big;
    while (big.size() < 400'000)
        big += "value = compute(\"text\", 42) + other[1:2]\n";
    struct Case {
        const char* what;
        ParseLimits limits;
        ColoringState expected;
        const char* note;
    };
    // Each row makes one limit tight and leaves the other wide, so only the limit it names can end
    // the parse: the time row allows 1 against a memory limit of 2 to the power of 40, the memory
    // row just 65,536.
    const Case cases[] = {
        {"time", {1, std::int64_t{1} << 40}, ColoringState::TimedOut, "too long"},
        {"memory", {60'000'000, 64 << 10}, ColoringState::OutOfMemory, "out of memory"},
    };
    for (const Case& c : cases) {
        ColouredDoc coloured(big);
        ColoringSetup setup = SetupFor(Language::Python);
        setup.limits = c.limits;
        coloured.Colour(setup);
        ASSERT_TRUE(coloured.WaitUntilSettled()) << c.what;
        // The wait ends for a parse that was given up as well, so the state is what tells the
        // outcomes apart.
        EXPECT_EQ(coloured.coloring->State(), c.expected) << c.what;
        EXPECT_NE(coloured.coloring->Note().find(c.note), std::string::npos) << coloured.coloring->Note();
        // No half-finished colours may remain: even a string near the start is plain.
        EXPECT_EQ(coloured.ClassOf("\"text\""), "Plain") << c.what;
    }
}

TEST(DocColoringLimits, AGrammarTheLibraryRefusesLeavesThePlainText) {
    // The Python grammar claiming a version of the parser tables this library cannot read.
    TSLanguage refused = *GrammarOf(Language::Python)->language();
    refused.version = 99;
    ColouredDoc coloured("x = 1\n");
    ColoringSetup setup = SetupFor(Language::Python);
    setup.language = &refused;
    coloured.Colour(setup);
    EXPECT_TRUE(coloured.WaitUntilSettled());
    EXPECT_EQ(coloured.coloring->State(), ColoringState::GrammarRefused);
    // The whole note is compared, including the language name that SetupFor put in.
    EXPECT_EQ(coloured.coloring->Note(), "Python: not coloured, its grammar does not load");
    EXPECT_EQ(coloured.ClassOf("1"), "Plain");
    coloured.doc.InsertChar(0, '#', 1);  // edits reach nothing that could fail
    // In Python this edit turns the line into a comment, so "Plain" shows that no parse took
    // place.
    EXPECT_EQ(coloured.ClassOf("#x"), "Plain");
}

TEST(DocColoringLimits, ADamagedQueryLeavesThePlainText) {
    struct Case {
        const char* query;
        const char* note;
    };
    // Three kinds of damage: a parenthesis left open, a node type the Python grammar does not
    // have, and a regular expression with an open bracket. The last is well formed as a query, so
    // it is caught only if the pattern inside the predicate is checked too.
    const Case cases[] = {
        {"((identifier) @variable", "syntax error"},
        {"(no_such_node) @string", "unknown node type"},
        {"((identifier) @constant (#match? @constant \"^[A-Z\"))", "bad pattern in #match?"},
    };
    for (const Case& c : cases) {
        ColouredDoc coloured("X = 1\n");
        ColoringSetup setup = SetupFor(Language::Python);
        setup.query = c.query;
        coloured.Colour(setup);
        // A damaged query still settles; otherwise this wait would last its full 30 seconds.
        EXPECT_TRUE(coloured.WaitUntilSettled());
        EXPECT_EQ(coloured.coloring->State(), ColoringState::QueryDamaged) << c.query;
        EXPECT_NE(coloured.coloring->Note().find(c.note), std::string::npos) << coloured.coloring->Note();
        EXPECT_EQ(coloured.ClassOf("1"), "Plain");
    }
}

TEST(DocColoringQuery, PredicatesDecideWhichMatchesColour) {
    // Each pattern colours identifiers only where its predicate holds.
    const char* query = R"(
        ((identifier) @constant (#match? @constant "^[A-Z]+$"))
        ((identifier) @function (#eq? @function "go"))
        ((identifier) @type (#any-of? @type "Int" "Str"))
        ((identifier) @string (#not-match? @string "^[A-Za-z]"))
    )";
    // One identifier per line, each chosen to meet one predicate or none. "Abc" fails the first
    // pattern on its small letters, and "List" is not among the words of the third.
    ColouredDoc coloured("ABC\nAbc\ngo\ngone\nInt\nStr\nList\n_x\n");
    ColoringSetup setup = SetupFor(Language::Python);
    setup.query = query;
    coloured.Colour(setup);
    ASSERT_TRUE(coloured.WaitUntilSettled());
    EXPECT_EQ(coloured.ClassOf("ABC"), "Constant");
    EXPECT_EQ(coloured.ClassOf("Abc"), "Plain");
    // The line feed in the span shows that the colour ends with the word.
    EXPECT_EQ(coloured.ClassOf("go\n"), "Function+Plain");
    // "gone" begins with "go", but #eq? compares the whole text of the node.
    EXPECT_EQ(coloured.ClassOf("gone"), "Plain");
    EXPECT_EQ(coloured.ClassOf("Int"), "Type");
    EXPECT_EQ(coloured.ClassOf("Str"), "Type");
    EXPECT_EQ(coloured.ClassOf("List"), "Plain");
    // The only identifier here that does not begin with a letter, so the negated pattern matches
    // it alone.
    EXPECT_EQ(coloured.ClassOf("_x"), "String");
}

TEST(DocColoringQuery, OfTwoPatternsOnOneNodeTheLaterWinsAndInnerNodesPaintOverOuter) {
    const char* query = R"(
        (identifier) @function
        (identifier) @type
        (call) @string
    )";
    // The call covers all four bytes, and both names inside it are identifiers that two patterns
    // match.
    ColouredDoc coloured("f(x)\n");
    ColoringSetup setup = SetupFor(Language::Python);
    setup.query = query;
    coloured.Colour(setup);
    ASSERT_TRUE(coloured.WaitUntilSettled());
    // Both names are Type, from the later identifier pattern, and lie on top of the call's String,
    // which shows only at the two parentheses.
    EXPECT_EQ(coloured.ClassOf("f(x)"), "Type+String+Type+String");
}

}  // namespace
}  // namespace lum::test
