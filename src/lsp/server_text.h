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
#include "text/text_buffer.h"
#include "text/text_change.h"

namespace lum {

// What a didChange tells of one change: the range replaced in the server's text and the
// UTF-8 text that replaces it, or, for a change of the whole text, the whole new text.
struct ContentChange {
    bool whole = false;
    LspPosition start;
    LspPosition end;
    std::string text;
};

// The copy is a gap buffer, so that typing costs as little in it as in the document, and
// it remembers the line of the last place it measured, so that places near it are found
// without counting the lines from the start.
class ServerText {
public:
    ServerText(CodePage page, std::string_view bytes, PositionEncoding encoding);

    CodePage Page() const { return m_page; }
    PositionEncoding Encoding() const { return m_encoding; }
    std::string Bytes() const { return m_text.GetText(0, m_text.Length()); }
    std::int32_t LineBreaksIn(TextPos from, TextPos to) const { return m_text.CountLineBreaks(from, to); }
    // The whole text as sent on opening.
    std::string Text() const { return ServerTextOf(m_page, Bytes()); }

    // Follows a change the document announced, now holds the document's text, and says
    // how the server's text changes with it.
    ContentChange Apply(const TextChange& change, const TextBuffer& now);
    // The whole text again (a reload, the document read in another code page).
    ContentChange Replace(CodePage page, std::string bytes);

    // The server's place of pos, and the place in the text of a server's position (a line
    // past the end gives the end, a character past its line's end that line's end).
    LspPosition PositionOf(TextPos pos) const;
    TextPos OffsetOf(LspPosition position) const;

private:
    // The line of pos (from 0), counted from the remembered line, which moves there.
    std::int32_t LineOf(TextPos pos) const;
    void Remember(TextPos lineStart, std::int32_t line) const;

    CodePage m_page;
    TextBuffer m_text;
    PositionEncoding m_encoding;
    mutable TextPos m_knownLineStart = 0;
    mutable std::int32_t m_knownLine = 0;
};

}  // namespace lum
