// Rectangular blocks on a document without a window: which bytes a block's columns hold
// over tabs and wide characters, its text, and the edits on every line of it, with the
// places written out by hand for a tab length of 4.

#include <gtest/gtest.h>

#include "settings/options.h"
#include "text/lum_doc.h"
#include "view/column_block.h"

namespace lum {
namespace {

#define NICHI "\xE6\x97\xA5"
#define HON "\xE6\x9C\xAC"
#define GO "\xE8\xAA\x9E"

// Tab stops every 4 columns:
//   line 1  a1 b2 tab3-4 c5 d6
//   line 2  tab1-4 x5 y6 z7
//   line 3  NICHI1-2 HON3-4 GO5-6 x7   (three bytes each)
//   line 4  q1 r2                        (the last line, without a line feed)
constexpr const char* kMixed = "ab\tcd\n\txyz\n" NICHI HON GO "x\nqr";

class ColumnBlockTest : public ::testing::Test {
protected:
    ColumnBlockTest() : m_tab(g_options.m_tabLength) {
        g_options.m_tabLength = 4;
        doc.SetEncoding(TextEncoding::Utf8);
    }
    ~ColumnBlockTest() override { g_options.m_tabLength = m_tab; }

    void Load(std::string_view text) {
        ASSERT_TRUE(doc.Buffer().Assign(text));
        doc.ClearUndoHistory();
    }
    std::string Text() const { return doc.Buffer().GetText(0, doc.Buffer().Length()); }
    TextPos LineStart(std::int32_t line) const { return LineStartOfNumber(doc.Buffer(), line); }

    CLumDoc doc;

private:
    int m_tab;
};

TEST_F(ColumnBlockTest, PlacesOfColumnsOverTabsAndWideCharacters) {
    Load(kMixed);
    struct Case {
        std::int32_t line;
        std::int32_t column;
        TextPos pos;
        std::int32_t reached;
    };
    // Line starts: 0, 6, 11, 22.
    const Case cases[] = {
        {1, 1, 0, 1},  {1, 3, 2, 3},  {1, 4, 3, 5},   // inside the tab: the character after it
        {1, 7, 5, 7},  {1, 9, 5, 7},                  // past the end: the line feed
        {2, 2, 7, 5},  {2, 5, 7, 5},  {2, 8, 10, 8},  //
        {3, 2, 14, 3}, {3, 3, 14, 3}, {3, 6, 20, 7}, {3, 7, 20, 7}, {3, 8, 21, 8},
        {4, 1, 22, 1}, {4, 2, 23, 2}, {4, 3, 24, 3}, {4, 5, 24, 3},  // up to the text's end
    };
    for (const Case& c : cases) {
        const ColumnPlace place = PlaceOfColumn(doc.Buffer(), LineStart(c.line), c.column);
        EXPECT_EQ(place.pos, c.pos) << "line " << c.line << " column " << c.column;
        EXPECT_EQ(place.column, c.reached) << "line " << c.line << " column " << c.column;
    }
}

TEST_F(ColumnBlockTest, StepsGoByCharactersAndPastTheEndByCells) {
    Load(kMixed);
    struct Case {
        std::int32_t line;
        std::int32_t column;
        std::int32_t right;
        std::int32_t left;
    };
    const Case cases[] = {
        {1, 1, 2, 1}, {1, 3, 5, 2}, {1, 4, 5, 3},   // over the tab, from inside it to its edges
        {1, 6, 7, 5}, {1, 7, 8, 6}, {1, 9, 10, 8},  // past the end by cells
        {2, 1, 5, 1}, {2, 5, 6, 1},                 //
        {3, 1, 3, 1}, {3, 2, 3, 1}, {3, 5, 7, 3},   // the wide characters whole
        {4, 3, 4, 2},                               // the text's end
    };
    for (const Case& c : cases) {
        const TextPos start = LineStart(c.line);
        EXPECT_EQ(ColumnStep(doc.Buffer(), start, c.column, true), c.right) << c.line << ":" << c.column;
        EXPECT_EQ(ColumnStep(doc.Buffer(), start, c.column, false), c.left) << c.line << ":" << c.column;
    }
}

TEST_F(ColumnBlockTest, SpansAndTextOfABlock) {
    Load(kMixed);
    struct Case {
        ColumnBlock block;
        const char* text;
    };
    const Case cases[] = {
        // A tab across the left edge stays out, one across the right edge comes in.
        {{1, 3, 4, 6}, "\tc\nx\n" HON GO "\n"},
        {{4, 6, 1, 3}, "\tc\nx\n" HON GO "\n"},  // the corners in either order
        {{1, 1, 2, 2}, "a\n\t"},
        {{2, 2, 3, 6}, "x\n" HON GO},  // the wide character across the left edge stays out
        {{1, 4, 3, 4}, "\n\n"},        // zero width holds nothing
        {{3, 1, 4, 9}, NICHI HON GO "x\nqr"},
        {{1, 8, 2, 12}, "\n"},  // wholly past the ends of the lines
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnBlockText(doc.Buffer(), c.block), c.text)
            << c.block.anchorLine << ":" << c.block.anchorCol << " " << c.block.caretLine << ":" << c.block.caretCol;
}

TEST_F(ColumnBlockTest, LinesAreFoundFromAKnownLineAboveOrBelow) {
    Load(kMixed);
    const ColumnBlock block{2, 1, 3, 6};
    for (std::int32_t line = 1; line <= 4; ++line) {
        const KnownLine known{line, LineStart(line)};
        EXPECT_EQ(ColumnBlockText(doc.Buffer(), block, known), "\tx\n" NICHI HON GO) << "from line " << line;
    }
    const ColumnBlock typed = TypeIntoColumn(doc, ColumnBlock::ZeroWidth(2, 3, 1), "-", {4, LineStart(4)});
    EXPECT_EQ(Text(), "ab\tcd\n-\txyz\n-" NICHI HON GO "x\nqr");
    EXPECT_EQ(typed, ColumnBlock::ZeroWidth(2, 3, 2));
}

TEST_F(ColumnBlockTest, RowsOfABlocksText) {
    using Rows = std::vector<std::string_view>;
    EXPECT_EQ(ColumnRows("a\nbc\n\nd"), (Rows{"a", "bc", "", "d"}));
    EXPECT_EQ(ColumnRows("a\nb\n"), (Rows{"a", "b"})) << "a final line feed ends the last row";
    EXPECT_EQ(ColumnRows(""), (Rows{""}));
    EXPECT_EQ(ColumnRows("\n"), (Rows{""}));
    EXPECT_EQ(ColumnRows("\n\nx"), (Rows{"", "", "x"}));
}

TEST_F(ColumnBlockTest, DeletingABlockLeavesItZeroWidthAtItsLeftEdge) {
    Load(kMixed);
    const ColumnBlock after = DeleteColumnBlock(doc, {1, 3, 4, 6});
    EXPECT_EQ(Text(), "abd\n\tyz\n" NICHI "x\nqr");
    EXPECT_EQ(after, ColumnBlock::ZeroWidth(1, 4, 3));
}

TEST_F(ColumnBlockTest, EditsOfOneStepAreUndoneWhole) {
    Load(kMixed);
    {
        UndoStep step(doc);
        DeleteColumnBlock(doc, {1, 3, 4, 6});
    }
    std::int32_t line = 0;
    doc.Undo(line);
    EXPECT_EQ(Text(), kMixed);
    EXPECT_FALSE(doc.CanUndo());
    doc.Redo(line);
    EXPECT_EQ(Text(), "abd\n\tyz\n" NICHI "x\nqr");
}

TEST_F(ColumnBlockTest, TypingGoesInFrontOfWhatCoversTheColumnAndFillsShortLines) {
    Load(kMixed);
    ColumnBlock block = TypeIntoColumn(doc, ColumnBlock::ZeroWidth(1, 4, 4), "#");
    EXPECT_EQ(Text(), "ab#\tcd\n#\txyz\n" NICHI "#" HON GO "x\nqr #");
    EXPECT_EQ(block, ColumnBlock::ZeroWidth(1, 4, 5));
    // The next characters follow the first ones on every line, in the order typed.
    block = TypeIntoColumn(doc, block, "%");
    block = TypeIntoColumn(doc, block, "&");
    EXPECT_EQ(Text(), "ab#\t%&cd\n#\t%&xyz\n" NICHI "#%&" HON GO "x\nqr #%&");
    EXPECT_EQ(block, ColumnBlock::ZeroWidth(1, 4, 7));
}

TEST_F(ColumnBlockTest, TypingSeveralBytesAndAWideCharacterMovesTheBlockByItsColumns) {
    Load("abc\nabc\n");
    ColumnBlock block = TypeIntoColumn(doc, ColumnBlock::ZeroWidth(1, 2, 2), NICHI);
    EXPECT_EQ(Text(), "a" NICHI "bc\na" NICHI "bc\n");
    EXPECT_EQ(block.LeftCol(), 4);
    block = TypeIntoColumn(doc, block, "\t");
    EXPECT_EQ(Text(), "a" NICHI "\tbc\na" NICHI "\tbc\n");
    EXPECT_EQ(block.LeftCol(), 5) << "a tab goes on to the next stop";
}

TEST_F(ColumnBlockTest, BackspaceAndDeleteAtAColumn) {
    struct Case {
        const char* name;
        const char* text;
        ColumnBlock block;
        bool forward;
        const char* after;
        std::int32_t column;
    };
    const Case cases[] = {
        {"back", "abc\nabc\nabc", ColumnBlock::ZeroWidth(1, 3, 3), false, "ac\nac\nac", 2},
        {"back over a short line", "abc\na\nabc", ColumnBlock::ZeroWidth(1, 3, 3), false, "ac\na\nac", 2},
        {"back at the line's end", "ab\nab", ColumnBlock::ZeroWidth(1, 2, 3), false, "a\na", 2},
        {"back at column 1 joins nothing", "ab\nab", ColumnBlock::ZeroWidth(1, 2, 1), false, "ab\nab", 1},
        {"back over a tab, a line ending short of the column loses nothing", "\tx\n" NICHI "x",
         ColumnBlock::ZeroWidth(1, 2, 5), false, "x\n" NICHI "x", 1},
        {"back over a wide character", NICHI "x\nabx", ColumnBlock::ZeroWidth(1, 2, 3), false, "x\nax", 1},
        {"forward", "abc\nabc", ColumnBlock::ZeroWidth(1, 2, 2), true, "ac\nac", 2},
        {"forward at the end joins no lines", "ab\nab", ColumnBlock::ZeroWidth(1, 2, 3), true, "ab\nab", 3},
        {"forward inside a tab takes the tab", "a\tb\na\tb", ColumnBlock::ZeroWidth(1, 2, 3), true, "ab\nab", 3},
    };
    for (const Case& c : cases) {
        Load(c.text);
        const ColumnBlock after = DeleteAtColumn(doc, c.block, c.forward);
        EXPECT_EQ(Text(), c.after) << c.name;
        EXPECT_EQ(after, ColumnBlock::ZeroWidth(c.block.TopLine(), c.block.BottomLine(), c.column)) << c.name;
    }
}

TEST_F(ColumnBlockTest, RowsGoInAtOneColumnOverShortLinesAndNewLines) {
    Load("abcdef\nab\n\nabcd");
    const ColumnBlock filled = InsertColumnRows(doc, 1, 3, {"12", "34", "56", "78", "90"});
    EXPECT_EQ(Text(), "ab12cdef\nab34\n  56\nab78cd\n  90");
    EXPECT_EQ(filled, (ColumnBlock{1, 3, 5, 5}));
}

TEST_F(ColumnBlockTest, EmptyRowsLeaveTheirLinesAlone) {
    Load("ab\ncd\n");
    InsertColumnRows(doc, 2, 4, {"x", "", "", ""});
    EXPECT_EQ(Text(), "ab\ncd x\n") << "no blanks, no lines for rows that bring nothing";
    InsertColumnRows(doc, 1, 2, {"", "\t", "", "y"});
    EXPECT_EQ(Text(), "ab\nc\td x\n\n y");
}

}  // namespace
}  // namespace lum
