#pragma once
// A document's text as its language server knows it, kept in step with the document's
// announcements, and the ranged change each announcement is told to the server as. The
// copy is of the document's bytes; the range of a change is measured on the copy before
// the change, the new text read from the document after it. A change is widened to
// bytes below 0x80 on both sides, so that no character is split and the characters
// around it read the same before and after, in every code page.

#include <cstdint>
#include <string>

#include "display/code_page.h"
#include "lsp/lsp_position.h"
#include "text/text_change.h"

namespace lum {

class TextBuffer;

// What a didChange tells of one change: the range replaced in the server's text and the
// UTF-8 text that replaces it, or, for a change of the whole text, the whole new text.
struct ContentChange {
    bool whole = false;
    LspPosition start;
    LspPosition end;
    std::string text;
};

class ServerText {
public:
    ServerText(CodePage page, std::string bytes, PositionEncoding encoding)
        : m_page(page), m_bytes(std::move(bytes)), m_encoding(encoding) {}

    CodePage Page() const { return m_page; }
    PositionEncoding Encoding() const { return m_encoding; }
    const std::string& Bytes() const { return m_bytes; }
    // The whole text as sent on opening.
    std::string Text() const { return ServerTextOf(m_page, m_bytes); }

    // Follows a change the document announced, now holds the document's text, and says
    // how the server's text changes with it.
    ContentChange Apply(const TextChange& change, const TextBuffer& now);
    // The whole text again (a reload, the document read in another code page).
    ContentChange Replace(CodePage page, std::string bytes);

    LspPosition PositionOf(TextPos pos) const { return lum::PositionOf(m_page, m_bytes, pos, m_encoding); }
    TextPos OffsetOf(LspPosition position) const { return lum::OffsetOf(m_page, m_bytes, position, m_encoding); }

private:
    CodePage m_page;
    std::string m_bytes;
    PositionEncoding m_encoding;
};

}  // namespace lum
