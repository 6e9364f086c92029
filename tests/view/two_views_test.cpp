// Two views of one document: an edit in either moves the other's top line, caret,
// selection and bookmarks with the text, and repaints it.

#include <gtest/gtest.h>

#include "resources/command_ids.h"
#include "view/doc_views.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

// Supplies numbered source lines and their start offsets. Positions are looked up in the live
// document, so a test that edits the text gets offsets valid for the text as it is at that moment.
class TwoViewsTest : public ViewTest {
protected:
    std::string Lines(int count) {
        std::string text;
        for (int i = 1; i <= count; ++i)
            text.append("int line").append(std::to_string(i)).append(";\n");
        return text;
    }
    TextPos LineStart(int line) const { return doc.Buffer().MoveLines(0, line - 1); }
};

TEST_F(TwoViewsTest, ViewsAreRegisteredWithTheirDocument) {
    CLumView& first = Open("abc");
    CLumView& second = AddView();
    ASSERT_EQ(DocViews::ViewsOf(&doc).size(), 2u);
    EXPECT_EQ(DocViews::ViewsOf(&doc)[0], &first);
    EXPECT_EQ(DocViews::ViewsOf(&doc)[1], &second);
    // Dropping the view from the fixture's list has to take it out of the registry too, or later
    // updates would go to a view that is gone.
    views.pop_back();
    EXPECT_EQ(DocViews::ViewsOf(&doc).size(), 1u);
    CLumDoc other;
    EXPECT_TRUE(DocViews::ViewsOf(&other).empty());
}

TEST_F(TwoViewsTest, TypingBeforeTheOtherViewsMarksMovesThem) {
    CLumView& a = Open(Lines(100));
    CLumView& b = AddView();
    b.GotoLine(50);
    PressKey(&b, "C-F2");
    b.SetCaretAndSelection(LineStart(50) + 4, LineStart(50) + 2, LineStart(50) + 4);
    const TextPos top = b.TopPos();
    a.setFocus();
    PressKeys(&a, {"C-Home", "'ab'", "Return"});
    EXPECT_EQ(b.TopPos(), top + 3);
    EXPECT_EQ(b.CaretPos(), LineStart(51) + 4);
    EXPECT_EQ(b.SelStart(), LineStart(51) + 2);
    EXPECT_EQ(b.SelEnd(), LineStart(51) + 4);
    EXPECT_TRUE(b.IsBookmarked(LineStart(51)));
    // Deleting the range that holds b's caret puts it at the start of the range.
    a.SetCaretAndSelection(LineStart(40), LineStart(40), LineStart(60));
    PressKey(&a, "Del");
    EXPECT_EQ(b.CaretPos(), LineStart(40));
    EXPECT_FALSE(b.HasSelection());
    EXPECT_EQ(b.TopPos(), doc.Buffer().LineStartOf(b.TopPos()));
    for (TextPos mark : b.Bookmarks())
        EXPECT_EQ(mark, kNoPos);
}

// The other view's line and column follow edits in front of its caret, as its status
// panes show them.
TEST_F(TwoViewsTest, TheOtherViewsCaretLineAndColumnFollowTheEdits) {
    CLumView& a = Open(Lines(20));
    CLumView& b = AddView();
    b.GotoLine(10);
    PressKeys(&b, {"End"});
    // Columns count from 1 while offsets count from 0, hence the column - 1 below. The end of "int
    // line10;" is column 12.
    const std::int32_t column = b.CaretColumn();
    a.SetCaretAndSelection(0, kNoPos, kNoPos);
    PressKeys(&a, {"Return", "Return"});  // two lines more above b's caret
    EXPECT_EQ(b.CaretLine(), 12);
    EXPECT_EQ(b.CaretPos(), LineStart(12) + (column - 1));
    a.SetCaretAndSelection(LineStart(1), LineStart(1), LineStart(4));
    PressKey(&a, "Del");  // three lines fewer
    EXPECT_EQ(b.CaretLine(), 9);
    a.SetCaretAndSelection(LineStart(9), kNoPos, kNoPos);
    PressKeys(&a, {"'xy'"});  // on b's line, in front of its caret
    EXPECT_EQ(b.CaretLine(), 9);
    EXPECT_EQ(b.CaretColumn(), column + 2);
    a.SetCaretAndSelection(LineStart(7), LineStart(7), LineStart(10));
    PressKey(&a, "Del");  // the deletion swallows b's caret: it lands on line 7
    EXPECT_EQ(b.CaretPos(), LineStart(7));
    EXPECT_EQ(b.CaretLine(), 7);
    // Counting the line feeds from the text start gives the line independently of what the view
    // reports, so a line number that drifted over the edits shows up here.
    EXPECT_EQ(doc.Buffer().CountLineBreaks(0, b.CaretPos()) + 1, b.CaretLine());
}

// An edit at the start of a line the other view marked leaves that line where it is, and
// so its mark; a line that only the start of a deletion touched stays marked as well.
TEST_F(TwoViewsTest, EditsAtTheStartOfAMarkedLineKeepTheOtherViewsMark) {
    CLumView& a = Open("alpha\nbeta\ngamma\n");
    CLumView& b = AddView();
    for (int line : {2, 3}) {
        b.GotoLine(line);
        PressKey(&b, "C-F2");
    }
    a.setFocus();
    a.SetCaretAndSelection(LineStart(2), kNoPos, kNoPos);
    // Removes the "b" at offset 6, exactly where the first mark stands. The second mark has to
    // slide from 11 to 10 with its line.
    PressKey(&a, "Del");
    EXPECT_EQ(Text(), "alpha\neta\ngamma\n");
    EXPECT_TRUE(b.IsBookmarked(LineStart(2)));
    EXPECT_TRUE(b.IsBookmarked(LineStart(3)));
    a.SetCaretAndSelection(LineStart(3) + 3, LineStart(3), LineStart(3) + 3);
    PressKey(&a, "Del");
    EXPECT_EQ(Text(), "alpha\neta\nma\n");
    EXPECT_TRUE(b.IsBookmarked(LineStart(3)));
}

TEST_F(TwoViewsTest, EditsAfterTheOtherViewsMarksLeaveThemAlone) {
    CLumView& a = Open(Lines(20));
    CLumView& b = AddView();
    b.SetCaretAndSelection(LineStart(3), LineStart(2), LineStart(3));
    a.SetCaretAndSelection(LineStart(10), kNoPos, kNoPos);
    PressKeys(&a, {"'xyz'", "Backspace", "C-y"});
    EXPECT_EQ(b.CaretPos(), LineStart(3));
    EXPECT_EQ(b.SelStart(), LineStart(2));
    EXPECT_EQ(b.SelEnd(), LineStart(3));
}

TEST_F(TwoViewsTest, OtherViewBehindTheEndGoesToTheEnd) {
    CLumView& a = Open("one\ntwo\nthree\n");
    CLumView& b = AddView();
    PressKey(&b, "C-End");
    EXPECT_EQ(b.CaretLine(), 4);
    PressKeys(&a, {"C-f", "Del"});
    EXPECT_EQ(b.CaretPos(), 0);
    EXPECT_EQ(b.CaretLine(), 1);
}

TEST_F(TwoViewsTest, UndoInOneViewMovesTheOther) {
    CLumView& a = Open(Lines(10));
    CLumView& b = AddView();
    b.SetCaretAndSelection(LineStart(5), kNoPos, kNoPos);
    PressKeys(&a, {"C-Home", "'abc'"});
    EXPECT_EQ(b.CaretPos(), LineStart(5));
    PressKeys(&a, {"C-z", "C-z"});
    EXPECT_EQ(b.CaretPos(), LineStart(5));
    EXPECT_EQ(Text(), std::string("a").append(Lines(10)));
}

TEST_F(TwoViewsTest, CommentOpenedInOneViewRecoloursTheOthersLastPage) {
    CLumView& a = Open(Lines(300), "/tmp/two.c");
    CLumView& b = AddView();
    PressKey(&b, "C-End");
    QImage before = Grab(b);
    const int x0 = b.CharWidth();
    // A strip three characters wide on one row of b, starting one character in, which catches
    // pixels of the "int" that begins each line.
    auto keywordCells = [&](const QImage& image) { return RowPixels(image, b, 2, x0, x0 + 3 * b.CharWidth()); };
    // Proves that the strip shows the keyword colour at first; otherwise its absence after the
    // edit would prove nothing.
    ASSERT_TRUE(AnyPixelNear(keywordCells(before), SlotColor(kColorCText)));
    // An unclosed comment at the text start reaches the end, so b must repaint rows about 300
    // lines below the edit. Backspace later leaves a single "/", which opens no comment.
    PressKeys(&a, {"C-Home", "'/*'"});
    QImage after = Grab(b);
    EXPECT_FALSE(AnyPixelNear(keywordCells(after), SlotColor(kColorCText)));
    EXPECT_TRUE(AnyPixelNear(keywordCells(after), SlotColor(kColorComment)));
    PressKey(&a, "Backspace");
    QImage again = Grab(b);
    EXPECT_TRUE(AnyPixelNear(keywordCells(again), SlotColor(kColorCText)));
}

TEST_F(TwoViewsTest, TextLoadedResetsEveryView) {
    CLumView& a = Open(Lines(50));
    CLumView& b = AddView();
    b.GotoLine(30);
    PressKey(&b, "C-F2");
    ASSERT_TRUE(doc.Buffer().Assign("new\ntext"));
    // Assign changed the buffer without telling the views, which still hold offsets into the old
    // text. With nullptr as the sender, no view is left out.
    DocViews::UpdateAllViews(doc, nullptr, kHintEmptied, nullptr);
    for (CLumView* view : {&a, &b}) {
        EXPECT_EQ(view->CaretPos(), 0);
        EXPECT_EQ(view->TopPos(), 0);
        EXPECT_EQ(view->CaretLine(), 1);
        for (TextPos mark : view->Bookmarks())
            EXPECT_EQ(mark, kNoPos);
    }
}

TEST_F(TwoViewsTest, ReloadKeepsMarksInsideTheShorterText) {
    CLumView& a = Open(Lines(50));
    a.GotoLine(40);
    ASSERT_TRUE(doc.Buffer().Assign("short\n"));
    DocViews::UpdateAllViews(doc, nullptr, kHintReloaded, nullptr);
    EXPECT_LE(a.CaretPos(), doc.Buffer().Length());
    EXPECT_EQ(a.CaretLine(), 2);
    EXPECT_LE(a.TopPos(), doc.Buffer().Length());
    // Paints once more, so that a top line left outside the shorter text would be noticed while
    // drawing.
    Grab(a);
}

}  // namespace
}  // namespace lum::test
