// Long lines wrapped in a real view: the command turns it on and off (and new views take
// the last choice), the caret goes by rows with Up, Down, Home, End and Page Down, a click
// lands on the row under it, the scroll bar counts rows, a new width wraps again, and the
// rows are painted as the same text broken into lines would be.

#include <gtest/gtest.h>
#include <QScrollBar>
#include <QTest>

#include "resources/command_ids.h"
#include "settings/options.h"
#include "view/line_gutter.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

class WrapTest : public ViewTest {
protected:
    // The gutter would widen with the line count and change the rows' width between the
    // probe and the view; the test that shows it beside wrapped rows turns it on.
    WrapTest() { g_options.m_lineNumbers = false; }
    ~WrapTest() override { g_options.m_wrapLongLines = false; }

    // Characters a row holds in view: one cell of margin on the left, one kept on the right.
    static int Columns(const CLumView& view) { return view.viewport()->width() / view.CharWidth() - 2; }
    static std::string Letters(int count, char first = 'a') {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>('a' + (first - 'a' + i) % 26);
        return text;
    }
    CLumView& OpenWrapped(const std::string& text, const std::string& path = {}) {
        CLumView& view = Open(text, path);
        // A view opened after the command wraps already.
        if (!view.IsWrapping()) {
            EXPECT_TRUE(view.OnCommand(cmd::kWrapLongLines));
        }
        Settle();
        return view;
    }
    static int Row(const CLumView& view) { return view.CaretY() / view.LineHeight(); }
};

TEST_F(WrapTest, TheCommandWrapsAndUnwrapsAndNewViewsTakeTheLastChoice) {
    CLumView& probe = Open("x");
    const int columns = Columns(probe);
    views.clear();
    const std::string line = Letters(3 * columns + 5);
    CLumView& view = Open(line + "\nshort");
    PressKey(&view, "End");
    EXPECT_LT(view.HScroll(), 0) << "unwrapped, the end of the line lies to the right";
    ASSERT_TRUE(view.OnCommand(cmd::kWrapLongLines));
    Settle();
    EXPECT_TRUE(view.IsWrapping());
    EXPECT_TRUE(g_options.m_wrapLongLines);
    EXPECT_EQ(view.HScroll(), 0);
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view.CaretPos(), static_cast<TextPos>(line.size())) << "the text and the caret stay";
    EXPECT_EQ(Row(view), 3);
    EXPECT_EQ(view.CaretX(), 6 * view.CharWidth());
    EXPECT_FALSE(view.IsCaretHidden());
    EXPECT_EQ(Text(), line + "\nshort");
    CmdUI update;
    update.id = cmd::kWrapLongLines;
    EXPECT_TRUE(view.OnUpdateCommand(update));
    EXPECT_TRUE(update.checked);

    CLumView& second = AddView();
    EXPECT_TRUE(second.IsWrapping()) << "a new view wraps as the last view was told";

    ASSERT_TRUE(view.OnCommand(cmd::kWrapLongLines));
    Settle();
    EXPECT_FALSE(view.IsWrapping());
    EXPECT_FALSE(g_options.m_wrapLongLines);
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(view.TopPos(), 0);
    EXPECT_EQ(view.CaretY(), 0);
    EXPECT_FALSE(view.IsCaretHidden()) << "scrolled sideways to the caret again";
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 1);
    EXPECT_TRUE(second.IsWrapping()) << "each view wraps by itself";
}

TEST_F(WrapTest, KeysMoveByRowsKeepingTheColumnAndHomeAndEndTakeTheRowFirst) {
    CLumView& probe = Open("x");
    const int n = Columns(probe);
    views.clear();
    // Line 1 wraps into rows of n, n, n and 5 characters; line 2 is "short".
    const std::string text = Letters(3 * n + 5) + "\nshort";
    const TextPos line2 = 3 * n + 6;
    struct Case {
        TextPos from;
        const char* keys;
        TextPos caret;
        int row;
    } cases[] = {
        {3, "Down", n + 3, 1},
        {3, "Down Down Down", 3 * n + 3, 3},
        {7, "Down Down Down", 3 * n + 5, 3},
        {7, "Down Down Down Up", 2 * n + 7, 2},
        {7, "Down Down Down Down", line2 + 5, 4},
        {line2 + 2, "Up", 3 * n + 2, 3},
        {line2 + 2, "Up Up Up Up Up", 2, 0},
        {n + 4, "End", 2 * n - 1, 1},
        {n + 4, "End End", 3 * n + 5, 3},
        {n + 4, "Home", n, 1},
        {n + 4, "Home Home", 0, 0},
        {line2 + 2, "Home Home", line2, 4},
        {2 * n + 1, "C-End", line2 + 5, 4},
    };
    for (const Case& c : cases) {
        views.clear();
        CLumView& view = OpenWrapped(text);
        view.SetCaretAndSelection(c.from, kNoPos, kNoPos);
        for (std::size_t at = 0, end = 0; at < std::string_view(c.keys).size(); at = end + 1) {
            end = std::string_view(c.keys).find(' ', at);
            PressKey(&view, std::string_view(c.keys).substr(at, end - at));
            if (end == std::string_view::npos)
                break;
        }
        const std::string what = std::to_string(c.from) + " " + c.keys;
        EXPECT_EQ(view.CaretPos(), c.caret) << what;
        EXPECT_EQ(Row(view), c.row) << what;
        ExpectConsistent(view);
    }
    // The x is the caret's place on its row.
    views.clear();
    CLumView& view = OpenWrapped(text);
    view.SetCaretAndSelection(3, kNoPos, kNoPos);
    PressKey(&view, "S-Down");
    EXPECT_EQ(view.CaretX(), 4 * view.CharWidth());
    EXPECT_EQ(view.SelStart(), 3);
    EXPECT_EQ(view.SelEnd(), n + 3);
}

TEST_F(WrapTest, AClickLandsOnTheRowUnderItAndTheMarginTakesTheWholeLine) {
    CLumView& probe = Open("x");
    const int n = Columns(probe);
    views.clear();
    const std::string text = Letters(2 * n + 4) + "\nnext";
    CLumView& view = OpenWrapped(text);
    SpendSkippedMove(view);
    Click(view, Cell(view, 2, 1));
    EXPECT_EQ(view.CaretPos(), n + 2);
    Click(view, Cell(view, n + 1, 0));
    EXPECT_EQ(view.CaretPos(), n - 1) << "right of a row's text: its last character, not the next row";
    Click(view, Cell(view, 1, 3));
    EXPECT_EQ(view.CaretPos(), 2 * n + 6);
    Click(view, QPoint(1, view.LineHeight() + 2));
    EXPECT_EQ(view.SelStart(), 0);
    EXPECT_EQ(view.SelEnd(), 2 * n + 5);
}

TEST_F(WrapTest, TheScrollBarCountsRowsAndPagesGoByRows) {
    CLumView& probe = Open("x");
    const int n = Columns(probe);
    views.clear();
    // A hundred lines of two rows each.
    std::string text;
    const int lineBytes = n + 4;
    for (int i = 0; i < 100; ++i)
        text += Letters(n + 3, static_cast<char>('a' + i % 20)) + (i < 99 ? "\n" : "");
    CLumView& view = OpenWrapped(text);
    QScrollBar& bar = *view.verticalScrollBar();
    EXPECT_EQ(bar.maximum(), 199);
    const int page = view.Geometry().RowsPerPage();
    PressKey(&view, "PgDn");
    const TextPos pageTop = page / 2 * lineBytes + page % 2 * n;
    EXPECT_EQ(view.TopPos(), pageTop);
    EXPECT_EQ(view.CaretPos(), pageTop);
    EXPECT_EQ(bar.value(), page);
    view.OnVScroll(CLumView::VScrollCode::LineDown);
    EXPECT_EQ(bar.value(), page + 1);
    EXPECT_EQ(view.TopPos(), (page + 1) / 2 * lineBytes + (page + 1) % 2 * n);
    view.OnVScroll(CLumView::VScrollCode::LineUp);
    EXPECT_EQ(view.TopPos(), pageTop);

    bar.setSliderPosition(50);
    EXPECT_EQ(view.TopPos(), 25 * lineBytes) << "the thumb at row 50: line 26";
    EXPECT_EQ(bar.value(), 50);

    PressKey(&view, "C-End");
    EXPECT_EQ(view.CaretPos(), static_cast<TextPos>(text.size()));
    EXPECT_EQ(Row(view), page - 1) << "the last row at the window's last whole row";
    EXPECT_FALSE(view.IsCaretHidden());
    EXPECT_EQ(bar.value(), 199);
    PressKey(&view, "C-Home");
    EXPECT_EQ(view.TopPos(), 0);
    EXPECT_EQ(bar.value(), 0);
    view.OnVScroll(CLumView::VScrollCode::Bottom);
    EXPECT_EQ(view.TopPos(), 99 * lineBytes + n) << "the last row at the top";

    // Unwrapped, the bar counts lines again, exactly.
    ASSERT_TRUE(view.OnCommand(cmd::kWrapLongLines));
    EXPECT_EQ(bar.maximum(), 99);
    EXPECT_EQ(view.TopPos(), 99 * lineBytes);
}

TEST_F(WrapTest, ANewWidthWrapsAgain) {
    const std::string text = Letters(100);
    CLumView& view = OpenWrapped(text);
    view.SetCaretAndSelection(50, kNoPos, kNoPos);
    const int wide = Columns(view);
    EXPECT_EQ(Row(view), 50 / wide);
    EXPECT_EQ(view.CaretX(), (1 + 50 % wide) * view.CharWidth());
    view.resize(view.width() / 2, view.height());
    Settle();
    const int narrow = Columns(view);
    ASSERT_LT(narrow, wide);
    EXPECT_EQ(Row(view), 50 / narrow);
    EXPECT_EQ(view.CaretX(), (1 + 50 % narrow) * view.CharWidth());
    PressKey(&view, "Down");
    EXPECT_EQ(view.CaretPos(), 50 + narrow);
    ExpectScreenCurrent(view, "after the resize");
}

TEST_F(WrapTest, RowsArePaintedAsTheSameTextBrokenIntoLines) {
    CLumView& probe = Open("x");
    const int n = Columns(probe);
    views.clear();
    // Continuation rows indented like the line; a row broken after a blank.
    const std::string first = "  " + Letters(n - 6) + " ";
    const std::string rest = Letters(n - 4, 'k') + " z";
    CLumView& wrapped = OpenWrapped(first + rest);
    const QRect rows(0, 0, wrapped.viewport()->width(), 3 * wrapped.LineHeight());
    const QImage image = Grab(wrapped).copy(rows);
    views.clear();
    g_options.m_wrapLongLines = false;
    doc.Buffer().Assign(first + "\n  " + rest);
    CLumView& plain = AddView();
    Settle();
    EXPECT_EQ(image, Grab(plain).copy(rows));
}

TEST_F(WrapTest, AWrappedCommentKeepsItsColourAndTypingRewrapsTheScreen) {
    CLumView& probe = Open("x");
    const int n = Columns(probe);
    views.clear();
    const std::string comment = "// " + Letters(2 * n);
    CLumView& view = OpenWrapped("int x;\n" + comment + "\nint y;", "/tmp/wrap.c");
    ASSERT_TRUE(view.IsSyntaxColored());
    const QImage image = Grab(view);
    EXPECT_TRUE(
        AnyPixelNear(RowPixels(image, view, 2, view.CharWidth(), 10 * view.CharWidth()), SlotColor(kColorComment)))
        << "the comment's second row";
    EXPECT_FALSE(
        AnyPixelNear(RowPixels(image, view, 4, view.CharWidth(), 4 * view.CharWidth()), SlotColor(kColorComment)))
        << "the line below";
    view.SetCaretAndSelection(10, kNoPos, kNoPos);
    Settle();
    PressKey(&view, "'xyz'");
    EXPECT_EQ(Text(), "int x;\n// xyz" + Letters(2 * n) + "\nint y;");
    ExpectScreenCurrent(view, "typed into a wrapped line");
}

TEST_F(WrapTest, TheGutterNumbersALinesFirstRowOnlyAndFollowsRowsThatMove) {
    g_options.m_lineNumbers = true;
    CLumView& probe = Open(std::string(9, 'x') + "\n");
    const int n = Columns(probe) - 1;
    views.clear();
    // Line 1 takes three rows, line 2 one, line 3 two.
    CLumView& view = OpenWrapped(Letters(3 * n + 1) + "\nshort\n" + Letters(n + 5));
    ASSERT_GT(view.GutterWidth(), 0);
    std::vector<GutterRow> rows;
    view.GutterRows(0, 9, rows);
    const std::vector<std::pair<std::int32_t, bool>> expected = {{1, true}, {1, false}, {1, false},
                                                                 {2, true}, {3, true},  {3, false}};
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].line, expected[i].first) << "row " << i;
        EXPECT_EQ(rows[i].first, expected[i].second) << "row " << i;
    }
    EXPECT_EQ(rows[3].lineStart, 3 * n + 2);
    // From a row inside a line: the numbers go on from that line.
    view.GutterRows(2, 3, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].line, 1);
    EXPECT_FALSE(rows[0].first);
    EXPECT_EQ(rows[1].line, 2);

    // Line 1 gains a row: "short" moves down a row, and the screen check of the fixture
    // sees the gutter too.
    PressKey(&view, "C-Home");
    QTest::keyClicks(&view, "yyyyy");
    Settle();
    ExpectScreenCurrent(view, "after a line grew by a row");
    view.GutterRows(0, 9, rows);
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[3].line, 1);
    EXPECT_EQ(rows[4].line, 2);
    EXPECT_TRUE(rows[4].first);
}

}  // namespace
}  // namespace lum::test
