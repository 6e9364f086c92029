#pragma once
// The character sets a document's bytes can be read in. The bytes stay as they are; the
// encoding only says how they are shown, typed, stepped through and searched. Windows-1252
// and code page 437 are one byte per character; UTF-8 takes one to four bytes, and a byte
// that starts no valid sequence is one character of its own.

#include <cstdint>
#include <optional>
#include <string_view>

namespace lum {

// Ansi is Windows-1252, Oem code page 437.
enum class TextEncoding : std::uint8_t { Ansi, Oem, Utf8 };
// In the order a list of choices shows them.
inline constexpr TextEncoding kAllEncodings[] = {TextEncoding::Utf8, TextEncoding::Ansi, TextEncoding::Oem};

// The code page of the font character set of the profile: 255 (kOemCharset) is the OEM set,
// every other value the ANSI set.
inline constexpr int kOemCharset = 255;
constexpr TextEncoding EncodingOfCharset(int charset) {
    return charset == kOemCharset ? TextEncoding::Oem : TextEncoding::Ansi;
}

// The name shown in the status bar and Document Properties: "UTF-8", "Windows-1252", "CP437".
std::string_view EncodingName(TextEncoding encoding);
// The value of the "Encoding" profile key that forces it: "utf-8", "windows-1252", "cp437".
std::string_view EncodingKey(TextEncoding encoding);

// The value of the "Encoding" profile key: "auto" (or empty) gives nothing, so that a file's
// bytes decide; "utf-8", "windows-1252" and "cp437" (in any case) force that encoding.
// Anything else reads as "auto" too: a damaged profile must not make files unreadable.
std::optional<TextEncoding> ForcedEncoding(std::string_view profileValue);

// The encoding of a file's bytes: the forced one when given, else UTF-8 when the bytes are
// valid UTF-8 (plain ASCII and empty files included), else the code page fallback.
TextEncoding DetectEncoding(std::string_view bytes, std::optional<TextEncoding> forced, TextEncoding fallback);

}  // namespace lum
