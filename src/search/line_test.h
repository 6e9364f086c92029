#pragma once
// The test find in files applies to each line, and the fast candidate search that lets it
// skip lines that cannot pass. Without a regular expression a line passes when the search
// text occurs in it; with a regular expression when the pattern matches it. How a file's
// bytes read decides the rest: in a UTF-8 file "Ignore case" folds the ASCII letters and
// the Latin-1 letters in their UTF-8 form (FoldUtf8Byte), and "." and classes take whole
// characters; in a code-page file plain text is upper-cased with the ANSI set's rules, a
// regular expression's ASCII letters lower-cased, and the pattern takes bytes. A Perl-syntax
// pattern is PCRE2's (perl_line_test.h) and folds case by itself.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "search/file_search_request.h"
#include "search/literal_finder.h"
#include "search/perl_line_test.h"
#include "search/regex.h"
#include "search/regex_syntax.h"
#include "text/text_encoding.h"

namespace lum {

class LineTest {
public:
    // forced: the encoding every file reads in, when the profile forces one.
    LineTest(std::string_view searchText, bool ignoreCase, bool regularExpression,
             std::optional<TextEncoding> forced = std::nullopt, RegexSyntax syntax = RegexSyntax::Classic);

    // False when the regular expression does not compile.
    bool IsValid() const;
    // Why not, when the engine says: "missing closing parenthesis at offset 4".
    std::string ErrorText() const;

    // Whether the encoding a file reads in can change which of its lines pass: not for an
    // ASCII text or a pattern of ASCII literals and anchors. When not, nobody need find out.
    bool DependsOnEncoding() const { return m_dependsOnEncoding; }
    const std::optional<TextEncoding>& ForcedEncoding() const { return m_forced; }

    // Every line that passes, in a file of either encoding, holds a match of this finder in
    // full, so the scan for candidates runs before the file's encoding is known. Where
    // CandidateDecides, the converse holds too: a candidate inside a line decides it.
    const LiteralFinder& Candidates() const { return m_candidates; }
    bool CandidateDecides() const { return m_candidateDecides; }

    // The test itself, for one line (any length, any bytes) of a file read as UTF-8 or not.
    bool Passes(std::string_view line, bool utf8 = false) const;
    // Whether a Perl pattern's match has run away in a Passes, which then answered false.
    bool RanAway() const { return m_perl && m_perl->RanAway(); }

    // With a Perl pattern the candidates are found by the pattern itself, over many lines at
    // once where the pattern allows it: the matcher for that in a file read as UTF-8 or not,
    // or null where each piece is to be tested. Null too without a Perl pattern.
    bool IsPerl() const { return m_perl != nullptr; }
    PerlMatcher* BlockMatcher(bool utf8) const;

private:
    void MakePlainTest();
    void MakeRegexTest();
    bool PassesPlain(std::string_view line, bool utf8) const;

    std::string m_searchText;
    bool m_regularExpression;
    bool m_ignoreCase;
    std::optional<TextEncoding> m_forced;
    bool m_dependsOnEncoding = false;
    CompiledPattern m_pattern;      // for code-page lines, and for UTF-8 ones when case counts
    CompiledPattern m_utf8Pattern;  // for UTF-8 lines when case is ignored
    LiteralFinder m_candidates;
    bool m_candidateDecides = false;
    // Plain text: the finder that tests a line [utf8], and whether its match decides alone;
    // else each match is held against m_utf8Folded, the search text folded with FoldUtf8Byte.
    LiteralFinder m_lineFinders[2];
    bool m_lineFinderDecides[2] = {true, true};
    std::string m_utf8Folded;
    mutable std::string m_folded;          // the line folded for a regular expression
    std::unique_ptr<PerlLineTest> m_perl;  // compiles for an encoding on first need

    TextEncoding EncodingOf(bool utf8) const;
};

// The line test a find in files request asks for.
LineTest MakeLineTest(const FindInFilesRequest& request);

}  // namespace lum
