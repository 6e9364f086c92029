// The line-number gutter: its width for the text's length, the text area moved beside it,
// the selection of lines by their numbers, the marks other features put in it; and the
// caret's line in a background of its own, repainted only on the rows the caret leaves
// and reaches.

#include <gtest/gtest.h>
#include <QPaintEvent>
#include <QRegion>

#include "resources/command_ids.h"
#include "view/line_gutter.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

// Each line ends in a newline, so the document has one line more than count, the last of them
// empty: Lines(98) opens as 99 lines. Expected gutter widths have to count that line.
std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// What a widget was asked to paint, from the moment it is made.
class PaintRecorder final : public QObject {
public:
    // The recorder has no parent and lives on the test's stack. Its destructor takes the filter
    // off again, so it may go before the widget does.
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Regions are added up, so several paints between two checks count together. They are in
        // the widget's own coordinates, as are those built by Rows.
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // False hands the event on to the widget. True would swallow the paint and leave old
        // pixels for the screen checks that follow.
        return false;
    }
};

class GutterTest : public ViewTest {
protected:
    // As Qt reports them, button is the one that changed and held those down after the event: a
    // press has the left in both, a move NoButton with the left held, a release the left with none
    // held. y may lie outside the gutter.
    static void SendToGutter(CLumView& view, QEvent::Type type, int y, Qt::MouseButton button, Qt::MouseButtons held,
                             Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QWidget* gutter = GutterOf(view);
        const QPoint at(gutter->width() / 2, y);
        QMouseEvent event(type, QPointF(at), QPointF(gutter->mapToGlobal(at)), button, held, keys);
        QApplication::sendEvent(gutter, &event);
    }
    static int RowMiddle(const CLumView& view, int row) { return row * view.LineHeight() + view.LineHeight() / 2; }
    // The full-width rows of a widget, as one region.
    static QRegion Rows(const QWidget* widget, const CLumView& view, std::initializer_list<int> rows) {
        // An empty list gives an empty region, which stands for "no row painted whole" in the
        // caret move test.
        QRegion region;
        for (int row : rows)
            region += QRect(0, row * view.LineHeight(), widget->width(), view.LineHeight());
        return region;
    }
};

// The expected edges add up from the left: 8 pixels for marks, then 8 for each digit, then 5 of
// room. For 100 lines that is 8 + 3 * 8 = 32 for the numbers' right edge and 37 for the width.
TEST(GutterLayoutTest, TheNumbersTakeTheLastLinesDigitsAndNeverFewerThanTwo) {
    struct Case {
        std::int32_t lines;
        int digits;
        int numberRight;  // with characters 8 pixels wide
        int width;
    } cases[] = {
        {1, 2, 24, 29},    {9, 2, 24, 29},     {99, 2, 24, 29},      {100, 3, 32, 37},
        {9999, 4, 40, 45}, {10000, 5, 48, 53}, {2000000, 7, 64, 69},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GutterDigits(c.lines), c.digits) << c.lines;
        const GutterLayout layout = GutterLayout::For(8, c.lines);
        EXPECT_EQ(layout.markWidth, 8) << c.lines;
        EXPECT_EQ(layout.numberRight, c.numberRight) << c.lines;
        EXPECT_EQ(layout.width, c.width) << c.lines;
    }
    // The room after the numbers never vanishes with a narrow font.
    EXPECT_EQ(GutterLayout::For(1, 5).width, 5);
}

TEST_F(GutterTest, TheTextAreaStandsBesideTheGutterAndTheCaretMovesWithIt) {
    CLumView& view = Open(Lines(120));
    QWidget* gutter = GutterOf(view);
    const int frame = view.frameWidth();
    // The empty line after the last newline makes it 121 lines.
    const int width = GutterLayout::For(view.CharWidth(), 121).width;
    ASSERT_FALSE(gutter->isHidden());
    EXPECT_EQ(view.GutterWidth(), width);
    EXPECT_EQ(gutter->geometry(), QRect(frame, frame, width, view.viewport()->height()));
    EXPECT_EQ(view.viewport()->x(), frame + width);
    // The caret's x is the same in the text area's pixels; on the window it moved right.
    view.SetCaretAndSelection(2, kNoPos, kNoPos);
    // Position 2 lies after two characters, and the text starts one character's width in from the
    // left edge: 1 + 2 = 3 widths.
    EXPECT_EQ(view.CaretX(), 3 * view.CharWidth());
    EXPECT_EQ(view.viewport()->mapTo(&view, QPoint(view.CaretX(), 0)).x(), frame + width + 3 * view.CharWidth());

    // Off, the text area takes the whole width again, and the caret goes back with it.
    view.OnCommand(cmd::kLineNumbers);
    Settle();
    EXPECT_FALSE(g_options.m_lineNumbers);
    EXPECT_TRUE(gutter->isHidden());
    EXPECT_EQ(view.GutterWidth(), 0);
    EXPECT_EQ(view.viewport()->x(), frame);
    EXPECT_EQ(view.viewport()->mapTo(&view, QPoint(view.CaretX(), 0)).x(), frame + 3 * view.CharWidth());
    CmdUI item;
    item.id = cmd::kLineNumbers;
    ASSERT_TRUE(view.OnUpdateCommand(item));
    EXPECT_FALSE(item.checked);
    // The second toggle turns the option on again. The same item is asked once more, so the view
    // has to overwrite the false it left there.
    view.OnCommand(cmd::kLineNumbers);
    EXPECT_EQ(view.viewport()->x(), frame + width);
    ASSERT_TRUE(view.OnUpdateCommand(item));
    EXPECT_TRUE(item.checked);
    ExpectScreenCurrent(view, "line numbers on again");
}

TEST_F(GutterTest, TheGutterWidensWhenTheTextReachesAnotherDigit) {
    CLumView& view = Open(Lines(98));  // 99 lines with the empty last one
    // 99 is the last count that fits two digits and 100 the first that needs three, so a single
    // Return crosses the border.
    const int two = GutterLayout::For(view.CharWidth(), 99).width;
    const int three = GutterLayout::For(view.CharWidth(), 100).width;
    ASSERT_EQ(view.GutterWidth(), two);
    view.SetCaretAndSelection(0, kNoPos, kNoPos);
    PressKey(&view, "Return");
    EXPECT_EQ(view.GutterWidth(), three);
    EXPECT_EQ(view.viewport()->x(), view.frameWidth() + three);
    ExpectScreenCurrent(view, "after the hundredth line");
    // The caret stands at the start of the second line after Return, so this joins the two lines
    // again and the gutter has to shrink as well as grow.
    PressKey(&view, "Backspace");
    EXPECT_EQ(view.GutterWidth(), two);
    ExpectScreenCurrent(view, "back to 99 lines");
}

TEST_F(GutterTest, APressOnANumberSelectsItsLineAndADragSelectsLines) {
    CLumView& view = Open("zero\none\ntwo\nthree\nfour\n");
    SpendSkippedMove(view);
    SendToGutter(view, QEvent::MouseButtonPress, RowMiddle(view, 1), Qt::LeftButton, Qt::LeftButton);
    SendToGutter(view, QEvent::MouseButtonRelease, RowMiddle(view, 1), Qt::LeftButton, Qt::NoButton);
    // In the marked text the brackets enclose the selection and the bar is the caret. A plain
    // press takes the line with its line break and leaves the caret at its start.
    EXPECT_EQ(Marked(view), "zero\n[|one\n]two\nthree\nfour\n");
    ExpectConsistent(view);

    // Down from row 1 to row 3: the caret goes with the selection's end.
    SendToGutter(view, QEvent::MouseButtonPress, RowMiddle(view, 1), Qt::LeftButton, Qt::LeftButton);
    SendToGutter(view, QEvent::MouseMove, RowMiddle(view, 2), Qt::NoButton, Qt::LeftButton);
    SendToGutter(view, QEvent::MouseMove, RowMiddle(view, 3), Qt::NoButton, Qt::LeftButton);
    SendToGutter(view, QEvent::MouseButtonRelease, RowMiddle(view, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Marked(view), "zero\n[one\ntwo\nthree\n|]four\n");
    // Lines count from 1: four lines end before the caret, so it stands on the fifth, which is not
    // itself selected.
    EXPECT_EQ(view.CaretLine(), 5);
    ExpectConsistent(view);

    // Up from row 3 to row 0: the caret at the first line's start.
    SendToGutter(view, QEvent::MouseButtonPress, RowMiddle(view, 3), Qt::LeftButton, Qt::LeftButton);
    SendToGutter(view, QEvent::MouseMove, RowMiddle(view, 0), Qt::NoButton, Qt::LeftButton);
    SendToGutter(view, QEvent::MouseButtonRelease, RowMiddle(view, 0), Qt::LeftButton, Qt::NoButton);
    // The line first pressed stays selected whole when the drag turns upwards, so "three" and its
    // line break are still inside.
    EXPECT_EQ(Marked(view), "[|zero\none\ntwo\nthree\n]four\n");

    // Shift+press extends from the selection's first line.
    SendToGutter(view, QEvent::MouseButtonPress, RowMiddle(view, 2), Qt::LeftButton, Qt::LeftButton);
    SendToGutter(view, QEvent::MouseButtonRelease, RowMiddle(view, 2), Qt::LeftButton, Qt::NoButton);
    // The selection starts at "two" from the press before. Shift keeps that start and takes in the
    // pressed line whole, so the caret ends on the empty last line.
    SendToGutter(view, QEvent::MouseButtonPress, RowMiddle(view, 4), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    SendToGutter(view, QEvent::MouseButtonRelease, RowMiddle(view, 4), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Marked(view), "zero\none\n[two\nthree\nfour\n|]");

    // Below the last line: the last line, which is empty.
    SendToGutter(view, QEvent::MouseButtonPress, RowMiddle(view, 9), Qt::LeftButton, Qt::LeftButton);
    SendToGutter(view, QEvent::MouseButtonRelease, RowMiddle(view, 9), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Marked(view), "zero\none\ntwo\nthree\nfour\n|");
    ExpectScreenCurrent(view, "after the selections by number");
}

TEST_F(GutterTest, ADragBelowTheWindowScrollsAndSelectsOnByLines) {
    CLumView& view = Open(Lines(100), {}, {480, 160});
    SpendSkippedMove(view);
    const int below = view.viewport()->height() + 5;
    SendToGutter(view, QEvent::MouseButtonPress, RowMiddle(view, 0), Qt::LeftButton, Qt::LeftButton);
    std::int32_t top = view.TopLine();
    // The pointer goes one pixel lower each time, so no two moves have the same position.
    for (int move = 0; move < 4; ++move) {
        SendToGutter(view, QEvent::MouseMove, below + move, Qt::NoButton, Qt::LeftButton);
        // Each move below the window scrolls on, and the caret at the selection's end stays
        // in sight, at the start of the line below the last one selected.
        EXPECT_GT(view.TopLine(), top) << move;
        top = view.TopLine();
        EXPECT_FALSE(view.IsCaretHidden()) << move;
        // The press was on the first line, so the selection's start stays at 0 while its end goes
        // down with the caret.
        EXPECT_EQ(view.SelStart(), 0) << move;
        EXPECT_EQ(view.SelEnd(), view.CaretPos()) << move;
        EXPECT_EQ(view.Text().LineStartOf(view.CaretPos()), view.CaretPos()) << move;
        // The caret has to be within the last two rows of the page or lower: with 8 rows to a
        // page, at row 6 or below.
        EXPECT_GE(view.CaretY(), (view.Geometry().RowsPerPage() - 2) * view.LineHeight()) << move;
    }
    SendToGutter(view, QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
    ExpectConsistent(view);
    ExpectScreenCurrent(view, "after the drag below");
}

TEST_F(GutterTest, TheNumbersShowTheLinesOfTheWindowBookmarksAndTheCurrentLine) {
    CLumView& view = Open(Lines(50));
    PressKeys(&view, {"Down", "Down"});
    view.OnCommand(cmd::kToggleBookmark);
    PressKeys(&view, {"Down", "Down"});
    for (int i = 0; i < 10; ++i)
        view.OnVScroll(CLumView::VScrollCode::LineDown);
    EXPECT_EQ(view.TopLine(), 11);
    for (int i = 0; i < 8; ++i)
        view.OnVScroll(CLumView::VScrollCode::LineUp);
    ASSERT_EQ(view.TopLine(), 3);
    QWidget* gutter = GutterOf(view);
    const QImage image = gutter->grab().toImage();
    const GutterLayout layout = GutterLayout::For(view.CharWidth(), 51);
    // Row 0 is line 3, bookmarked; row 2 line 5, the caret's; row 1 plain.
    auto back = [&](int row) { return image.pixelColor(layout.markWidth + 1, row * view.LineHeight() + 1); };
    // The sample lies one pixel inside the number column and one below the row's top, to meet the
    // background and not a digit.
    EXPECT_EQ(back(0), SlotColor(kColorBookmarkBk));
    EXPECT_EQ(back(1), SlotColor(kColorLineNumberBk));
    EXPECT_EQ(back(2), SlotColor(kColorCurrentLineBk));
    // The numbers stand in the digits' columns, in the numbers' colour.
    auto digits = [&](int row) {
        // Where a digit's strokes fall depends on the font, so the whole strip of pixels across
        // the number column is gathered and searched.
        std::vector<QColor> pixels;
        for (int x = layout.markWidth; x < layout.numberRight; ++x)
            pixels.push_back(image.pixelColor(x, RowMiddle(view, row)));
        return pixels;
    };
    EXPECT_TRUE(AnyPixelNear(digits(1), SlotColor(kColorLineNumber), SlotColor(kColorLineNumberBk)));
    EXPECT_TRUE(AnyPixelNear(digits(2), SlotColor(kColorCurrentLine), SlotColor(kColorCurrentLineBk)));
    ExpectScreenCurrent(view, "after scrolling");
}

TEST_F(GutterTest, TheCaretsLineStandsOnItsOwnBackgroundUnlessTurnedOff) {
    CLumView& view = Open("int a;\nint b;\nint c;\n", "/tmp/current.c");
    ASSERT_TRUE(view.IsSyntaxColored());
    PressKey(&view, "Down");
    // Near the right edge, well past the end of these short lines, where only background is drawn.
    const int right = view.Geometry().ClientRight() - 2;
    QImage image = Grab(view);
    // The image is captured by reference, so each new grab assigned to it is what the later checks
    // read.
    auto at = [&](int x, int row) { return image.pixelColor(x, row * view.LineHeight()); };
    EXPECT_EQ(at(right, 1), SlotColor(kColorCurrentLineBk));
    EXPECT_EQ(at(1, 1), SlotColor(kColorCurrentLineBk)) << "the margin too";
    // The keyword's cells take the line's background where the class has the text's.
    EXPECT_EQ(at(view.CharWidth() * 2, 1), SlotColor(kColorCurrentLineBk));
    EXPECT_EQ(at(right, 0), SlotColor(kColorTextBk));
    EXPECT_EQ(at(right, 2), SlotColor(kColorTextBk));
    // A selection shows over it.
    PressKey(&view, "S-End");
    image = Grab(view);
    EXPECT_EQ(at(view.CharWidth() * 2, 1), SlotColor(kColorMarkedBk));
    // Drops the selection, whose colour would otherwise still cover the cell checked at the end.
    PressKey(&view, "Home");

    // The option is set directly and not by a command, so the view has to be asked to repaint.
    g_options.m_highlightCurrentLine = false;
    view.RepaintAll();
    image = Grab(view);
    EXPECT_EQ(at(right, 1), SlotColor(kColorTextBk));
    EXPECT_EQ(at(view.CharWidth() * 2, 1), SlotColor(kColorTextBk));
}

TEST_F(GutterTest, ACaretMoveRepaintsTheTwoRowsInvolvedAndNoMore) {
    // The caret starts on row 2. Down with the highlight on must repaint rows 2 and 3 whole, in
    // text and gutter; Left stays on row 2, so it touches that one row and leaves the gutter
    // alone.
    struct Case {
        const char* key;
        bool highlight;
        std::initializer_list<int> rows;  // rows painted whole, in the text and in the gutter
        int touched;                      // rows painted at all, in the text
    } cases[] = {
        {"Down", true, {2, 3}, 2}, {"Up", true, {1, 2}, 2}, {"Left", true, {}, 1},
        {"Right", true, {}, 1},    {"End", true, {}, 1},    {"Down", false, {}, 2},
    };
    for (const Case& c : cases) {
        views.clear();
        g_options.m_highlightCurrentLine = c.highlight;
        CLumView& view = Open(Lines(20));
        // Two characters into the third line, so that Left, Right and End each have somewhere to
        // go within it.
        view.SetCaretAndSelection(view.Text().MoveLines(0, 2) + 2, kNoPos, kNoPos);
        Settle();
        // Recording starts only after the view has settled, so the paints of opening it and
        // placing the caret are not counted.
        PaintRecorder text(view.viewport());
        PaintRecorder gutter(GutterOf(view));
        PressKey(&view, c.key);
        Settle();
        const QRegion rows = Rows(view.viewport(), view, c.rows);
        // This asks that the listed rows are covered in full. With no rows listed it holds
        // trivially, and the count of touched rows below does the checking.
        EXPECT_EQ(text.painted & rows, rows) << c.key << c.highlight;
        if (c.rows.size() > 0) {
            EXPECT_EQ(text.painted, rows) << c.key << ": nothing beyond the two rows";
            EXPECT_EQ(gutter.painted, Rows(GutterOf(view), view, c.rows)) << c.key;
        } else {
            EXPECT_TRUE(gutter.painted.isEmpty()) << c.key << c.highlight;
        }
        // A row counts once however little of it was painted, which catches a repaint that spills
        // onto a neighbouring row.
        int touched = 0;
        for (int row = 0; row < view.Geometry().VisibleRows(); ++row)
            touched += text.painted.intersects(Rows(view.viewport(), view, {row})) ? 1 : 0;
        EXPECT_EQ(touched, c.touched) << c.key << c.highlight;
        ExpectScreenCurrent(view, std::string(c.key) + (c.highlight ? " with" : " without") + " the current line");
    }
}

TEST_F(GutterTest, TheScreenStaysCurrentAsTheCaretAndTheTextMove) {
    CLumView& view = Open(Lines(60), {}, {480, 200});
    const std::vector<std::string> keys = {"Down",   "Down",   "PgDn",      "C-End",     "C-Home",
                                           "Return", "'x'",    "Backspace", "Backspace", "C-y",
                                           "C-z",    "S-Down", "S-Down",    "Up",        "F2"};
    // The screen is checked after each key, so a stale row is reported with the key that left it
    // and not hidden by a later repaint.
    for (const std::string& key : keys) {
        PressKey(&view, key);
        ExpectScreenCurrent(view, "after " + key);
    }
    for (int i = 0; i < 25; ++i)
        view.OnVScroll(CLumView::VScrollCode::LineDown);
    ExpectScreenCurrent(view, "scrolled down past the caret");
    view.OnVScroll(CLumView::VScrollCode::Top);
    ExpectScreenCurrent(view, "back at the top");
    view.OnHScroll(CLumView::HScrollCode::LineRight);
    ExpectScreenCurrent(view, "scrolled sideways");
}

// A feature's marks, by line.
class TestMarks final : public IGutterMarkSource {
public:
    void MarksOfLines(std::int32_t first, std::int32_t last, std::vector<GutterMark>& out) const override {
        asked.emplace_back(first, last);
        for (const GutterMark& mark : marks)
            out.push_back(mark);  // more than asked: the gutter takes only its lines
    }
    std::vector<GutterMark> marks;
    // Mutable because the query that records the asked ranges is const.
    mutable std::vector<std::pair<std::int32_t, std::int32_t>> asked;
};

TEST_F(GutterTest, MarksOfOtherFeaturesShowInTheMarkColumnAndRepaintOnlyTheirRows) {
    CLumView& view = Open(Lines(30));
    view.SetCaretAndSelection(view.Text().MoveLines(0, 14) + 2, kNoPos, kNoPos);  // below the rows looked at
    TestMarks source;
    const Rgb red{255, 0, 0}, green{0, 160, 0};
    source.marks = {{2, GutterMarkKind::Bar, green, "changed"}, {4, GutterMarkKind::Dot, red, "error: x"}};
    doc.Marks().AddSource(source);
    view.RepaintAll();
    QWidget* gutter = GutterOf(view);
    QImage image = gutter->grab().toImage();
    ASSERT_FALSE(source.asked.empty());
    EXPECT_EQ(source.asked.back().first, 1);
    // The dot is looked for in the middle of the mark column, which is one character wide; the bar
    // is looked for at its left, at x 2.
    const int markMiddle = view.CharWidth() / 2;
    auto mark = [&](int row) { return image.pixelColor(2, RowMiddle(view, row)); };
    EXPECT_EQ(mark(1), QColor(0, 160, 0));
    EXPECT_EQ(image.pixelColor(markMiddle, RowMiddle(view, 3)), QColor(255, 0, 0));
    EXPECT_EQ(mark(0), SlotColor(kColorLineNumberBk));
    EXPECT_EQ(mark(2), SlotColor(kColorLineNumberBk));

    // A change of line 7's marks repaints line 7's row of the gutter, nothing of the text.
    Settle();
    PaintRecorder text(view.viewport());
    PaintRecorder marks(gutter);
    source.marks.push_back({7, GutterMarkKind::Wedge, red, {}});
    doc.Marks().Changed(7, 7);
    Settle();
    EXPECT_EQ(marks.painted, Rows(gutter, view, {6}));
    EXPECT_TRUE(text.painted.isEmpty());
    ExpectScreenCurrent(view, "after the new mark");

    // Scrolled, the marks go with their lines.
    view.OnVScroll(CLumView::VScrollCode::LineDown);
    image = gutter->grab().toImage();
    EXPECT_EQ(mark(0), QColor(0, 160, 0));
    ExpectScreenCurrent(view, "scrolled by a line");
    // The source is a local of this test while the document belongs to the fixture, so it is taken
    // out before it goes.
    doc.Marks().RemoveSource(source);
    view.RepaintAll();
    image = gutter->grab().toImage();
    EXPECT_EQ(mark(0), SlotColor(kColorLineNumberBk));
}

TEST(GutterMarksTest, MarksComeByLineAndKindFromEverySourceWithinTheLinesAsked) {
    GutterMarks marks;
    TestMarks a, b;
    a.marks = {
        {5, GutterMarkKind::Dot, {}, "a5"}, {1, GutterMarkKind::Bar, {}, "a1"}, {9, GutterMarkKind::Bar, {}, ""}};
    b.marks = {{5, GutterMarkKind::Bar, {}, "b5"}, {3, GutterMarkKind::Wedge, {}, "b3"}};
    marks.AddSource(a);
    marks.AddSource(b);
    marks.AddSource(a);  // once only
    std::vector<GutterMark> out;
    marks.MarksOfLines(1, 5, out);
    std::vector<std::string> notes;
    for (const GutterMark& mark : out)
        notes.push_back(mark.note);
    EXPECT_EQ(notes, (std::vector<std::string>{"a1", "b3", "b5", "a5"}));
    marks.RemoveSource(a);
    marks.MarksOfLines(1, 5, out);
    // Only b3 and b5 remain. A size of 2 also shows that the list is filled afresh and not
    // appended to, and that one removal is enough for a source added twice.
    EXPECT_EQ(out.size(), 2u);
    // A range whose last line is before its first is empty, and it still clears what the list
    // held.
    marks.MarksOfLines(6, 5, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace lum::test
