/*
 * Checks when toolbar tips appear, where they stand and what ends them, by sending mouse and key
 * events to the widgets of a started application. A move over a button starts tracking; the first
 * bubble comes after about a second, later ones quickly while tracking lasts. Keys, other widgets
 * and inactive windows end or prevent tracking. The tests depend on real time, so the waits
 * bracket the delays instead of matching them exactly.
 */
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "app/app_fixture.h"
#include "app/main_frame.h"
#include "frame/tool_tips.h"
#include "resources/command_ids.h"
#include "resources/command_table.h"
#include "search/search_box.h"

namespace lum::test {
namespace {

using namespace cmd;

class ToolTipsTest : public AppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start({}));
        // The window has to be active before any move is sent, because an inactive one shows no
        // tips.
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        tips = app->findChild<CToolTips*>();
        ASSERT_NE(tips, nullptr);
    }
    // Null when the command has no action or the first toolbar holds no widget for it, so callers
    // check before they send moves.
    QWidget* Button(int id) {
        QAction* action = Frame().Action(id);
        return action ? Frame().FirstToolbar()->widgetForAction(action) : nullptr;
    }
    static void MoveOver(QWidget* widget, QPoint local) {
        QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent delivers at once and leaves ownership with the caller, so the event can live
        // on the stack. The real mouse pointer is not moved.
        QApplication::sendEvent(widget, &move);
    }
    static void MoveOver(QWidget* widget) { MoveOver(widget, widget->rect().center()); }
    // Returns as soon as the bubble is visible; an expected false costs the whole time given.
    bool BubbleShows(int withinMs) {
        return ProcessEventsUntil([this] { return tips->Bubble().isVisible(); }, withinMs);
    }

    // The box is enabled while there is an earlier search to choose.
    static void FocusInto(QWidget* widget) {
        widget->setEnabled(true);
        widget->setFocus();
        // The focus may land on a child of the widget, which counts as being inside it.
        ASSERT_TRUE(widget->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == widget);
    }

    // Found among the children of app, so the test does not delete it.
    CToolTips* tips = nullptr;
};

TEST_F(ToolTipsTest, FirstTipWaitsASecondAndTheNextComesAtOnce) {
    QWidget* newButton = Button(kFileNew);
    QWidget* openButton = Button(kFileOpen);
    ASSERT_TRUE(newButton && openButton);
    MoveOver(newButton);
    EXPECT_TRUE(tips->IsTracking());
    EXPECT_FALSE(BubbleShows(500)) << "not before a second";
    // Together with the 500 ms already spent, the bubble has to come between 0.5 and 2 seconds
    // after the move.
    ASSERT_TRUE(BubbleShows(1500));
    EXPECT_EQ(tips->Bubble().Text(), "New");
    EXPECT_EQ(Frame().statusBar()->currentMessage(), "Create a new document");
    EXPECT_GT(tips->Bubble().y(), newButton->mapToGlobal(newButton->rect().center()).y()) << "below the pointer";
    EXPECT_EQ(tips->Bubble().grab().toImage().pixel(2, 1), qRgb(255, 255, 112));

    MoveOver(openButton);
    EXPECT_FALSE(tips->Bubble().isVisible());
    // 500 ms would be too short for a first tip, so passing here proves the short delay.
    ASSERT_TRUE(BubbleShows(500));
    EXPECT_EQ(tips->Bubble().Text(), "Open");
}

TEST_F(ToolTipsTest, AKeyEndsTrackingAndTheNextTipWaitsAgain) {
    QWidget* newButton = Button(kFileNew);
    ASSERT_NE(newButton, nullptr);
    MoveOver(newButton);
    ASSERT_TRUE(BubbleShows(1500));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&Frame(), &key);
    EXPECT_FALSE(tips->Bubble().isVisible());
    EXPECT_FALSE(tips->IsTracking());
    EXPECT_TRUE(Frame().statusBar()->currentMessage().isEmpty());

    MoveOver(newButton);
    EXPECT_FALSE(BubbleShows(500));
    EXPECT_TRUE(BubbleShows(1500));
}

TEST_F(ToolTipsTest, ThePointerOnTheBubbleHidesItAndBackOnAButtonShowsItAgain) {
    QWidget* newButton = Button(kFileNew);
    ASSERT_NE(newButton, nullptr);
    MoveOver(newButton);
    ASSERT_TRUE(BubbleShows(1500));
    MoveOver(&tips->Bubble());
    EXPECT_FALSE(tips->Bubble().isVisible());
    // Tracking survives the hiding, which is why the way back to the button needs only the short
    // delay.
    EXPECT_TRUE(tips->IsTracking());
    MoveOver(newButton);
    EXPECT_TRUE(BubbleShows(500));
}

TEST_F(ToolTipsTest, LeavingTheToolbarsOrAnInactiveWindowShowsNoTip) {
    QWidget* newButton = Button(kFileNew);
    ASSERT_NE(newButton, nullptr);
    MoveOver(newButton);
    MoveOver(Frame().MdiArea());
    EXPECT_FALSE(tips->IsTracking());
    // 1300 ms is longer than the first delay, so a tip still pending from the button would show up
    // here.
    EXPECT_FALSE(BubbleShows(1300));

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    MoveOver(newButton);
    EXPECT_FALSE(tips->IsTracking());
    EXPECT_FALSE(BubbleShows(1300));
}

TEST_F(ToolTipsTest, TheSearchBoxTipStandsUnderItUnlessItHasTheFocus) {
    QWidget* box = Frame().SearchBox();
    ASSERT_NE(box, nullptr);
    MoveOver(box);
    ASSERT_TRUE(BubbleShows(1500));
    EXPECT_EQ(tips->Bubble().Text(), "Search box");
    // The middle of the box's lower edge on the screen: the bubble is centred on it and its top
    // touches it.
    const QPoint under = box->mapToGlobal(QPoint(box->width() / 2, box->height()));
    EXPECT_EQ(tips->Bubble().geometry().center().x(), under.x());
    EXPECT_EQ(tips->Bubble().y(), under.y());

    FocusInto(box);
    MoveOver(box);
    EXPECT_FALSE(tips->IsTracking());
    EXPECT_FALSE(BubbleShows(1300));
}

// The prompt holds the status bar text, a line feed and the short name: "Create a new
// document\nNew" gives "New".
TEST(TipText, WithoutALineFeedTheWholePromptIsTheTip) {
    const CommandInfo withShortName{kFileNew, "&New", "Create a new document\nNew", ""};
    EXPECT_EQ(TipText(withShortName), "New");
    const CommandInfo withoutShortName{kFileNew, "&New", "Create a new document", ""};
    EXPECT_EQ(TipText(withoutShortName), "Create a new document");
}

}  // namespace
}  // namespace lum::test
