#pragma once
// The test find in files applies to each line, and the fast candidate search that lets it
// skip lines that cannot pass. Without a regular expression a line passes when the search
// text occurs in it; with "Ignore case" both are upper-cased with the ANSI set's rules. With
// a regular expression the line passes when the pattern matches it; with "Ignore case" the
// ASCII letters of both are lower-cased first.

#include <string>
#include <string_view>

#include "search/literal_finder.h"
#include "search/regex.h"

namespace lum {

class CLineTest {
public:
    CLineTest(std::string_view searchText, bool ignoreCase, bool regularExpression);

    // False when the regular expression does not compile.
    bool IsValid() const { return !m_regularExpression || m_pattern.IsValid(); }
    const std::string& SearchText() const { return m_searchText; }

    // Every line that passes holds a match of this finder in full. Without a regular
    // expression the converse holds too, so a candidate inside a line decides it.
    const CLiteralFinder& Candidates() const { return m_candidates; }
    bool CandidateDecides() const { return !m_regularExpression; }

    // The test itself, for one line (any length, any bytes).
    bool Passes(std::string_view line) const;

private:
    std::string m_searchText;
    bool m_regularExpression;
    bool m_ignoreCase;
    CompiledPattern m_pattern;
    CLiteralFinder m_candidates;
    mutable std::string m_folded;  // the line lower-cased for a regular expression
};

}  // namespace lum
