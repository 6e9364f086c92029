#pragma once
// The character sets the document's bytes are shown in. The text is bytes and stays bytes;
// only drawing and the clipboard need characters, and both go through here. The one-byte
// sets map each byte with DecodeByte and EncodeChar; UTF-8 decodes whole sequences
// (text/utf8.h), a byte that starts none reading as the replacement character.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/text_encoding.h"

namespace lum {

// The set a document's bytes read in: Ansi (Windows-1252), Oem (code page 437) or Utf8.
using CodePage = TextEncoding;

CodePage CodePageOfCharset(int charset);

// The Unicode character byte stands for (in UTF-8: a byte read alone, which below 0x80 is
// ASCII and above reads as in Windows-1252). Control codes (0..31, 127) read as themselves in
// both sets, and the five bytes Windows-1252 leaves undefined read as the C1 controls of
// the same value, so that every byte survives a round trip.
char32_t DecodeByte(CodePage page, unsigned char byte);

// The byte that shows ch, or -1 when the set has none.
int EncodeChar(CodePage page, char32_t ch);

// In UTF-8 a byte that starts no valid sequence becomes U+FFFD.
std::u32string DecodeText(CodePage page, std::string_view bytes);
// Characters the set cannot hold become '?'; UTF-8 holds every character.
std::string EncodeText(CodePage page, std::u32string_view text);
// The bytes of text, or nothing when the set cannot hold one of its characters: what
// typing, pasting and dropping use, so that no character is silently turned into '?'.
std::optional<std::string> EncodeTextExactly(CodePage page, std::u32string_view text);

// Bytes whose encoding nobody recorded (a line of a file found by find in files, a
// search history entry): UTF-8 when they are valid UTF-8, else the fallback.
CodePage GuessCodePage(std::string_view bytes, CodePage fallback);

}  // namespace lum
