#include "search/line_test.h"

#include "search/ansi_case.h"

namespace lum {
namespace {

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Whether every match of the loose fold (kUtf8LooseLower) of text is a match of its UTF-8
// fold: the two differ only at a lower-case Latin-1 second byte that stands after no C3 in
// the text, such as 日's A5 (E6 97 A5), which the loose fold lets E6 97 85 match too.
bool LooseFoldDecides(std::string_view text) {
    for (std::size_t j = 0; j < text.size(); ++j) {
        const auto folded = kUtf8LooseLower[static_cast<unsigned char>(text[j])];
        const bool twoCases = folded >= 0xA0 && folded != 0xB7 && folded <= 0xBE;
        if (twoCases && (j == 0 || static_cast<unsigned char>(text[j - 1]) != kLatin1Lead))
            return false;
    }
    return true;
}

bool IsAsciiLiteral(const Token* t) { return t->type == TokenType::Literal && t->literal < 0x80; }

// Whether a chain passes the same lines read as UTF-8 and as a code page: ASCII literals
// and anchors, which match ASCII bytes and so never start inside a character, and «.*»
// before an ASCII literal, the line's end or nothing, since every place those can match
// lies between characters, where «.*» reaches taking bytes or whole characters alike.
bool ReadsTheSameInEveryEncoding(const Token* chain) {
    for (const Token* t = chain; t; t = t->next) {
        switch (t->type) {
        case TokenType::Literal:
            if (!IsAsciiLiteral(t))
                return false;
            break;
        case TokenType::LineStart:
        case TokenType::LineEnd: break;
        case TokenType::Closure:
            if (t->next->type == TokenType::Any) {
                const Token* after = t->next->next;
                if (after != nullptr && after->type != TokenType::LineEnd && !IsAsciiLiteral(after))
                    return false;
                t = t->next;
            }
            break;
        default: return false;
        }
    }
    return true;
}

}  // namespace

LineTest::LineTest(std::string_view searchText, bool ignoreCase, bool regularExpression,
                   std::optional<TextEncoding> forced, RegexSyntax syntax)
    : m_searchText(searchText), m_regularExpression(regularExpression), m_ignoreCase(ignoreCase), m_forced(forced) {
    if (regularExpression && syntax == RegexSyntax::Perl) {
        m_perl = std::make_unique<PerlLineTest>(searchText, ignoreCase);
        m_dependsOnEncoding = true;
    } else if (regularExpression) {
        MakeRegexTest();
    } else {
        MakePlainTest();
    }
}

bool LineTest::IsValid() const {
    if (m_perl)
        return m_perl->IsValid();
    return !m_regularExpression || m_pattern.IsValid();
}

std::string LineTest::ErrorText() const { return m_perl ? m_perl->ErrorText() : std::string(); }

// A file that is no UTF-8 reads in the forced code page, or else in the ANSI set.
TextEncoding LineTest::EncodingOf(bool utf8) const {
    if (utf8)
        return TextEncoding::Utf8;
    return m_forced == TextEncoding::Oem ? TextEncoding::Oem : TextEncoding::Ansi;
}

PerlMatcher* LineTest::BlockMatcher(bool utf8) const {
    return m_perl ? m_perl->BlockMatcher(EncodingOf(utf8)) : nullptr;
}

void LineTest::MakePlainTest() {
    const FoldTable& fold = m_ignoreCase ? kAnsiUpper : kNoFold;
    m_candidates = LiteralFinder(FoldText(m_searchText, fold), fold);
    m_lineFinders[0] = m_lineFinders[1] = m_candidates;
    m_candidateDecides = true;
    if (!m_ignoreCase || IsAscii(m_searchText))
        return;  // ASCII letters fold alike in every encoding
    m_dependsOnEncoding = true;
    m_candidateDecides = false;
    m_candidates = LiteralFinder(FoldText(m_searchText, kEitherEncodingFold), kEitherEncodingFold);
    m_lineFinders[1] = LiteralFinder(FoldText(m_searchText, kUtf8LooseLower), kUtf8LooseLower);
    m_lineFinderDecides[1] = LooseFoldDecides(m_searchText);
    m_utf8Folded = FoldUtf8Text(m_searchText);
}

void LineTest::MakeRegexTest() {
    m_pattern = CompiledPattern(m_searchText, m_ignoreCase);
    if (!m_pattern.IsValid())
        return;
    if (m_ignoreCase)
        m_utf8Pattern = CompiledPattern(m_searchText, true, true);
    m_dependsOnEncoding = !ReadsTheSameInEveryEncoding(m_pattern.Chain());
    // The UTF-8 literal differs from the code-page one only where a Latin-1 letter folded,
    // and the joined fold folds those bytes together.
    const std::string literal = RequiredLiteral(m_pattern.Chain());
    const FoldTable& fold = !m_ignoreCase ? kNoFold : IsAscii(literal) ? kAsciiLower : kEitherEncodingFold;
    m_candidates = LiteralFinder(FoldText(literal, fold), fold);
}

bool LineTest::PassesPlain(std::string_view line, bool utf8) const {
    const LiteralFinder& finder = m_lineFinders[utf8];
    std::size_t at = finder.Find(line.data(), line.size(), 0);
    if (m_lineFinderDecides[utf8])
        return at != LiteralFinder::npos;
    for (; at != LiteralFinder::npos; at = finder.Find(line.data(), line.size(), at + 1))
        if (MatchesUtf8Folded(line, at, m_utf8Folded))
            return true;
    return false;
}

bool LineTest::Passes(std::string_view line, bool utf8) const {
    if (m_perl)
        return m_perl->Passes(line, EncodingOf(utf8));
    if (!m_regularExpression)
        return PassesPlain(line, utf8);
    if (!m_pattern.IsValid())
        return false;
    if (!m_ignoreCase)
        return MatchLineFrom(line, m_pattern.Chain(), 0, utf8).start != kNoMatch;
    m_folded.assign(line);
    FoldLetters(m_folded, utf8);
    return MatchLineFrom(m_folded, (utf8 ? m_utf8Pattern : m_pattern).Chain(), 0, utf8).start != kNoMatch;
}

LineTest MakeLineTest(const FindInFilesRequest& request) {
    return LineTest(request.searchText, request.ignoreCase, request.regularExpression, request.encoding,
                    request.syntax);
}

}  // namespace lum
