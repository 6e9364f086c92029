#pragma once
// Find in files' line test with a Perl-syntax pattern. The pattern is typed as UTF-8 text;
// it is compiled for each way a file's bytes read, on first need: in UTF mode for UTF-8
// files, and turned into the code page's bytes, in byte mode, for the others (a pattern
// with a character the code page lacks finds nothing in such a file). A line passes when
// the pattern matches the piece without its line feed.

#include <memory>
#include <string>
#include <string_view>

#include "search/perl_regex.h"
#include "text/text_encoding.h"

namespace lum {

class PerlLineTest {
public:
    PerlLineTest(std::string_view pattern, bool ignoreCase);

    // Whether the pattern compiles as UTF-8 text, the way it was typed.
    bool IsValid();
    const std::string& ErrorText();

    // piece is a line as find in files cuts it, its line feed included.
    bool Passes(std::string_view piece, TextEncoding encoding);
    // Whether a Passes has run away; it then answered false.
    bool RanAway() const { return m_ranAway; }

    // The matcher for a search over many lines at once in a file of that encoding, or null
    // where such a search could miss a line (PerlRegex::ScansManyLinesAtOnce).
    PerlMatcher* BlockMatcher(TextEncoding encoding);

private:
    struct Compiled {
        bool made = false;
        PerlRegex regex;
        std::unique_ptr<PerlMatcher> matcher;  // when the regex is valid
    };
    Compiled& For(TextEncoding encoding);

    std::string m_pattern;
    bool m_ignoreCase;
    bool m_ranAway = false;
    Compiled m_compiled[3];  // by TextEncoding
};

}  // namespace lum
