#include "search/line_test.h"

#include "search/ansi_case.h"

namespace lum {

CLineTest::CLineTest(std::string_view searchText, bool ignoreCase, bool regularExpression)
    : m_searchText(searchText), m_regularExpression(regularExpression), m_ignoreCase(ignoreCase) {
    if (!regularExpression) {
        const FoldTable& fold = ignoreCase ? kAnsiUpper : kNoFold;
        m_candidates = CLiteralFinder(FoldText(searchText, fold), fold);
        return;
    }
    m_pattern = CompiledPattern(searchText, ignoreCase);
    if (m_pattern.IsValid())
        m_candidates = CLiteralFinder(RequiredLiteral(m_pattern.Chain()), ignoreCase ? kAsciiLower : kNoFold);
}

bool CLineTest::Passes(std::string_view line) const {
    if (!m_regularExpression)
        return m_candidates.Find(line.data(), line.size(), 0) != CLiteralFinder::npos;
    if (!m_pattern.IsValid())
        return false;
    if (!m_ignoreCase)
        return MatchLine(line, m_pattern.Chain(), false) != kNoMatch;
    m_folded.assign(line);
    for (char& c : m_folded)
        c = static_cast<char>(kAsciiLower[static_cast<unsigned char>(c)]);
    return MatchLine(m_folded, m_pattern.Chain(), false) != kNoMatch;
}

}  // namespace lum
