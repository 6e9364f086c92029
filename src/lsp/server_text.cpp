#include "lsp/server_text.h"

#include <algorithm>

#include "base/lum_assert.h"
#include "text/text_buffer.h"

namespace lum {
namespace {

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

}  // namespace

ContentChange ServerText::Apply(const TextChange& change, const TextBuffer& now) {
    if (change.IsWholeText())
        return Replace(m_page, now.GetText(0, now.Length()));
    const auto oldLength = static_cast<TextPos>(m_bytes.size());
    LUM_ASSERT(change.pos >= 0 && change.pos + change.removed <= oldLength);
    TextPos start = change.pos;
    while (start > 0 && !IsAscii(m_bytes[static_cast<std::size_t>(start - 1)]))
        --start;
    TextPos oldEnd = change.pos + change.removed;
    while (oldEnd < oldLength && !IsAscii(m_bytes[static_cast<std::size_t>(oldEnd)]))
        ++oldEnd;
    const TextPos newEnd = oldEnd + change.Delta();
    ContentChange told;
    told.start = PositionOf(start);
    told.end = PositionOf(oldEnd);
    std::string inserted = now.GetText(start, newEnd);
    told.text = ServerTextOf(m_page, inserted);
    m_bytes.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(oldEnd - start), inserted);
    return told;
}

ContentChange ServerText::Replace(CodePage page, std::string bytes) {
    m_page = page;
    m_bytes = std::move(bytes);
    ContentChange told;
    told.whole = true;
    told.text = Text();
    return told;
}

}  // namespace lum
