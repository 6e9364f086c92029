// Line widths against the glyph table's own measure of the text in one piece: every
// character start of long mixed lines, in a fixed-pitch and a proportional font, wherever
// the gap stands, and after edits in front of, on and behind the line; and how few bytes
// a question walks once a long line has been measured.

#include "display/line_widths.h"

#include <gtest/gtest.h>
#include <QFont>

#include "display/glyph_table.h"

namespace lum {
namespace {

// A line of about size bytes: letters in runs, tabs, blanks, characters of two, three and
// four bytes, a wide one, invalid bytes and control codes.
std::string MixedLine(std::size_t size, std::uint32_t seed) {
    static const std::string_view kPieces[] = {"abcdefghijklmnopqrstuvwxyz0123456789",
                                               "x",
                                               " ",
                                               "\t",
                                               "\x01",
                                               "\xC3\xA9",
                                               "\xE6\x97\xA5",
                                               "\xF0\x9F\x98\x80",
                                               "\x80",
                                               "\xE6\x97",
                                               "\xEF\xBB\xBF",
                                               "++//**"};
    std::string line;
    while (line.size() < size) {
        seed = seed * 1103515245u + 12345u;
        line += kPieces[(seed >> 8) % std::size(kPieces)];
    }
    return line;
}

// Every character start of bytes (decoded in one piece, as the painter decodes a line)
// with the width in front of it, taken character by character from the glyph table.
std::vector<LinePlace> Reference(std::string_view bytes, const GlyphTable& glyphs, int tabStop) {
    std::vector<LinePlace> places;
    std::int64_t width = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        places.push_back({static_cast<TextPos>(i), width, 0});
        int length = 1;
        if (bytes[i] == '\t' || glyphs.Page() != CodePage::Utf8)
            width = glyphs.AdvanceTabbed(static_cast<int>(width), bytes.substr(i, 1), tabStop, 0);
        else
            width += glyphs.CharacterAt(bytes, i, length).advance;
        i += static_cast<std::size_t>(length);
    }
    places.push_back({static_cast<TextPos>(bytes.size()), width, 0});
    return places;
}

class LineWidthsTest : public ::testing::TestWithParam<const char*> {
protected:
    LineWidthsTest() : glyphs(QFont(GetParam(), 10), CodePage::Utf8) {
        layout.glyphs = &glyphs;
        layout.tabStop = 8 * glyphs.AverageCharWidth();
    }
    // The widths and places of the line at lineStart agree with the reference at every
    // character start, and the line's end is found.
    void ExpectAgrees(LineWidths& widths, const TextBuffer& text, TextPos lineStart, std::string_view line,
                      const std::string& what) {
        const std::vector<LinePlace> places = Reference(line, glyphs, layout.tabStop);
        // Asked in a scattered order, so that walks start from marks on both sides.
        for (std::size_t k = 0; k < places.size(); k += 1 + places.size() / 97) {
            const std::size_t i = (k * 7919) % places.size();
            ASSERT_EQ(widths.WidthTo(text, layout, lineStart, lineStart + places[i].pos), places[i].width)
                << what << " at " << places[i].pos;
            ASSERT_EQ(widths.LineStartOf(text, lineStart + places[i].pos), lineStart)
                << what << " at " << places[i].pos;
            // A width between two character starts is drawn by the first of them.
            TextPos next = -1;
            const std::int64_t x =
                places[i].width + (i + 1 < places.size() ? (places[i + 1].width - places[i].width) / 2 : 5);
            const LinePlace at = widths.PlaceAt(text, layout, lineStart, x, next);
            std::size_t expected = i;
            while (expected + 1 < places.size() && places[expected + 1].width <= x)
                ++expected;
            ASSERT_EQ(at.pos, lineStart + places[expected].pos) << what << " x " << x;
            ASSERT_EQ(at.width, places[expected].width) << what << " x " << x;
            const TextPos after = expected + 1 < places.size() ? places[expected + 1].pos : places[expected].pos;
            ASSERT_EQ(next, lineStart + after) << what << " x " << x;
        }
        const TextPos lineEnd = lineStart + static_cast<TextPos>(line.size());
        EXPECT_EQ(widths.LineEnd(text, lineStart), lineEnd) << what;
        if (lineEnd < text.Length()) {
            EXPECT_EQ(widths.LineStartOf(text, lineEnd + 1), lineEnd + 1) << what;  // the line below
        }
    }

    GlyphTable glyphs;
    LineLayout layout;
};

TEST_P(LineWidthsTest, WidthsAndPlacesAgreeWithTheGlyphTableWhereverTheGapIs) {
    const std::string line = MixedLine(3 * LineWidths::kStride + 1234, 99);
    const std::string text = "above\n" + line + "\nbelow";
    for (TextPos gap :
         {TextPos{0}, TextPos{6}, TextPos{7}, TextPos{LineWidths::kStride + 6}, static_cast<TextPos>(text.size())}) {
        TextBuffer buffer;
        buffer.SetUtf8(true);
        ASSERT_TRUE(buffer.Assign(text));
        ASSERT_TRUE(buffer.OpenGap(gap, 3));
        LineWidths widths;
        ExpectAgrees(widths, buffer, 6, line, "gap " + std::to_string(gap));
    }
    // A line given as bytes is measured the same way.
    TextPos next = -1;
    const std::vector<LinePlace> places = Reference(line, glyphs, layout.tabStop);
    const LinePlace middle = places[places.size() / 2];
    EXPECT_EQ(PlaceInLine(line, layout, middle.width, next).width, middle.width);
}

TEST_P(LineWidthsTest, EditsInFrontOfOnAndBehindTheLineAreFollowed) {
    const std::string line = MixedLine(4 * LineWidths::kStride, 7);
    struct Case {
        const char* what;
        std::function<void(TextBuffer&)> edit;
        TextPos lineStart;  // afterwards
        std::string line;   // afterwards
    } cases[] = {
        {"a byte typed above", [](TextBuffer& b) { b.InsertByte(2, 'q'); }, 7, line},
        {"a line removed above", [](TextBuffer& b) { b.RemoveBytes(0, 6); }, 0, line},
        {"a byte typed at the line's end",
         [&](TextBuffer& b) { b.InsertByte(6 + static_cast<TextPos>(line.size()), 'z'); }, 6, line + "z"},
        {"a tab typed early on the line", [](TextBuffer& b) { b.InsertByte(10, '\t'); }, 6,
         line.substr(0, 4) + "\t" + line.substr(4)},
        {"a byte overwritten in the middle", [&](TextBuffer& b) { b.SetByte(6 + 2 * LineWidths::kStride, '\t'); }, 6,
         line.substr(0, 2 * LineWidths::kStride) + "\t" + line.substr(2 * LineWidths::kStride + 1)},
        {"the line cut by a line feed", [](TextBuffer& b) { b.InsertByte(6 + LineWidths::kStride + 3, '\n'); }, 6,
         line.substr(0, LineWidths::kStride + 3)},
        {"the line joined to the one below",
         [&](TextBuffer& b) { b.RemoveBytes(6 + static_cast<TextPos>(line.size()), 1); }, 6, line + "below"},
        {"a text typed below", [](TextBuffer& b) { b.InsertBytes(b.Length(), "more", false); }, 6, line},
        {"a new text", [&](TextBuffer& b) { b.Assign("ab\n" + line); }, 3, line},
    };
    for (const Case& c : cases) {
        TextBuffer buffer;
        buffer.SetUtf8(true);
        ASSERT_TRUE(buffer.Assign("above\n" + line + "\nbelow"));
        LineWidths widths;
        // Measured to its end first, so that every mark is known when the edit comes.
        widths.WidthTo(buffer, layout, 6, 6 + static_cast<TextPos>(line.size()));
        c.edit(buffer);
        ExpectAgrees(widths, buffer, c.lineStart, c.line, c.what);
    }
}

TEST_P(LineWidthsTest, ALongLineOnceMeasuredIsNotWalkedAgain) {
    const std::string line = MixedLine(40 * LineWidths::kStride, 3);
    TextBuffer buffer;
    buffer.SetUtf8(true);
    ASSERT_TRUE(buffer.Assign(line));
    LineWidths widths;
    const TextPos end = buffer.Length();
    const std::int64_t full = widths.WidthTo(buffer, layout, 0, end);
    EXPECT_EQ(widths.BytesWalked(), end);
    // The end, the middle and places by width again: at most a stride each.
    std::int64_t walked = widths.BytesWalked();
    TextPos next = 0;
    EXPECT_EQ(widths.WidthTo(buffer, layout, 0, end), full);
    widths.WidthTo(buffer, layout, 0, end / 2);
    widths.PlaceAt(buffer, layout, 0, full / 3, next);
    EXPECT_LE(widths.BytesWalked() - walked, 3 * LineWidths::kStride);
    EXPECT_EQ(widths.LineEnd(buffer, 0), end);
    // A character typed at the end keeps the widths in front of it.
    ASSERT_TRUE(buffer.InsertByte(end, 'x'));
    walked = widths.BytesWalked();
    EXPECT_EQ(widths.WidthTo(buffer, layout, 0, end + 1), full + glyphs.Advance('x'));
    EXPECT_LE(widths.BytesWalked() - walked, LineWidths::kStride + 1);
    // More edits than the buffer keeps: everything is measured again, and right.
    for (std::size_t i = 0; i < TextBuffer::kKeptEdits + 1; ++i)
        ASSERT_TRUE(buffer.InsertByte(0, 'y'));
    const std::string now = buffer.GetText(0, buffer.Length());
    EXPECT_EQ(widths.WidthTo(buffer, layout, 0, buffer.Length()), Reference(now, glyphs, layout.tabStop).back().width);
    // A short line is never kept.
    TextBuffer small;
    ASSERT_TRUE(small.Assign("short line"));
    widths.WidthTo(small, layout, 0, 5);
    walked = widths.BytesWalked();
    widths.WidthTo(small, layout, 0, 5);
    EXPECT_EQ(widths.BytesWalked() - walked, 5);
}

INSTANTIATE_TEST_SUITE_P(Fonts, LineWidthsTest, ::testing::Values("DejaVu Sans Mono", "DejaVu Sans"),
                         [](const auto& font) {
                             return std::string(font.param).find("Mono") != std::string::npos
                                        ? std::string("FixedPitch")
                                        : std::string("Proportional");
                         });

}  // namespace
}  // namespace lum
