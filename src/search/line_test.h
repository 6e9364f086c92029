#pragma once
// The test find in files applies to each line, and the fast candidate search that lets it
// skip lines that cannot pass. Without a regular expression a line passes when the search
// text occurs in it; with a regular expression when the pattern matches it. How a file's
// bytes read decides the rest: in a UTF-8 file "Ignore case" folds the ASCII letters and
// the Latin-1 letters in their UTF-8 form (FoldUtf8Byte), and "." and classes take whole
// characters; in a code-page file plain text is upper-cased with the ANSI set's rules, a
// regular expression's ASCII letters lower-cased, and the pattern takes bytes.

#include <optional>
#include <string>
#include <string_view>

#include "search/literal_finder.h"
#include "search/regex.h"
#include "text/text_encoding.h"

namespace lum {

class CLineTest {
public:
    // forced: the encoding every file reads in, when the profile forces one.
    CLineTest(std::string_view searchText, bool ignoreCase, bool regularExpression,
              std::optional<TextEncoding> forced = std::nullopt);

    // False when the regular expression does not compile.
    bool IsValid() const { return !m_regularExpression || m_pattern.IsValid(); }
    const std::string& SearchText() const { return m_searchText; }

    // How much a file's encoding matters: not at all (an ASCII text or a pattern of ASCII
    // literals), to the line test only (then it need be known only at the first candidate),
    // or already to the candidate search.
    enum class EncodingNeed { None, ForLines, ForCandidates };
    EncodingNeed NeedsEncoding() const { return m_need; }
    const std::optional<TextEncoding>& ForcedEncoding() const { return m_forced; }

    // Every line that passes in a file (UTF-8 or not) holds a match of this finder in full.
    // Where CandidateDecides, the converse holds too, so a candidate inside a line decides it.
    const CLiteralFinder& Candidates(bool utf8) const { return m_candidates[utf8]; }
    bool CandidateDecides(bool utf8) const { return m_decides[utf8]; }

    // The test itself, for one line (any length, any bytes) of a file read as UTF-8 or not.
    bool Passes(std::string_view line, bool utf8 = false) const;

private:
    void MakePlainTest();
    void MakeRegexTest();
    bool PassesPlain(std::string_view line, bool utf8) const;

    std::string m_searchText;
    bool m_regularExpression;
    bool m_ignoreCase;
    std::optional<TextEncoding> m_forced;
    EncodingNeed m_need = EncodingNeed::None;
    CompiledPattern m_pattern;      // for code-page lines, and for UTF-8 ones when case counts
    CompiledPattern m_utf8Pattern;  // for UTF-8 lines when case is ignored
    CLiteralFinder m_candidates[2];  // [utf8]
    bool m_decides[2] = {false, false};
    std::string m_utf8Folded;       // the search text folded with FoldUtf8Byte
    mutable std::string m_folded;   // the line folded for a regular expression
};

}  // namespace lum
