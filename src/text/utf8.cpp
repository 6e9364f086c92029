/*
 * Decodes, encodes, checks and classifies UTF-8 text. Decode holds the rules for a well-formed
 * character, and the boundary functions and the scalar check rely on its verdict; a byte that fits
 * no character counts as a character of its own, so that walking through damaged text still
 * advances. IsValid runs over whole blocks of sixteen bytes where the processor allows it, then
 * hands the rest to the scalar check. Columns and IsWordCode search sorted range tables.
 */
#include "text/utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace lum::utf8 {
namespace {

// Both ends belong to the range.
struct Range {
    char32_t first;
    char32_t last;
};

// East Asian Wide (W) and Fullwidth (F) blocks, sorted.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251},
    {0x1F300, 0x1F320}, {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA},
    {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440},
    {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A},
    {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC},
    {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6D7}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB},
    {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
};

// Punctuation, symbols, blanks and other non-letters outside ASCII, sorted.
constexpr Range kNotWord[] = {
    {0x0080, 0x00A9}, {0x00AB, 0x00B1}, {0x00B4, 0x00B4}, {0x00B6, 0x00B8},   {0x00BB, 0x00BB},    {0x00BF, 0x00BF},
    {0x00D7, 0x00D7}, {0x00F7, 0x00F7}, {0x02C2, 0x02C5}, {0x02D2, 0x02DF},   {0x037E, 0x037E},    {0x0387, 0x0387},
    {0x055A, 0x055F}, {0x0589, 0x058A}, {0x05BE, 0x05BE}, {0x05C0, 0x05C0},   {0x05C3, 0x05C3},    {0x05F3, 0x05F4},
    {0x060C, 0x060D}, {0x061B, 0x061F}, {0x066A, 0x066D}, {0x06D4, 0x06D4},   {0x0964, 0x0965},    {0x0970, 0x0970},
    {0x0E3F, 0x0E3F}, {0x0E4F, 0x0E4F}, {0x0E5A, 0x0E5B}, {0x10FB, 0x10FB},   {0x1360, 0x1368},    {0x166D, 0x166E},
    {0x1680, 0x1680}, {0x16EB, 0x16ED}, {0x2000, 0x206F}, {0x20A0, 0x20CF},   {0x2100, 0x2101},    {0x2103, 0x2106},
    {0x2108, 0x2109}, {0x2114, 0x2114}, {0x2116, 0x2118}, {0x211E, 0x2123},   {0x2125, 0x2125},    {0x2127, 0x2127},
    {0x2129, 0x2129}, {0x212E, 0x212E}, {0x213A, 0x213B}, {0x2140, 0x2144},   {0x214A, 0x214D},    {0x214F, 0x214F},
    {0x218A, 0x2BFF}, {0x2CF9, 0x2CFC}, {0x2CFE, 0x2CFF}, {0x2E00, 0x2E7F},   {0x3000, 0x3004},    {0x3008, 0x3020},
    {0x3030, 0x3030}, {0x303D, 0x303F}, {0x30A0, 0x30A0}, {0x30FB, 0x30FB},   {0xD800, 0xF8FF},    {0xFD3E, 0xFD3F},
    {0xFE10, 0xFE1F}, {0xFE30, 0xFE6F}, {0xFEFF, 0xFEFF}, {0xFF01, 0xFF0F},   {0xFF1A, 0xFF20},    {0xFF3B, 0xFF3E},
    {0xFF40, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFE0, 0xFFFF}, {0x1F000, 0x1FBFF}, {0xE0000, 0x10FFFF},
};

template <std::size_t N>
bool InRanges(const Range (&table)[N], char32_t code) {
    // Finds the first range that starts after code, which leaves the one before it as the only
    // candidate. For 0x2320 in kWide that is 0x231A to 0x231B, whose end is too low, so the answer
    // is no. This needs a table that is sorted and free of overlaps.
    const Range* it = std::upper_bound(std::begin(table), std::end(table), code,
                                       [](char32_t c, const Range& r) { return c < r.first; });
    return it != std::begin(table) && code <= (it - 1)->last;
}

// The byte itself serves as the code, so 0xE9 alone and a proper U+00E9 differ only in length and
// in the valid flag. The length of 1 lets a caller step past it.
constexpr Char kInvalid(unsigned char byte) { return {byte, 1, false}; }

}  // namespace

// At least one byte must be there, as the lead is read before size is looked at.
Char Decode(const unsigned char* s, std::size_t size) {
    const unsigned char lead = s[0];
    if (lead < 0x80)
        return {lead, 1, true};
    int length = 0;
    char32_t code = 0;
    // The smallest code that needs this many bytes; anything below it is an overlong form.
    char32_t lowest = 0;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, lowest = 0x10000;
    } else {
        return kInvalid(lead);
    }
    // A character cut off by the end of the text is invalid, and only its lead is consumed.
    if (size < static_cast<std::size_t>(length))
        return kInvalid(lead);
    for (int i = 1; i < length; ++i) {
        if (!IsContinuation(s[i]))
            return kInvalid(lead);
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (s[i] & 0x3Fu);
    }
    // Refuses what the lead alone can't rule out: E0 80 80 is overlong, ED A0 80 is a surrogate,
    // and F4 90 80 80 comes to 0x110000.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return kInvalid(lead);
    return {code, length, true};
}

std::size_t NextBoundary(std::string_view text, std::size_t at) {
    return at + static_cast<std::size_t>(DecodeAt(text, at).length);
}

// at must be above 0, or the result wraps round. Goes back to the nearest byte that is no
// continuation byte and accepts it only when its character ends exactly at at. After C3 A9 that is
// two bytes back; after an "a" and a stray 80 it is one, because the "a" ends too early.
std::size_t PrevBoundary(std::string_view text, std::size_t at) {
    for (std::size_t back = 1; back <= 4 && back <= at; ++back) {
        const std::size_t start = at - back;
        const auto byte = static_cast<unsigned char>(text[start]);
        if (!IsContinuation(byte)) {
            const Char ch = DecodeAt(text, start);
            return ch.valid && static_cast<std::size_t>(ch.length) == back ? start : at - 1;
        }
    }
    // No lead within reach, so the last byte is a stray one and is stepped over alone.
    return at - 1;
}

std::size_t CharStart(std::string_view text, std::size_t at) {
    if (at >= text.size() || !IsContinuation(static_cast<unsigned char>(text[at])))
        return at;
    // A character has at most three bytes after its lead, so looking further back is useless.
    for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
        const std::size_t start = at - back;
        const auto byte = static_cast<unsigned char>(text[start]);
        if (!IsContinuation(byte)) {
            const Char ch = DecodeAt(text, start);
            // The character must reach beyond at: for E2 82 AC and at 2 the lead is 2 back and the
            // length is 3, so the start is 0. A stray continuation byte is its own start.
            return ch.valid && static_cast<std::size_t>(ch.length) > back ? start : at;
        }
    }
    return at;
}

namespace {

bool IsValidScalar(const unsigned char* s, const unsigned char* end) {
    while (s < end) {
        while (end - s >= 8) {
            // memcpy reads the word without requiring s to be aligned.
            std::uint64_t word;
            std::memcpy(&word, s, 8);
            if ((word & 0x8080808080808080ull) != 0)
                break;
            s += 8;
        }
        if (s == end)
            break;
        // Reached by ASCII bytes that share their eight with a non-ASCII one, or stand in the last
        // few bytes.
        if (*s < 0x80) {
            ++s;
            continue;
        }
        const Char ch = Decode(s, static_cast<std::size_t>(end - s));
        if (!ch.valid)
            return false;
        s += ch.length;
    }
    return true;
}

#if defined(__x86_64__) || defined(__i386__)
// Tells IsValid that ValidBlocks exists in this build.
#define LUM_UTF8_BLOCKS 1

// Sixteen bytes at a time, after Keiser and Lemire, "Validating UTF-8 in less than one
// instruction per byte" (2021): three table look-ups on the nibbles of each byte and of the
// byte before it give the faults of every pair of bytes, and the bytes two and three back
// tell where a continuation byte must stand. A text with a non-ASCII character every few
// letters has one in almost every block, so skipping ASCII alone would not be fast enough.
namespace fault {
constexpr std::uint8_t kTooShort = 1 << 0;   // a lead not followed by a continuation byte
constexpr std::uint8_t kTooLong = 1 << 1;    // a continuation byte after ASCII
constexpr std::uint8_t kOverlong3 = 1 << 2;  // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;   // F4 90.. and beyond
constexpr std::uint8_t kSurrogate = 1 << 4;  // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;  // C0, C1
// F5 and above before 80..8F. It can share its bit with kOverlong4: both need a first byte F0 or
// above and a second in 80..8F, the first byte's low nibble keeps them apart, and either one is a
// fault.
constexpr std::uint8_t kTooLarge1000 = 1 << 6;
constexpr std::uint8_t kOverlong4 = 1 << 6;  // F0 80..8F
constexpr std::uint8_t kTwoConts = 1 << 7;   // a continuation byte after a continuation byte
// These don't depend on the low nibble of the first byte, so every entry of firstLow must let them
// through.
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;
}  // namespace fault

#define LUM_B(x) static_cast<char>(x)

// Checks the whole blocks of s and returns how many bytes they cover, 0 for a text under sixteen
// bytes. ok says nothing about a character that the last block leaves unfinished; the caller must
// look at that one again. May only be called on a processor with SSSE3.
__attribute__((target("ssse3"))) std::size_t ValidBlocks(const unsigned char* s, std::size_t size, bool& ok) {
    using namespace fault;
    // Indexed by the high nibble of the first byte of a pair: 0 to 7 is ASCII, 8 to B a
    // continuation byte, C and above a lead.
    const __m128i firstHigh = _mm_setr_epi8(
        LUM_B(kTooLong), LUM_B(kTooLong), LUM_B(kTooLong), LUM_B(kTooLong), LUM_B(kTooLong), LUM_B(kTooLong),
        LUM_B(kTooLong), LUM_B(kTooLong), LUM_B(kTwoConts), LUM_B(kTwoConts), LUM_B(kTwoConts), LUM_B(kTwoConts),
        LUM_B(kTooShort | kOverlong2), LUM_B(kTooShort), LUM_B(kTooShort | kOverlong3 | kSurrogate),
        LUM_B(kTooShort | kTooLarge | kTooLarge1000 | kOverlong4));
    constexpr std::uint8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
    // Indexed by the low nibble of the first byte, which singles out the special leads: 0 for C0,
    // E0 and F0, 1 for C1, 4 for F4, D for ED.
    const __m128i firstLow = _mm_setr_epi8(
        LUM_B(kCarry | kOverlong3 | kOverlong2 | kOverlong4), LUM_B(kCarry | kOverlong2), LUM_B(kCarry), LUM_B(kCarry),
        LUM_B(kCarry | kTooLarge), LUM_B(kLarge), LUM_B(kLarge), LUM_B(kLarge), LUM_B(kLarge), LUM_B(kLarge),
        LUM_B(kLarge), LUM_B(kLarge), LUM_B(kLarge), LUM_B(kLarge | kSurrogate), LUM_B(kLarge), LUM_B(kLarge));
    constexpr std::uint8_t kCont = kTooLong | kOverlong2 | kTwoConts;
    // Indexed by the high nibble of the second byte. Entries 8, 9, A and B differ because the
    // limits after E0, ED, F0 and F4 fall at 90 and A0.
    const __m128i secondHigh = _mm_setr_epi8(
        LUM_B(kTooShort), LUM_B(kTooShort), LUM_B(kTooShort), LUM_B(kTooShort), LUM_B(kTooShort), LUM_B(kTooShort),
        LUM_B(kTooShort), LUM_B(kTooShort), LUM_B(kCont | kOverlong3 | kTooLarge1000 | kOverlong4),
        LUM_B(kCont | kOverlong3 | kTooLarge), LUM_B(kCont | kSurrogate | kTooLarge),
        LUM_B(kCont | kSurrogate | kTooLarge), LUM_B(kTooShort), LUM_B(kTooShort), LUM_B(kTooShort), LUM_B(kTooShort));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    // The last three bytes of a block that still wait for continuation bytes.
    const __m128i complete = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, LUM_B(0xF0 - 1),
                                           LUM_B(0xE0 - 1), LUM_B(0xC0 - 1));
    // Zeros act as ASCII before the text, so a continuation byte at its very start is a fault.
    __m128i previous = _mm_setzero_si128();
    __m128i faults = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(input) == 0) {
            // Within an ASCII block nothing can be wrong, but the block before may end unfinished.
            // The saturated subtraction leaves a non-zero byte only for a lead too near the end:
            // with E2 82 last, E2 less DF gives 3.
            faults = _mm_or_si128(faults, _mm_subs_epu8(previous, complete));
            previous = input;
            continue;
        }
        // Each byte's predecessor, the first one taken from the end of the previous block; prev2
        // and prev3 reach two and three back in the same way.
        const __m128i prev1 = _mm_alignr_epi8(input, previous, 15);
        const __m128i prev2 = _mm_alignr_epi8(input, previous, 14);
        const __m128i prev3 = _mm_alignr_epi8(input, previous, 13);
        // A fault stays only when all three look-ups name it. C3 A9 leaves nothing, while C3 41
        // leaves kTooShort. The shift works on 16-bit units, so the nibble mask must remove the
        // bits that came from the neighbouring byte.
        const __m128i pairs =
            _mm_and_si128(_mm_and_si128(_mm_shuffle_epi8(firstHigh, _mm_and_si128(_mm_srli_epi16(prev1, 4), nibble)),
                                        _mm_shuffle_epi8(firstLow, _mm_and_si128(prev1, nibble))),
                          _mm_shuffle_epi8(secondHigh, _mm_and_si128(_mm_srli_epi16(input, 4), nibble)));
        // Subtracting 0x60 leaves the high bit set just for E0 and above, the leads that need a
        // third byte; 0x70 below does the same for F0 and the fourth.
        const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(LUM_B(0xE0 - 0x80)));
        const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(LUM_B(0xF0 - 0x80)));
        const __m128i mustContinue = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(LUM_B(0x80)));
        // kTwoConts is the same bit, 0x80, as mustContinue. A continuation byte after another is
        // right exactly where one must stand, so the two cancel, as at the AC of E2 82 AC; either
        // without the other remains as a fault. The other fault bits pass through unchanged.
        faults = _mm_or_si128(faults, _mm_xor_si128(mustContinue, pairs));
        previous = input;
    }
    ok = _mm_movemask_epi8(_mm_cmpeq_epi8(faults, _mm_setzero_si128())) == 0xFFFF;
    return i;
}

#undef LUM_B
#endif

}  // namespace

bool IsValid(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t start = 0;
#ifdef LUM_UTF8_BLOCKS
    // Asked once and kept, as the answer can't change while the program runs.
    static const bool blocks = __builtin_cpu_supports("ssse3");
    if (blocks) {
        bool ok = true;
        const std::size_t covered = ValidBlocks(s, text.size(), ok);
        if (!ok)
            return false;
        // The blocks end anywhere: the character they end in is checked again whole.
        start = covered;
        // If the blocks end with E2 82, start moves back two bytes to E2. Otherwise the scalar
        // check would begin at a continuation byte and refuse a good text, or miss a character cut
        // off at the end of the text.
        for (int k = 0; k < 3 && start > 0 && IsContinuation(s[start - 1]); ++k)
            --start;
        if (start > 0 && s[start - 1] >= 0xC0)
            --start;
    }
#endif
    return IsValidScalar(s + start, s + text.size());
}

// Gives the place of the last byte near the end that is no continuation byte, so the last
// character may be held back even when it is whole: "ab" gives 1. An unfinished character lacks at
// least one byte, so the search can stop short of the full sequence length.
std::size_t ChunkCut(std::string_view chunk) {
    const std::size_t size = chunk.size();
    for (std::size_t k = 1; k < kMaxSequenceBytes && k <= size; ++k)
        if (!IsContinuation(static_cast<unsigned char>(chunk[size - k])))
            return size - k;
    // No start was found near the end, or the chunk is empty: nothing is held back.
    return size;
}

// Counts the leading bytes up to 0x7E, starting from the space when blanks is set and from "!"
// otherwise.
std::size_t PrintableAsciiPrefix(const char* data, std::size_t size, bool blanks) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    constexpr unsigned char kLast = 0x7E;
    const unsigned char first = blanks ? 0x20 : 0x21;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + i, 8);
        // The high bit of each byte below first, or above kLast (once one is added). A
        // borrow or carry reaches only the bytes above a byte that is marked anyway, so the
        // lowest mark is the first such byte.
        const std::uint64_t below = (word - kOnes * first) & ~word & kHighBits;
        // Adding one turns 0x7F into 0x80 and leaves 0x7E unmarked; bytes from 0x80 up are marked
        // by word itself.
        const std::uint64_t above = ((word + kOnes * (0x7F - kLast)) | word) & kHighBits;
        if (const std::uint64_t marks = below | above; marks != 0) {
            // On a little-endian machine the lowest byte is the first in memory: a lowest mark at
            // bit 23 means two good bytes before it. Elsewhere the loop below finds the place byte
            // by byte.
            if constexpr (std::endian::native == std::endian::little)
                return i + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
            break;
        }
    }
    while (i < size && static_cast<unsigned char>(data[i]) >= first && static_cast<unsigned char>(data[i]) <= kLast)
        ++i;
    return i;
}

int Columns(char32_t code) {
    // The first wide range starts at 0x1100, so lower codes need no search.
    if (code < 0x1100)
        return 1;
    if (code == kByteOrderMark)
        return 0;
    return InRanges(kWide, code) ? 2 : 1;
}

bool IsWordCode(char32_t code) {
    if (code < 0x80)
        return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9') ||
               code == '_';
    // The table lists the exceptions, so a code above ASCII that it doesn't hold counts as part of
    // a word.
    return !InRanges(kNotWord, code);
}

// code isn't checked: a surrogate would come out as three bytes that Decode refuses.
void Append(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // For 0x20AC the three parts are 2, 2 and 0x2C, which gives E2 82 AC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Encode(std::u32string_view text) {
    std::string out;
    // Enough for pure ASCII; other text lets the string grow.
    out.reserve(text.size());
    for (char32_t code : text)
        Append(out, code);
    return out;
}

}  // namespace lum::utf8
