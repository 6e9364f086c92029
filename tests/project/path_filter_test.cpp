/*
 * Compares the filter behind a typed pattern with a plain reference that scores the whole list and
 * sorts it. One PathFilter lives through a series of patterns while its list grows, since what it
 * may keep from one call to the next is where it could go wrong. The reference takes its scores
 * from FuzzyScore, so the tests judge which paths are chosen, their order and their count, not the
 * scores.
 */
#include "project/path_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "project/fuzzy_match.h"

namespace lum {
namespace {

// Every path scored afresh and sorted: what the filter must give, however it got there.
std::vector<std::string> Expected(const PathList& paths, const std::string& pattern, std::size_t limit) {
    struct Scored {
        std::string path;
        int score;
    };
    std::vector<Scored> all;
    for (std::size_t i = 0; i < paths.Size(); ++i)
        if (std::optional<int> score = FuzzyScore(pattern, paths.Path(i)))
            all.push_back({std::string(paths.Path(i)), *score});
    // Higher score first, then the shorter path, then byte order. Only equal paths can tie, so the
    // result is fixed although std::sort does not keep the order of equal elements.
    std::sort(all.begin(), all.end(), [](const Scored& a, const Scored& b) {
        if (a.score != b.score)
            return a.score > b.score;
        if (a.path.size() != b.path.size())
            return a.path.size() < b.path.size();
        return a.path < b.path;
    });
    std::vector<std::string> best;
    for (std::size_t i = 0; i < std::min(limit, all.size()); ++i)
        best.push_back(all[i].path);
    return best;
}

// Turns ranks back into text. A rank holds an index, so paths must be the list that was filtered.
std::vector<std::string> Shown(const PathList& paths, const std::vector<RankedPath>& ranked) {
    std::vector<std::string> shown;
    for (const RankedPath& r : ranked)
        shown.emplace_back(paths.Path(r.index));
    return shown;
}

// Eight characters in short paths, so that a pattern like "ab/" finds many matches, many equal
// scores and even equal paths. The letter range 0 to 7 stops before the array's closing NUL.
std::string RandomPath(std::mt19937& random) {
    static const char kLetters[] = "abcAB_./";
    std::uniform_int_distribution<int> length(1, 14), letter(0, 7);
    std::string path;
    for (int n = length(random); n > 0; --n)
        path += kLetters[letter(random)];
    return path;
}

TEST(FileFilterTest, TypingDeletingAndAGrowingListGiveWhatAFreshFilterGives) {
    // A fixed seed, so a failure comes back on the next run.
    std::mt19937 random(29);
    PathList paths;
    for (int i = 0; i < 3000; ++i)
        paths.Add(RandomPath(random));
    PathFilter filter;
    // Typed letter by letter, with a deletion, a list that grows between keystrokes and a
    // pattern that starts over.
    const char* typed[] = {"", "a", "ab", "ab/", "ab/c", "ab/", "ab/.", "b", "ba", "bab", "x"};
    for (const char* pattern : typed) {
        // The list grows before each pattern, from 3000 paths to 5200 at the end. Narrowing the
        // last matches is therefore not enough even when a letter was only added: the new paths
        // have to be looked at too.
        for (int i = 0; i < 200; ++i)
            paths.Add(RandomPath(random));
        const std::string folded = FoldAscii(pattern);
        const std::vector<RankedPath>& ranked = filter.Filter(paths, folded, 50);
        EXPECT_EQ(Shown(paths, ranked), Expected(paths, folded, 50)) << '"' << pattern << '"';
        // MatchCount covers all matches, not just the 50 that are returned, so it is counted here
        // without the limit.
        std::size_t matches = 0;
        for (std::size_t i = 0; i < paths.Size(); ++i)
            matches += FuzzyScore(folded, paths.Path(i)).has_value();
        EXPECT_EQ(filter.MatchCount(), matches) << '"' << pattern << '"';
    }
}

TEST(FileFilterTest, ANewListIsFilteredWhole) {
    PathList first;
    for (const char* path : {"a/one.c", "b/two.c"})
        first.Add(path);
    PathFilter filter;
    ASSERT_EQ(filter.Filter(first, "o", 10).size(), 2u);
    // The same pattern on a list read again: nothing of the old list's matches may stay.
    PathList second;
    // Three paths after a list of two: judged by pattern and size alone, this would look like the
    // old list grown by one. Only d/four.h has an "o".
    for (const char* path : {"c/three.h", "d/four.h", "e/five.h"})
        second.Add(path);
    EXPECT_EQ(Shown(second, filter.Filter(second, "o", 10)), (std::vector<std::string>{"d/four.h"}));
}

TEST(FileFilterTest, EqualScoresListShorterPathsFirstThenByBytes) {
    PathList paths;
    for (const char* path : {"deep/er/main.c", "b/main.c", "a/main.c", "main.c"})
        paths.Add(path);
    PathFilter filter;
    EXPECT_EQ(Shown(paths, filter.Filter(paths, "main", 10)),
              (std::vector<std::string>{"main.c", "a/main.c", "b/main.c", "deep/er/main.c"}));
    // An empty pattern matches each path, so length and bytes alone give the order; the limit cuts
    // the list to 2 while the count below stays 4.
    EXPECT_EQ(Shown(paths, filter.Filter(paths, "", 2)), (std::vector<std::string>{"main.c", "a/main.c"}));
    EXPECT_EQ(filter.MatchCount(), 4u);
}

}  // namespace
}  // namespace lum
