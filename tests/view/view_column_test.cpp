// The rectangular selection in a real view: made with Alt+Shift and the arrow keys and with
// Alt and the mouse, over tabs and wide characters; copied, cut and pasted through the
// clipboard with its mark; typed into and deleted on twenty lines at once, each key one
// undo step; drawn as a rectangle. Tab stops every 4 columns.

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>

#include "resources/command_ids.h"
#include "text/utf8.h"
#include "view/clip_data.h"
#include "view/view_fixture.h"

namespace lum::test {
namespace {

// Builds rectangular selections with keys or the mouse and checks three things after each step:
// the document's text, the block in the view's state, and what lies on the clipboard or in the
// drag data. Blocks are measured in display columns while the caret is a byte offset, so tabs and
// wide characters make the two differ. Most tests place the caret with SetMarked, extend a block
// from it, and then edit. ColumnDragTest builds on the same helpers and puts its own runner in
// place of the platform's drag loop.
#define NICHI "\xE6\x97\xA5"
// Each of these characters takes three bytes and two columns. As macros they join neighbouring
// literals, and the end of each literal also ends its last hex escape.
#define HON "\xE6\x9C\xAC"
#define GO "\xE8\xAA\x9E"

//   line 1  a1 b2 tab3-4 c5 d6
//   line 2  tab1-4 x5 y6 z7
//   line 3  NICHI1-2 HON3-4 GO5-6 x7
constexpr const char* kMixed = "ab\tcd\n\txyz\n" NICHI HON GO "x\n";

class ColumnViewTest : public ViewTest {
protected:
    ColumnViewTest() {
        // The expected columns below are counted with this tab length; with another one the tabs
        // would cover other columns.
        g_options.m_tabLength = 4;
        // The clipboard is shared by the whole process, so text or a mark left by an earlier test
        // would otherwise show up here.
        QGuiApplication::clipboard()->clear();
    }
    CLumView& OpenUtf8(std::string_view text) {
        doc.SetEncoding(TextEncoding::Utf8);
        return Open(text);
    }
    static std::optional<ColumnBlock> Block(const CLumView& view) { return view.State().m_columnBlock; }
    static void Keys(CLumView& view, std::string_view key, int times = 1) {
        for (int i = 0; i < times; ++i)
            PressKey(&view, key);
    }
    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    static bool ClipboardMarked() {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data != nullptr && IsColumnBlock(*data);
    }
    // Undoes everything and returns the number of key presses it took, so the text afterwards is
    // the one before the first edit. The cap of 100 ends the loop should undo never run out.
    int UndoSteps() {
        int steps = 0;
        for (; doc.CanUndo() && steps < 100; ++steps)
            PressKey(views.front().get(), "C-z");
        return steps;
    }
};

TEST_F(ColumnViewTest, AltShiftArrowsMakeABlockByColumnsOverTabsAndWideCharacters) {
    CLumView& view = OpenUtf8(kMixed);
    SetMarked(view, "ab|\tcd\n\txyz\n" NICHI HON GO "x\n");
    Keys(view, "A-S-Right");
    // The tab fills columns 3 and 4, so a single key moves the edge from 3 to 5.
    EXPECT_EQ(Block(view), (ColumnBlock{1, 3, 1, 5})) << "over the tab at once";
    Keys(view, "A-S-Down", 2);
    EXPECT_EQ(Block(view), (ColumnBlock{1, 3, 3, 5}));
    EXPECT_EQ(view.CaretPos(), 17) << "the caret in front of the character at column 5 of line 3";
    EXPECT_EQ(view.CaretLine(), 3);
    Keys(view, "A-S-Left");
    EXPECT_EQ(Block(view), (ColumnBlock{1, 3, 3, 3})) << "back over a whole wide character";
    EXPECT_FALSE(view.HasSelection()) << "no stream selection beside the block";
    Keys(view, "A-S-Right", 2);
    EXPECT_EQ(Block(view), (ColumnBlock{1, 3, 3, 7}));
    Keys(view, "A-S-Up", 3);
    EXPECT_EQ(Block(view), (ColumnBlock{1, 3, 1, 7})) << "stops at the first line";
    Keys(view, "A-S-Down", 9);
    EXPECT_EQ(Block(view), (ColumnBlock{1, 3, 4, 7})) << "stops at the last line, the empty one";
    Keys(view, "A-S-Right", 2);
    EXPECT_EQ(Block(view), (ColumnBlock{1, 3, 4, 9})) << "past the end of a line by cells";
    // A plain movement goes back to the stream selection.
    Keys(view, "Left");
    EXPECT_EQ(Block(view), std::nullopt);
    ExpectConsistent(view);
}

TEST_F(ColumnViewTest, CopyPutsTheRowsWithLineFeedsAndTheMarkOnTheClipboard) {
    CLumView& view = OpenUtf8(kMixed);
    SetMarked(view, "ab|\tcd\n\txyz\n" NICHI HON GO "x\n");
    Keys(view, "A-S-Down", 2);
    PressKey(&view, "C-c");
    EXPECT_TRUE(Clipboard().isEmpty()) << "a block of no width copies nothing";
    Keys(view, "A-S-Right", 2);
    ASSERT_EQ(Block(view), (ColumnBlock{1, 3, 3, 7}));
    PressKey(&view, "C-c");
    EXPECT_EQ(Clipboard(), QString::fromUtf8("\tcd\nxy\n" HON GO)) << "what other programs read";
    EXPECT_TRUE(ClipboardMarked());
    EXPECT_EQ(Block(view), (ColumnBlock{1, 3, 3, 7})) << "the block stays";
    EXPECT_EQ(Text(), kMixed);
}

TEST_F(ColumnViewTest, PastingABlockPutsItsRowsAtOneColumnOverShortAndNewLines) {
    CLumView& view = Open("1234\n5678\nabcdef\nab\n\nabcd");
    SetMarked(view, "1|234\n5678\nabcdef\nab\n\nabcd");
    Keys(view, "A-S-Down");
    Keys(view, "A-S-Right", 2);
    PressKey(&view, "C-c");
    ASSERT_EQ(Clipboard(), QString("23\n67"));
    SetMarked(view, "1234\n5678\nabcdef\nab|\n\nabcd");
    PressKey(&view, "C-v");
    // The paste column is 3. The first row goes behind "ab"; the next line is empty and needs two
    // blanks before "67" can stand at column 3.
    EXPECT_EQ(Text(), "1234\n5678\nabcdef\nab23\n  67\nabcd") << "a short line filled with blanks";
    // The first three lines take 5 + 5 + 7 = 17 bytes, and "ab23" ends four bytes later.
    EXPECT_EQ(view.CaretPos(), 21) << "behind the first row";
    // The marked text equals the document's text, so this moves just the caret, and the first
    // paste stays in the undo history counted below.
    SetMarked(view, "1234\n5678\nabcdef\nab23\n  67\nab|cd");
    PressKey(&view, "C-v");
    EXPECT_EQ(Text(), "1234\n5678\nabcdef\nab23\n  67\nab23cd\n  67") << "a line added at the end";
    ExpectConsistent(view);
    EXPECT_EQ(UndoSteps(), 2) << "a paste is one step";
    EXPECT_EQ(Text(), "1234\n5678\nabcdef\nab\n\nabcd");
}

TEST_F(ColumnViewTest, PastingPlainTextIntoABlock) {
    CLumView& view = Open("ab\nab\nab\n");
    SetMarked(view, "a|b\nab\nab\n");
    Keys(view, "A-S-Down", 2);
    QGuiApplication::clipboard()->setText("-");
    PressKey(&view, "C-v");
    // The block has no width, so nothing is replaced: the dash goes in at column 2 of all three
    // lines and the block moves on to column 3.
    EXPECT_EQ(Text(), "a-b\na-b\na-b\n") << "one line goes onto every line";
    EXPECT_EQ(Block(view), (ColumnBlock::ZeroWidth(1, 3, 3)));
    QGuiApplication::clipboard()->setText("1\n2\n3");
    PressKey(&view, "C-v");
    EXPECT_EQ(Text(), "a-1b\na-2b\na-3b\n") << "as many lines as the block's: one each";
    QGuiApplication::clipboard()->setText("x\ny");
    SetMarked(view, "a|-1b\na-2b\na-3b\n");
    Keys(view, "A-S-Down", 2);
    Keys(view, "A-S-Right");
    PressKey(&view, "C-v");
    EXPECT_EQ(Text(), "a1b\na2b\nax\ny3b\n") << "other lines replace the block and go in at the caret";
    EXPECT_EQ(Block(view), std::nullopt);
}

TEST_F(ColumnViewTest, TypingAndBackspaceOnTwentyLinesAreEachOneUndoStep) {
    std::string lines;
    for (int i = 1; i <= 20; ++i)
        lines += "line " + std::to_string(i) + "\n";
    CLumView& view = Open(lines);
    SetMarked(view, "|" + lines);
    Keys(view, "A-S-Down", 19);
    ASSERT_EQ(Block(view), (ColumnBlock::ZeroWidth(1, 20, 1)));
    PressKey(&view, "'ab'");
    std::string typed;
    for (int i = 1; i <= 20; ++i)
        typed += "abline " + std::to_string(i) + "\n";
    EXPECT_EQ(Text(), typed);
    // Two keys, each inserting one character on every line, move the column from 1 to 3.
    EXPECT_EQ(Block(view), (ColumnBlock::ZeroWidth(1, 20, 3))) << "the block stays for the next key";
    PressKey(&view, "Backspace");
    std::string deleted;
    for (int i = 1; i <= 20; ++i)
        deleted += "aline " + std::to_string(i) + "\n";
    EXPECT_EQ(Text(), deleted);
    EXPECT_EQ(Block(view), (ColumnBlock::ZeroWidth(1, 20, 2)));
    PressKey(&view, "Del");
    // Delete takes the character behind the column, the "l" of "line". The first 14 bytes are the
    // first two lines of 7 bytes each.
    EXPECT_EQ(Text().substr(0, 14), "aine 1\naine 2\n");
    EXPECT_EQ(Block(view), (ColumnBlock::ZeroWidth(1, 20, 2))) << "Delete keeps the column";
    PressKey(&view, "C-z");
    EXPECT_EQ(Text(), deleted) << "the Delete on twenty lines undone at once";
    PressKey(&view, "C-z");
    EXPECT_EQ(Text(), typed) << "the Backspace on twenty lines undone at once";
    // Delete and Backspace are already undone, so the letters "a" and "b" are what is left.
    EXPECT_EQ(UndoSteps(), 2) << "one step for each typed key";
    EXPECT_EQ(Text(), lines);
}

TEST_F(ColumnViewTest, TypingReplacesAWideBlockAndALineBreakEndsIt) {
    CLumView& view = Open("abcd\nabcd\nab\n");
    SetMarked(view, "a|bcd\nabcd\nab\n");
    Keys(view, "A-S-Down", 2);
    Keys(view, "A-S-Right", 2);
    PressKey(&view, "'X'");
    EXPECT_EQ(Text(), "aXd\naXd\naX\n");
    EXPECT_EQ(Block(view), (ColumnBlock::ZeroWidth(1, 3, 3)));
    PressKey(&view, "Return");
    EXPECT_EQ(Block(view), std::nullopt);
    EXPECT_EQ(Text(), "aXd\naXd\naX\n\n") << "the line break goes in at the caret alone";
}

TEST_F(ColumnViewTest, CutTakesTheBlockAndUndoBringsItBack) {
    CLumView& view = OpenUtf8(kMixed);
    SetMarked(view, "ab|\tcd\n\txyz\n" NICHI HON GO "x\n");
    Keys(view, "A-S-Down", 2);
    Keys(view, "A-S-Right", 2);
    PressKey(&view, "C-x");
    EXPECT_EQ(Clipboard(), QString::fromUtf8("\tcd\nxy\n" HON GO));
    EXPECT_EQ(Text(), "ab\n\tz\n" NICHI "x\n") << "the tab across the left edge stays";
    EXPECT_EQ(Block(view), (ColumnBlock::ZeroWidth(1, 3, 3)));
    PressKey(&view, "C-z");
    EXPECT_EQ(Text(), kMixed);
    EXPECT_FALSE(doc.CanUndo()) << "the cut of three lines was one step";
    // A block cut and pasted back where it was, no character across its edges, restores
    // the text.
    SetMarked(view, "|ab\tcd\n\txyz\n" NICHI HON GO "x\n");
    Keys(view, "A-S-Down", 2);
    Keys(view, "A-S-Right");
    PressKey(&view, "C-x");
    EXPECT_EQ(Clipboard(), QString::fromUtf8("ab\n\t\n" NICHI));
    EXPECT_EQ(Text(), "\tcd\nxyz\n" HON GO "x\n");
    // The cut leaves a block of no width on the same three lines, and three rows come back, one to
    // each line at column 1.
    PressKey(&view, "C-v");
    EXPECT_EQ(Text(), kMixed);
}

TEST_F(ColumnViewTest, TheMarkHoldsOnlyForTheTextItWasMadeFor) {
    EXPECT_TRUE(MarksColumnBlock("a\nb", ColumnBlockMark("a\nb")));
    EXPECT_FALSE(MarksColumnBlock("a\nc", ColumnBlockMark("a\nb")));
    // Empty text never counts as a block, not even with the mark made for it.
    EXPECT_FALSE(MarksColumnBlock("", ColumnBlockMark("")));
    CLumView& view = Open("ab\nab\n");
    // Another program's text with a mark left from an older copy pastes as a stream.
    auto* data = new QMimeData;
    data->setText("1\n2");
    // The mark was made for "9\n9" and does not fit the text "1\n2" beside it, so the paste must
    // ignore it.
    data->setData(kColumnBlockMimeType, ColumnBlockMark("9\n9"));
    // The clipboard takes ownership of the data, which is why it is allocated with new and not
    // deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    SetMarked(view, "a|b\nab\n");
    PressKey(&view, "C-v");
    EXPECT_EQ(Text(), "a1\n2b\nab\n");
    auto* marked = new QMimeData;
    marked->setText("1\n2");
    MarkColumnBlock(*marked);
    QGuiApplication::clipboard()->setMimeData(marked);
    SetMarked(view, "a1\n2b\na|b\n");
    PressKey(&view, "C-v");
    // The second row needs a line below the last "a1b". That one is empty, so a blank fills it up
    // to column 2.
    EXPECT_EQ(Text(), "a1\n2b\na1b\n 2") << "a marked text goes in as a block";
}

TEST_F(ColumnViewTest, AnEditInAnotherViewEndsTheBlockAndAnUndoToo) {
    CLumView& view = Open("abc\nabc\n");
    SetMarked(view, "a|bc\nabc\n");
    Keys(view, "A-S-Down");
    Keys(view, "A-S-Right");
    CLumView& other = AddView();
    PressKey(&other, "'x'");
    EXPECT_EQ(Block(view), std::nullopt) << "its columns may no longer hold what it held";
    Keys(view, "A-S-Down");
    PressKey(&view, "'y'");
    ASSERT_EQ(Text(), "xabc\nabyc\n  y") << "a new block from the caret, which followed the edit";
    PressKey(&view, "C-z");
    EXPECT_EQ(Block(view), std::nullopt);
    EXPECT_EQ(Text(), "xabc\nabc\n");
}

TEST_F(ColumnViewTest, WrappedLinesHoldNoBlock) {
    CLumView& view = Open("abc\nabc\n");
    SetMarked(view, "a|bc\nabc\n");
    Keys(view, "A-S-Down");
    ASSERT_TRUE(Block(view).has_value());
    view.OnCommand(cmd::kWrapLongLines);
    ASSERT_TRUE(view.IsWrapping());
    EXPECT_EQ(Block(view), std::nullopt) << "wrapping ends the block";
    Keys(view, "A-S-Down");
    EXPECT_EQ(Block(view), std::nullopt);
    // The refused key beeps once and explains itself in the status bar; ending the block by
    // wrapping made no sound.
    EXPECT_EQ(ui.beeps, 1);
    ASSERT_FALSE(ui.statusTexts.empty());
    EXPECT_EQ(ui.statusTexts.back(), "A rectangular selection needs long lines unwrapped");
    SpendSkippedMove(view);
    Press(view, Cell(view, 2, 1), Qt::AltModifier);
    Release(view, Cell(view, 2, 1));
    EXPECT_EQ(Block(view), std::nullopt);
    const TextPos pressed = view.CaretPos();
    // Moves the caret away first. Otherwise the next comparison would also hold if the second
    // click did nothing.
    Click(view, Cell(view, 0, 0));
    Click(view, Cell(view, 2, 1));
    EXPECT_EQ(view.CaretPos(), pressed) << "an Alt press is an ordinary press";
    EXPECT_GT(pressed, 3) << "on the second line";
}

TEST_F(ColumnViewTest, AltDragMakesABlockAndAltShiftClickExtendsIt) {
    CLumView& view = Open("abcdef\nab\nabcdef\nabcdef\n");
    SpendSkippedMove(view);
    Press(view, Cell(view, 1, 0), Qt::AltModifier);
    Drag(view, Cell(view, 4, 2));
    EXPECT_EQ(Block(view), (ColumnBlock{1, 2, 3, 5}));
    Drag(view, Cell(view, 8, 1));
    EXPECT_EQ(Block(view), (ColumnBlock{1, 2, 2, 9})) << "past the end of a short line";
    Release(view, Cell(view, 8, 1));
    Click(view, Cell(view, 3, 3), Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(Block(view), (ColumnBlock{1, 2, 4, 4}));
    PressKey(&view, "C-c");
    EXPECT_EQ(Clipboard(), QString("bc\nb\nbc\nbc"));
    Click(view, Cell(view, 0, 0));
    EXPECT_EQ(Block(view), std::nullopt) << "a plain click ends the block";
    EXPECT_EQ(view.CaretPos(), 0);
}

TEST_F(ColumnViewTest, TheBlockIsDrawnAsARectangleWhateverStandsInIt) {
    // Columns 3 to 5 over part of a tab, an empty line and letters.
    CLumView& view = Open("a\tb\n\nabcdefgh\n");
    SetMarked(view, "a\tb\n\nab|cdefgh\n");
    Keys(view, "A-S-Right", 3);
    Keys(view, "A-S-Up", 2);
    ASSERT_EQ(Block(view), (ColumnBlock{3, 3, 1, 6}));
    const QImage image = Grab(view);
    const QColor marked = SlotColor(kColorMarkedBk);
    // The top pixel row of each cell: background only, no glyph reaches it.
    auto top = [&](int column, int row) {
        return image.pixelColor(Cell(view, column - 1, row).x(), row * view.LineHeight());
    };
    for (int row = 0; row < 3; ++row) {
        // The row's own background, whichever it is (the caret's line has one of its own).
        const QColor plain = top(9, row);
        // If both colours were the same, the comparisons below could not tell inside from outside.
        ASSERT_NE(plain, marked) << "row " << row;
        for (int column = 1; column <= 8; ++column) {
            const bool inside = column >= 3 && column < 6;
            EXPECT_EQ(top(column, row), inside ? marked : plain) << "row " << row << " column " << column;
        }
    }
}

// Dragging the block: the platform's drag loop cannot run offscreen, so the runner drops
// the data where the test says, as the platform would deliver it.
class ColumnDragTest : public ColumnViewTest {
protected:
    // The runner is static and outlives the test object, while the lambda set by DragBlock writes
    // to this object's members. It has to be taken out before they are gone.
    ~ColumnDragTest() override { CLumView::SetDragRunner(nullptr); }

    // Sends the enter, move and drop events in the order a platform delivers them. The result is
    // the action the view chose for the drop, or IgnoreAction if it refused; the source of the
    // drag acts on it.
    static Qt::DropAction DropAt(CLumView& target, QPoint point, const QMimeData& data, Qt::KeyboardModifiers keys,
                                 Qt::DropActions offered) {
        QDragEnterEvent enter(point, offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(target.viewport(), &enter);
        QDragMoveEvent move(point, offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(target.viewport(), &move);
        QDropEvent drop(QPointF(point), offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(target.viewport(), &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
    // Drags the block of view out from the cell at from and drops it at to: into the view,
    // or with outside into another program that takes it as a move.
    void DragBlock(CLumView& view, QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier,
                   bool outside = false) {
        // The lambda refers to DragBlock's own parameters, so it may run only while DragBlock
        // does. The drag below starts and ends inside this call.
        CLumView::SetDragRunner([&](CLumView&, QMimeData* data, Qt::DropActions allowed) {
            // The runner owns the data and frees it on return, so the text and the mark are copied
            // into members first for the test to check.
            std::unique_ptr<QMimeData> owned(data);
            offered = data->text();
            marked = IsColumnBlock(*data);
            // With outside no drop event reaches the view. It just learns that the data was moved,
            // and has to remove the block by itself.
            return outside ? Qt::MoveAction : DropAt(view, to, *data, keys, allowed);
        });
        SpendSkippedMove(view);
        Press(view, from);
        // Three times Qt's drag distance makes the press a drag; a shorter way could still count
        // as a click.
        Drag(view, from + QPoint(3 * QApplication::startDragDistance(), 0));
        Release(view, to);
    }
    CLumView& OpenWithBlock() {
        CLumView& view = Open("abcd\nabcd\nabcd\n");
        SetMarked(view, "a|bcd\nabcd\nabcd\n");
        Keys(view, "A-S-Down");
        Keys(view, "A-S-Right");
        // ASSERT_EQ returns without a value and cannot stand in a function that returns a
        // reference, so this is an EXPECT_EQ.
        EXPECT_EQ(Block(view), (ColumnBlock{1, 2, 2, 3}));
        return view;
    }
    QString offered;
    bool marked = false;
};

TEST_F(ColumnDragTest, AMoveTakesTheRowsToTheDropPointAsOneStep) {
    CLumView& view = OpenWithBlock();
    DragBlock(view, Cell(view, 1, 0), Cell(view, 3, 2));
    EXPECT_EQ(offered, QString("b\nb"));
    EXPECT_TRUE(marked);
    EXPECT_EQ(Text(), "acd\nacd\nabcbd\n   b");
    EXPECT_EQ(Block(view), (ColumnBlock{3, 4, 4, 5})) << "the dropped rows are the block";
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(Text(), "abcd\nabcd\nabcd\n");
}

TEST_F(ColumnDragTest, AMoveToTheRightOnItsOwnLinesLandsWhereItWasDropped) {
    CLumView& view = OpenWithBlock();
    DragBlock(view, Cell(view, 1, 1), Cell(view, 3, 0));
    // The drop was at column 4. Taking the "b" out moves the rest of the line one column left, so
    // the rows go in at column 3.
    EXPECT_EQ(Text(), "acbd\nacbd\nabcd\n") << "in front of the d, which moved left with the block";
}

TEST_F(ColumnDragTest, CtrlCopiesAndADropOntoTheBlockChangesNothing) {
    CLumView& view = OpenWithBlock();
    DragBlock(view, Cell(view, 1, 0), Cell(view, 4, 0), Qt::ControlModifier);
    // A copy takes nothing out, so the drop column 5, the end of the line, holds as it is.
    EXPECT_EQ(Text(), "abcdb\nabcdb\nabcd\n");
    SetMarked(view, "a|bcd\nabcd\nabcd\n");
    Keys(view, "A-S-Down");
    Keys(view, "A-S-Right");
    DragBlock(view, Cell(view, 1, 0), Cell(view, 1, 1));
    EXPECT_EQ(Text(), "abcd\nabcd\nabcd\n");
}

TEST_F(ColumnDragTest, AMoveIntoAnotherProgramRemovesTheBlock) {
    CLumView& view = OpenWithBlock();
    DragBlock(view, Cell(view, 1, 0), Cell(view, 0, 0), Qt::NoModifier, true);
    EXPECT_EQ(Text(), "acd\nacd\nabcd\n");
    EXPECT_EQ(Block(view), (ColumnBlock::ZeroWidth(1, 2, 2)));
}

// A press inside the block may become a drag, so it must leave the block alone; it is the release
// without a drag that ends it and places the caret.
TEST_F(ColumnDragTest, AClickInsideTheBlockEndsItThere) {
    CLumView& view = OpenWithBlock();
    SpendSkippedMove(view);
    Click(view, Cell(view, 1, 1));
    EXPECT_EQ(Block(view), std::nullopt);
    EXPECT_EQ(view.CaretPos(), 6);
    EXPECT_EQ(Text(), "abcd\nabcd\nabcd\n");
}

}  // namespace
}  // namespace lum::test
