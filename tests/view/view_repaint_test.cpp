// What the user sees after each step: the screen as the event loop left it, where only the
// regions the view asked to repaint were drawn again and scrolled pixels were moved, held
// against a fresh paint of the whole window. A repaint request left out shows up here as
// a stale row or a caret left behind.

#include <gtest/gtest.h>
#include <QScrollBar>
#include <QWheelEvent>

#include "view_fixture.h"

namespace lum::test {
namespace {

// Lines of C, numbered so that every row paints differently.
std::string CLines(int count) {
    std::string text;
    // Numbering starts at 1, so CLines(2) is "int v1 = 1;\nint v2 = 2;\n". The last line feed
    // leaves an empty line at the end: CLines(80) makes 81 lines for the view.
    for (int i = 1; i <= count; ++i)
        text += "int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    return text;
}

struct KeyScenario {
    const char* name;
    const char* marked;  // the text with its caret, see view_fixture.h
    // The scenarios differ in the extension only, .txt or .c; those about comments use .c
    // throughout.
    const char* path;
    std::vector<std::string> keys;
};

class RepaintTest : public ViewTest {
protected:
    // A fresh view of the scenario's text; each key is one step, and the screen must be
    // current after every one of them.
    void Run(const KeyScenario& s) {
        // Run is called several times within one test, so the views of the scenario before must go
        // first.
        views.clear();
        const MarkedText start = ParseMarked(s.marked);
        CLumView& view = Open(start.text, s.path);
        view.SetCaretAndSelection(start.caret, start.selStart, start.selEnd);
        // Checked before the first key, so that a screen already stale after opening is not blamed
        // on that key.
        ExpectScreenCurrent(view, std::string(s.name) + " at the start");
        for (const std::string& key : s.keys) {
            PressKey(&view, key);
            ExpectScreenCurrent(view, std::string(s.name) + " after " + key);
        }
    }
};

TEST_F(RepaintTest, TypingAndDeletingRepaintWhatChanged) {
    // Several rows change the number of lines, which moves the rows below the caret as well as its
    // own. In "backspace joins lines" the first Backspace takes the line feed and gives
    // "alpha|beta", with gamma and delta one row higher; the next two change that row alone, to
    // "alph|beta" and "alp|beta".
    const KeyScenario scenarios[] = {
        {"typing in plain text", "alpha |beta\ngamma delta\nepsilon\n", "/tmp/r.txt", {"'xyz'", "Tab", "'q'"}},
        {"typing in C", "int |a;\nint b;\n", "/tmp/r.c", {"'long '", "'x'"}},
        {"overwriting", "alpha |beta\ngamma\n", "/tmp/r.txt", {"Ins", "'BE'", "Ins"}},
        {"line feeds", "alpha |beta\ngamma delta\nepsilon\n", "/tmp/r.txt", {"Return", "Return", "'x'"}},
        {"line feeds in C", "int |a;\nint b;\nint c;\n", "/tmp/r.c", {"Return", "Return"}},
        {"backspace joins lines",
         "alpha\n|beta\ngamma\ndelta\n",
         "/tmp/r.txt",
         {"Backspace", "Backspace", "Backspace"}},
        {"delete joins lines", "alpha|\nbeta\ngamma\ndelta\n", "/tmp/r.c", {"Del", "Del", "End", "Del"}},
        {"delete line", "alpha\n|beta\ngamma\ndelta\n", "/tmp/r.txt", {"C-y", "C-y", "Down", "C-y", "C-y"}},
        {"undo and redo", "alpha |beta\ngamma\n", "/tmp/r.txt", {"'xx'", "Return", "C-z", "C-z", "C-a"}},
        {"indent", "[alpha\nbeta\n]|gamma\n", "/tmp/r.txt", {"A-Right", "A-Left"}},
    };
    for (const KeyScenario& s : scenarios)
        Run(s);
}

TEST_F(RepaintTest, CommentsOpenedAndClosedInsideTheWindowRecolourTheRowsBelow) {
    const KeyScenario scenarios[] = {
        {"opened on the top line", "|int a;\nint b;\nint c;\n", "/tmp/r.c", {"'/'", "'*'", "Backspace", "Backspace"}},
        {"opened lower down", "int a;\nint |b;\nint c;\nint d;\n", "/tmp/r.c", {"'/*'", "Del", "Backspace"}},
        {"closed lower down", "/* a\nint |b;\nint c;\nint d;\n", "/tmp/r.c", {"'*/'", "Backspace", "'/'"}},
        {"closed by deleting the opener",
         "int a;\n/|* b\nint c;\n*/ int d;\nint e;\n",
         "/tmp/r.c",
         {"Backspace", "'/'", "Del"}},
        {"opened by a line feed splitting a star slash",
         "int a;\n/|/* b\nint c;\n",
         "/tmp/r.c",
         {"Return", "Backspace"}},
        {"a selection replaced by a comment opener", "int a;\nint [b]|;\nint c;\n", "/tmp/r.c", {"'/*'"}},
        {"string quotes hiding an opener",
         "int a;\nx = \"|/*\";\nint c;\n",
         "/tmp/r.c",
         {"Del", "End", "Backspace", "Backspace", "'\"'"}},
    };
    for (const KeyScenario& s : scenarios)
        Run(s);
}

TEST_F(RepaintTest, CommentOpenedAboveTheOtherViewsWindowRecoloursAllOfIt) {
    CLumView& editing = Open(CLines(120), "/tmp/above.c");
    CLumView& other = AddView();
    other.GotoLine(60);
    ExpectScreenCurrent(other, "scrolled");
    ASSERT_GT(other.TopPos(), 0);
    editing.setFocus();
    PressKeys(&editing, {"Down", "'/*'"});  // line 2, far above the other window
    // No byte on these rows has changed, only whether they lie inside a comment, so repainting
    // just the edited row would leave them stale.
    ExpectScreenCurrent(other, "opened above");
    ExpectScreenCurrent(editing, "opened in the editing view");
    // Takes the star and leaves a lone slash, so the rows far below turn back into code.
    PressKeys(&editing, {"Backspace"});
    ExpectScreenCurrent(other, "the opener broken");
    PressKeys(&editing, {"'*'", "Down", "'*/'"});
    ExpectScreenCurrent(other, "closed again above");
    // The two keys take the slash and then the star of the closer, so the comment runs down into
    // the other window again.
    PressKeys(&editing, {"Backspace", "Backspace"});
    ExpectScreenCurrent(other, "closer deleted above");
    PressKeys(&editing, {"C-z", "C-z"});
    ExpectScreenCurrent(other, "undone above");
}

TEST_F(RepaintTest, CaretMovesEraseTheOldCaretAndDrawTheNew) {
    CLumView& view = Open(CLines(80), "/tmp/moves.c");
    // The keys run on in one view, each from where the last one left the caret, so a caret not
    // erased at its old place shows in the next comparison.
    for (const char* key : {"Right", "Right", "Down", "End", "Down", "Home", "C-Right", "C-Left", "PgDn", "Up", "PgUp",
                            "C-End", "C-Home", "A-Down", "C-e"}) {
        PressKey(&view, key);
        ExpectScreenCurrent(view, std::string("after ") + key);
    }
}

TEST_F(RepaintTest, SelectionChangesRepaintTheRowsTheyCover) {
    CLumView& view = Open(CLines(80), "/tmp/select.c");
    // The selection grows from the start of the text. S-Up and S-Home must take highlighting away
    // again, and S-C-Home after S-C-End brings the caret back to where the selection began, so the
    // highlight of the whole text has to vanish.
    for (const char* key :
         {"S-Right", "S-Right", "S-Down", "S-Down", "S-Up", "S-End", "S-Home", "S-C-Right", "S-C-Left", "S-PgDn",
          "S-PgUp", "S-C-End", "S-C-Home", "Right", "C-f", "Left", "S-Down", "Down"}) {
        PressKey(&view, key);
        ExpectScreenCurrent(view, std::string("after ") + key);
    }
}

TEST_F(RepaintTest, MouseSelectionRepaintsAsItGrows) {
    CLumView& view = Open(CLines(40), "/tmp/mouse.c");
    SpendSkippedMove(view);
    Press(view, Cell(view, 2, 0));
    ExpectScreenCurrent(view, "pressed");
    // The press was on row 2. The drag goes above it, crosses to row 3 below, comes back to the
    // row itself and ends on row 0, so rows have to lose their highlight as well as gain it.
    for (int row : {1, 3, 2, 0}) {
        Drag(view, Cell(view, 5, row));
        ExpectScreenCurrent(view, "dragged to row " + std::to_string(row));
    }
    Release(view, Cell(view, 5, 0));
    // The selection lies on rows 0 to 2 and the click on row 4, so rows away from the new caret
    // need repainting too.
    Click(view, Cell(view, 1, 4));
    ExpectScreenCurrent(view, "clicked elsewhere");
    Click(view, Cell(view, 4, 6), Qt::ShiftModifier);
    ExpectScreenCurrent(view, "shift click");
    DoubleClick(view, Cell(view, 1, 2));
    ExpectScreenCurrent(view, "double click");
    // One pixel from the left edge and two below the top of row 8, counted from 0.
    Click(view, QPoint(1, 8 * view.LineHeight() + 2));
    ExpectScreenCurrent(view, "margin click");
}

TEST_F(RepaintTest, EveryScrollBarActionAndTheWheelLeaveACurrentScreen) {
    // The line of 300 characters gives the horizontal bar something to scroll.
    CLumView& view = Open(CLines(200) + std::string(300, 'w') + "\n", "/tmp/scroll.c");
    // The order matters, as each action starts where the one before left the view. Sideways the
    // columns scrolled out are 1, 6, 5 and 0, so both steps to the left have room to move.
    struct Action {
        const char* name;
        Qt::Orientation bar;
        QAbstractSlider::SliderAction action;
    } actions[] = {
        {"line down", Qt::Vertical, QAbstractSlider::SliderSingleStepAdd},
        {"line down", Qt::Vertical, QAbstractSlider::SliderSingleStepAdd},
        {"page down", Qt::Vertical, QAbstractSlider::SliderPageStepAdd},
        {"line up", Qt::Vertical, QAbstractSlider::SliderSingleStepSub},
        {"page up", Qt::Vertical, QAbstractSlider::SliderPageStepSub},
        {"bottom", Qt::Vertical, QAbstractSlider::SliderToMaximum},
        {"top", Qt::Vertical, QAbstractSlider::SliderToMinimum},
        {"column right", Qt::Horizontal, QAbstractSlider::SliderSingleStepAdd},
        {"page right", Qt::Horizontal, QAbstractSlider::SliderPageStepAdd},
        {"column left", Qt::Horizontal, QAbstractSlider::SliderSingleStepSub},
        {"page left", Qt::Horizontal, QAbstractSlider::SliderPageStepSub},
    };
    for (const Action& a : actions) {
        QScrollBar* bar = a.bar == Qt::Vertical ? view.verticalScrollBar() : view.horizontalScrollBar();
        bar->triggerAction(a.action);
        ExpectScreenCurrent(view, a.name);
    }
    view.verticalScrollBar()->setSliderPosition(37);
    ExpectScreenCurrent(view, "thumb dragged");
    view.horizontalScrollBar()->setSliderPosition(12);
    ExpectScreenCurrent(view, "sideways thumb dragged");
    // A notch of 120 is three lines and 40 is one, so the top line goes from 38 to 41, 44, 41, 42
    // and 41.
    for (int delta : {-120, -120, 120, -40, 40}) {
        QWheelEvent wheel(QPointF(20, 20), view.viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
        ExpectScreenCurrent(view, "wheel " + std::to_string(delta));
    }
}

TEST_F(RepaintTest, ScrollBarsShowTheirThumbWhereItIsAfterEveryMove) {
    // A moving thumb repaints only its old and new place (and the arrows at either end):
    // the screen must still show each bar as a fresh paint of it does.
    CLumView& view = Open(CLines(5000) + std::string(600, 'w') + "\n", "/tmp/thumb.c", {480, 640});
    // Compares each bar with a fresh paint of itself, then the view. ADD_FAILURE does not end the
    // test, so a stale vertical bar does not hide a stale horizontal one.
    auto expectBarsCurrent = [this, &view](const std::string& what) {
        for (QScrollBar* bar : {view.verticalScrollBar(), view.horizontalScrollBar()}) {
            const char* which = bar == view.verticalScrollBar() ? "vertical" : "horizontal";
            if (const std::optional<QPoint> stale = FirstStalePixel(bar))
                ADD_FAILURE() << what << ": the " << which << " bar is stale at x " << stale->x() << ", y "
                              << stale->y() << " (value " << bar->value() << ")";
        }
        ExpectScreenCurrent(view, what);
    };
    expectBarsCurrent("at the start");
    view.GotoLine(2500);
    expectBarsCurrent("a jump from the top to the middle");
    for (const char* key : {"PgDn", "PgDn", "PgUp", "C-End", "PgUp", "Up", "C-End", "C-Home", "PgDn", "End", "Home"}) {
        PressKey(&view, key);
        expectBarsCurrent(std::string("after ") + key);
    }
    view.GotoLine(4000);
    expectBarsCurrent("a jump from the top to near the end");
    // Covers a step of one line, long jumps both ways and a drag to 4000 where the thumb already
    // stands, which must leave the screen current too.
    for (int thumb : {10, 11, 0, 4000, 4000, 4999, 2000}) {
        view.verticalScrollBar()->setSliderPosition(thumb);
        expectBarsCurrent("thumb dragged to " + std::to_string(thumb));
    }
    for (int thumb : {3, 4, 255, 100, 0}) {
        view.horizontalScrollBar()->setSliderPosition(thumb);
        expectBarsCurrent("sideways thumb dragged to " + std::to_string(thumb));
    }
    // A lower window shortens the vertical bar and shows fewer rows, so the thumb's place and
    // length have to be worked out anew.
    view.resize(480, 400);
    expectBarsCurrent("after a smaller window");
    view.GotoLine(1000);
    expectBarsCurrent("a jump in the smaller window");
}

TEST_F(RepaintTest, EditsInOneViewRepaintTheOther) {
    CLumView& editing = Open(CLines(30), "/tmp/two.c");
    CLumView& other = AddView();
    other.GotoLine(3);
    editing.setFocus();
    PressKeys(&editing, {"Down", "Down", "Down", "End"});
    for (const char* key : {"'x'", "Return", "'abc'", "Backspace", "Backspace", "Backspace", "Backspace", "C-y", "Del",
                            "C-z", "C-z", "C-z", "C-f", "Del", "C-z"}) {
        PressKey(&editing, key);
        ExpectScreenCurrent(other, std::string("the other view after ") + key);
        ExpectScreenCurrent(editing, std::string("the editing view after ") + key);
    }
}

}  // namespace
}  // namespace lum::test
