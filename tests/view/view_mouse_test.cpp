// Clicks, Shift+clicks, margin clicks, double clicks and drag selection with automatic
// scrolling, sent as real mouse events to the view's window.

#include <gtest/gtest.h>
#include <QMouseEvent>
#include <QTest>

#include "view_fixture.h"

namespace lum::test {
namespace {

using MouseTest = ViewTest;

// Sends presses, moves and releases to the viewport and compares the caret or the marked text with
// the character that was aimed at. Points are mostly cell middles, reckoned from the character
// width, with one width of margin in front of the text. The first mouse move after gaining the
// focus is swallowed, so drag tests use it up beforehand or test for it. Automatic scrolling and
// painting need the event loop, which is why some tests wait or settle between events.
TEST_F(MouseTest, ClickPutsTheCaretInFrontOfTheCharacter) {
    CLumView& view = Open("abcdef\nxy\n");
    for (int k = 0; k < 6; ++k) {
        // From the middle of the cell these reach its left edge, the middle and a point near its
        // right edge. For a width of 8 the pixels are 0, 4 and 7 of the cell.
        for (int dx : {-view.CharWidth() / 2, 0, view.CharWidth() / 2 - 1}) {
            QPoint at = Cell(view, k, 0) + QPoint(dx, 0);
            Click(view, at);
            ASSERT_EQ(view.CaretPos(), k) << k << " " << dx;
        }
    }
    Click(view, Cell(view, 30, 1));
    EXPECT_EQ(view.CaretPos(), 9);  // right of "xy": its line end
    EXPECT_EQ(view.CaretLine(), 2);
    Click(view, Cell(view, 3, 9));  // below the text: the last line
    // The text ends in a line feed, so its last line is the empty one starting at 10.
    EXPECT_EQ(view.CaretPos(), 10);
    ExpectConsistent(view);
}

TEST_F(MouseTest, AClickAnyWhereRightOfALineStaysOnThatLine) {
    CLumView& view = Open("abcdef\nxy\nlast");
    // Position 6 is the line feed of the first line. Cell 6 is the first one past the text, and
    // none of the cells further right may give position 7, the start of the next line.
    for (int k = 6; k < 14; ++k) {
        Click(view, Cell(view, k, 0));
        EXPECT_EQ(view.CaretPos(), 6) << "cell " << k << " right of \"abcdef\"";
        EXPECT_EQ(view.CaretLine(), 1) << k;
    }
    for (int k = 2; k < 6; ++k) {
        Click(view, Cell(view, k, 1));
        EXPECT_EQ(view.CaretPos(), 9) << "cell " << k << " right of \"xy\"";
    }
    Click(view, Cell(view, 5, 2));
    EXPECT_EQ(view.CaretPos(), 14) << "the last line ends at the text's end";
    ExpectConsistent(view);
}

TEST_F(MouseTest, MarginClickSelectsTheWholeLine) {
    CLumView& view = Open("ab\ncd\nef");
    // x = 2 lies in the margin. The selection takes the line feed along and leaves the caret at
    // its start; the last line has no line feed and ends with the text.
    Click(view, {2, view.LineHeight() + 3});
    EXPECT_EQ(Marked(view), "ab\n[|cd\n]ef");
    Click(view, {2, 2 * view.LineHeight() + 3});
    EXPECT_EQ(Marked(view), "ab\ncd\n[|ef]");
    Click(view, Cell(view, 1, 0));
    EXPECT_EQ(Marked(view), "a|b\ncd\nef");
}

TEST_F(MouseTest, ShiftClickSelectsFromTheOldCaretEitherWay) {
    CLumView& view = Open("0123456789");
    Click(view, Cell(view, 3, 0));
    Click(view, Cell(view, 7, 0), Qt::ShiftModifier);
    EXPECT_EQ(Marked(view), "012[3456|]789");
    // Right drops the selection and moves the caret from 7 to 8. The next Shift+click therefore
    // selects 2 to 8: it starts from the caret, not from the earlier start at 3.
    PressKey(&view, "Right");
    Click(view, Cell(view, 2, 0), Qt::ShiftModifier);
    EXPECT_EQ(Marked(view), "01[|234567]89");
}

TEST_F(MouseTest, DoubleClickSelectsAWordOrABracketedBlock) {
    CLumView& view = Open("call(one, two) word\n");
    DoubleClick(view, Cell(view, 16, 0));
    EXPECT_EQ(Marked(view), "call(one, two) [word|]\n");
    // Cell 4 is the opening bracket; the selection takes both brackets and what lies between them.
    DoubleClick(view, Cell(view, 4, 0));
    EXPECT_EQ(Marked(view), "call[(one, two)|] word\n");
    DoubleClick(view, {2, 3});  // the margin: only the click's line selection
    EXPECT_EQ(Marked(view), "[|call(one, two) word\n]");
}

TEST_F(MouseTest, DragSelectsFromWhereTheButtonWentDown) {
    CLumView& view = Open("abcdef\nghijkl\nmnopqr\n");
    // Without this the first Drag below would be the swallowed move.
    SpendSkippedMove(view);
    Press(view, Cell(view, 2, 0));
    Drag(view, Cell(view, 4, 0));
    // The third line starts at 14, so its cell 3 is position 17, and the selection runs across two
    // line feeds.
    Drag(view, Cell(view, 3, 2));
    EXPECT_EQ(Marked(view), "ab[cdef\nghijkl\nmno|]pqr\n");
    // A jump back across the start keeps the start as one end.
    Drag(view, Cell(view, 0, 0));
    EXPECT_EQ(Marked(view), "[|ab]cdef\nghijkl\nmnopqr\n");
    Release(view, Cell(view, 0, 0));
    ExpectConsistent(view);
}

TEST_F(MouseTest, DraggingBelowTheWindowScrollsUntilTheButtonIsReleased) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line\n";
    CLumView& view = Open(text);
    SpendSkippedMove(view);
    Press(view, Cell(view, 1, 1));
    Drag(view, Cell(view, 1, 2));
    // The pointer stays 20 pixels below the viewport and no more moves are sent. Whatever scrolls
    // from here on comes from the view itself while qWait runs the event loop.
    Drag(view, QPoint(Cell(view, 1, 0).x(), view.viewport()->height() + 20));
    QTest::qWait(300);
    EXPECT_GT(view.TopPos(), 0);
    // The button went down at cell 1 of the second line, and a line has 5 bytes: 5 + 1 = 6. That
    // end stays fixed while the caret is the moving one.
    EXPECT_EQ(view.SelStart(), 6);
    EXPECT_EQ(view.SelEnd(), view.CaretPos());
    EXPECT_GT(view.CaretLine(), view.viewport()->height() / view.LineHeight());
    Release(view, QPoint(Cell(view, 1, 0).x(), view.viewport()->height() + 20));
    // Taken after the release: a scroll that went on would change the top during the second wait.
    const TextPos top = view.TopPos();
    QTest::qWait(150);
    EXPECT_EQ(view.TopPos(), top);
    ExpectConsistent(view);
}

TEST_F(MouseTest, FirstMoveAfterGainingTheFocusStartsNoSelection) {
    CLumView& view = Open("abcdef");
    view.clearFocus();
    view.setFocus();
    Settle();
    Press(view, Cell(view, 1, 0));
    // This move is swallowed, but the press is remembered: the next move selects from 1, where the
    // button went down, and not from where the first move was.
    Drag(view, Cell(view, 4, 0));
    EXPECT_FALSE(view.HasSelection());
    Drag(view, Cell(view, 5, 0));
    EXPECT_EQ(Marked(view), "a[bcde|]f");
}

TEST_F(MouseTest, ClickInsideTheSelectionDeselects) {
    CLumView& view = Open("abcdef");
    view.SetCaretAndSelection(5, 1, 5);
    Click(view, Cell(view, 3, 0));
    EXPECT_EQ(Marked(view), "abc|def");
}

TEST_F(MouseTest, ClicksBeforeTheFirstPaintAfterAResizeAreIgnored) {
    CLumView& view = Open("abcdef");
    view.resize(500, 300);
    QResizeEvent resize(QSize(500, 300), QSize(480, 320));
    // sendEvent delivers the resize at once without running the event loop, so no paint comes
    // between it and the click. Settle() then lets the paint happen, after which the same click
    // counts.
    QApplication::sendEvent(&view, &resize);
    Click(view, Cell(view, 4, 0));
    EXPECT_EQ(view.CaretPos(), 0);
    Settle();
    Click(view, Cell(view, 4, 0));
    EXPECT_EQ(view.CaretPos(), 4);
}

}  // namespace
}  // namespace lum::test
