#pragma once
// The files of a list that match a typed pattern, best first, for a window that filters
// as the person types. Each keystroke that adds to the pattern looks only at the matches
// of the pattern before it, and paths added to the list since the last call are looked at
// once: the pattern's characters must appear in order, so a longer pattern never matches
// a path the shorter one did not.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "project/path_list.h"

namespace lum {

struct RankedPath {
    std::uint32_t index = 0;  // in the list
    int score = 0;
};

class PathFilter {
public:
    // The best matches of pattern (folded, see FoldAscii) among the paths, at most limit,
    // best first: higher scores, then shorter paths, then paths in byte order.
    const std::vector<RankedPath>& Filter(const PathList& paths, std::string_view pattern, std::size_t limit);
    // How many paths the last pattern matched in all.
    std::size_t MatchCount() const { return m_matches.size(); }

private:
    void ScoreCandidates(const PathList& paths, std::string_view pattern);
    void AddNewPaths(const PathList& paths, std::string_view pattern);

    std::uint64_t m_serial = 0;  // of the list the matches are of; 0 for none
    std::size_t m_looked = 0;    // the paths of that list looked at
    std::string m_pattern;
    std::vector<RankedPath> m_matches;  // every match of m_pattern among the first m_looked paths
    std::vector<RankedPath> m_best;
};

}  // namespace lum
