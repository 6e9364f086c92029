#pragma once
// UTF-8 stepping and measuring: the one place that knows how a UTF-8 document's bytes
// group into characters, how wide a character stands on the column grid and which
// characters belong to words. Every caller that steps, measures or tests words in a UTF-8
// document goes through here.
//
// A valid sequence is the shortest form of a code point up to U+10FFFF that is no
// surrogate. A byte that does not start a valid sequence (a stray continuation byte, a
// lead byte without its continuation, an overlong or surrogate form) is a character of one
// byte, so every byte stays reachable and is kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lum::utf8 {

// A character found at some offset: its code point (for an invalid byte, the byte value)
// and its length in bytes (1 for an invalid byte).
struct Char {
    char32_t code = 0;
    int length = 1;
    bool valid = true;
};

constexpr bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character that starts at bytes[0] (size at least 1). Only the first four bytes are read.
Char Decode(const unsigned char* bytes, std::size_t size);
inline Char DecodeAt(std::string_view text, std::size_t at) {
    return Decode(reinterpret_cast<const unsigned char*>(text.data()) + at, text.size() - at);
}

// The start of the character after the one at `at` (at < size).
std::size_t NextBoundary(std::string_view text, std::size_t at);
// The start of the character in front of `at` (at > 0); consistent with NextBoundary from
// any earlier boundary, since a lead byte never hides inside a valid sequence.
std::size_t PrevBoundary(std::string_view text, std::size_t at);
// The start of the character that holds the byte at `at`: `at` itself when it is a boundary.
std::size_t CharStart(std::string_view text, std::size_t at);

// Whether all of text is valid UTF-8. Where the processor allows, sixteen bytes are checked
// at once, so that loading a file costs little more than reading it.
bool IsValid(std::string_view text);

// The longest sequence, in bytes.
inline constexpr std::size_t kMaxSequenceBytes = 4;

// Where a chunk of a longer text is cut when the text is checked chunk by chunk: before a
// lead (or ASCII) byte among its last three bytes, which the bytes after the chunk may
// complete; without one the chunk ends between characters, or it is invalid already. The
// text is valid exactly when every chunk is, cut there and the rest carried in front of the
// next chunk (at most kMaxSequenceBytes - 1 bytes).
std::size_t ChunkCut(std::string_view chunk);

// U+FEFF: at the start of a file the byte order mark, elsewhere a zero-width no-break space.
// It stays in the bytes and takes no room on screen.
inline constexpr char32_t kByteOrderMark = 0xFEFF;

// Columns on the grid: 2 for characters of the East Asian Wide and Fullwidth classes
// (CJK, Hangul, kana, fullwidth forms, most emoji), 0 for the byte order mark, 1 for others.
int Columns(char32_t code);
// Columns of a byte that is no valid sequence: it shows as a box holding its two hex digits.
inline constexpr int kInvalidByteColumns = 2;
inline int Columns(const Char& ch) { return ch.valid ? Columns(ch.code) : kInvalidByteColumns; }

// How many of the bytes data[0, size) in front are printable ASCII, 0x20 to 0x7E (from
// 0x21 without blanks): characters of one byte and one column that stand for themselves in
// every character set. Eight bytes are looked at a time, so that a long line is measured
// at memory speed.
std::size_t PrintableAsciiPrefix(const char* data, std::size_t size, bool blanks = true);

// Letters and digits of every script, and '_'; punctuation, symbols, blanks, emoji and
// invalid bytes are not. Without a full Unicode table, the blocks of punctuation and
// symbols are listed and every other assigned character outside ASCII counts as a letter.
bool IsWordCode(char32_t code);

// Appends the UTF-8 form of code (a scalar value) to out.
void Append(std::string& out, char32_t code);
std::string Encode(std::u32string_view text);

}  // namespace lum::utf8
