// Lines of megabytes: End, Home and typing at the end walk the line once and show the
// caret where it belongs; a long line is painted as it would be drawn whole; clicks on it
// land where the caret is drawn; its comments still colour the lines below; and a line
// wider than an int counts in pixels still shows its end.

#include <gtest/gtest.h>
#include <QScrollBar>
#include <algorithm>

#include "resources/command_ids.h"
#include "settings/options.h"
#include "settings/palette.h"
#include "view/screen_painter.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

constexpr std::size_t kTwoMegabytes = 2u << 20;

// Base64 letters, or the same with a tab and a character of two or three bytes every few
// dozen bytes; never a "Z", which the tests type.
std::string LongLine(std::size_t size, bool mixed) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string line;
    std::uint32_t seed = 99;
    while (line.size() < size) {
        seed = seed * 1103515245u + 12345u;
        const std::uint32_t pick = seed >> 16;
        if (mixed && pick % 41 == 0)
            line += '\t';
        else if (mixed && pick % 43 == 0)
            line += pick % 2 == 0 ? "\xC3\xA9" : "\xE6\x97\xA5";
        else
            line += kLetters[pick % (sizeof kLetters - 1)];
    }
    return line;
}

class LongLineTest : public ViewTest {
protected:
    ~LongLineTest() override { ScreenPainter::SetLongLineBytes(ScreenPainter::kLongLineBytes); }

    CLumView& OpenUtf8(const std::string& text, const std::string& path = "/tmp/long.txt", QSize size = {480, 320}) {
        doc.SetEncoding(TextEncoding::Utf8);
        return Open(text, path, size);
    }
    static QImage CellImage(const QImage& image, const CLumView& view, int x, int row = 0) {
        return image.copy(x, row * view.LineHeight(), view.CharWidth(), view.LineHeight());
    }
    static int Right(const CLumView& view) { return view.viewport()->width(); }
    // The caret's bar is drawn at its x, over the background right of the line's end: the
    // caret line's own.
    void ExpectCaretDrawnAfterTheLineEnd(CLumView& view, const std::string& what) {
        const QImage image = Grab(view);
        const int y = view.CaretY() + view.LineHeight() / 2;
        EXPECT_NE(image.pixelColor(view.CaretX(), y), SlotColor(kColorCurrentLineBk)) << what;
        if (view.CaretX() + 4 < image.width()) {
            EXPECT_EQ(image.pixelColor(view.CaretX() + 4, y), SlotColor(kColorCurrentLineBk)) << what;
        }
        const std::vector<QColor> last = RowPixels(image, view, 0, view.CaretX() - view.CharWidth(), view.CaretX());
        EXPECT_TRUE(AnyPixelNear(last, SlotColor(kColorText))) << what << ": the line's last character";
    }
};

TEST_F(LongLineTest, EndWalksTheLineOnceAndShowsTheCaretAtItsEndAndHomeComesBack) {
    for (bool mixed : {false, true}) {
        const std::string what = mixed ? "tabs and UTF-8" : "letters";
        views.clear();
        const std::string line = LongLine(kTwoMegabytes, mixed);
        CLumView& view = OpenUtf8(line);
        const LineWidths& widths = view.LongLineWidths();
        const std::int64_t walks = widths.Walks();
        const std::int64_t walked = widths.BytesWalked();
        PressKey(&view, "End");
        Settle();
        EXPECT_EQ(view.CaretPos(), static_cast<TextPos>(line.size())) << what;
        ExpectConsistent(view);
        // One walk along the line, and for every later question at most a stretch of it.
        EXPECT_LE(widths.BytesWalked() - walked, static_cast<std::int64_t>(line.size()) + 8 * LineWidths::kStride)
            << what;
        EXPECT_LE(widths.Walks() - walks, 16) << what;
        // The caret stands in the last page step of the window, drawn there.
        const int step = 5 * view.CharWidth();
        EXPECT_FALSE(view.IsCaretHidden()) << what;
        EXPECT_EQ(view.CaretX(), view.XOfPosition(view.CaretPos())) << what;
        EXPECT_LE(view.CaretX(), Right(view)) << what;
        EXPECT_GT(view.CaretX(), Right(view) - step) << what;
        EXPECT_EQ(view.HScroll() % step, 0) << what;
        EXPECT_EQ(view.horizontalScrollBar()->value(), view.horizontalScrollBar()->maximum()) << what;
        ExpectScreenCurrent(view, what + ", End");
        ExpectCaretDrawnAfterTheLineEnd(view, what);

        PressKey(&view, "Home");
        EXPECT_EQ(view.CaretPos(), 0) << what;
        EXPECT_EQ(view.CaretColumn(), 1) << what;
        EXPECT_EQ(view.HScroll(), 0) << what;
        EXPECT_EQ(view.CaretX(), view.CharWidth()) << what;
        EXPECT_EQ(view.horizontalScrollBar()->value(), 0) << what;
        EXPECT_FALSE(view.IsCaretHidden()) << what;
        ExpectScreenCurrent(view, what + ", Home");
    }
}

TEST_F(LongLineTest, ACharacterTypedAtTheEndLandsThereAndIsPaintedThere) {
    const std::string line = LongLine(kTwoMegabytes, false);
    CLumView& view = OpenUtf8(line);
    const auto end = static_cast<TextPos>(line.size());
    PressKeys(&view, {"End", "'Z'"});
    EXPECT_EQ(doc.Buffer().Length(), end + 1);
    EXPECT_EQ(doc.Buffer().CharAt(end), 'Z');
    EXPECT_EQ(view.CaretPos(), end + 1);
    ExpectConsistent(view);
    EXPECT_FALSE(view.IsCaretHidden());
    EXPECT_EQ(view.CaretX(), view.XOfPosition(end + 1));
    EXPECT_LE(view.CaretX(), Right(view));
    ExpectScreenCurrent(view, "typed at the end");
    ExpectCaretDrawnAfterTheLineEnd(view, "typed at the end");
    // The cell in front of the caret shows the Z just as a Z typed at the line's start does.
    const QImage atEnd = CellImage(Grab(view), view, view.CaretX() - view.CharWidth());
    PressKeys(&view, {"Home", "'Z'"});
    EXPECT_EQ(view.CaretX(), 2 * view.CharWidth());
    EXPECT_EQ(CellImage(Grab(view), view, view.CharWidth()), atEnd);
}

// The same text painted with its long line drawn whole and drawn from what the window
// shows: the pixels must be the same, scrolled anywhere, with hidden characters, a
// selection or a bookmark.
TEST_F(LongLineTest, ALongLineIsPaintedAsIfItWereDrawnWhole) {
    const std::string line = LongLine(3000, true);
    const std::string text = "short\n" + line + "  \t end\n\tlast";
    const auto lineStart = TextPos{6};
    const auto lineEnd = lineStart + static_cast<TextPos>(line.size()) + 7;
    struct Case {
        const char* what;
        bool hidden;
        TextPos selStart, selEnd;
        bool bookmark;
    } cases[] = {
        {"plain", false, kNoPos, kNoPos, false},
        {"hidden characters", true, kNoPos, kNoPos, false},
        {"a selection inside the line", false, lineStart + 1000, lineStart + 2500, false},
        {"a selection on to the next line, hidden characters", true, lineStart + 1800, lineEnd + 3, false},
        {"a selection up to the line's end", false, lineStart + 5, lineEnd, false},
        {"a bookmarked line", false, lineStart + 2900, lineEnd + 1, true},
    };
    const std::function<void(CLumView&)> places[] = {
        [](CLumView&) {},
        [](CLumView& view) { view.OnHScroll(CLumView::HScrollCode::ThumbTrack, 100); },
        [&](CLumView& view) { view.OnHScroll(CLumView::HScrollCode::ThumbTrack, 100 + 7 * TabLength()); },
        [&](CLumView& view) { view.SetCaretAndSelection(lineEnd, view.SelStart(), view.SelEnd()); },
        [&](CLumView& view) {
            view.SetCaretAndSelection(lineEnd, view.SelStart(), view.SelEnd());
            view.OnHScroll(CLumView::HScrollCode::LineRight);
            view.OnHScroll(CLumView::HScrollCode::LineRight);
        },
    };
    for (const Case& c : cases)
        for (std::size_t place = 0; place < std::size(places); ++place) {
            views.clear();
            CLumView& view = OpenUtf8(text);
            if (c.bookmark) {
                view.SetCaretAndSelection(lineStart, kNoPos, kNoPos);
                view.OnCommand(cmd::kToggleBookmark);
            }
            if (c.hidden)
                view.OnCommand(cmd::kShowHidden);
            view.SetCaretAndSelection(lineStart, c.selStart, c.selEnd);
            places[place](view);
            ScreenPainter::SetLongLineBytes(ScreenPainter::kLongLineBytes);
            const QImage whole = Grab(view);
            ScreenPainter::SetLongLineBytes(64);
            ASSERT_TRUE(ScreenPainter::IsLongLine(doc.Buffer(), lineStart));
            const QImage part = Grab(view);
            std::optional<QPoint> differs;
            for (int y = 0; y < whole.height() && !differs; ++y)
                for (int x = 0; x < whole.width() && !differs; ++x)
                    if (whole.pixel(x, y) != part.pixel(x, y))
                        differs = QPoint(x, y);
            EXPECT_FALSE(differs.has_value()) << c.what << ", place " << place << ": differs at x "
                                              << (differs ? differs->x() : 0) << ", y " << (differs ? differs->y() : 0);
            // Each row walks only what it shows, once the line has been measured.
            const std::int64_t walked = view.LongLineWidths().BytesWalked();
            Grab(view);
            EXPECT_LE(view.LongLineWidths().BytesWalked() - walked, 4 * LineWidths::kStride) << c.what;
        }
}

TEST_F(LongLineTest, AClickOnALongLineLandsInFrontOfTheCharacterUnderIt) {
    const std::string line = LongLine(kTwoMegabytes, false);
    CLumView& view = OpenUtf8(line);
    PressKey(&view, "End");
    SpendSkippedMove(view);
    for (int k : {0, 3, 17, 40}) {
        const std::int64_t walked = view.LongLineWidths().BytesWalked();
        Click(view, Cell(view, k, 0));
        // The caret stands at the left edge of the cell clicked.
        const int cellLeft = view.CharWidth() * (k + 1);
        EXPECT_EQ(view.CaretX(), cellLeft) << "cell " << k;
        EXPECT_EQ(view.XOfPosition(view.CaretPos()), cellLeft) << "cell " << k;
        ExpectConsistent(view);
        EXPECT_LE(view.LongLineWidths().BytesWalked() - walked, 4 * LineWidths::kStride) << "cell " << k;
    }
}

TEST_F(LongLineTest, ACommentOpenedOnALongLineColoursTheLinesBelow) {
    std::string line = LongLine(kTwoMegabytes, false);
    std::replace(line.begin(), line.end(), '/', '-');  // no "//" to make the rest a line comment
    CLumView& view = OpenUtf8("ab /* " + line + "\nint x;\n", "/tmp/long.c");
    ASSERT_TRUE(view.IsSyntaxColored());
    auto secondRow = [&] { return RowPixels(Grab(view), view, 1, view.CharWidth(), 4 * view.CharWidth()); };
    EXPECT_TRUE(AnyPixelNear(secondRow(), SlotColor(kColorComment)));
    EXPECT_FALSE(AnyPixelNear(secondRow(), SlotColor(kColorCText)));
    // Taking the "/*" away gives the keyword below its colour back, and typing it again
    // takes it away, on the screen as well.
    view.SetCaretAndSelection(5, kNoPos, kNoPos);
    PressKeys(&view, {"Backspace", "Backspace"});
    ExpectScreenCurrent(view, "comment taken away");
    EXPECT_TRUE(AnyPixelNear(secondRow(), SlotColor(kColorCText)));
    PressKeys(&view, {"'/'", "'*'"});
    ExpectScreenCurrent(view, "comment typed again");
    EXPECT_FALSE(AnyPixelNear(secondRow(), SlotColor(kColorCText)));
}

TEST_F(LongLineTest, AnInputMethodIsToldTheTextNearTheCaretOfALongLineOnly) {
    const std::string line = LongLine(kTwoMegabytes, false);
    CLumView& view = OpenUtf8("first\n" + line + "\nlast");
    struct Case {
        const char* what;
        TextPos caret;
        TextPos from;
        TextPos to;
    } cases[] = {
        {"middle", 6 + 1000000, 6 + 1000000 - 4096, 6 + 1000000 + 4096},
        {"near the start", 6 + 100, 6, 6 + 100 + 4096},
        {"at the end", 6 + static_cast<TextPos>(line.size()), 6 + static_cast<TextPos>(line.size()) - 4096,
         6 + static_cast<TextPos>(line.size())},
    };
    for (const Case& c : cases) {
        view.SetCaretAndSelection(c.caret, kNoPos, kNoPos);
        const QString around = view.inputMethodQuery(Qt::ImSurroundingText).toString();
        EXPECT_EQ(around.toStdString(), doc.Buffer().GetText(c.from, c.to)) << c.what;
        EXPECT_EQ(view.inputMethodQuery(Qt::ImCursorPosition).toInt(), c.caret - c.from) << c.what;
    }
}

// Beyond 2^31 pixels the sideways offset no longer fits an int: a large font on a line of
// 24 MB. End still shows the caret at the line's end, and Home comes back.
TEST_F(LongLineTest, ALineWiderThanAnIntCountsInPixelsStillShowsItsEnd) {
    g_appSettings.m_fontName = "DejaVu Sans Mono";
    g_appSettings.m_fontHeight = -160;
    const std::string line = LongLine(24u << 20, false);
    CLumView& view = OpenUtf8(line, "/tmp/wide.txt", {1200, 400});
    ASSERT_GT(static_cast<double>(line.size()) * view.CharWidth(), 2.2e9);
    PressKey(&view, "End");
    EXPECT_EQ(view.CaretPos(), static_cast<TextPos>(line.size()));
    EXPECT_FALSE(view.IsCaretHidden());
    EXPECT_LE(view.CaretX(), Right(view));
    EXPECT_GT(view.CaretX(), Right(view) - 5 * view.CharWidth());
    ExpectCaretDrawnAfterTheLineEnd(view, "wide line");
    PressKey(&view, "Home");
    EXPECT_EQ(view.HScroll(), 0);
    EXPECT_EQ(view.CaretX(), view.CharWidth());
}

}  // namespace
}  // namespace lum::test
