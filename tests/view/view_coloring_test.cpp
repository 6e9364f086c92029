// Views of files of the languages coloured by their grammars: the painted colours once
// the parse comes in, ColorMode off, C and C++ with and without full colouring, the size
// limit told once, and the status pane.

#include <gtest/gtest.h>

#include <chrono>

#include "display/syntax_colors.h"
#include "resources/command_ids.h"
#include "syntax/doc_coloring.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

// Opens source text under a path whose name or first line picks the language, waits until the
// parse has coloured it, then looks for a slot's colour among the pixels of a few character cells.
// Parsing finishes later than opening or editing, so a colour check on a parsed view comes after
// AwaitColours. TreeColoring() shows who does the colouring: null means the C scanner or no
// colouring at all, and an object can still be in the TooLarge state. Settings are changed through
// the global g_appSettings, and a view that is already open takes them over on
// cmd::kReloadSettings.
class ViewColoringTest : public ViewTest {
protected:
    // Runs the event loop until the view's colours are in (false after 30 s).
    static bool AwaitColours(CLumView& view) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // A view without tree colouring has nothing to wait for, so it counts as ready at once.
        while (view.TreeColoring() != nullptr && !view.TreeColoring()->Settled()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // The short limit returns control to the loop, so the deadline is checked again even
            // while events keep coming.
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        Settle();
        return true;
    }
    // The pixels of text row r from column first to column last (0-based, inclusive).
    static std::vector<QColor> Cells(CLumView& view, const QImage& image, int row, int first, int last) {
        const int x0 = view.CharWidth() + view.HScroll();
        // The text starts one character width in. last + 1 makes the inclusive last column a right
        // edge: columns 4 to 9 run from x0 + 4 to x0 + 10 widths, six cells.
        return RowPixels(image, view, row, x0 + first * view.CharWidth(), x0 + (last + 1) * view.CharWidth());
    }
    // Asks for the pane's text by a command update. "(no text)" stands for a view that set no
    // text, which differs from the empty string expected while the scanner colours C.
    static std::string Pane(CLumView& view) {
        CmdUI ui;
        ui.id = cmd::kPaneColoring;
        view.OnUpdateCommand(ui);
        return ui.text.value_or("(no text)");
    }
};

// The cells first to last of row must show the colour of slot somewhere. The path matters as much
// as the text: /tmp/run has no extension, so its #! line is what tells the language.
struct PaintCase {
    const char* path;
    const char* text;
    int row;
    int first;
    int last;
    ColorSlotIndex slot;
};

// clang-format off
const PaintCase kPaintCases[] = {
    {"/tmp/colour.py",        "x = \"text\"  # note\n",        0, 4, 9,  kColorString},
    {"/tmp/colour.py",        "x = \"text\"  # note\n",        0, 12, 17, kColorComment},
    {"/tmp/colour.py",        "def run(n):\n    return 42\n", 1, 11, 12, kColorNumber},
    {"/tmp/Makefile",         "# rules\nall:\n\tcc -o x x.c\n",  0, 0, 6,  kColorComment},
    {"/tmp/build.sh",         "for f in a; do\n  echo \"$f\"\ndone\n", 0, 0, 2, kColorCText},
    {"/tmp/build.sh",         "#!/bin/sh\n# Builds.\nset -e\nfor d in a; do\n  make\ndone\n", 3, 0, 2, kColorCText},
    {"/tmp/run",              "#!/bin/bash\nif true; then :; fi\n", 1, 0, 1, kColorCText},
    {"/tmp/colour.json",      "{\"a\": [1, true]}\n",          0, 7, 7,  kColorNumber},
    {"/tmp/colour.yaml",      "key: 12\n",                     0, 5, 6,  kColorNumber},
    {"/tmp/colour.md",        "# Title\n\ntext\n",             0, 2, 6,  kColorCText},
};
// clang-format on

TEST_F(ViewColoringTest, EachLanguagePaintsItsGrammarsColours) {
    for (const PaintCase& c : kPaintCases) {
        // Drops the view of the previous case, so that each case is painted by a view of its own.
        views.clear();
        CLumView& view = Open(c.text, c.path);
        ASSERT_NE(view.TreeColoring(), nullptr) << c.path;
        ASSERT_TRUE(AwaitColours(view)) << c.path;
        const QImage image = Grab(view);
        // One matching pixel is enough, because a glyph fills just part of its cell and its edges
        // blend into the background.
        EXPECT_TRUE(AnyPixelNear(Cells(view, image, c.row, c.first, c.last), SlotColor(c.slot)))
            << c.path << " row " << c.row << " columns " << c.first << "-" << c.last;
    }
}

TEST_F(ViewColoringTest, TheColoursFollowAnEditOnceItsParseComesIn) {
    CLumView& view = Open("x = 1\n", "/tmp/edit.py");
    ASSERT_TRUE(AwaitColours(view));
    const QColor string = SlotColor(kColorString);
    // Column 4 must lack the string colour before the edit, or finding it there afterwards would
    // prove nothing.
    EXPECT_FALSE(AnyPixelNear(Cells(view, Grab(view), 0, 4, 4), string));
    view.SetCaretAndSelection(4, kNoPos, kNoPos);
    // A quote in front of the 1 and another at the end of the line turn the number into a string
    // over columns 4 to 6.
    PressKeys(&view, {"'\"'", "End", "'\"'"});
    ASSERT_EQ(Text(), "x = \"1\"\n");
    ASSERT_TRUE(AwaitColours(view));
    EXPECT_TRUE(AnyPixelNear(Cells(view, Screen(view), 0, 4, 6), string)) << "the screen was repainted";
}

TEST_F(ViewColoringTest, ColorModeOffLeavesEveryLanguagePlain) {
    // Set before Open, so the view starts without a grammar instead of losing one.
    g_appSettings.m_colorMode = false;
    CLumView& view = Open("x = \"text\"\n", "/tmp/off.py");
    EXPECT_FALSE(view.IsSyntaxColored());
    EXPECT_EQ(view.TreeColoring(), nullptr);
    EXPECT_FALSE(AnyPixelNear(Cells(view, Grab(view), 0, 4, 9), SlotColor(kColorString)));

    // Switched on in the settings, the same view takes its grammar's colours.
    g_appSettings.m_colorMode = true;
    view.OnCommand(cmd::kReloadSettings);
    ASSERT_NE(view.TreeColoring(), nullptr);
    ASSERT_TRUE(AwaitColours(view));
    EXPECT_TRUE(AnyPixelNear(Cells(view, Grab(view), 0, 4, 9), SlotColor(kColorString)));
}

TEST_F(ViewColoringTest, CKeepsTheScannerUntilFullColouringIsChosen) {
    CLumView& view = Open("int x = 42;\n", "/tmp/full.c");
    EXPECT_TRUE(view.IsSyntaxColored());
    EXPECT_EQ(view.TreeColoring(), nullptr) << "the scanner colours C by default";
    // The digits 42 in columns 8 and 9 tell the two colourings apart: the scanner leaves them
    // plain, the grammar gives them the number colour.
    EXPECT_FALSE(AnyPixelNear(Cells(view, Grab(view), 0, 8, 9), SlotColor(kColorNumber)));
    EXPECT_EQ(Pane(view), "");

    g_appSettings.m_fullCColoring = true;
    view.OnCommand(cmd::kReloadSettings);
    ASSERT_NE(view.TreeColoring(), nullptr);
    ASSERT_TRUE(AwaitColours(view));
    EXPECT_TRUE(AnyPixelNear(Cells(view, Grab(view), 0, 8, 9), SlotColor(kColorNumber)));
    EXPECT_EQ(Pane(view), "C");

    g_appSettings.m_fullCColoring = false;
    view.OnCommand(cmd::kReloadSettings);
    EXPECT_EQ(view.TreeColoring(), nullptr);
    EXPECT_TRUE(view.IsSyntaxColored()) << "back to the scanner";
}

TEST_F(ViewColoringTest, AWrappedLineKeepsItsColoursOnItsLaterRows) {
    g_options.m_wrapLongLines = true;
    // The line has 126 characters, far more than 320 pixels can hold, so it must wrap and its
    // second row begins inside the string.
    CLumView& view = Open("x = \"" + std::string(120, 's') + "\"\n", "/tmp/wrapped.py", {320, 240});
    ASSERT_TRUE(AwaitColours(view));
    const QImage image = Grab(view);
    const QColor string = SlotColor(kColorString);
    EXPECT_TRUE(AnyPixelNear(Cells(view, image, 0, 4, 10), string));
    // Searches the whole width, so the check does not depend on the column where a continued row
    // starts.
    EXPECT_TRUE(AnyPixelNear(RowPixels(image, view, 1, 0, image.width()), string)) << "the second row of the line";
}

TEST_F(ViewColoringTest, TwoViewsShareOneParse) {
    CLumView& first = Open("x = 1\n", "/tmp/shared.py");
    CLumView& second = AddView();
    // Compares the pointers: both views of the document must hold the same colouring object, not
    // two equal ones.
    EXPECT_EQ(first.TreeColoring(), second.TreeColoring());
}

TEST_F(ViewColoringTest, AFileAboveTheSizeLimitIsPlainAndTheStatusBarSaysSoOnce) {
    g_appSettings.m_colorSizeLimitMB = 1;
    std::string text;
    // The loop goes on at exactly 1 MB, so the text ends strictly above the limit: 52,429 lines of
    // 20 bytes make 1,048,580 bytes, four more than 1 << 20.
    while (text.size() <= (1u << 20))
        text += "value = \"some text\"\n";
    CLumView& view = Open(text, "/tmp/large.py");
    // Too large is a state of an existing colouring, not a null pointer. The pane can therefore
    // still name the language.
    ASSERT_NE(view.TreeColoring(), nullptr);
    EXPECT_EQ(view.TreeColoring()->State(), ColoringState::TooLarge);
    EXPECT_EQ(Pane(view), "Python, plain");
    EXPECT_FALSE(AnyPixelNear(Cells(view, Grab(view), 0, 8, 18), SlotColor(kColorString)));
    ASSERT_EQ(ui.statusTexts.size(), 1u);
    EXPECT_EQ(ui.statusTexts[0], "Python: not coloured, the file is larger than 1 MB");
    AddView();
    PressKeys(&view, {"'x'"});
    Settle();
    EXPECT_EQ(ui.statusTexts.size(), 1u) << "told once, not again for another view or an edit";
}

}  // namespace
}  // namespace lum::test
