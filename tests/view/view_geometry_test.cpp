// The view's geometry and scrolling: the scale of the vertical scroll bar, sideways
// scrolling in steps of five columns, a caret scrolled out of sight, hit tests of clicks
// and the rows and columns a selection covers.

#include <gtest/gtest.h>
#include <QFontDialog>
#include <QScrollBar>
#include <QTimer>

#include "resources/command_ids.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

using GeometryTest = ViewTest;

// Opens views over generated text, moves them by scroll codes, scroll bar actions, keys or direct
// calls, and compares the top position, sideways offset, caret and rectangles with values worked
// out in the test. Expected rows come from the viewport height divided by the line height, so no
// test depends on one font's size. Positions are 0-based offsets, while caret lines and columns
// start at 1. The line helper ends every line with a line feed, so count lines give count line
// breaks and an empty last line behind them.
std::string Lines(int count, const char* line = "x") {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line;
        text += '\n';
    }
    return text;
}

TEST_F(GeometryTest, EmptyDocument) {
    CLumView& view = Open("");
    EXPECT_EQ(view.CaretPos(), 0);
    EXPECT_EQ(view.CaretLine(), 1);
    EXPECT_EQ(view.CaretColumn(), 1);
    PressKeys(&view, {"Down", "PgDn"});
    EXPECT_EQ(view.TopPos(), 0);
    view.OnVScroll(CLumView::VScrollCode::LineDown);
    view.OnVScroll(CLumView::VScrollCode::PageDown);
    view.OnVScroll(CLumView::VScrollCode::Bottom);
    EXPECT_EQ(view.TopPos(), 0);
}

// The scale goes up by tens until the line count fits in 32767. 40000 / 10 = 4000 fits after one
// step; 400000 / 10 = 40000 is still too large, so the scale becomes 100 and the bar's maximum
// 4000.
TEST_F(GeometryTest, VerticalScaleGrowsTenfoldPastThe16BitRange) {
    struct Case {
        int lines;
        int scale;
    } cases[] = {{32767, 1}, {40000, 10}, {400000, 100}};
    for (const Case& c : cases) {
        doc.Buffer().Assign(Lines(c.lines));
        // The old view goes before a new one is added, so the scale is worked out for the text
        // just assigned, and views.back() after the loop is the view with scale 100.
        views.clear();
        CLumView& view = AddView();
        EXPECT_EQ(view.VScrollScale(), c.scale) << c.lines;
        EXPECT_EQ(view.verticalScrollBar()->maximum(), c.lines / c.scale);
    }
    // A thumb dragged to t shows line t x scale + 1 at the top.
    CLumView& view = *views.back();
    view.verticalScrollBar()->setSliderPosition(25);
    EXPECT_EQ(doc.Buffer().CountLineBreaks(0, view.TopPos()), 2500);
    EXPECT_EQ(view.verticalScrollBar()->value(), 25);
}

// The lines start at 0, 2 and 4. The third step down finds the last line already at the top and
// changes nothing, so a single step up gives 2. The last line may stand at the top even though the
// whole text would fit in the window.
TEST_F(GeometryTest, LineDownAtTheLastLineKeepsTheTop) {
    CLumView& view = Open("a\nb\nc");
    view.OnVScroll(CLumView::VScrollCode::LineDown);
    view.OnVScroll(CLumView::VScrollCode::LineDown);
    view.OnVScroll(CLumView::VScrollCode::LineDown);
    EXPECT_EQ(view.TopPos(), 4);
    view.OnVScroll(CLumView::VScrollCode::LineUp);
    EXPECT_EQ(view.TopPos(), 2);
    view.OnVScroll(CLumView::VScrollCode::Bottom);
    EXPECT_EQ(view.TopPos(), 4);
    view.OnVScroll(CLumView::VScrollCode::Top);
    EXPECT_EQ(view.TopPos(), 0);
}

TEST_F(GeometryTest, CaretOnAWideLineScrollsInStepsOfFiveColumns) {
    CLumView& view = Open(std::string(300, 'w') + "\nshort");
    const int step = 5 * view.CharWidth();
    PressKey(&view, "End");
    EXPECT_LT(view.HScroll(), 0);
    EXPECT_EQ(view.HScroll() % step, 0);
    // Together with the next check this asks for no more steps than needed: the caret lies inside
    // the viewport, but less than one step from its right edge.
    EXPECT_LE(view.CaretX(), view.viewport()->width());
    EXPECT_GT(view.CaretX(), view.viewport()->width() - step);
    // HScroll is a pixel offset, zero or negative; the horizontal bar counts the same distance in
    // whole columns, as a positive number.
    EXPECT_EQ(view.horizontalScrollBar()->value(), -view.HScroll() / view.CharWidth());
    PressKey(&view, "Home");
    EXPECT_EQ(view.HScroll(), 0);
    EXPECT_EQ(view.CaretX(), view.CharWidth());
}

TEST_F(GeometryTest, ScrolledOutCaretIsHiddenAndTheNextArrowRecentresIt) {
    CLumView& view = Open(Lines(300));
    view.SetCaretAndSelection(doc.Buffer().MoveLines(0, 99), kNoPos, kNoPos);
    view.OnVScroll(CLumView::VScrollCode::Bottom);
    EXPECT_TRUE(view.IsCaretHidden());
    PressKey(&view, "Down");
    EXPECT_FALSE(view.IsCaretHidden());
    EXPECT_EQ(view.CaretLine(), 101);
    // The added 1 counts the row that may be cut off at the lower edge. With 21 rows the caret
    // line goes to row 10 and the key takes the caret to row 11, which is 21 / 2 + 1.
    const int rows = view.viewport()->height() / view.LineHeight() + 1;
    // The caret line went to the middle row before the caret moved down by one.
    EXPECT_EQ(doc.Buffer().CountLineBreaks(view.TopPos(), view.CaretPos()), rows / 2 + 1);
}

TEST_F(GeometryTest, ClickHitsPutTheCaretInFrontOfTheCharacterHit) {
    CLumView& view = Open("abcdef\nxy");
    const int w = view.CharWidth();
    const std::string line = "abcdef\n";
    // The text begins one character width from the left, hence the leading w. Any pixel of a cell,
    // its right half included, gives the position in front of that character and not the nearer
    // gap.
    for (int k = 0; k < 6; ++k)
        for (int dx = 0; dx < w; ++dx)
            ASSERT_EQ(view.PositionFromPoint(w + k * w + dx, 0, line), k) << k << "+" << dx;
    EXPECT_EQ(view.PositionFromPoint(1, 0, line), 0);         // the left margin
    EXPECT_EQ(view.PositionFromPoint(w * 40, 0, line), 6);    // right of the line: its line feed
    EXPECT_EQ(view.PositionFromPoint(w * 40, 7, "xy\n"), 9);  // the last line: the text end
}

TEST_F(GeometryTest, LineSpanRectCoversTheRowsBetween) {
    CLumView& view = Open(Lines(40));
    const int h = view.LineHeight();
    // The ends are given in reverse on purpose: the order must not matter. Rows 2 to 5, both
    // included, make 4 rows starting at y = 2 * h.
    QRect rows = view.LineSpanRect(doc.Buffer().MoveLines(0, 5), doc.Buffer().MoveLines(0, 2));
    EXPECT_EQ(rows, QRect(0, 2 * h, view.viewport()->width(), 4 * h));
    rows = view.LineSpanRect(0, doc.Buffer().MoveLines(0, 39));
    // The span is cut at the viewport's lower edge. QRect::bottom() is y + height - 1, so 1 is
    // added to get the edge itself.
    EXPECT_EQ(rows.bottom() + 1, view.viewport()->height());
}

TEST_F(GeometryTest, SelectionColumnsFollowTheSixRules) {
    // The line "abcd" starts at 3 in "xy\nabcd\nz".
    CLumView& view = Open("xy\nabcd\nz");
    // first and last are 0-based columns within the line, both included, and -1 means nothing is
    // selected there. For {4, 6} they are 4 - 3 = 1 and 6 - 3 - 1 = 2. runOn is true once the
    // selection reaches the line feed at 7, even when it ends right in front of it.
    struct Case {
        TextPos s, e;
        std::int32_t first, last;
        bool runOn;
    } cases[] = {
        {kNoPos, kNoPos, -1, -1, false},
        {0, 9, 0, 3, true},     // covers the whole line
        {3, 7, 0, 3, true},     // up to, not including, the line feed
        {4, 6, 1, 2, false},    // inside the line
        {1, 5, 0, 1, false},    // ends in the line
        {5, 9, 2, 3, true},     // starts in the line and goes on
        {8, 9, -1, -1, false},  // elsewhere
    };
    for (const Case& c : cases) {
        view.SetCaretAndSelection(0, c.s, c.e);
        // The arguments are the line's start and its length without the line feed.
        SelectionColumns columns = view.SelectionColumnsOnLine(3, 4);
        EXPECT_EQ(columns.first, c.first) << c.s << "," << c.e;
        EXPECT_EQ(columns.last, c.last) << c.s << "," << c.e;
        EXPECT_EQ(columns.runOn, c.runOn) << c.s << "," << c.e;
    }
    // An empty line with the selection ending at its start shows nothing.
    SetMarked(view, "[ab\n|]\ncd");
    EXPECT_EQ(view.SelectionColumnsOnLine(3, 0).first, -1);
    EXPECT_FALSE(view.SelectionColumnsOnLine(3, 0).runOn);
}

TEST_F(GeometryTest, PageDownMovesTopAndCaretByAWindow) {
    CLumView& view = Open(Lines(200, "abc"));
    // Only whole rows count for a page, unlike the recentring case, which adds one for the cut-off
    // row.
    const int rows = view.viewport()->height() / view.LineHeight();
    PressKey(&view, "PgDn");
    EXPECT_EQ(view.CaretLine(), rows + 1);
    EXPECT_EQ(doc.Buffer().CountLineBreaks(0, view.TopPos()), rows);
    PressKey(&view, "PgUp");
    EXPECT_EQ(view.CaretLine(), 1);
    EXPECT_EQ(view.TopPos(), 0);
    // On the first page the window stays and the caret still goes up.
    view.SetCaretAndSelection(doc.Buffer().MoveLines(0, 3), kNoPos, kNoPos);
    PressKey(&view, "PgUp");
    EXPECT_EQ(view.CaretLine(), 1);
    ExpectConsistent(view);
}

TEST_F(GeometryTest, TextEndShowsTheLastLineInTheLastRow) {
    CLumView& view = Open(Lines(100, "abc") + "end");
    PressKey(&view, "C-End");
    const int rows = view.viewport()->height() / view.LineHeight();
    EXPECT_EQ(view.CaretLine(), 101);
    EXPECT_FALSE(view.IsCaretHidden());
    // The caret's row must fit completely, so it is at most rows - 1; the next check makes it at
    // least rows - 1. The two together pin the caret to the last whole row.
    EXPECT_LE(view.CaretY() + view.LineHeight(), view.viewport()->height());
    EXPECT_GE(doc.Buffer().CountLineBreaks(view.TopPos(), view.CaretPos()), rows - 1);
    // The bar stands at 100, the number of line breaks in front of the last line, although the top
    // line is further up.
    EXPECT_EQ(view.verticalScrollBar()->value(), 100);
}

TEST_F(GeometryTest, ScrollBarActionsScrollTheView) {
    CLumView& view = Open(Lines(200));
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One line of this text is "x" and a line feed, so the second line starts at 2.
    EXPECT_EQ(view.TopPos(), 2);
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const int rows = view.viewport()->height() / view.LineHeight();
    EXPECT_EQ(doc.Buffer().CountLineBreaks(0, view.TopPos()), 1 + rows);
    EXPECT_EQ(view.verticalScrollBar()->value(), 1 + rows);
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(view.TopPos(), 0);
    // A single step of the bar moves one column, not the five a caret movement uses. The page step
    // back would pass the left edge and is held at 0.
    view.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view.HScroll(), -view.CharWidth());
    view.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(view.HScroll(), 0);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 0);
}

TEST_F(GeometryTest, FontCommandTakesTheChosenFont) {
    CLumView& view = Open("abc\ndef");
    QFont font = view.ViewFont();
    font.setPointSize(24);
    const int oldHeight = view.LineHeight();
    // The font command does not return while its dialog is open, so the answer must be queued
    // first; the timer fires in the dialog's own event loop.
    QTimer::singleShot(0, [font] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFontDialog*>(w); dialog && dialog->isVisible()) {
                dialog->setCurrentFont(font);
                dialog->accept();
            }
    });
    ASSERT_TRUE(view.OnCommand(cmd::kFont));
    EXPECT_GT(view.LineHeight(), oldHeight);
    PressKey(&view, "Down");
    // The caret is on the second row, so its y equals the new line height only if the row layout
    // has taken over the new font.
    EXPECT_EQ(view.CaretY(), view.LineHeight());
}

}  // namespace
}  // namespace lum::test
