#pragma once
// The character sets the document's bytes are shown in. The text is bytes and stays bytes;
// only drawing and the clipboard need characters, and both go through DecodeByte and
// EncodeChar, so that another set can be added here and nowhere else.

#include <cstdint>
#include <string>
#include <string_view>

#include "text/text_encoding.h"

namespace lum {

// The set a document's bytes read in: Ansi (Windows-1252), Oem (code page 437) or Utf8.
using CodePage = TextEncoding;

CodePage CodePageOfCharset(int charset);

// The Unicode character byte stands for. Control codes (0..31, 127) read as themselves in
// both sets, and the five bytes Windows-1252 leaves undefined read as the C1 controls of
// the same value, so that every byte survives a round trip.
char32_t DecodeByte(CodePage page, unsigned char byte);

// The byte that shows ch, or -1 when the set has none.
int EncodeChar(CodePage page, char32_t ch);

std::u32string DecodeText(CodePage page, std::string_view bytes);
// Characters the set cannot hold become '?'.
std::string EncodeText(CodePage page, std::u32string_view text);

}  // namespace lum
