#pragma once
// A formatted manual page as text with its look: the overstrike of the terminal formatter
// ("X\bX" bold, "_\bX" underlined) and SGR escapes (ESC[1m, ESC[4m) become styles, every
// other control character but line feed and tab is dropped, and each "name(N)" reference
// becomes a link to that page.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lum {

enum ManStyle : std::uint8_t {
    kManPlain = 0,
    kManBold = 1,
    kManUnderline = 2,
};

// A stretch of the page in one style, with one link target or none.
struct ManRun {
    std::string text;  // UTF-8 as the formatter wrote it
    std::uint8_t style = kManPlain;
    std::string link;  // "open(2)" for a reference; empty otherwise
};

struct ManPageText {
    std::vector<ManRun> runs;
    // The runs' text joined.
    std::string Plain() const;
};

ManPageText DecodeManOutput(std::string_view formatted);

// The page name and section of a link target "open(2)"; false for anything else.
bool SplitManReference(std::string_view link, std::string& name, std::string& section);

}  // namespace lum
