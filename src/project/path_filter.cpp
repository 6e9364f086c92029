/*
 * Keeps every match of the last pattern and brings that set up to date on each call. Filter
 * decides whether the old matches still serve, narrows them if the pattern grew, then scores the
 * paths not yet looked at and ranks a copy. The reference it returns is to a member that the next
 * call overwrites.
 */
#include "project/path_filter.h"

#include <algorithm>

#include "project/fuzzy_match.h"

namespace lum {

void PathFilter::ScoreCandidates(const PathList& paths, std::string_view pattern) {
    std::size_t kept = 0;
    for (const RankedPath& candidate : m_matches) {
        // Matches are kept in place, since kept never passes the one being read.
        if (std::optional<int> score = FuzzyScore(pattern, paths.Path(candidate.index), paths.Folded(candidate.index)))
            m_matches[kept++] = {candidate.index, *score};
    }
    m_matches.resize(kept);
}

void PathFilter::AddNewPaths(const PathList& paths, std::string_view pattern) {
    for (std::size_t i = m_looked; i < paths.Size(); ++i) {
        if (std::optional<int> score = FuzzyScore(pattern, paths.Path(i), paths.Folded(i)))
            m_matches.push_back({static_cast<std::uint32_t>(i), *score});
    }
    m_looked = paths.Size();
}

const std::vector<RankedPath>& PathFilter::Filter(const PathList& paths, std::string_view pattern, std::size_t limit) {
    const bool sameList = m_serial == paths.Serial() && m_looked <= paths.Size();
    // Going from "ab" to "abc" narrows the matches; going back to "ab" starts over.
    if (!sameList || !pattern.starts_with(m_pattern)) {
        m_matches.clear();
        m_looked = 0;
    } else if (pattern != m_pattern) {
        ScoreCandidates(paths, pattern);
    }
    m_serial = paths.Serial();
    m_pattern = pattern;
    AddNewPaths(paths, pattern);

    const auto better = [&paths](const RankedPath& a, const RankedPath& b) {
        if (a.score != b.score)
            return a.score > b.score;
        const std::string_view x = paths.Path(a.index), y = paths.Path(b.index);
        if (x.size() != y.size())
            return x.size() < y.size();
        return x < y;
    };
    m_best = m_matches;
    const std::size_t shown = std::min(limit, m_best.size());
    if (shown < m_best.size()) {
        // Moves the best ones to the front unsorted, so that only those shown are sorted.
        std::nth_element(m_best.begin(), m_best.begin() + static_cast<std::ptrdiff_t>(shown), m_best.end(), better);
        m_best.resize(shown);
    }
    std::sort(m_best.begin(), m_best.end(), better);
    return m_best;
}

}  // namespace lum
