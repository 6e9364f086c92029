// Text drag and drop: when a press inside the selection starts a drag, the data it
// offers, and drops sent as the platform would send them (drag enter, move, drop) into
// the same view, a second view of the same document, a view of another document, and
// from another program. The platform's own drag loop cannot run offscreen: a runner
// stands in for it and delivers the drop where the test says.

#include <gtest/gtest.h>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include "text/clip_bytes.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

// The default value means refused. DropAt returns it when the target turns the drag down before
// the drop.
struct DropAnswer {
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

class DragDropTest : public ViewTest {
protected:
    // The runner is static and outlives the test, while the lambdas set here refer to the test's
    // own members. It has to be taken out before those are gone.
    ~DragDropTest() override { CLumView::SetDragRunner(nullptr); }

    QPoint Cell(const CLumView& view, int k, int r) const {
        return {view.CharWidth() * (k + 1) + view.CharWidth() / 2, r * view.LineHeight() + view.LineHeight() / 2};
    }
    static void SendMouse(CLumView& view, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    // Press at from and move to to with the button held, as a person starting a drag.
    static void PressAndMove(CLumView& view, QPoint from, QPoint to) {
        SendMouse(view, QEvent::MouseMove, {1, 1}, Qt::NoButton, Qt::NoButton);  // the skipped first move
        SendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        SendMouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    }

    // A whole drag over target ending in a drop at point: enter, one move, drop.
    static DropAnswer DropAt(CLumView& target, QPoint point, const QMimeData& data,
                             Qt::KeyboardModifiers keys = Qt::NoModifier,
                             Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction) {
        // The events keep only a pointer to data, which must live until the last of them is
        // delivered. As on a real platform, a refused enter or move ends the sequence and no drop
        // follows.
        QDragEnterEvent enter(point, offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(target.viewport(), &enter);
        if (!enter.isAccepted())
            return {};
        QDragMoveEvent move(point, offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(target.viewport(), &move);
        if (!move.isAccepted())
            return {};
        QDropEvent drop(QPointF(point), offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(target.viewport(), &drop);
        // A drop event carries an action even when it was not accepted, so the action is read only
        // after an accepted drop.
        return {drop.isAccepted(), drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction};
    }

    // Drags the selection of source out by the mouse and drops it on target at point.
    void DragSelectionTo(CLumView& source, QPoint from, CLumView& target, QPoint point,
                         Qt::KeyboardModifiers keys = Qt::NoModifier) {
        // Stands in for the platform's drag loop: it runs while the source view handles the mouse
        // move and returns the action the target took, from which the source learns whether the
        // text was moved or copied.
        CLumView::SetDragRunner([&](CLumView& view, QMimeData* data, Qt::DropActions allowed) {
            EXPECT_EQ(&view, &source);
            // The runner owns the data it is given. It is freed on return, after the drop has used
            // it.
            std::unique_ptr<QMimeData> owned(data);
            offered = data->text();
            allowedActions = allowed;
            ++drags;
            return DropAt(target, point, *data, keys, allowed).action;
        });
        // Three times the platform's start distance, so the move is sure to count as a drag and
        // not as a shaky click.
        PressAndMove(source, from, from + QPoint(3 * QApplication::startDragDistance(), 0));
        SendMouse(source, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    }

    // A view of another document, shown.
    static std::unique_ptr<CLumView> ShowView(CLumDoc& document) {
        // The view refers to the document, so callers declare the document first and the view is
        // destroyed before it.
        auto view = std::make_unique<CLumView>(document);
        view->OnInitialUpdate();
        view->resize(480, 320);
        view->show();
        // The view must be on screen with its final size before cell positions mean anything.
        // EXPECT is used because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    // Carries text alone, without the exact bytes, as a drag from another program does.
    static std::unique_ptr<QMimeData> PlainText(const QString& text) {
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        return data;
    }

    // What the runner saw of the last drag, and how many drags have started in this test.
    QString offered;
    Qt::DropActions allowedActions;
    int drags = 0;
};

TEST_F(DragDropTest, PressInsideTheSelectionWaitsForTheMouseToMove) {
    CLumView& view = Open("abcdefgh");
    // The arguments are the caret, then the start and end of the selection: here "cdef" with the
    // caret at its end.
    view.SetCaretAndSelection(6, 2, 6);
    CLumView::SetDragRunner([&](CLumView&, QMimeData* data, Qt::DropActions) {
        // The runner owns the data even when it refuses the drag, which is what IgnoreAction
        // reports.
        delete data;
        ++drags;
        return Qt::IgnoreAction;
    });
    SendMouse(view, QEvent::MouseMove, {1, 1}, Qt::NoButton, Qt::NoButton);
    SendMouse(view, QEvent::MouseButtonPress, Cell(view, 4, 0), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(view.IsDragPending());
    EXPECT_EQ(Marked(view), "ab[cd|ef]gh");  // the selection stays while the press lasts
    // One pixel is less than the start distance, so the press stays pending and no drag begins.
    SendMouse(view, QEvent::MouseMove, Cell(view, 4, 0) + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(drags, 0);
    SendMouse(view, QEvent::MouseButtonRelease, Cell(view, 4, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view.IsDragPending());
    EXPECT_EQ(Marked(view), "abcd|efgh");  // a click inside the selection deselects

    // On the selection's edge a press is a plain click; inside it and moved, a drag.
    view.SetCaretAndSelection(6, 2, 6);
    // Position 2 is where the selection starts. A press there places the caret at once and leaves
    // no drag waiting.
    SendMouse(view, QEvent::MouseButtonPress, Cell(view, 2, 0), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(view.IsDragPending());
    SendMouse(view, QEvent::MouseButtonRelease, Cell(view, 2, 0), Qt::LeftButton, Qt::NoButton);
    view.SetCaretAndSelection(6, 2, 6);
    // Four cells of movement pass the start distance, so the runner is called once and refuses.
    PressAndMove(view, Cell(view, 3, 0), Cell(view, 7, 0));
    EXPECT_EQ(drags, 1);
    EXPECT_FALSE(view.IsDraggingOut());
    EXPECT_FALSE(view.HasSelection());  // refused: deselected
    EXPECT_EQ(Text(), "abcdefgh");
}

TEST_F(DragDropTest, DragDataIsUnicodeTextWithLineFeedsThatDropsBackToTheSameBytes) {
    CLumView& view = Open("x\xe4y\nz\n");
    view.SetCaretAndSelection(0, 0, 5);
    std::unique_ptr<QMimeData> data = view.SelectionDragData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text().size(), 5);
    EXPECT_TRUE(data->text().endsWith(QStringLiteral("y\nz")));
    EXPECT_NE(data->text()[1], QChar(u'?'));

    view.SetCaretAndSelection(6, kNoPos, kNoPos);
    EXPECT_TRUE(DropAt(view, Cell(view, 0, 2), *data).accepted);
    EXPECT_EQ(Text(), "x\xe4y\nz\nx\xe4y\nz");

    view.SetCaretAndSelection(0, kNoPos, kNoPos);
    EXPECT_EQ(view.SelectionDragData(), nullptr);
}

TEST_F(DragDropTest, DragDataCarriesTheExactBytesThatADropTakesWhileItsTextIsUnchanged) {
    doc.SetEncoding(TextEncoding::Utf8);
    CLumView& view = Open(
        "a\xFF"
        "b\n");
    view.SetCaretAndSelection(0, 0, 3);
    std::unique_ptr<QMimeData> data = view.SelectionDragData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QString::fromUtf8("a\uFFFDb"));
    EXPECT_TRUE(data->hasFormat(kClipBytesMimeType));
    view.SetCaretAndSelection(4, kNoPos, kNoPos);
    EXPECT_TRUE(DropAt(view, Cell(view, 0, 1), *data).accepted);
    EXPECT_EQ(Text(),
              "a\xFF"
              "b\na\xFF"
              "b");
    // Data whose text is not the one its bytes were copied with drops as text.
    data->setText("c");
    view.SetCaretAndSelection(0, kNoPos, kNoPos);
    EXPECT_TRUE(DropAt(view, Cell(view, 0, 0), *data).accepted);
    EXPECT_EQ(Text(),
              "ca\xFF"
              "b\na\xFF"
              "b");
}

TEST_F(DragDropTest, MoveWithinTheViewSelectsTheTextAtItsNewPlace) {
    CLumView& view = Open("abcdefgh");
    view.SetCaretAndSelection(4, 2, 4);
    DragSelectionTo(view, Cell(view, 3, 0), view, Cell(view, 7, 0));
    EXPECT_EQ(offered, QStringLiteral("cd"));
    EXPECT_EQ(allowedActions, Qt::CopyAction | Qt::MoveAction);
    // The drop point was 7 in the old text. Taking out the two characters before it moves the new
    // place to 5, so the selection runs from 5 to 7.
    EXPECT_EQ(Marked(view), "abefg[cd|]h");
    ExpectConsistent(view);

    DragSelectionTo(view, Cell(view, 6, 0), view, Cell(view, 1, 0));
    // Moving towards the start needs no such correction: the drop point 1 lies before the removed
    // text and stays valid.
    EXPECT_EQ(Marked(view), "a[cd|]befgh");
    // Dropping at the selection's own end moves nothing.
    DragSelectionTo(view, Cell(view, 2, 0), view, Cell(view, 3, 0));
    EXPECT_EQ(Marked(view), "a[cd|]befgh");
    // The drop that moved nothing still ran as a full drag, so it counts as the third.
    EXPECT_EQ(drags, 3);
    ExpectConsistent(view);
}

TEST_F(DragDropTest, MovingLinesKeepsBookmarksAndOtherViewsOnTheirText) {
    CLumView& view = Open("a1\nb2\nc3\n");
    view.SetCaretAndSelection(6, kNoPos, kNoPos);
    PressKey(&view, "C-F2");
    ASSERT_TRUE(view.IsBookmarked(6));
    CLumView& other = AddView();
    other.SetCaretAndSelection(7, kNoPos, kNoPos);  // inside "c3"
    // Selects the whole first line with its line break. The caret inside the selection does not
    // matter: the selection is what gets dragged.
    view.SetCaretAndSelection(1, 0, 3);
    DragSelectionTo(view, Cell(view, 1, 0), view, Cell(view, 0, 3));
    EXPECT_EQ(Text(), "b2\nc3\na1\n");
    // Three bytes were removed before "c3", so its line start goes from 6 to 3 and the bookmark
    // goes with it. In the other view the caret moves from 7 to 4 for the same reason.
    EXPECT_TRUE(view.IsBookmarked(3));
    EXPECT_FALSE(view.IsBookmarked(6));
    EXPECT_EQ(Marked(view), "b2\nc3\n[a1\n|]");
    EXPECT_EQ(other.CaretPos(), 4);
    ExpectConsistent(view);
}

TEST_F(DragDropTest, CtrlCopiesAndSelectsTheCopy) {
    CLumView& view = Open("abcdefgh");
    view.SetCaretAndSelection(4, 2, 4);
    DragSelectionTo(view, Cell(view, 3, 0), view, Cell(view, 7, 0), Qt::ControlModifier);
    // The original stays, so the drop point 7 needs no adjustment and the copy is selected from 7
    // to 9.
    EXPECT_EQ(Marked(view), "abcdefg[cd|]h");
    ExpectConsistent(view);
}

TEST_F(DragDropTest, DropOntoTheSelectionItselfChangesNothingAndDeselects) {
    CLumView& view = Open("abcdefgh");
    view.SetCaretAndSelection(6, 2, 6);
    // The drop point 2 is the start of the selection and counts as part of it. Its end does not:
    // in the move test above, a drop there keeps the text selected.
    DragSelectionTo(view, Cell(view, 3, 0), view, Cell(view, 2, 0));
    EXPECT_EQ(Text(), "abcdefgh");
    EXPECT_FALSE(view.HasSelection());
    EXPECT_FALSE(view.IsDraggingOut());
}

TEST_F(DragDropTest, DropIntoASecondViewOfTheSameDocumentMovesTheShiftedSource) {
    CLumView& view = Open("abcdefgh");
    CLumView& second = AddView();
    view.SetCaretAndSelection(4, 2, 4);
    DragSelectionTo(view, Cell(view, 3, 0), second, Cell(second, 0, 0));
    // Text inserted at 0 pushes the source from 2..4 to 4..6. The removal has to use the shifted
    // range; with the old one it would take "ab" and leave "cd" twice.
    EXPECT_EQ(Text(), "cdabefgh");
    EXPECT_EQ(Marked(second), "[cd|]abefgh");
    ExpectConsistent(view);

    // Into the dragged text itself through the other view: refused, nothing lost.
    view.SetCaretAndSelection(6, 2, 6);
    // Position 4 lies inside the dragged range 2 to 6. Here the target is not the view the drag
    // came from, so the check has to work across views of one document.
    DragSelectionTo(view, Cell(view, 3, 0), second, Cell(second, 4, 0));
    EXPECT_EQ(Text(), "cdabefgh");
}

TEST_F(DragDropTest, DropIntoAViewOfAnotherDocument) {
    CLumView& view = Open("abcdefgh");
    CLumDoc otherDoc;
    ASSERT_TRUE(otherDoc.Buffer().Assign("xyz"));
    std::unique_ptr<CLumView> shown = ShowView(otherDoc);
    CLumView& other = *shown;
    view.SetCaretAndSelection(4, 2, 4);
    DragSelectionTo(view, Cell(view, 3, 0), other, Cell(other, 1, 0));
    EXPECT_EQ(otherDoc.Buffer().GetText(0, otherDoc.Buffer().Length()), "xcdyz");
    // The drop changed one document and the removal another, so neither position needs to be
    // shifted for the other.
    EXPECT_EQ(Text(), "abefgh");

    // In the shortened text "abefgh" this range now holds "ef". With Ctrl the source keeps it.
    view.SetCaretAndSelection(4, 2, 4);
    DragSelectionTo(view, Cell(view, 3, 0), other, Cell(other, 0, 0), Qt::ControlModifier);
    EXPECT_EQ(otherDoc.Buffer().GetText(0, otherDoc.Buffer().Length()), "efxcdyz");
    EXPECT_EQ(Text(), "abefgh");
}

TEST_F(DragDropTest, ReadOnlyDocumentsRefuseDropsAndOnlyLendTheirText) {
    CLumView& view = Open("abcdefgh");
    doc.SetReadOnly(true);
    auto data = PlainText(QStringLiteral("XY"));
    EXPECT_FALSE(DropAt(view, Cell(view, 1, 0), *data).accepted);
    // DropAt stops as soon as the enter is refused and would never send the drop. This one is sent
    // directly to check that the drop itself is refused as well.
    QDropEvent drop(QPointF(Cell(view, 1, 0)), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(Text(), "abcdefgh");

    // Dragged out of it, a move taken by the target leaves the text in place.
    CLumDoc otherDoc;
    std::unique_ptr<CLumView> shown = ShowView(otherDoc);
    CLumView& other = *shown;
    view.SetCaretAndSelection(4, 2, 4);
    DragSelectionTo(view, Cell(view, 3, 0), other, Cell(other, 0, 0));
    // A read-only source offers copying only, so the target cannot answer with a move and the
    // source has nothing to delete.
    EXPECT_EQ(allowedActions, Qt::CopyAction);
    EXPECT_EQ(otherDoc.Buffer().GetText(0, otherDoc.Buffer().Length()), "cd");
    EXPECT_EQ(Text(), "abcdefgh");
}

// A move is one undo step: the insertion at the drop point and the deletion of the source
// go back, and come again, together.
TEST_F(DragDropTest, UndoAfterAMoveRestoresTheText) {
    CLumView& view = Open("one two three");
    view.SetCaretAndSelection(5, 4, 8);  // "two "
    DragSelectionTo(view, Cell(view, 5, 0), view, Cell(view, 13, 0));
    EXPECT_EQ(Text(), "one threetwo ");
    PressKey(&view, "C-z");
    EXPECT_EQ(Text(), "one two three");
    EXPECT_FALSE(view.GetDocument().CanUndo());
    PressKey(&view, "C-a");
    EXPECT_EQ(Text(), "one threetwo ");
    EXPECT_FALSE(view.GetDocument().CanRedo());
    ExpectConsistent(view);
}

TEST_F(DragDropTest, TextFromAnotherProgramIsInsertedUnderThePointer) {
    CLumView& view = Open("ab\ncd\n");
    auto data = PlainText(QStringLiteral("x\r\ny"));
    // The drop caret follows the pointer while the drag is over the view.
    QDragEnterEvent enter(Cell(view, 1, 1), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    // With no key held the drop is a move if the source allows one, even for text from another
    // program. Ctrl turns it into a copy in the next event.
    EXPECT_EQ(enter.dropAction(), Qt::MoveAction);
    // The second line starts at 3, so its cell 1 is position 4. The move below goes to cell 0,
    // position 3.
    EXPECT_EQ(view.CaretPos(), 4);
    QDragMoveEvent move(Cell(view, 0, 1), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                        Qt::ControlModifier);
    QApplication::sendEvent(view.viewport(), &move);
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    EXPECT_EQ(view.CaretPos(), 3);
    // Leaving ends the drag for the view, so the drop after it comes without a drag to belong to.
    QDragLeaveEvent leave;
    QApplication::sendEvent(view.viewport(), &leave);
    // Dropping without a drag over the view first is refused.
    QDropEvent stray(QPointF(Cell(view, 0, 0)), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &stray);
    EXPECT_FALSE(stray.isAccepted());
    EXPECT_EQ(Text(), "ab\ncd\n");

    EXPECT_TRUE(DropAt(view, Cell(view, 0, 1), *data).accepted);
    // The carriage return is dropped on the way in. The inserted three bytes are selected with the
    // caret at their end.
    EXPECT_EQ(Marked(view), "ab\n[x\ny|]cd\n");
    ExpectConsistent(view);
}

TEST_F(DragDropTest, DragsThatAreNoTextAreLeftAlone) {
    CLumView& view = Open("abc");
    auto link = PlainText(QStringLiteral("XY"));
    // Ctrl and Shift together ask for a link, which is refused even though the data is plain text.
    EXPECT_FALSE(DropAt(view, Cell(view, 1, 0), *link, Qt::ControlModifier | Qt::ShiftModifier).accepted);
    QMimeData files;  // a file manager's drag belongs to the main window
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/some file.c"))});
    // File managers often send the path as text too. The URLs must decide, or the path would be
    // typed into the document.
    files.setText(QStringLiteral("/tmp/some file.c"));
    EXPECT_FALSE(DropAt(view, Cell(view, 1, 0), files).accepted);
    QMimeData image;
    image.setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    EXPECT_FALSE(DropAt(view, Cell(view, 1, 0), image).accepted);
    EXPECT_EQ(Text(), "abc");
}

TEST_F(DragDropTest, DraggingAtTheBottomEdgeScrollsTheText) {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line\n";
    CLumView& view = Open(text);
    auto data = PlainText(QStringLiteral("X"));
    // Two pixels above the lower edge, close enough to scroll while still inside the view.
    const QPoint bottom(Cell(view, 1, 0).x(), view.viewport()->height() - 2);
    QDragEnterEvent enter(bottom, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    // The pointer stays at the same point: each move event scrolls by one line, without any new
    // motion.
    for (int i = 0; i < 3; ++i) {
        QDragMoveEvent move(bottom, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
    }
    // Each line is five bytes long with its line break, so three lines down the top is at 15. The
    // enter event alone did not scroll.
    EXPECT_EQ(view.TopPos(), 3 * 5);
    QDragMoveEvent up(QPoint(bottom.x(), 2), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &up);
    // One move near the upper edge scrolls back by one line, to 10.
    EXPECT_EQ(view.TopPos(), 2 * 5);
    QDragLeaveEvent leave;
    QApplication::sendEvent(view.viewport(), &leave);
    // Scrolling and the moving drop caret must not have changed the text, as the drag left without
    // a drop.
    EXPECT_EQ(Text(), text);
}

}  // namespace
}  // namespace lum::test
