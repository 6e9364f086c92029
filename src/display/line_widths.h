#pragma once
// How wide the lines of a text are drawn: the width of a line from its start up to any of
// its characters, and which character stands at a given width, in the pixels of one glyph
// table (glyph_table.h). Widths count from the line's start, where its tab stops begin,
// so scrolling never changes them; they are 64-bit, since a line of a gigabyte is wider
// than an int counts.
//
// A walk along a line costs the bytes it passes. Along a line longer than kStride the
// place of a character start every kStride bytes is remembered, so that asking again
// anywhere on that line walks at most kStride bytes. Edits reach what is remembered
// through the buffer's numbered edits (TextBuffer::EditAt): a place in front of an edit
// stays, a place behind it is forgotten, and a line moved by an edit above it keeps its
// places. Only the lines asked about last are kept.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/text_buffer.h"

namespace lum {

class GlyphTable;

// How the characters of a line are laid out.
struct LineLayout {
    const GlyphTable* glyphs = nullptr;
    int tabStop = 8;    // pixels from one tab stop to the next
    int tabLength = 8;  // columns from one tab stop to the next
    // Blanks and tabs shown by these glyphs (bytes of Windows-1252), as the screen painter
    // draws a line with its hidden characters; 0 for none.
    unsigned char blankGlyph = 0;
    unsigned char tabGlyph = 0;

    bool ShowsHidden() const { return blankGlyph != 0; }
    bool operator==(const LineLayout&) const = default;
};

// A character start on a line, the width of the line in front of it and the display
// column counted there (with hidden characters: one a byte, as the painter counts them).
struct LinePlace {
    TextPos pos = 0;
    std::int64_t width = 0;
    std::int64_t column = 1;
};

// The comment state a long line hands on to the next line, by each of the painter's two
// rules (the scanner's, and the first opening marker against the first closing one), for
// either state the line begins with: -1 while nobody has worked it out.
struct LineCommentCarry {
    std::array<std::int8_t, 2> scanned{-1, -1};
    std::array<std::int8_t, 2> markers{-1, -1};
};

class LineWidths {
public:
    static constexpr std::int32_t kStride = kLineMarkStride;

    // The width of the line that starts at lineStart, up to p on that line.
    std::int64_t WidthTo(const TextBuffer& text, const LineLayout& layout, TextPos lineStart, TextPos p);
    // The character drawn at width x (x >= 0) of the line at lineStart: the last character
    // start whose width is at most x, or the line's end (its line feed or the text's end)
    // when the line is narrower. next receives the start of the character after it (the
    // line's end at the end).
    LinePlace PlaceAt(const TextBuffer& text, const LineLayout& layout, TextPos lineStart, std::int64_t x,
                      TextPos& next);
    // The end of the line at lineStart: its line feed, or the text's end.
    TextPos LineEnd(const TextBuffer& text, TextPos lineStart);
    // The start of the line that holds p, as TextBuffer::LineStartOf gives it, without
    // looking back along a long line already walked.
    TextPos LineStartOf(const TextBuffer& text, TextPos p);
    // True when [from, to) holds no line feed, as far as a line already walked shows it:
    // from lies on its walked part, and the bytes beyond that part up to to are looked
    // at. False when from lies on no such line, or a line feed stands in between.
    bool KnownWithoutLineFeed(const TextBuffer& text, TextPos from, TextPos to);
    // What is known of the comment state the line at lineStart hands on; the caller fills
    // in what it works out, and it stays until the line changes.
    LineCommentCarry& CommentCarry(const TextBuffer& text, TextPos lineStart);

    void Clear();
    // The walks made so far and the bytes they passed: how tests see that nothing is
    // measured twice.
    std::int64_t Walks() const { return m_walks; }
    std::int64_t BytesWalked() const { return m_bytesWalked; }

private:
    struct Mark {
        std::int32_t offset = 0;  // from the line's start
        std::int64_t width = 0;
        std::int64_t column = 1;
    };
    struct Line {
        TextPos start = 0;
        bool hidden = false;
        std::vector<Mark> marks;  // one every kStride bytes from the start, as far as walked
        std::int32_t end = -1;    // offset of the line's end, -1 while not known
        LineCommentCarry carry;
        std::uint64_t lastUse = 0;
    };
    static constexpr std::size_t kMaxLines = 256;

    void CatchUp(const TextBuffer& text, const LineLayout& layout);
    void Apply(const TextBuffer::Edit& edit);
    Line* Find(TextPos lineStart, bool hidden);
    // How far from its start a kept line is known to hold no line feed.
    static std::int32_t KnownExtent(const Line& line);
    Line& Add(TextPos lineStart, bool hidden);
    // Walks from the best remembered place in front of (limit, maxWidth); remembers the
    // marks it passes, on a new Line when the line proves long.
    LinePlace Walk(const TextBuffer& text, TextPos lineStart, TextPos limit, std::int64_t maxWidth, TextPos* next);

    const TextBuffer* m_text = nullptr;
    std::uint64_t m_editsSeen = 0;
    LineLayout m_layout;  // hidden glyphs dropped: lines are kept for both kinds
    LineLayout m_asked;   // the layout of the present call
    std::vector<Line> m_lines;
    std::uint64_t m_useClock = 0;
    std::int64_t m_walks = 0;
    std::int64_t m_bytesWalked = 0;
};

// The same questions about a line given as bytes (position 0 its start), walked afresh.
LinePlace PlaceInLine(std::string_view line, const LineLayout& layout, std::int64_t x, TextPos& next);

}  // namespace lum
