#include "lsp/server_text.h"

#include <algorithm>

#include "base/lum_assert.h"

namespace lum {
namespace {

bool IsAscii(unsigned char c) { return c < 0x80; }

}  // namespace

ServerText::ServerText(CodePage page, std::string_view bytes, PositionEncoding encoding)
    : m_page(page), m_encoding(encoding) {
    m_text.Assign(bytes);
}

void ServerText::Remember(TextPos lineStart, std::int32_t line) const {
    m_knownLineStart = lineStart;
    m_knownLine = line;
}

std::int32_t ServerText::LineOf(TextPos pos) const {
    const TextPos lineStart = m_text.LineStartOf(pos);
    const std::int32_t line = lineStart >= m_knownLineStart
                                  ? m_knownLine + m_text.CountLineBreaks(m_knownLineStart, lineStart)
                                  : m_knownLine - m_text.CountLineBreaks(lineStart, m_knownLineStart);
    Remember(lineStart, line);
    return line;
}

LspPosition ServerText::PositionOf(TextPos pos) const {
    pos = std::clamp(pos, 0, m_text.Length());
    const std::int32_t line = LineOf(pos);
    const std::string before = m_text.GetText(m_knownLineStart, pos);
    return {line, UnitsOfBytes(m_page, before, m_encoding)};
}

TextPos ServerText::OffsetOf(LspPosition position) const {
    const std::int32_t line = std::max<std::int32_t>(position.line, 0);
    TextPos lineStart = 0;
    if (line >= m_knownLine) {
        lineStart = m_knownLineStart;
        for (std::int32_t n = m_knownLine; n < line; ++n) {
            const TextPos end = m_text.LineEndOf(lineStart);
            if (end >= m_text.Length())
                return m_text.Length();  // a line past the end
            lineStart = end + 1;
        }
    } else {
        lineStart = m_text.MoveLines(0, line);
    }
    Remember(lineStart, line);
    const std::string lineBytes = m_text.GetText(lineStart, m_text.LineEndOf(lineStart));
    return lineStart + static_cast<TextPos>(
                           BytesOfUnits(m_page, lineBytes, std::max<std::int32_t>(position.character, 0), m_encoding));
}

ContentChange ServerText::Apply(const TextChange& change, const TextBuffer& now) {
    if (change.IsWholeText())
        return Replace(m_page, now.GetText(0, now.Length()));
    const TextPos oldLength = m_text.Length();
    LUM_ASSERT(change.pos >= 0 && change.pos + change.removed <= oldLength);
    TextPos start = change.pos;
    while (start > 0 && !IsAscii(m_text.CharAt(start - 1)))
        --start;
    TextPos oldEnd = change.pos + change.removed;
    while (oldEnd < oldLength && !IsAscii(m_text.CharAt(oldEnd)))
        ++oldEnd;
    const TextPos newEnd = oldEnd + change.Delta();
    ContentChange told;
    told.start = PositionOf(start);
    const TextPos startLine = m_knownLineStart;
    told.end = PositionOf(oldEnd);
    const std::string inserted = now.GetText(start, newEnd);
    told.text = ServerTextOf(m_page, inserted);
    if (oldEnd > start)
        m_text.RemoveBytes(start, oldEnd - start);
    if (!inserted.empty())
        m_text.InsertBytes(start, inserted, false);
    // The text before the change stayed: the start's line is still known.
    Remember(startLine, told.start.line);
    return told;
}

ContentChange ServerText::Replace(CodePage page, std::string bytes) {
    m_page = page;
    m_text.Assign(bytes);
    Remember(0, 0);
    ContentChange told;
    told.whole = true;
    told.text = Text();
    return told;
}

}  // namespace lum
