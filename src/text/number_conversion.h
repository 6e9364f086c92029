#pragma once
// Rewriting a number in another base, for the Convert menu. The source base is recognised by
// notation: "0x1F" and "1Fh" are hexadecimal, "017" is octal, anything else decimal. Results
// are written as "0x" and upper-case digits, "0" and octal digits, or signed decimal; values
// are 32 bits wide and the hexadecimal and octal forms show the 32-bit pattern.

#include <cstddef>
#include <string>
#include <string_view>

namespace lum {

// Texts this long or longer are not converted.
inline constexpr std::size_t kMaxConvertLength = 2048;

// The number at the start of text written in targetBase (8, 10 or 16). When the text is
// already in that base, its leading number is returned as it stands, prefix included and a
// trailing "h" dropped. Empty for a text of kMaxConvertLength characters or more, or for
// another target base.
std::string ConvertNumber(std::string_view text, int targetBase);

}  // namespace lum
