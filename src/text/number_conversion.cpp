/*
 * Turns the number at the start of a text into octal, decimal or hexadecimal notation.
 * ConvertNumber cuts off the leading run of digit characters, RecogniseBase judges it by its
 * prefix and by the character behind it, and ValueOf and Format carry the value over as a 32-bit
 * pattern. Nothing is kept between calls.
 */
#include "text/number_conversion.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace lum {
namespace {

bool IsRunChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == 'x' || c == 'X';
}

struct SourceNumber {
    int base;
    std::string_view digits;
};

// The leading zero decides before a trailing "h" is looked at. A lone "0" is octal with no digits
// left, which ValueOf reads as 0.
SourceNumber RecogniseBase(std::string_view run, char following) {
    if (!run.empty() && run[0] == '0') {
        if (run.size() > 1 && (run[1] == 'x' || run[1] == 'X'))
            return {16, run.substr(2)};
        return {8, run.substr(1)};
    }
    return {following == 'h' || following == 'H' ? 16 : 10, run};
}

// Letters always count as hexadecimal digits and scale by 16, whatever the base; any other
// character (an "x" inside the run) is skipped. Unsigned arithmetic wraps at 32 bits.
std::uint32_t ValueOf(const SourceNumber& number) {
    std::uint32_t value = 0;
    const auto base = static_cast<std::uint32_t>(number.base);
    for (char c : number.digits) {
        if (c >= '0' && c <= '9')
            value = value * base + static_cast<std::uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            value = value * 16 + static_cast<std::uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            value = value * 16 + static_cast<std::uint32_t>(c - 'a' + 10);
    }
    return value;
}

// The longest result, "0" and eleven octal digits, needs 13 bytes with its closing zero. Decimal
// reads the pattern as signed, so 0xFFFFFFFF gives "-1".
std::string Format(std::uint32_t value, int base) {
    char text[16];
    if (base == 16)
        std::snprintf(text, sizeof text, "0x%" PRIX32, value);
    else if (base == 8)
        std::snprintf(text, sizeof text, "0%" PRIo32, value);
    else
        std::snprintf(text, sizeof text, "%" PRId32, static_cast<std::int32_t>(value));
    return text;
}

}  // namespace

std::string ConvertNumber(std::string_view text, int targetBase) {
    if (text.size() >= kMaxConvertLength)
        return {};
    if (targetBase != 8 && targetBase != 10 && targetBase != 16)
        return {};
    std::size_t runEnd = 0;
    while (runEnd < text.size() && IsRunChar(text[runEnd]))
        ++runEnd;
    std::string_view run = text.substr(0, runEnd);
    SourceNumber number = RecogniseBase(run, runEnd < text.size() ? text[runEnd] : '\0');
    if (number.base == targetBase)
        return std::string(run);
    return Format(ValueOf(number), targetBase);
}

}  // namespace lum
