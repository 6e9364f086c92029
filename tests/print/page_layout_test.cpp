#include "print/page_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lum {
namespace {

// Every character 10 units wide, tab stops every 40 from x = 0.
int Advance(int x, std::string_view text) {
    // A tab goes to the next stop even when x is on one already: "12\t" from 0 runs 10, 20, 40,
    // and a second tab from 40 ends at 80.
    for (char c : text)
        x = c == '\t' ? (x / 40 + 1) * 40 : x + 10;
    return x;
}

// The two lists run in step: pages[i] holds the rows laid from starts[i].
struct Laid {
    std::vector<std::vector<LayoutRow>> pages;
    std::vector<LayoutCursor> starts;
};

Laid LayAll(const PageLayout& layout) {
    Laid laid;
    LayoutCursor cursor = layout.Start();
    do {
        laid.starts.push_back(cursor);
        laid.pages.emplace_back();
        cursor = layout.LayPage(cursor, [&laid](const LayoutRow& row) { laid.pages.back().push_back(row); });
    } while (!layout.AtEnd(cursor));
    return laid;
}

// ASSERT_TRUE returns from the function it stands in and so needs a void one; a failure here ends
// Fill, not the test that called it.
void Fill(TextBuffer& text, const std::string& bytes) { ASSERT_TRUE(text.Assign(bytes)); }

std::string Lines(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i)
        s += "line" + std::to_string(i) + "\n";
    return s;
}

TEST(PageGeometry, PositionsFollowTheLineHeight) {
    struct Case {
        int lh, height;
        bool header;
        int rule, firstBody, footerRule, footer, rows;
    };
    const Case cases[] = {
        {10, 100, true, 15, 20, 85, 90, 5},  // rows at 20..60: 60 + 10 < 80
        {10, 100, false, 15, 0, 85, 90, 7},  // rows at 0..60
        {7, 100, true, 10, 14, 89, 93, 10},  // halves are whole units: 7 + 3; rows 14..77
        {10, 30, false, 15, 0, 15, 20, 0},   // no room for a body row
    };
    for (const Case& c : cases) {
        PageGeometry g{c.lh, 500, c.height, c.header};
        EXPECT_EQ(g.HeaderRuleY(), c.rule);
        EXPECT_EQ(g.FirstBodyY(), c.firstBody);
        EXPECT_EQ(g.FooterRuleY(), c.footerRule);
        EXPECT_EQ(g.FooterY(), c.footer);
        int rows = 0;
        for (int y = g.FirstBodyY(); g.RowFits(y); y += c.lh)
            ++rows;
        EXPECT_EQ(rows, c.rows) << c.lh << " " << c.height << " " << c.header;
    }
}

TEST(PageGeometry, AlignedX) {
    struct Case {
        int style, area, width, x;
    };
    const Case cases[] = {{0, 500, 120, 0},   {1, 500, 120, 190}, {1, 501, 121, 190},
                          {2, 500, 120, 380}, {7, 500, 120, 0},   {2, 100, 150, -50}};
    for (const Case& c : cases)
        EXPECT_EQ(AlignedX(c.style, c.area, c.width), c.x) << c.style << " " << c.width;
}

TEST(PageLayout, PagesTakeTheRowsThatFit) {
    TextBuffer text;
    Fill(text, Lines(1, 12));
    PageGeometry g{10, 500, 100, true};  // five rows a page
    PageLayout layout(text, g, false, 0, text.Length(), Advance);
    Laid laid = LayAll(layout);
    ASSERT_EQ(laid.pages.size(), 3u);
    EXPECT_EQ(laid.pages[0].size(), 5u);
    EXPECT_EQ(laid.pages[2].size(), 2u);
    EXPECT_EQ(laid.pages[0][0].y, 20);
    EXPECT_EQ(laid.pages[0][4].y, 60);
    EXPECT_EQ(laid.pages[1][0].text, "line6");
    EXPECT_EQ(laid.starts[1].lineNumber, 6);
    EXPECT_EQ(laid.pages[2][1].text, "line12");
    EXPECT_EQ(laid.pages[2][1].prefix, "");
    // Laying a page again from its recorded start gives the same rows.
    std::vector<std::string> again;
    layout.LayPage(laid.starts[1], [&again](const LayoutRow& row) { again.push_back(row.text); });
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again[4], "line10");
}

TEST(PageLayout, WideNumberedLineWrapsIntoIndentedContinuations) {
    // Line 12 is 40 characters; a row is 200 units wide. "12\t" ends at 40, so 16
    // characters fit; a continuation starts after two tabs at 80 and takes 12.
    const std::string wide(40, 'x');
    TextBuffer text;
    Fill(text, Lines(1, 11) + wide + "\nnext\n");
    PageGeometry g{10, 200, 1000, false};
    PageLayout layout(text, g, true, 0, text.Length(), Advance);
    Laid laid = LayAll(layout);
    ASSERT_EQ(laid.pages.size(), 1u);
    const auto& rows = laid.pages[0];
    ASSERT_EQ(rows.size(), 11u + 3u + 1u);
    EXPECT_EQ(rows[0].prefix, "1\t");
    EXPECT_EQ(rows[11].prefix, "12\t");
    EXPECT_EQ(rows[11].text, std::string(16, 'x'));
    EXPECT_EQ(rows[12].prefix, "\t\t");
    EXPECT_EQ(rows[12].text, std::string(12, 'x'));
    EXPECT_EQ(rows[13].text, std::string(12, 'x'));
    EXPECT_EQ(rows[14].prefix, "13\t");
    EXPECT_EQ(rows[14].text, "next");
    EXPECT_EQ(rows[12].textStart, rows[11].textStart + 16);
}

TEST(PageLayout, WrapWithoutNumbersIndentsOneTab) {
    TextBuffer text;
    Fill(text, std::string(25, 'y'));
    PageGeometry g{10, 200, 1000, false};
    PageLayout layout(text, g, false, 0, text.Length(), Advance);
    Laid laid = LayAll(layout);
    const auto& rows = laid.pages[0];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, std::string(20, 'y'));
    EXPECT_EQ(rows[1].prefix, "\t");
    EXPECT_EQ(rows[1].text, std::string(5, 'y'));
}

TEST(PageLayout, PageThatBeginsInsideAWrappedLineBeginsWithAContinuation) {
    // Two rows a page; line 2 needs three rows.
    TextBuffer text;
    Fill(text, "a\n" + std::string(50, 'z') + "\nb\n");
    PageGeometry g{10, 200, 50, false};
    PageLayout layout(text, g, true, 0, text.Length(), Advance);
    Laid laid = LayAll(layout);
    ASSERT_EQ(laid.pages.size(), 3u);
    EXPECT_EQ(laid.pages[0][1].prefix, "2\t");
    EXPECT_TRUE(laid.starts[1].continuation);
    EXPECT_EQ(laid.starts[1].lineNumber, 2);
    EXPECT_EQ(laid.pages[1][0].prefix, "\t\t");
    EXPECT_EQ(laid.pages[2].back().prefix, "3\t");
    EXPECT_EQ(laid.pages[2].back().text, "b");
}

TEST(PageLayout, SelectionRangeStartsMidLineAndEndsWithTheWholeLastLine) {
    TextBuffer text;
    Fill(text, Lines(1, 50));
    const TextPos line40 = text.MoveLines(0, 39);
    const TextPos selStart = line40 + 3;
    const TextPos selEnd = text.MoveLines(0, 41) + 2;  // inside line 42
    const TextPos end = SelectionRangeEnd(text, selEnd);
    EXPECT_EQ(end, text.MoveLines(0, 42));
    PageGeometry g{10, 500, 1000, true};
    PageLayout layout(text, g, true, selStart, end, Advance);
    Laid laid = LayAll(layout);
    const auto& rows = laid.pages[0];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].prefix, "40\t");
    EXPECT_EQ(rows[0].text, "e40");
    EXPECT_EQ(rows[2].prefix, "42\t");
    EXPECT_EQ(rows[2].text, "line42");
    // A selection that ends in the last line, which has no line feed, runs to the end.
    TextBuffer last;
    Fill(last, "one\ntwo");
    EXPECT_EQ(SelectionRangeEnd(last, 5), 7);
    // Whole lines selected, from a line start to the next line's start: those lines only.
    struct Case {
        const TextBuffer* in;
        TextPos selEnd;
        TextPos end;
    } cases[] = {
        {&text, text.MoveLines(0, 42), text.MoveLines(0, 42)},      // lines 40 to 42 with their line feeds
        {&text, text.MoveLines(0, 42) - 1, text.MoveLines(0, 42)},  // up to line 42's line feed
        {&text, text.MoveLines(0, 42) + 1, text.MoveLines(0, 43)},  // one character of line 43
        {&text, text.Length(), text.Length()},
        {&last, 4, 4},  // "one\n" of "one\ntwo"
    };
    for (const Case& c : cases) {
        const TextBuffer& in = *c.in;
        EXPECT_EQ(SelectionRangeEnd(in, c.selEnd), c.end) << c.selEnd;
    }
}

TEST(PageLayout, PrefixWiderThanThePageStillAdvances) {
    // "123\t" ends at 40 beyond a 30-unit row: every row takes one character.
    TextBuffer text;
    Fill(text, Lines(1, 122) + "abc\n");
    PageGeometry g{10, 30, 10000, false};
    PageLayout layout(text, g, true, text.MoveLines(0, 122), text.Length(), Advance);
    Laid laid = LayAll(layout);
    const auto& rows = laid.pages[0];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].prefix, "123\t");
    EXPECT_EQ(rows[0].text, "a");
    EXPECT_EQ(rows[2].text, "c");
}

TEST(PageLayout, EmptyTextAndTinyPages) {
    TextBuffer empty;
    Fill(empty, "");
    PageGeometry g{10, 200, 100, true};
    PageLayout none(empty, g, false, 0, 0, Advance);
    EXPECT_TRUE(none.AtEnd(none.Start()));
    // A trailing line feed opens no extra row.
    TextBuffer one;
    Fill(one, "only\n");
    PageLayout single(one, g, false, 0, one.Length(), Advance);
    EXPECT_EQ(LayAll(single).pages[0].size(), 1u);
    // Paper without room for a row still moves on, one row a page.
    TextBuffer three;
    Fill(three, Lines(1, 3));
    PageGeometry tiny{10, 200, 30, true};
    PageLayout cramped(three, tiny, false, 0, three.Length(), Advance);
    EXPECT_EQ(LayAll(cramped).pages.size(), 3u);
}

}  // namespace
}  // namespace lum
