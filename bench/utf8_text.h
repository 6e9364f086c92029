#pragma once
// A generated C source with about one character in eight outside ASCII: letters in
// comments, strings and names turned into German, French and Japanese letters and an
// emoji now and then, as UTF-8.

#include <string>
#include <string_view>

#include "bench_support.h"

namespace lum::bench {

inline std::string MakeUtf8CText(std::size_t size) {
    static constexpr std::string_view kReplacements[] = {"\xC3\xA9",     "\xC3\xBC",        "\xC3\x9F",
                                                         "\xE6\x97\xA5", "\xE8\xAA\x9E",    "\xC3\xA7",
                                                         "\xE2\x80\x94", "\xF0\x9F\x98\x80"};
    const std::string ascii = MakeCText(size - size / 8);
    std::string text;
    text.reserve(size + size / 4);
    std::size_t counter = 0;
    std::size_t next = 0;
    for (char c : ascii) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter && ++counter % 8 == 0) {
            text += kReplacements[next++ % std::size(kReplacements)];
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace lum::bench
