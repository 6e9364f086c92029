#pragma once
// Places in a document as a language server counts them: a line number and a count of
// code units along the line, UTF-8 bytes or UTF-16 units of the text as sent, which is
// always UTF-8. The document's own bytes may be Windows-1252 or code page 437, or UTF-8
// with bytes that start no character (sent as U+FFFD); each of its characters counts as
// many units as its UTF-8 or UTF-16 form, so that places map both ways exactly.

#include <cstdint>
#include <string>
#include <string_view>

#include "display/code_page.h"
#include "text/text_pos.h"

namespace lum {

enum class PositionEncoding : std::uint8_t { Utf8, Utf16 };

struct LspPosition {
    std::int32_t line = 0;
    std::int32_t character = 0;
    bool operator==(const LspPosition&) const = default;
};

// The name the protocol gives the encoding ("utf-8", "utf-16").
std::string_view EncodingName(PositionEncoding encoding);

// How many units of encoding the bytes of one line stand for.
std::int32_t UnitsOfBytes(CodePage page, std::string_view lineBytes, PositionEncoding encoding);
// How many of the line's bytes the first units stand for; a count that ends inside a
// character takes the whole character, one past the line's end gives the whole line.
std::size_t BytesOfUnits(CodePage page, std::string_view lineBytes, std::int32_t units, PositionEncoding encoding);

// The server's place of the byte offset pos of text (a whole document's bytes).
LspPosition PositionOf(CodePage page, std::string_view text, TextPos pos, PositionEncoding encoding);
// The byte offset of a server's place in text; a line past the end gives the text's end,
// a character past its line's end that line's end.
TextPos OffsetOf(CodePage page, std::string_view text, LspPosition position, PositionEncoding encoding);

// The document's bytes as the UTF-8 text sent to the server.
std::string ServerTextOf(CodePage page, std::string_view bytes);
// Text the server sent, as the document's bytes; characters the set cannot hold become '?'.
std::string DocumentBytesOf(CodePage page, std::string_view utf8Text);

}  // namespace lum
