/*
 * Runs the block transformations on the fixture's document and checks the text, the returned value
 * and the undo history. Most tests walk a table: set the tab length and the text, clear the
 * history, run, compare, then undo back to the start. The tab length lives in the global
 * g_options, so tests that depend on it set it themselves. The last two tests change no text: they
 * read file names out of it and search for included files through the environment.
 */
#include "text/block_transform.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/temp_dir.h"
#include "text/doc_fixture.h"

namespace lum {
namespace {

class BlockTransformTest : public test::DocFixture {
protected:
    // Undoes until nothing is left, so the history must begin at the text given as before.
    void ExpectUndoRestores(const std::string& before) {
        std::int32_t line = 0;
        while (doc.CanUndo())
            doc.Undo(line);
        EXPECT_EQ(Text(), before);
        EXPECT_TRUE(doc.Buffer().CheckInvariants());
    }
};

TEST_F(BlockTransformTest, CaseChangesAsciiLettersOnly) {
    SetText("a\xe4Z1b");
    EXPECT_EQ(ConvertCase(doc, 0, 1, true, 1), 1);
    EXPECT_EQ(ConvertCase(doc, 1, 2, true, 1), 0);  // the a-umlaut stays
    EXPECT_EQ(Text(), "A\xe4Z1b");
    // Only A and Z change, hence 2; the byte above ASCII, the digit and the small b stay. With the
    // one change above, that makes the three records counted below.
    EXPECT_EQ(ConvertCase(doc, 0, 5, false, 1), 2);
    EXPECT_EQ(Text(), "a\xe4z1b");
    EXPECT_EQ(doc.UndoRecords().Count(), 3);  // one record per byte changed
}

TEST_F(BlockTransformTest, BlanksAndTabs) {
    // The result is the change in length. Eight blanks that become two tabs give 6; in "\t\r\t"
    // the tabs grow to four and three blanks, 3 + 2 = 5, because the CR takes up a column. The two
    // blanks at the end of "ab  x  " stay, as they stop at column 7, short of the tab stop at 8.
    struct Case {
        int tab;
        const char* text;
        TextPos from;
        bool toTabs;
        const char* after;
        std::int32_t result;
    } cases[] = {
        {4, "        x", 0, true, "\t\tx", 6},
        {4, "a   b", 0, true, "a\tb", 2},
        {4, "abc d", 0, true, "abc d", 0},  // a single blank before a tab stop stays
        {4, "a   b\n\na   b", 0, true, "a\tb\n\na\tb", 4},
        {4, "ab  x  ", 3, true, "ab\tx  ", 1},  // the range starts at the line start
        {8, "a\tb", 0, false, "a       b", 6},
        {4, "\t\r\t", 0, false, "    \r   ", 5},  // a lone CR is kept as it is
    };
    for (const Case& c : cases) {
        g_options.m_tabLength = c.tab;
        SetText(c.text);
        doc.ClearUndoHistory();
        const TextPos to = doc.Buffer().Length();
        std::int32_t n = c.toTabs ? BlanksToTabs(doc, c.from, to, 1) : TabsToBlanks(doc, c.from, to, 1);
        EXPECT_EQ(Text(), c.after) << c.text;
        EXPECT_EQ(n, c.result) << c.text;
        // A change leaves two records even when it touches several lines, and a call that changes
        // nothing leaves none.
        EXPECT_EQ(doc.UndoRecords().Count(), c.result == 0 ? 0 : 2) << c.text;
        ExpectUndoRestores(c.text);
    }
}

// Each transformation of a block, however many records it leaves, is one undo step.
TEST_F(BlockTransformTest, EveryTransformationIsOneUndoStep) {
    g_options.m_tabLength = 4;
    const std::string start = "int  main(void)\n{\n    int x;\n\treturn  first + second + third;\n}\n";
    const TextPos end = static_cast<TextPos>(start.size());
    struct Case {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"upper case", [&] { ConvertCase(doc, 0, end, true, 1); }},
        {"blanks to tabs", [&] { BlanksToTabs(doc, 0, end, 1); }},
        {"tabs to blanks", [&] { TabsToBlanks(doc, 0, end, 1); }},
        {"reformat", [&] { ReformatRange(doc, 0, end - 1, 12, false); }},
    };
    for (const Case& c : cases) {
        SetText(start);
        doc.ClearUndoHistory();
        c.run();
        const std::string changed = Text();
        // Without a real change, the checks of undo and redo below would prove nothing.
        ASSERT_NE(changed, start) << c.name;
        EXPECT_EQ(doc.UndoRecords().Steps(), 1) << c.name;
        std::int32_t line = 0;
        doc.Undo(line);
        EXPECT_EQ(Text(), start) << c.name;
        EXPECT_FALSE(doc.CanUndo()) << c.name;
        doc.Redo(line);
        EXPECT_EQ(Text(), changed) << c.name;
        EXPECT_FALSE(doc.CanRedo()) << c.name;
    }
}

TEST_F(BlockTransformTest, Reformat) {
    // Without keep, lines are joined before they are broken: "ccc" and "ddd" meet on one line.
    // That row's range stops before the last line feed, and the new text ends with its own, hence
    // two at the end. With keep, the old breaks stay. A word longer than the limit is cut at it,
    // as after the "j".
    struct Case {
        const char* text;
        TextPos from;
        TextPos to;
        int length;
        bool keep;
        const char* after;
        bool changed;
    } cases[] = {
        {"aaa bbb ccc ddd", 0, 15, 10, false, "aaa bbb\nccc ddd", true},
        {"abcdefghijklmno", 0, 15, 10, false, "abcdefghij\nklmno", true},
        {"short\nlines\n", 0, 11, 10, true, "short\nlines\n", false},
        {"short\nlines\n", 0, 11, 20, false, "short\nlines\n", false},  // nothing too long: untouched
        {"aaa bbb ccc\nddd\n", 0, 15, 10, false, "aaa bbb\nccc ddd\n\n", true},
        {"aaa bbb\nccc ddd eee\nx", 0, 19, 10, false, "aaa bbb\nccc ddd\neee\n\nx", true},  // joined, then broken
        {"aaa bbb ccc\nx", 0, 11, 8, true, "aaa bbb\nccc\nx", true},
        {"\tx", 0, 2, 10, false, "\nx", true},  // a tab is a place to break, too
    };
    for (const Case& c : cases) {
        g_options.m_tabLength = 32;
        SetText(c.text);
        doc.ClearUndoHistory();
        EXPECT_EQ(ReformatRange(doc, c.from, c.to, c.length, c.keep), c.changed) << c.text;
        EXPECT_EQ(Text(), c.after) << c.text;
        ExpectUndoRestores(c.text);
    }
}

TEST_F(BlockTransformTest, ReformatNeverLoopsOnATabWiderThanTheLine) {
    g_options.m_tabLength = 32;
    // The tab reaches column 32, far past the limit of 10; the test is passed by returning at all
    // with a sound buffer.
    SetText("a\tb c d e f g h i j k l");
    EXPECT_TRUE(ReformatRange(doc, 0, doc.Buffer().Length(), 10, false));
    EXPECT_TRUE(doc.Buffer().CheckInvariants());
}

TEST_F(BlockTransformTest, FileNameAtAPosition) {
    // The line is 0 when a name has no number after it, and -1 when there is no name at the
    // position, as on a blank or at the end of the text.
    struct Case {
        const char* text;
        TextPos at;
        const char* name;
        std::int32_t line;
    } cases[] = {
        {"#include <stdio.h>", 12, "stdio.h", 0},
        {"main.c(120): error", 2, "main.c", 120},
        {"src/main.c:120:5: error", 4, "src/main.c", 120},
        {"main.c 120", 0, "main.c", 120},
        {"a b", 1, "", -1},
        {"x\n12", 0, "x", 0},  // digits on the next line do not count
        {"abc", 3, "", -1},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        FileNameHit hit = FileNameAt(doc.Buffer(), c.at);
        EXPECT_EQ(hit.name, c.name) << c.text;
        EXPECT_EQ(hit.line, c.line) << c.text;
    }
}

TEST_F(BlockTransformTest, IncludedFilesAreFoundThroughIncludeThenPath) {
    test::TempDir dir;
    ::mkdir(dir.File("inc").c_str(), 0700);
    ::mkdir(dir.File("bin").c_str(), 0700);
    test::WriteFileBytes(dir.File("inc/mine.h"), "");
    test::WriteFileBytes(dir.File("bin/tool.h"), "");
    // The first folder of the list does not exist, so the search has to go on to the second. Both
    // variables are restored before dir is removed, since they are declared after it.
    test::ScopedEnv include("INCLUDE", dir.File("nowhere") + ";" + dir.File("inc"));
    test::ScopedEnv path("PATH", dir.File("bin"));
    EXPECT_EQ(FindIncludedFile("mine.h"), dir.File("inc/mine.h"));
    EXPECT_EQ(FindIncludedFile("tool.h"), dir.File("bin/tool.h"));
    EXPECT_EQ(FindIncludedFile("absent.h"), "");
    // A full path to an existing file comes back unchanged.
    EXPECT_EQ(FindIncludedFile(dir.File("inc/mine.h")), dir.File("inc/mine.h"));
}

}  // namespace
}  // namespace lum
