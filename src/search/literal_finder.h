#pragma once
// Fast search of one byte string in a text, exactly or through a case-folding table. The
// searches use it to find candidate lines before the line test proper, so it must be
// exact: every position it reports matches, and it misses none.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "search/ansi_case.h"

namespace lum {

class LiteralFinder {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // An empty needle: matches at every position.
    LiteralFinder();
    // Position i matches when fold[text[i + j]] == needle[j] for every j; the needle is
    // given folded already. A needle byte that no byte folds to can never match.
    LiteralFinder(std::string_view needle, const FoldTable& fold);

    // The first match at or after from that lies wholly in [0, size), or npos.
    std::size_t Find(const char* text, std::size_t size, std::size_t from) const;

    std::size_t Length() const { return m_needle.size(); }

private:
    bool MatchesAt(const unsigned char* p) const;
    std::size_t FindByMemchr(const unsigned char* text, std::size_t from, std::size_t last) const;
    void ChooseProbes();

    std::string m_needle;
    FoldTable m_fold;
    bool m_exact = true;
    bool m_impossible = false;
    // Two places of the needle, chosen as rare as possible, and the bytes that fold to the
    // needle's byte there (two of them at most; the second may repeat the first). Candidates
    // are tested at these two places first, 16 or 32 positions at once where the processor
    // allows; without such places (a fold with more than two bytes per letter) every
    // position is compared in full.
    std::size_t m_probe[2] = {0, 0};
    std::uint8_t m_probeBytes[2][2] = {{0, 0}, {0, 0}};
    bool m_wideScan = false;
};

}  // namespace lum
