#include "display/line_widths.h"

#include <algorithm>
#include <limits>

#include "display/code_page.h"
#include "display/glyph_table.h"
#include "text/utf8.h"

namespace lum {
namespace {

constexpr std::int64_t kNoWidthLimit = std::numeric_limits<std::int64_t>::max();

std::int64_t NextTabStop(std::int64_t x, int tabStop) { return tabStop <= 0 ? x : (x / tabStop + 1) * tabStop; }

// A line given as bytes, read the way the buffer is read.
class LineBytes {
public:
    explicit LineBytes(std::string_view bytes) : m_bytes(bytes) {}
    TextPos Length() const { return static_cast<TextPos>(m_bytes.size()); }
    unsigned char CharAt(TextPos p) const { return static_cast<unsigned char>(m_bytes[static_cast<std::size_t>(p)]); }
    template <class Visit>
    void ForEachRun(TextPos from, TextPos to, Visit&& visit) const {
        if (from < to)
            visit(m_bytes.data() + from, static_cast<std::size_t>(to - from));
    }

private:
    std::string_view m_bytes;
};

// The advance of a hidden character's glyph: its byte in the one-byte sets, its character
// in UTF-8, as the painter stores it in the displayed line.
int HiddenGlyphAdvance(const GlyphTable& glyphs, unsigned char glyph) {
    if (glyphs.Page() != CodePage::Utf8)
        return glyphs.Advance(glyph);
    std::string shown;
    utf8::Append(shown, DecodeByte(CodePage::Ansi, glyph));
    int length = 1;
    return glyphs.CharacterAt(shown, 0, length).advance;
}

// Walks along one line from a known place, character by character as the painter draws
// them, except that runs of printable ASCII are taken at once.
template <class Text>
class Walker {
public:
    Walker(const Text& text, const LineLayout& layout, TextPos lineStart, LinePlace from)
        : m_text(text),
          m_layout(layout),
          m_glyphs(*layout.glyphs),
          m_lineStart(lineStart),
          m_place(from),
          m_utf8(m_glyphs.Page() == CodePage::Utf8),
          m_hidden(layout.ShowsHidden()),
          m_quickFirst(m_hidden ? 0x21 : 0x20) {
        m_uniform = m_glyphs.Advance(0x7E);
        for (int byte = m_quickFirst; byte < 0x7E; ++byte)
            if (m_glyphs.Advance(static_cast<unsigned char>(byte)) != m_uniform)
                m_uniform = -1;
        if (m_hidden) {
            m_blankAdvance = HiddenGlyphAdvance(m_glyphs, layout.blankGlyph);
            m_tabAdvance = HiddenGlyphAdvance(m_glyphs, layout.tabGlyph);
        }
        m_nextMark = (static_cast<std::int64_t>(from.pos - lineStart) / LineWidths::kStride + 1) * LineWidths::kStride;
    }

    // Goes on until the position reaches limit, the line ends, or the next character would
    // end beyond maxWidth. mark(place) is called at the first character start at or past
    // every multiple of kStride bytes from the line's start.
    template <class Mark>
    void Run(TextPos limit, std::int64_t maxWidth, Mark&& mark) {
        limit = std::min(limit, m_text.Length());
        while (!m_stopped && m_place.pos < limit) {
            bool first = true;
            // Only the run that starts at the place: a character split by the gap may
            // take the walk some bytes into the next one.
            m_text.ForEachRun(m_place.pos, limit, [&](const char* data, std::size_t size) {
                if (first)
                    WalkRun(data, size, limit, maxWidth, mark);
                first = false;
            });
        }
        if (!m_stopped) {
            m_next = m_place.pos;
            m_atLineEnd = m_place.pos == m_text.Length();
        }
    }

    const LinePlace& Place() const { return m_place; }
    TextPos Next() const { return m_next; }
    bool AtLineEnd() const { return m_atLineEnd; }

private:
    void StopAt(TextPos pos, TextPos next, bool lineEnd) {
        m_place.pos = pos;
        m_next = next;
        m_atLineEnd = lineEnd;
        m_stopped = true;
    }

    // How far the character at data[i] takes the walk.
    struct Step {
        std::int64_t width;
        std::int64_t column;
        int length;
    };
    Step StepOver(const char* data, std::size_t size, std::size_t i, TextPos pos, TextPos limit) const {
        const auto byte = static_cast<unsigned char>(data[i]);
        const std::int64_t w = m_place.width;
        const std::int64_t col = m_place.column;
        if (byte == '\t') {
            if (!m_hidden)
                return {NextTabStop(w, m_layout.tabStop), col + 1, 1};
            const std::int64_t stop = col + m_layout.tabLength - (col - 1) % m_layout.tabLength;
            // The glyph, and the tab after it when the stop is more than a column away.
            const std::int64_t after = w + m_tabAdvance;
            return {col + 1 < stop ? NextTabStop(after, m_layout.tabStop) : after, stop, 1};
        }
        if (byte == ' ' && m_hidden)
            return {w + m_blankAdvance, col + 1, 1};
        if (byte < 0x80 || !m_utf8)
            return {w + m_glyphs.Advance(byte), col + 1, 1};
        // A character the gap splits is read from its bytes copied together, as far as the
        // walk may go.
        int length = 1;
        GlyphTable::Shown shown;
        if (size - i >= utf8::kMaxSequenceBytes || pos + static_cast<TextPos>(size - i) == limit) {
            shown = m_glyphs.CharacterAt(std::string_view(data, size), i, length);
        } else {
            char window[utf8::kMaxSequenceBytes];
            std::size_t n = 0;
            for (TextPos q = pos; q < std::min<TextPos>(pos + 4, limit); ++q)
                window[n++] = static_cast<char>(m_text.CharAt(q));
            shown = m_glyphs.CharacterAt(std::string_view(window, n), 0, length);
        }
        return {w + shown.advance, col + length, length};
    }

    template <class Mark>
    void WalkRun(const char* data, std::size_t size, TextPos limit, std::int64_t maxWidth, Mark& mark) {
        const TextPos base = m_place.pos;
        std::size_t i = 0;
        while (i < size) {
            const TextPos pos = base + static_cast<TextPos>(i);
            const std::int64_t offset = pos - m_lineStart;
            if (offset >= m_nextMark) {
                // Not where a character cut short at the limit may have been taken for two.
                m_place.pos = pos;
                if (limit - pos >= static_cast<TextPos>(utf8::kMaxSequenceBytes) || limit == m_text.Length())
                    mark(m_place);
                m_nextMark = (offset / LineWidths::kStride + 1) * LineWidths::kStride;
            }
            const auto byte = static_cast<unsigned char>(data[i]);
            if (byte >= m_quickFirst && byte <= 0x7E) {
                // No further than the next mark, nor much beyond the width allowed.
                std::size_t span = std::min<std::size_t>(size - i, static_cast<std::size_t>(m_nextMark - offset));
                if (m_uniform > 0 && maxWidth != kNoWidthLimit)
                    span = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(span),
                                                                           (maxWidth - m_place.width) / m_uniform + 1));
                const std::size_t n = utf8::PrintableAsciiPrefix(data + i, span, !m_hidden);
                if (!TakePlain(data + i, n, maxWidth, i)) {
                    const TextPos at = base + static_cast<TextPos>(i);
                    StopAt(at, at + 1, false);
                    return;
                }
                continue;
            }
            if (byte == '\n') {
                StopAt(pos, pos, true);
                return;
            }
            const Step step = StepOver(data, size, i, pos, limit);
            if (step.width > maxWidth) {
                StopAt(pos, pos + step.length, false);
                return;
            }
            m_place.width = step.width;
            m_place.column = step.column;
            i += static_cast<std::size_t>(step.length);
        }
        m_place.pos = base + static_cast<TextPos>(i);
    }

    // Takes n printable bytes; false when one would end beyond maxWidth (i then stands on it).
    bool TakePlain(const char* bytes, std::size_t n, std::int64_t maxWidth, std::size_t& i) {
        if (m_uniform >= 0) {
            std::size_t fit = n;
            if (m_uniform > 0 && maxWidth != kNoWidthLimit)
                fit = static_cast<std::size_t>(
                    std::min<std::int64_t>(static_cast<std::int64_t>(n), (maxWidth - m_place.width) / m_uniform));
            m_place.width += static_cast<std::int64_t>(fit) * m_uniform;
            m_place.column += static_cast<std::int64_t>(fit);
            i += fit;
            return fit == n;
        }
        for (std::size_t k = 0; k < n; ++k) {
            const std::int64_t after = m_place.width + m_glyphs.Advance(static_cast<unsigned char>(bytes[k]));
            if (after > maxWidth)
                return false;
            m_place.width = after;
            ++m_place.column;
            ++i;
        }
        return true;
    }

    const Text& m_text;
    const LineLayout& m_layout;
    const GlyphTable& m_glyphs;
    TextPos m_lineStart;
    LinePlace m_place;
    bool m_utf8;
    bool m_hidden;
    unsigned char m_quickFirst;
    int m_uniform = -1;  // the advance every byte of a printable run shares, or -1
    int m_blankAdvance = 0;
    int m_tabAdvance = 0;
    std::int64_t m_nextMark;
    TextPos m_next = 0;
    bool m_stopped = false;
    bool m_atLineEnd = false;
};

}  // namespace

void LineWidths::Clear() { m_lines.clear(); }

void LineWidths::CatchUp(const TextBuffer& text, const LineLayout& layout) {
    if (m_text != &text || text.EditCount() < m_editsSeen) {
        m_lines.clear();
        m_text = &text;
        m_editsSeen = text.EditCount();
    }
    for (; m_editsSeen < text.EditCount(); ++m_editsSeen) {
        const std::optional<TextBuffer::Edit> edit = text.EditAt(m_editsSeen);
        if (!edit) {
            m_lines.clear();
            m_editsSeen = text.EditCount();
            break;
        }
        Apply(*edit);
    }
    LineLayout kept = layout;
    kept.blankGlyph = kept.tabGlyph = 0;
    if (!(kept == m_layout)) {
        m_lines.clear();
        m_layout = kept;
    }
    m_asked = layout;
}

void LineWidths::Apply(const TextBuffer::Edit& edit) {
    auto gone = [&edit](Line& line) {
        std::int32_t keep = 0;
        if (!FollowEdit(edit, line.start, keep))
            return true;
        if (keep == std::numeric_limits<std::int32_t>::max() || (line.end >= 0 && keep > line.end))
            return false;  // above or below the line: it stands as it was
        while (!line.marks.empty() && line.marks.back().offset > keep)
            line.marks.pop_back();
        line.end = -1;
        line.carry = {};
        return false;
    };
    m_lines.erase(std::remove_if(m_lines.begin(), m_lines.end(), gone), m_lines.end());
}

LineWidths::Line* LineWidths::Find(TextPos lineStart, bool hidden) {
    for (Line& line : m_lines)
        if (line.start == lineStart && line.hidden == hidden) {
            line.lastUse = ++m_useClock;
            return &line;
        }
    return nullptr;
}

LineWidths::Line& LineWidths::Add(TextPos lineStart, bool hidden) {
    if (m_lines.size() >= kMaxLines)
        m_lines.erase(std::min_element(m_lines.begin(), m_lines.end(),
                                       [](const Line& a, const Line& b) { return a.lastUse < b.lastUse; }));
    Line& line = m_lines.emplace_back();
    line.start = lineStart;
    line.hidden = hidden;
    line.lastUse = ++m_useClock;
    return line;
}

LinePlace LineWidths::Walk(const TextBuffer& text, TextPos lineStart, TextPos limit, std::int64_t maxWidth,
                           TextPos* next) {
    const bool hidden = m_asked.ShowsHidden();
    Line* line = Find(lineStart, hidden);
    LinePlace from{lineStart, 0, 1};
    bool extend = true;  // the walk goes on from the last mark and may add more
    if (line != nullptr) {
        // The last mark in front of both limits.
        const auto after = std::find_if(line->marks.begin(), line->marks.end(), [&](const Mark& mark) {
            return mark.offset > limit - lineStart || mark.width > maxWidth;
        });
        if (after != line->marks.begin()) {
            const Mark& mark = *std::prev(after);
            from = {lineStart + mark.offset, mark.width, mark.column};
        }
        extend = after == line->marks.end();
    }
    std::vector<Mark> found;
    Walker<TextBuffer> walker(text, m_asked, lineStart, from);
    walker.Run(limit, maxWidth, [&](const LinePlace& place) {
        if (extend)
            (line != nullptr ? line->marks : found).push_back({place.pos - lineStart, place.width, place.column});
    });
    ++m_walks;
    m_bytesWalked += walker.Place().pos - from.pos;
    if (line == nullptr && !found.empty()) {
        line = &Add(lineStart, hidden);
        line->marks = std::move(found);
    }
    if (line != nullptr && walker.AtLineEnd())
        line->end = walker.Place().pos - lineStart;
    if (next != nullptr)
        *next = walker.Next();
    return walker.Place();
}

std::int64_t LineWidths::WidthTo(const TextBuffer& text, const LineLayout& layout, TextPos lineStart, TextPos p) {
    CatchUp(text, layout);
    return Walk(text, lineStart, p, kNoWidthLimit, nullptr).width;
}

LinePlace LineWidths::PlaceAt(const TextBuffer& text, const LineLayout& layout, TextPos lineStart, std::int64_t x,
                              TextPos& next) {
    CatchUp(text, layout);
    return Walk(text, lineStart, text.Length(), x, &next);
}

TextPos LineWidths::LineEnd(const TextBuffer& text, TextPos lineStart) {
    CatchUp(text, m_asked);
    // The marks of either kind say how far the line holds no line feed.
    TextPos from = lineStart;
    for (const Line& line : m_lines) {
        if (line.start != lineStart)
            continue;
        if (line.end >= 0)
            return lineStart + line.end;
        if (!line.marks.empty())
            from = std::max(from, lineStart + line.marks.back().offset);
    }
    const TextPos lineFeed = text.FindForward(from, text.Length(), '\n');
    const TextPos end = lineFeed < 0 ? text.Length() : lineFeed;
    for (Line& line : m_lines)
        if (line.start == lineStart)
            line.end = end - lineStart;
    return end;
}

std::int32_t LineWidths::KnownExtent(const Line& line) {
    if (line.end >= 0)
        return line.end;
    return line.marks.empty() ? 0 : line.marks.back().offset;
}

bool LineWidths::KnownWithoutLineFeed(const TextBuffer& text, TextPos from, TextPos to) {
    CatchUp(text, m_asked);
    // From inside the known part of a kept line, only the bytes beyond it need a look.
    for (const Line& line : m_lines) {
        const TextPos known = line.start + KnownExtent(line);
        if (line.start <= from && from <= known && from <= to)
            return to <= known || text.FindForward(known, to, '\n') < 0;
    }
    return false;
}

TextPos LineWidths::LineStartOf(const TextBuffer& text, TextPos p) {
    CatchUp(text, m_asked);
    // The nearest kept line in front of p holds p unless a line feed stands between them;
    // beyond its known part only the bytes up to p need a look.
    const Line* nearest = nullptr;
    for (const Line& line : m_lines)
        if (line.start <= p && (nearest == nullptr || line.start > nearest->start))
            nearest = &line;
    if (nearest != nullptr) {
        const TextPos known = nearest->start + KnownExtent(*nearest);
        if (p <= known || text.FindForward(known, p, '\n') < 0)
            return nearest->start;
    }
    return text.LineStartOf(p);
}

LineCommentCarry& LineWidths::CommentCarry(const TextBuffer& text, TextPos lineStart) {
    CatchUp(text, m_asked);
    Line* line = Find(lineStart, false);
    return line != nullptr ? line->carry : Add(lineStart, false).carry;
}

LinePlace PlaceInLine(std::string_view line, const LineLayout& layout, std::int64_t x, TextPos& next) {
    const LineBytes bytes(line);
    Walker<LineBytes> walker(bytes, layout, 0, {});
    walker.Run(bytes.Length(), x, [](const LinePlace&) {});
    next = walker.Next();
    return walker.Place();
}

}  // namespace lum
