// Painted pixels of real views: syntax colours, comments that began above the window,
// the selection and its run-on to the edge, bookmarked lines and hidden characters.

#include <gtest/gtest.h>

#include "resources/command_ids.h"
#include "settings/palette.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

class ViewPaintTest : public ViewTest {
protected:
    // The colours of text row r from column first to column last (0-based, inclusive).
    std::vector<QColor> Cells(CLumView& view, const QImage& image, int row, int first, int last) {
        const int x0 = view.CharWidth() + view.HScroll();
        return RowPixels(image, view, row, x0 + first * view.CharWidth(), x0 + (last + 1) * view.CharWidth());
    }
    // The background of text row r at x: the row's first pixel line, which glyphs leave alone.
    static QColor BackAt(const QImage& image, const CLumView& view, int row, int x) {
        return image.pixelColor(x, row * view.LineHeight());
    }
};

TEST_F(ViewPaintTest, KeywordsCommentsAndPlainTextInTheirColours) {
    CLumView& view = Open("int x;\na /* b\nc */ d\n#include <x>\n", "/tmp/paint.c");
    ASSERT_TRUE(view.IsSyntaxColored());
    QImage image = Grab(view);
    const QColor keyword = SlotColor(kColorCText);
    const QColor comment = SlotColor(kColorComment);
    EXPECT_TRUE(AnyPixelNear(Cells(view, image, 0, 0, 2), keyword));
    EXPECT_FALSE(AnyPixelNear(Cells(view, image, 0, 4, 4), keyword));
    EXPECT_TRUE(AnyPixelNear(Cells(view, image, 0, 4, 4), SlotColor(kColorText)));
    EXPECT_TRUE(AnyPixelNear(Cells(view, image, 1, 2, 5), comment));
    EXPECT_FALSE(AnyPixelNear(Cells(view, image, 1, 0, 0), comment));
    EXPECT_TRUE(AnyPixelNear(Cells(view, image, 2, 0, 3), comment));
    EXPECT_FALSE(AnyPixelNear(Cells(view, image, 2, 5, 5), comment));
    EXPECT_TRUE(AnyPixelNear(Cells(view, image, 3, 0, 7), SlotColor(kColorPreprocessor)));
}

TEST_F(ViewPaintTest, UntitledOrPlainTextFilesAreNotColoured) {
    CLumView& view = Open("int x;\n", "/tmp/paint.txt");
    EXPECT_FALSE(view.IsSyntaxColored());
    QImage image = Grab(view);
    EXPECT_FALSE(AnyPixelNear(Cells(view, image, 0, 0, 2), SlotColor(kColorCText)));
}

TEST_F(ViewPaintTest, TopLineInsideACommentOpenedFarAbove) {
    std::string text = "/* opened here\n";
    for (int i = 0; i < 200; ++i)
        text += "int x;\n";
    text += "*/\nint y;\n";
    for (int i = 0; i < 50; ++i)
        text += "int z;\n";
    CLumView& view = Open(text, "/tmp/far.c");
    view.GotoLine(150);
    QImage image = Grab(view);
    EXPECT_TRUE(AnyPixelNear(Cells(view, image, 0, 0, 2), SlotColor(kColorComment)));
    EXPECT_FALSE(AnyPixelNear(Cells(view, image, 0, 0, 2), SlotColor(kColorCText)));
    view.GotoLine(203);  // "int y;" after the close
    image = Grab(view);
    EXPECT_TRUE(AnyPixelNear(Cells(view, image, 0, 0, 2), SlotColor(kColorCText)));
}

TEST_F(ViewPaintTest, SlashSlashStarAboveTheTopOpensNothing) {
    std::string text = "x = 1; //* not a comment\n";
    for (int i = 0; i < 60; ++i)
        text += "int x;\n";
    CLumView& view = Open(text, "/tmp/slashes.c");
    view.GotoLine(30);
    QImage image = Grab(view);
    EXPECT_TRUE(AnyPixelNear(Cells(view, image, 0, 0, 2), SlotColor(kColorCText)));
}

TEST_F(ViewPaintTest, SelectionColoursAndRunOnToTheEdge) {
    g_options.m_highlightCurrentLine = false;  // every row on the text's background
    CLumView& view = Open("abcdef\nghij\nklm\n");
    view.SetCaretAndSelection(1, 1, 3);  // "bc" on the first line
    QImage image = Grab(view);
    const int x0 = view.CharWidth();
    const int w = view.CharWidth();
    const QColor markedBk = SlotColor(kColorMarkedBk);
    const QColor textBk = SlotColor(kColorTextBk);
    EXPECT_EQ(BackAt(image, view, 0, x0 + w + w / 2), markedBk);
    EXPECT_EQ(BackAt(image, view, 0, x0 + 2 * w + w / 2), markedBk);
    EXPECT_EQ(BackAt(image, view, 0, x0 + w / 2), textBk);
    EXPECT_EQ(BackAt(image, view, 0, x0 + 4 * w + w / 2), textBk);
    EXPECT_EQ(BackAt(image, view, 0, image.width() - 2), textBk);

    // From inside line 1 over its line feed into line 2: line 1 runs on, line 2 stops.
    view.SetCaretAndSelection(9, 4, 9);
    image = Grab(view);
    EXPECT_EQ(BackAt(image, view, 0, image.width() - 2), markedBk);
    EXPECT_EQ(BackAt(image, view, 1, x0 + w / 2), markedBk);
    EXPECT_EQ(BackAt(image, view, 1, x0 + 3 * w), textBk);
    EXPECT_EQ(BackAt(image, view, 1, image.width() - 2), textBk);

    // A whole line up to, not including, its line feed still runs on.
    view.SetCaretAndSelection(11, 7, 11);
    image = Grab(view);
    EXPECT_EQ(BackAt(image, view, 1, image.width() - 2), markedBk);
    // The left margin keeps the text background.
    EXPECT_EQ(BackAt(image, view, 1, 0), textBk);
}

TEST_F(ViewPaintTest, BookmarkedLineWithoutSyntaxColoursAndCommentStillCounts) {
    CLumView& view = Open("int a;\nint b; /* open\nint c;\n*/ int d;\n", "/tmp/marks.c");
    view.SetCaretAndSelection(7, kNoPos, kNoPos);
    ASSERT_TRUE(view.OnCommand(cmd::kToggleBookmark));
    QImage image = Grab(view);
    const QColor bookmarkBk = SlotColor(kColorBookmarkBk);
    EXPECT_EQ(BackAt(image, view, 1, image.width() - 2), bookmarkBk);
    EXPECT_EQ(BackAt(image, view, 1, view.CharWidth() + view.CharWidth() / 2), bookmarkBk);
    EXPECT_FALSE(AnyPixelNear(Cells(view, image, 1, 0, 2), SlotColor(kColorCText)));
    EXPECT_EQ(BackAt(image, view, 0, image.width() - 2), SlotColor(kColorTextBk));
    // The "/*" on the bookmarked line makes the next line a comment.
    EXPECT_TRUE(AnyPixelNear(Cells(view, image, 2, 0, 2), SlotColor(kColorComment)));
    EXPECT_TRUE(AnyPixelNear(Cells(view, image, 3, 3, 5), SlotColor(kColorCText)));
}

TEST_F(ViewPaintTest, HiddenCharactersShowGlyphsForBlanksTabsAndLineEnds) {
    g_options.m_tabLength = 4;
    CLumView& view = Open("a b\tc\n");
    QImage plain = Grab(view);
    const QColor text = SlotColor(kColorText);
    // Without hidden characters the blank and the line end show nothing.
    EXPECT_FALSE(AnyPixelNear(Cells(view, plain, 0, 1, 1), text));
    EXPECT_FALSE(AnyPixelNear(Cells(view, plain, 0, 5, 5), text));
    ASSERT_TRUE(view.OnCommand(cmd::kShowHidden));
    CmdUI state;
    state.id = cmd::kShowHidden;
    ASSERT_TRUE(view.OnUpdateCommand(state));
    EXPECT_TRUE(state.checked);
    QImage shown = Grab(view);
    EXPECT_TRUE(AnyPixelNear(Cells(view, shown, 0, 1, 1), text));  // the middle dot
    EXPECT_TRUE(AnyPixelNear(Cells(view, shown, 0, 3, 3), text));  // the guillemet
    EXPECT_TRUE(AnyPixelNear(Cells(view, shown, 0, 5, 5), text));  // the pilcrow after "c"
    // The tab still reaches its stop: "c" stands in column 5 either way.
    EXPECT_TRUE(AnyPixelNear(Cells(view, shown, 0, 4, 4), text));
    EXPECT_FALSE(AnyPixelNear(Cells(view, plain, 0, 3, 3), text));
}

TEST_F(ViewPaintTest, HiddenCharactersSelectedWithTheTextTheyShow) {
    g_options.m_tabLength = 4;
    g_options.m_highlightCurrentLine = false;
    CLumView& view = Open("a\tb\nc\n");
    ASSERT_TRUE(view.OnCommand(cmd::kShowHidden));
    view.SetCaretAndSelection(2, 1, 2);  // the tab alone
    QImage image = Grab(view);
    const int x0 = view.CharWidth();
    const int w = view.CharWidth();
    const QColor markedBk = SlotColor(kColorMarkedBk);
    // The guillemet and the tab after it are one selected piece up to the stop.
    EXPECT_EQ(BackAt(image, view, 0, x0 + w + w / 2), markedBk);
    EXPECT_EQ(BackAt(image, view, 0, x0 + 3 * w + w / 2), markedBk);
    EXPECT_EQ(BackAt(image, view, 0, x0 + 4 * w + w / 2), SlotColor(kColorTextBk));
}

TEST_F(ViewPaintTest, BackgroundBelowTheTextAndEmptyDocument) {
    CLumView& view = Open("");
    QImage image = Grab(view);
    const QColor textBk = SlotColor(kColorTextBk);
    for (int y = view.LineHeight(); y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 11)
            ASSERT_EQ(image.pixelColor(x, y), textBk) << x << "," << y;
}

TEST_F(ViewPaintTest, TextEndingWithLineFeedShowsAnEmptyLastRow) {
    CLumView& view = Open("ab\n");
    view.SetCaretAndSelection(0, 0, 3);
    QImage image = Grab(view);
    EXPECT_EQ(BackAt(image, view, 0, image.width() - 2), SlotColor(kColorMarkedBk));
    EXPECT_EQ(BackAt(image, view, 1, view.CharWidth() + 1), SlotColor(kColorTextBk));
}

TEST_F(ViewPaintTest, CaretIsDrawnInvertedAtItsPlace) {
    CLumView& view = Open("abc");
    view.SetCaretAndSelection(1, kNoPos, kNoPos);
    QImage image = Grab(view);
    ASSERT_TRUE(view.hasFocus());
    const int x = view.CaretX();
    // The bar inverts the caret line's background, the pixels beside it stay.
    const QColor back = SlotColor(kColorCurrentLineBk);
    EXPECT_EQ(BackAt(image, view, 0, x), QColor(255 - back.red(), 255 - back.green(), 255 - back.blue()));
    EXPECT_EQ(BackAt(image, view, 0, x + 3), back);
    g_options.m_highlightCurrentLine = false;
    view.RepaintAll();
    image = Grab(view);
    EXPECT_EQ(BackAt(image, view, 0, x), QColor(Qt::black));
    EXPECT_EQ(BackAt(image, view, 0, x + 3), SlotColor(kColorTextBk));
}

TEST_F(ViewPaintTest, ColoursComeFromTheSettings) {
    g_appSettings.m_colors[kColorTextBk] = {1074, PaletteColor(1074)};
    CLumView& view = Open("abc");
    QImage image = Grab(view);
    EXPECT_EQ(BackAt(image, view, 2, 5), QColor(255, 255, 0));
}

}  // namespace
}  // namespace lum::test
