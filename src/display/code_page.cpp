/*
 * Converts between bytes and Unicode characters for the Ansi, Oem and UTF-8 code pages. The
 * single-byte pages decode through tables, and encoding searches a sorted reverse table built from
 * that same decoding, so both directions agree. UTF-8 is handled on whole strings by the utf8
 * functions, since a character there may take several bytes. The functions for one byte or
 * character treat every page but Oem as Ansi.
 */
#include "display/code_page.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "text/utf8.h"

namespace lum {
namespace {

// Bytes 0x80..0xFF. Windows-1252 keeps Latin-1 from 0xA0 on; its five holes hold the C1
// control of the same value.
constexpr std::array<char16_t, 32> kAnsiHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Indexed by byte minus 0x80, so the order is the mapping: byte 0x82 is entry 2, 0x00E9.
constexpr std::array<char16_t, 128> kOemHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Characters outside ASCII sorted by code point, with their byte, for encoding.
using ReverseTable = std::vector<std::pair<char32_t, unsigned char>>;

ReverseTable BuildReverse(CodePage page) {
    ReverseTable table;
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        table.emplace_back(DecodeByte(page, static_cast<unsigned char>(byte)), static_cast<unsigned char>(byte));
    // EncodeChar's binary search depends on this order, by character first and then by byte.
    std::sort(table.begin(), table.end());
    return table;
}

// Both tables are built once, on the first call, whichever page is asked for.
const ReverseTable& ReverseOf(CodePage page) {
    static const ReverseTable ansi = BuildReverse(CodePage::Ansi);
    static const ReverseTable oem = BuildReverse(CodePage::Oem);
    return page == CodePage::Oem ? oem : ansi;
}

}  // namespace

CodePage CodePageOfCharset(int charset) { return EncodingOfCharset(charset); }

char32_t DecodeByte(CodePage page, unsigned char byte) {
    if (byte < 0x80)
        return byte;
    if (page == CodePage::Oem)
        return kOemHigh[byte - 0x80u];
    return byte < 0xA0 ? kAnsiHigh[byte - 0x80u] : byte;
}

// Returns the byte, or -1 when the page lacks the character: 0x20AC gives 0x80 in Ansi and -1 in
// Oem.
int EncodeChar(CodePage page, char32_t ch) {
    if (ch < 0x80)
        return static_cast<int>(ch);
    const ReverseTable& table = ReverseOf(page);
    // Byte 0 sorts before every stored byte, as those start at 0x80, so the search lands on the
    // character's first entry.
    auto it = std::lower_bound(table.begin(), table.end(), std::make_pair(ch, static_cast<unsigned char>(0)));
    return it != table.end() && it->first == ch ? it->second : -1;
}

std::u32string DecodeText(CodePage page, std::string_view bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    if (page == CodePage::Utf8) {
        constexpr char32_t kReplacement = 0xFFFD;
        for (std::size_t i = 0; i < bytes.size();) {
            const utf8::Char ch = utf8::DecodeAt(bytes, i);
            text += ch.valid ? ch.code : kReplacement;
            // Steps by the decoded length for invalid input too, so the loop relies on that length
            // being at least 1.
            i += static_cast<std::size_t>(ch.length);
        }
        return text;
    }
    for (char byte : bytes)
        text += DecodeByte(page, static_cast<unsigned char>(byte));
    return text;
}

std::string EncodeText(CodePage page, std::u32string_view text) {
    if (page == CodePage::Utf8)
        return utf8::Encode(text);
    std::string bytes;
    bytes.reserve(text.size());
    for (char32_t ch : text) {
        int byte = EncodeChar(page, ch);
        // A character the page lacks becomes one question mark, so the single-byte result has as
        // many bytes as the text has characters.
        bytes += static_cast<char>(byte < 0 ? '?' : byte);
    }
    return bytes;
}

// Unlike EncodeText, gives up at the first character the page lacks and returns no partial result.
std::optional<std::string> EncodeTextExactly(CodePage page, std::u32string_view text) {
    if (page == CodePage::Utf8)
        return utf8::Encode(text);
    std::string bytes;
    bytes.reserve(text.size());
    for (char32_t ch : text) {
        const int byte = EncodeChar(page, ch);
        if (byte < 0)
            return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

// Plain ASCII is valid UTF-8 and is reported as such; the fallback is used only when some sequence
// is malformed, such as a lone 0xE9 at the end.
CodePage GuessCodePage(std::string_view bytes, CodePage fallback) {
    return utf8::IsValid(bytes) ? CodePage::Utf8 : fallback;
}

}  // namespace lum
