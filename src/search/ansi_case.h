#pragma once
// Letter-case folding for the searches. In a code-page text find in files ignores case with
// the rules of the ANSI character set (Windows-1252), accented letters included, and the
// other searches fold the ASCII letters only. In UTF-8 text every search folds the ASCII
// letters and the Latin-1 letters in their UTF-8 form, with FoldUtf8Byte.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lum {

using FoldTable = std::array<std::uint8_t, 256>;

namespace detail {

constexpr FoldTable MakeAnsiUpper() {
    FoldTable table{};
    for (unsigned c = 0; c < 256; ++c)
        table[c] = static_cast<std::uint8_t>(c);
    for (unsigned c = 'a'; c <= 'z'; ++c)
        table[c] = static_cast<std::uint8_t>(c - 0x20);
    // à..þ map to À..Þ, except ÷ (0xF7), which is no letter. ß (0xDF) and µ (0xB5) have no
    // upper-case partner in the set and stay as they are.
    for (unsigned c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7)
            table[c] = static_cast<std::uint8_t>(c - 0x20);
    table[0x9A] = 0x8A;  // š Š
    table[0x9C] = 0x8C;  // œ Œ
    table[0x9E] = 0x8E;  // ž Ž
    table[0xFF] = 0x9F;  // ÿ Ÿ
    return table;
}

constexpr FoldTable MakeAsciiLower() {
    FoldTable table{};
    for (unsigned c = 0; c < 256; ++c)
        table[c] = static_cast<std::uint8_t>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
    return table;
}

// A Latin-1 letter's second byte, after a C3 lead: the upper-case half 80..9E (but the
// multiplication sign's 97) is 0x20 below its lower-case partner.
constexpr bool IsLatin1UpperSecond(unsigned c) { return c >= 0x80 && c <= 0x9E && c != 0x97; }

constexpr FoldTable MakeUtf8Loose() {
    FoldTable table = MakeAsciiLower();
    for (unsigned c = 0x80; c <= 0x9E; ++c)
        if (IsLatin1UpperSecond(c))
            table[c] = static_cast<std::uint8_t>(c + 0x20);
    return table;
}

// The bytes folded together by any of the tables, each class mapped to its smallest byte.
constexpr FoldTable MakeJoined(const FoldTable& a, const FoldTable& b) {
    FoldTable joined{};
    for (unsigned c = 0; c < 256; ++c)
        joined[c] = static_cast<std::uint8_t>(c);
    for (bool merged = true; merged;) {
        merged = false;
        for (unsigned c = 0; c < 256; ++c) {
            for (const std::uint8_t partner : {a[c], b[c]}) {
                const std::uint8_t x = joined[c], y = joined[partner];
                if (x == y)
                    continue;
                const std::uint8_t keep = x < y ? x : y, drop = x < y ? y : x;
                for (std::uint8_t& r : joined)
                    if (r == drop)
                        r = keep;
                merged = true;
            }
        }
    }
    return joined;
}

constexpr FoldTable MakeIdentity() {
    FoldTable table{};
    for (unsigned c = 0; c < 256; ++c)
        table[c] = static_cast<std::uint8_t>(c);
    return table;
}

}  // namespace detail

inline constexpr FoldTable kAnsiUpper = detail::MakeAnsiUpper();
inline constexpr FoldTable kAsciiLower = detail::MakeAsciiLower();
inline constexpr FoldTable kNoFold = detail::MakeIdentity();

// The lead byte of the Latin-1 letters in UTF-8 (C3 80..C3 BF are U+00C0..U+00FF).
inline constexpr unsigned char kLatin1Lead = 0xC3;

// The fold of UTF-8 text, one byte given the byte before it: ASCII letters to lower case,
// and after a C3 lead the upper-case Latin-1 letters' second byte to their lower-case
// partner's (C3 89 É to C3 A9 é; C3 97 × and C3 9F ß stay). The fold needs that context,
// since A0..BE are also the continuation bytes of other characters (日 is E6 97 A5). C3 is
// never a continuation byte, so in valid UTF-8 the byte after it is always its second byte.
constexpr unsigned char FoldUtf8Byte(unsigned char previous, unsigned char ch) {
    if (previous == kLatin1Lead && detail::IsLatin1UpperSecond(ch))
        return static_cast<unsigned char>(ch + 0x20);
    return kAsciiLower[ch];
}

// FoldUtf8Byte without the context, for a fast scan for candidates: every byte 80..9E
// folds as if a C3 stood before it. Text that matches under FoldUtf8Byte matches under this
// table too (never the other way round is needed), so it finds a superset of the hits.
inline constexpr FoldTable kUtf8LooseLower = detail::MakeUtf8Loose();

// What kAnsiUpper or kUtf8LooseLower fold together (kAsciiLower's pairs are in both): a
// scan for candidates with it misses no hit of a file in either encoding, so the scan can
// run before a file's encoding is known.
inline constexpr FoldTable kEitherEncodingFold = detail::MakeJoined(kAnsiUpper, kUtf8LooseLower);

// text with every byte mapped through table.
inline std::string FoldText(std::string_view text, const FoldTable& table) {
    std::string folded(text);
    for (char& c : folded)
        c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return folded;
}

// text folded with FoldUtf8Byte, in place.
inline void FoldUtf8TextInPlace(std::string& text) {
    unsigned char previous = 0;
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        c = static_cast<char>(FoldUtf8Byte(previous, byte));
        previous = byte;
    }
}

// A line folded for a regular expression that ignores case, in place, as its pattern was
// folded: UTF-8 text with FoldUtf8Byte, code-page text by its ASCII letters only.
inline void FoldLetters(std::string& line, bool utf8) {
    if (utf8) {
        FoldUtf8TextInPlace(line);
        return;
    }
    for (char& c : line)
        c = static_cast<char>(kAsciiLower[static_cast<unsigned char>(c)]);
}

inline std::string FoldUtf8Text(std::string_view text) {
    std::string folded(text);
    FoldUtf8TextInPlace(folded);
    return folded;
}

// Whether text[at, at + folded.size()) folds with FoldUtf8Byte to folded, a text folded the
// same way; the byte before a place is taken from folded, so that a match never depends on
// what stands in front of it (C3 folds only to itself).
inline bool MatchesUtf8Folded(std::string_view text, std::size_t at, std::string_view folded) {
    for (std::size_t j = 0; j < folded.size(); ++j) {
        const unsigned char previous = j > 0 ? static_cast<unsigned char>(folded[j - 1]) : 0;
        if (FoldUtf8Byte(previous, static_cast<unsigned char>(text[at + j])) != static_cast<unsigned char>(folded[j]))
            return false;
    }
    return true;
}

}  // namespace lum
