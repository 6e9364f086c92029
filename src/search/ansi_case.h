#pragma once
// Letter-case folding tables for the searches. Find in files ignores case with the rules of
// the ANSI character set (Windows-1252), accented letters included; the other searches fold
// the ASCII letters only.

#include <array>
#include <cstdint>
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

// text with every byte mapped through table.
inline std::string FoldText(std::string_view text, const FoldTable& table) {
    std::string folded(text);
    for (char& c : folded)
        c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return folded;
}

}  // namespace lum
