// Scrolling and caret movement as numbers a person reads off the screen: the top line,
// the caret's line and column and the thumb, written out in the tables for a window of
// exactly ten text rows (and a half row below them, which no page counts).

#include <gtest/gtest.h>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <functional>

#include "view_fixture.h"

namespace lum::test {
namespace {

constexpr int kRows = 10;

// "line 1" .. "line 100", each with its line feed: 101 lines, the last one empty.
std::string HundredLines(const char* tail = "") {
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text + tail;
}

// 1-based line and column of a place in the text, as the status bar shows them.
struct Place {
    int line;
    int col;
};

struct Expected {
    int top;
    Place caret;
    int thumb;
};

class ScrollCasesTest : public ViewTest {
protected:
    // A view of text whose text area holds kRows rows and half a row.
    CLumView& OpenRows(const std::string& text) {
        views.clear();
        CLumView& view = Open(text, "/tmp/rows.txt");
        const int wanted = kRows * view.LineHeight() + view.LineHeight() / 2;
        view.resize(view.width(), view.height() - view.viewport()->height() + wanted);
        Settle();
        EXPECT_EQ(view.viewport()->height(), wanted);
        return view;
    }

    // The offset of a line and column in text without tabs, found by hand.
    TextPos At(Place place) const {
        const std::string text = Text();
        std::size_t p = 0;
        for (int line = 1; line < place.line; ++line)
            p = text.find('\n', p) + 1;
        return static_cast<TextPos>(p) + place.col - 1;
    }

    int LineOf(TextPos pos) const {
        const std::string text = Text();
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + pos, '\n'));
    }

    // The window first, then the caret inside it: a caret placed out of sight would bring
    // the window to itself.
    void Start(CLumView& view, int top, Place caret) {
        Start(view, top);
        view.SetCaretAndSelection(At(caret), kNoPos, kNoPos);
        Settle();
        ASSERT_EQ(LineOf(view.TopPos()), top);
        ASSERT_EQ(view.CaretLine(), caret.line);
    }
    // The window alone; the caret stays at the start of the text.
    void Start(CLumView& view, int top) {
        view.OnVScroll(CLumView::VScrollCode::ThumbTrack, top - 1);
        Settle();
        ASSERT_EQ(LineOf(view.TopPos()), top);
    }

    void ExpectAt(const CLumView& view, const Expected& e, const std::string& name) {
        EXPECT_EQ(LineOf(view.TopPos()), e.top) << name << ": top line";
        EXPECT_EQ(view.CaretLine(), e.caret.line) << name << ": caret line";
        EXPECT_EQ(view.CaretColumn(), e.caret.col) << name << ": caret column";
        EXPECT_EQ(view.CaretPos(), At(e.caret)) << name << ": caret offset";
        EXPECT_EQ(view.verticalScrollBar()->value(), e.thumb) << name << ": thumb";
        ExpectConsistent(view);
    }

    static void Wheel(CLumView& view, int delta) {
        QWheelEvent wheel(QPointF(20, 20), view.viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
    }
};

TEST_F(ScrollCasesTest, VerticalScrollBarActions) {
    using A = QAbstractSlider::SliderAction;
    struct Case {
        const char* name;
        const char* tail;  // text after the hundred lines
        int startTop;
        std::function<void(QScrollBar&)> act;
        int top;
        int thumb;
    };
    auto action = [](A a) { return [a](QScrollBar& bar) { bar.triggerAction(a); }; };
    auto drag = [](int t) { return [t](QScrollBar& bar) { bar.setSliderPosition(t); }; };
    const Case cases[] = {
        {"line down", "", 1, action(A::SliderSingleStepAdd), 2, 1},
        {"line down in the middle", "", 50, action(A::SliderSingleStepAdd), 51, 50},
        {"line down on the last line", "", 101, action(A::SliderSingleStepAdd), 101, 100},
        {"line up", "", 5, action(A::SliderSingleStepSub), 4, 3},
        {"line up to the first line", "", 2, action(A::SliderSingleStepSub), 1, 0},
        {"line up on the first line", "", 1, action(A::SliderSingleStepSub), 1, 0},
        {"page down", "", 1, action(A::SliderPageStepAdd), 11, 10},
        {"page down past the end", "", 95, action(A::SliderPageStepAdd), 101, 100},
        {"page up", "", 21, action(A::SliderPageStepSub), 11, 10},
        {"page up past the start", "", 5, action(A::SliderPageStepSub), 1, 0},
        {"page up on the first page", "", 1, action(A::SliderPageStepSub), 1, 0},
        {"bottom, text ending with a line feed", "", 1, action(A::SliderToMaximum), 100, 99},
        {"bottom, text ending without one", "end", 1, action(A::SliderToMaximum), 101, 100},
        {"top", "", 50, action(A::SliderToMinimum), 1, 0},
        {"thumb dragged down", "", 1, drag(37), 38, 37},
        {"thumb dragged to the end", "", 50, drag(100), 101, 100},
        {"thumb dragged to the start", "", 60, drag(0), 1, 0},
    };
    for (const Case& c : cases) {
        CLumView& view = OpenRows(HundredLines(c.tail));
        Start(view, c.startTop);
        c.act(*view.verticalScrollBar());
        // The scroll bar never moves the caret.
        ExpectAt(view, {c.top, {1, 1}, c.thumb}, c.name);
    }
}

TEST_F(ScrollCasesTest, HorizontalScrollBarActions) {
    using A = QAbstractSlider::SliderAction;
    struct Case {
        const char* name;
        int startColumns;
        std::function<void(QScrollBar&)> act;
        int columns;  // scrolled out at the left
    } cases[] = {
        {"column right", 0, [](QScrollBar& bar) { bar.triggerAction(A::SliderSingleStepAdd); }, 1},
        {"column left at the margin", 0, [](QScrollBar& bar) { bar.triggerAction(A::SliderSingleStepSub); }, 0},
        {"column left", 3, [](QScrollBar& bar) { bar.triggerAction(A::SliderSingleStepSub); }, 2},
        {"page right", 0, [](QScrollBar& bar) { bar.triggerAction(A::SliderPageStepAdd); }, 5},
        {"page right again", 2, [](QScrollBar& bar) { bar.triggerAction(A::SliderPageStepAdd); }, 7},
        {"page left", 7, [](QScrollBar& bar) { bar.triggerAction(A::SliderPageStepSub); }, 2},
        {"page left past the margin", 3, [](QScrollBar& bar) { bar.triggerAction(A::SliderPageStepSub); }, 0},
        {"thumb dragged", 0, [](QScrollBar& bar) { bar.setSliderPosition(12); }, 12},
        {"thumb dragged back", 40, [](QScrollBar& bar) { bar.setSliderPosition(3); }, 3},
    };
    for (const Case& c : cases) {
        CLumView& view = OpenRows(std::string(400, 'w') + "\n" + HundredLines());
        view.OnHScroll(CLumView::HScrollCode::ThumbTrack, c.startColumns);
        c.act(*view.horizontalScrollBar());
        EXPECT_EQ(view.HScroll(), -c.columns * view.CharWidth()) << c.name;
        EXPECT_EQ(view.horizontalScrollBar()->value(), c.columns) << c.name;
        EXPECT_EQ(view.CaretPos(), 0) << c.name;
    }
}

TEST_F(ScrollCasesTest, WheelScrollsThreeLinesANotchAndKeepsTheRest) {
    struct Case {
        const char* name;
        int startTop;
        std::vector<int> deltas;
        int top;
        int thumb;
    } cases[] = {
        {"a notch up", 21, {120}, 18, 17},
        {"a notch down", 21, {-120}, 24, 23},
        {"two notches up", 21, {240}, 15, 14},
        {"a notch up near the start", 2, {120}, 1, 0},
        {"a third of a notch", 21, {-40}, 22, 21},
        {"halves of a third add up", 21, {-20, -20}, 22, 21},
        {"a half notch, its rest kept", 21, {-60, -20}, 23, 22},
        {"up and down cancel", 21, {120, -120}, 21, 20},
    };
    for (const Case& c : cases) {
        CLumView& view = OpenRows(HundredLines());
        Start(view, c.startTop);
        for (int delta : c.deltas)
            Wheel(view, delta);
        ExpectAt(view, {c.top, {1, 1}, c.thumb}, c.name);
    }
}

TEST_F(ScrollCasesTest, ThumbDragsOverMoreLinesThanTheScrollBarCounts) {
    struct Case {
        int lines;
        int scale;
        std::function<void(CLumView&)> act;
        int top;
        int thumb;
    };
    auto drag = [](int t) { return [t](CLumView& view) { view.verticalScrollBar()->setSliderPosition(t); }; };
    auto dragThen = [](int t, QAbstractSlider::SliderAction a) {
        return [t, a](CLumView& view) {
            view.verticalScrollBar()->setSliderPosition(t);
            view.verticalScrollBar()->triggerAction(a);
        };
    };
    const Case cases[] = {
        {32767, 1, drag(32000), 32001, 32000},
        {40000, 10, drag(3000), 30001, 3000},
        {40000, 10, drag(4000), 40001, 4000},
        {40000, 10, dragThen(3000, QAbstractSlider::SliderSingleStepAdd), 30002, 3000},
        {40000, 10, dragThen(3000, QAbstractSlider::SliderPageStepAdd), 30011, 3001},
        {40000, 10, dragThen(3000, QAbstractSlider::SliderPageStepSub), 29991, 2999},
        {40000, 10, [](CLumView& view) { PressKey(&view, "C-End"); }, 39992, 4000},
        {400000, 100, drag(1234), 123401, 1234},
    };
    for (const Case& c : cases) {
        std::string text;
        for (int i = 0; i < c.lines; ++i)
            text += "x\n";
        CLumView& view = OpenRows(text);
        ASSERT_EQ(view.VScrollScale(), c.scale);
        c.act(view);
        const std::string name = std::to_string(c.lines) + " lines";
        EXPECT_EQ(LineOf(view.TopPos()), c.top) << name;
        EXPECT_EQ(view.verticalScrollBar()->value(), c.thumb) << name;
    }
}

TEST_F(ScrollCasesTest, CaretKeys) {
    struct Case {
        const char* key;
        int startTop;
        Place start;
        Expected end;
        Place selFrom = {0, 0};  // the selection afterwards; none when line is 0
        Place selTo = {0, 0};
    };
    const Case cases[] = {
        {"PgDn", 11, {15, 3}, {21, {25, 3}, 24}},
        {"PgUp", 21, {25, 3}, {11, {15, 3}, 14}},
        {"S-PgDn", 11, {15, 3}, {21, {25, 3}, 24}, {15, 3}, {25, 3}},
        {"S-PgUp", 21, {25, 3}, {11, {15, 3}, 14}, {15, 3}, {25, 3}},
        {"PgUp", 1, {5, 3}, {1, {1, 3}, 0}},          // first page: only the caret goes
        {"PgDn", 91, {95, 2}, {101, {101, 1}, 100}},  // the last page
        {"PgDn", 91, {101, 1}, {91, {101, 1}, 100}},  // on the last line: nothing
        // The last line would go to the half row; the caret wants a whole one.
        {"C-End", 1, {1, 1}, {92, {101, 1}, 100}},
        {"C-Home", 50, {55, 2}, {1, {1, 1}, 0}},
        {"S-C-End", 1, {1, 3}, {92, {101, 1}, 100}, {1, 3}, {101, 1}},
        {"S-C-Left", 11, {15, 7}, {11, {15, 6}, 14}, {15, 6}, {15, 7}},  // into the number
        {"S-C-Left", 11, {15, 6}, {11, {15, 1}, 14}, {15, 1}, {15, 6}},  // over the blank and "line"
        {"S-C-Left", 11, {15, 1}, {11, {14, 8}, 13}, {14, 8}, {15, 1}},  // to the line before
        {"S-C-Right", 11, {15, 1}, {11, {15, 6}, 14}, {15, 1}, {15, 6}},
        {"Down", 11, {20, 8}, {12, {21, 8}, 20}},  // off the last whole row: one line
        {"Up", 11, {11, 2}, {10, {10, 2}, 9}},     // off the top row: one line
        {"Up", 1, {10, 8}, {1, {9, 7}, 8}},        // a shorter line: its end
        {"Right", 1, {9, 7}, {1, {10, 1}, 9}},
        {"Left", 1, {10, 1}, {1, {9, 7}, 8}},
    };
    for (const Case& c : cases) {
        CLumView& view = OpenRows(HundredLines());
        Start(view, c.startTop, c.start);
        PressKey(&view, c.key);
        const std::string name = std::string(c.key) + " from line " + std::to_string(c.start.line);
        ExpectAt(view, c.end, name);
        if (c.selFrom.line == 0) {
            EXPECT_FALSE(view.HasSelection()) << name;
        } else {
            EXPECT_EQ(view.SelStart(), At(c.selFrom)) << name;
            EXPECT_EQ(view.SelEnd(), At(c.selTo)) << name;
        }
    }
}

TEST_F(ScrollCasesTest, TextFromAnInputMethodIsTypedAtTheCaret) {
    CLumView& view = OpenRows("ab\tcd\nxy\n");
    view.SetCaretAndSelection(1, kNoPos, kNoPos);
    QInputMethodEvent composing(QStringLiteral("zz"), {});
    QApplication::sendEvent(&view, &composing);
    EXPECT_EQ(Text(), "ab\tcd\nxy\n");  // text being composed is not the document's yet
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("QRS"));
    QApplication::sendEvent(&view, &commit);
    EXPECT_EQ(Marked(view), "aQRS|b\tcd\nxy\n");
    EXPECT_EQ(view.CaretColumn(), 5);
    ExpectConsistent(view);
    // A committed text replaces the selection, as typing does.
    view.SetCaretAndSelection(8, 6, 8);  // "cd"
    QInputMethodEvent replace;
    replace.setCommitString(QStringLiteral("!"));
    QApplication::sendEvent(&view, &replace);
    EXPECT_EQ(Marked(view), "aQRSb\t!|\nxy\n");
    EXPECT_EQ(view.CaretColumn(), 10);
    EXPECT_EQ(view.CaretLine(), 1);
    ExpectConsistent(view);
}

TEST_F(ScrollCasesTest, ColumnsCountTabsToTheNextStop) {
    // Written out by hand for a tab length of 8: the view and the oracle must both agree.
    struct Case {
        const char* text;
        int caret;
        int col;
    } cases[] = {
        {"\tx", 1, 9},    {"abc\tx", 4, 9},  {"abcdefg\tx", 8, 9}, {"abcdefgh\tx", 9, 17},
        {"\t\tx", 2, 17}, {"a\nb\tc", 4, 9}, {"abc", 3, 4},        {"", 0, 1},
    };
    g_options.m_tabLength = 8;
    CLumView& view = OpenRows("");
    for (const Case& c : cases) {
        SetMarked(view, c.text);
        view.SetCaretAndSelection(c.caret, kNoPos, kNoPos);
        EXPECT_EQ(view.CaretColumn(), c.col) << c.text;
        EXPECT_EQ(ColumnByHand(c.text, static_cast<std::size_t>(c.caret), 8), c.col) << c.text;
    }
}

}  // namespace
}  // namespace lum::test
