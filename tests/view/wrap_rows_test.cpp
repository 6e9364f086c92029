// The rows a text wraps into: where lines break (at a blank near the edge, else anywhere,
// never inside a character), how continuation rows are indented, stepping and counting
// rows across lines, the x of a position on its row and the position under an x, a line
// of megabytes measured once, edits that keep the rows in front of them, and the estimate
// of the rows of the whole text.

#include <gtest/gtest.h>
#include <QFont>
#include <string>
#include <vector>

#include "display/glyph_table.h"
#include "view/wrap_rows.h"

namespace lum::test {
namespace {

class WrapRowsTest : public ::testing::Test {
protected:
    WrapRowsTest() {
        QFont font("DejaVu Sans Mono");
        font.setPixelSize(14);
        font.setKerning(false);
        glyphs = GlyphTable::For(font, CodePage::Utf8);
        text.SetUtf8(true);
        cell = glyphs->Advance('a');
    }
    LineLayout Layout() const {
        LineLayout layout;
        layout.glyphs = glyphs.get();
        layout.tabLength = 8;
        layout.tabStop = 8 * cell;
        return layout;
    }
    void Wrap(std::string_view bytes, int columns) {
        text.Assign(bytes);
        rows.Configure(Layout(), std::int64_t{columns} * cell);
    }
    // Every row of the text from its start, as "text", or "N>text" for a row indented by N
    // columns.
    std::vector<std::string> AllRows() {
        std::vector<std::string> shown;
        WrapRow row = rows.RowAt(text, 0);
        do {
            std::string one = text.GetText(row.start, row.end);
            if (row.indent != 0)
                one = std::to_string(row.indent / cell) + ">" + one;
            shown.push_back(one);
        } while (rows.Next(text, row));
        return shown;
    }

    std::shared_ptr<const GlyphTable> glyphs;
    TextBuffer text;
    WrapRows rows;
    int cell = 1;
};

TEST_F(WrapRowsTest, LinesBreakAtANearBlankElseAnywhereAndNeverInsideACharacter) {
    struct Case {
        const char* what;
        const char* text;
        int columns;
        std::vector<std::string> rows;
    } cases[] = {
        {"fits", "short", 10, {"short"}},
        {"fits exactly", "abcdefghij", 10, {"abcdefghij"}},
        {"after the blank before the edge", "aaaa bbbb cccc", 10, {"aaaa bbbb ", "cccc"}},
        {"no blank: anywhere", "abcdefghijklmnop", 10, {"abcdefghij", "klmnop"}},
        {"a blank too far from the edge", "ab cdefghijklmnop", 10, {"ab cdefghi", "jklmnop"}},
        {"a blank at the edge stays on its row", "aaaaaaaaaa bbb", 10, {"aaaaaaaaaa ", "bbb"}},
        {"a blank at the edge ending the line", "aaaaaaaaaa ", 10, {"aaaaaaaaaa "}},
        {"a tab goes to its stop, and one at the edge stays on its row", "\tab\tcdefgh", 10, {"\tab\t", "cdefgh"}},
        {"wide characters two columns each", "日本語の文章です", 5, {"日本", "語の", "文章", "です"}},
        {"a character wider than the row takes it alone", "日x", 1, {"日", "x"}},
        {"two-byte letters", "ééééééé", 3, {"ééé", "ééé", "é"}},
        {"empty lines and the last line", "a\n\nbbbbbbbbbbbb", 10, {"a", "", "bbbbbbbbbb", "bb"}},
        {"continuation rows indented like the line",
         "  aaaa bbbb cccc dddd eeee",
         20,
         {"  aaaa bbbb cccc ", "2>dddd eeee"}},
        {"an indent of more than half the row is dropped", "            aaaa bbbb", 20, {"            aaaa ", "bbbb"}},
        {"the empty text", "", 10, {""}},
    };
    for (const Case& c : cases) {
        Wrap(c.text, c.columns);
        EXPECT_EQ(AllRows(), c.rows) << c.what;
    }
}

TEST_F(WrapRowsTest, StepsCountsAndPlacesRowsAcrossLines) {
    // Rows: 0 "abcdefghij" 1 "klm" | 2 "x" | 3 "0123456789" 4 "0123456789" 5 "01"
    Wrap("abcdefghijklm\nx\n0123456789012345678901", 10);
    WrapRow row = rows.RowAt(text, 0);
    EXPECT_EQ(rows.Move(text, row, 4), 4);
    EXPECT_EQ(row.start, 26);
    EXPECT_EQ(row.index, 1);
    EXPECT_EQ(row.lineStart, 16);
    EXPECT_EQ(rows.Move(text, row, 10), 1) << "stops at the text's last row";
    EXPECT_TRUE(row.last);
    EXPECT_EQ(row.end, text.Length());
    EXPECT_EQ(rows.Move(text, row, -100), -5) << "stops at the first";
    EXPECT_EQ(row.start, 0);

    // A row boundary belongs to the row that starts there; a line's end to its last row.
    struct At {
        TextPos pos;
        TextPos rowStart;
        std::int64_t rowsDown;
    } places[] = {{0, 0, 0}, {9, 0, 0}, {10, 10, 1}, {13, 10, 1}, {14, 14, 2}, {16, 16, 3}, {26, 26, 4}, {38, 36, 5}};
    for (const At& at : places) {
        EXPECT_EQ(rows.RowAt(text, at.pos).start, at.rowStart) << at.pos;
        EXPECT_EQ(rows.RowsDown(text, rows.RowAt(text, 0), at.pos, 100), at.rowsDown) << at.pos;
    }
    EXPECT_EQ(rows.RowsDown(text, rows.RowAt(text, 0), 38, 3), 3) << "counts no further than asked";

    // x along a row from its own start, and back.
    const WrapRow second = rows.RowAt(text, 10);
    EXPECT_EQ(rows.XOf(text, second, 12), 2 * cell);
    EXPECT_EQ(rows.PlaceAt(text, second, 2 * cell), 12);
    EXPECT_EQ(rows.PlaceAt(text, second, 2 * cell + cell / 2), 12) << "inside a character: its start";
    EXPECT_EQ(rows.PlaceAt(text, second, 50 * cell), 13) << "right of the last row's text: the line's end";
    const WrapRow first = rows.RowAt(text, 0);
    EXPECT_EQ(rows.PlaceAt(text, first, 50 * cell), 9) << "never the next row's start";
    EXPECT_EQ(rows.LastCaretPos(text, first), 9);
    EXPECT_EQ(rows.LastCaretPos(text, second), 13);
    TextPos next = 0;
    EXPECT_EQ(rows.PlaceAt(text, first, 3 * cell, &next), 3);
    EXPECT_EQ(next, 4);
}

TEST_F(WrapRowsTest, ALineOfMegabytesIsBrokenOnceAndKeepsItsRowsInFrontOfAnEdit) {
    // "abcd " again and again: every row is 80 bytes, broken after a blank.
    std::string line;
    while (line.size() < (4u << 20))
        line += "abcd ";
    Wrap(line, 80);
    const auto size = static_cast<TextPos>(line.size());
    const WrapRow last = rows.RowAt(text, size);
    const TextPos lastStart = (size - 1) / 80 * 80;
    EXPECT_EQ(last.start, lastStart);
    EXPECT_EQ(last.index, lastStart / 80);
    EXPECT_TRUE(last.last);
    const std::int64_t broken = rows.RowsBroken();
    EXPECT_EQ(broken, lastStart / 80);
    // Asked again, anywhere: nothing is broken again.
    EXPECT_EQ(rows.RowAt(text, size / 2).start, size / 2 / 80 * 80);
    WrapRow row = last;
    EXPECT_EQ(rows.Move(text, row, -1000), -1000);
    EXPECT_EQ(row.start, lastStart - 1000 * 80);
    EXPECT_EQ(rows.RowsBroken(), broken);
    // An edit near the end: the rows in front of it stay, the ones after are found again.
    text.InsertBytes(size - 100, "xx", false);
    EXPECT_EQ(rows.RowAt(text, size + 2).start, size - 68) << "the row of the edit broken after its new last blank";
    EXPECT_LT(rows.RowsBroken() - broken, 10);
    EXPECT_EQ(rows.RowAt(text, 80).start, 80);
}

TEST_F(WrapRowsTest, ANewWidthOrLayoutForgetsTheRows) {
    Wrap("abcdefghijklmnopqrst", 10);
    EXPECT_EQ(AllRows(), (std::vector<std::string>{"abcdefghij", "klmnopqrst"}));
    rows.Configure(Layout(), 5 * cell);
    EXPECT_EQ(AllRows(), (std::vector<std::string>{"abcde", "fghij", "klmno", "pqrst"}));
    // Tab stops of four columns: the tab leaves room on its row.
    text.Assign("\tabcdef");
    rows.Configure(Layout(), 6 * cell);
    EXPECT_EQ(AllRows(), (std::vector<std::string>{"\t", "abcdef"}));
    LineLayout four = Layout();
    four.tabLength = 4;
    four.tabStop = 4 * cell;
    rows.Configure(four, 6 * cell);
    EXPECT_EQ(AllRows(), (std::vector<std::string>{"\tab", "cdef"}));
}

TEST_F(WrapRowsTest, TheRowsOfTheTextAreEstimatedFromTheLinesMeasured) {
    // Forty lines of two rows each.
    std::string all;
    for (int i = 0; i < 40; ++i)
        all += "abcdefghijklmno\n";
    all += "abcdefghijklmno";
    Wrap(all, 10);
    EXPECT_EQ(rows.EstimatedRows(text), 41) << "nothing measured yet: a row a line";
    WrapRow row = rows.RowAt(text, 0);
    rows.Move(text, row, 5);
    EXPECT_DOUBLE_EQ(rows.RowsPerLine(), 2.0);
    EXPECT_EQ(rows.EstimatedRows(text), 82);
    EXPECT_EQ(rows.EstimatedRowsAbove(30, rows.RowAt(text, 30 * 16 + 10)), 61);
}

}  // namespace
}  // namespace lum::test
