/*
 * Tests single lines against one pattern, compiled separately for each encoding. Passes and
 * BlockMatcher both go through For, which fills the encoding's slot on first use, and they share
 * its matcher, so a call to Passes replaces the groups of an earlier block search.
 */
#include "search/perl_line_test.h"

#include <optional>

#include "display/code_page.h"

namespace lum {

PerlLineTest::PerlLineTest(std::string_view pattern, bool ignoreCase) : m_pattern(pattern), m_ignoreCase(ignoreCase) {}

PerlLineTest::Compiled& PerlLineTest::For(TextEncoding encoding) {
    Compiled& compiled = m_compiled[static_cast<int>(encoding)];
    if (compiled.made)
        return compiled;
    // Set before compiling, so a pattern that fails is not tried again; its slot keeps no matcher,
    // and Passes answers false.
    compiled.made = true;
    std::optional<std::string> pattern = m_pattern;
    if (encoding != TextEncoding::Utf8)
        pattern = EncodeTextExactly(encoding, DecodeText(TextEncoding::Utf8, m_pattern));
    if (!pattern)
        return compiled;
    PerlRegexOptions options;
    options.ignoreCase = m_ignoreCase;
    options.encoding = encoding;
    compiled.regex = PerlRegex(*pattern, options);
    // The matcher keeps a reference to the regex, so it is made from the one stored in the slot.
    if (compiled.regex.IsValid())
        compiled.matcher = std::make_unique<PerlMatcher>(compiled.regex);
    return compiled;
}

bool PerlLineTest::IsValid() { return For(TextEncoding::Utf8).regex.IsValid(); }

const std::string& PerlLineTest::ErrorText() { return For(TextEncoding::Utf8).regex.ErrorText(); }

bool PerlLineTest::Passes(std::string_view piece, TextEncoding encoding) {
    Compiled& compiled = For(encoding);
    if (!compiled.matcher)
        return false;
    if (!piece.empty() && piece.back() == '\n')
        piece.remove_suffix(1);
    const MatchStatus status = compiled.matcher->Find(piece, 0);
    m_ranAway = m_ranAway || status == MatchStatus::Runaway;
    return status == MatchStatus::Match;
}

PerlMatcher* PerlLineTest::BlockMatcher(TextEncoding encoding) {
    Compiled& compiled = For(encoding);
    return compiled.regex.ScansManyLinesAtOnce() ? compiled.matcher.get() : nullptr;
}

}  // namespace lum
