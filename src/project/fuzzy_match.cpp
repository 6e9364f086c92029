#include "project/fuzzy_match.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace lum {
namespace {

// The weights, in the units of one matched character.
constexpr int kMatch = 16;
constexpr int kGapStart = 3;
constexpr int kGapExtension = 1;
// Bonuses of a matched character by where it stands.
constexpr int kFileNameStart = 10;
constexpr int kComponentStart = 9;
constexpr int kWordStart = 8;
constexpr int kCamelOrDigit = 7;
// The least a character right after the previous matched one gets; a run of them gets the
// bonus of the character that started it, so that "buf" found as a whole word outscores
// b_u_f spread over word starts.
constexpr int kConsecutive = 4;
// Every matched character of the file name itself (after the last "/").
constexpr int kInFileName = 2;
// The first character's bonus counts twice: where a match begins says most.
constexpr int kFirstCharFactor = 2;

constexpr int kNone = INT_MIN / 4;

bool IsSmall(char c) { return c >= 'a' && c <= 'z'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordSeparator(char c) { return c == '_' || c == '-' || c == '.' || c == ' '; }

// The bonus of the character at j for where it stands in path.
int PlaceBonus(std::string_view path, std::size_t j, std::size_t nameStart) {
    if (j == nameStart)
        return kFileNameStart;
    if (j == 0 || path[j - 1] == '/')
        return kComponentStart;
    const char before = path[j - 1];
    const char here = path[j];
    if (IsWordSeparator(before))
        return kWordStart;
    if ((IsSmall(before) && IsCapital(here)) || (!IsDigit(before) && IsDigit(here)))
        return kCamelOrDigit;
    return 0;
}

// Scratch rows of the scoring, kept per thread so that scoring a list allocates nothing.
struct Scratch {
    std::vector<std::size_t> first, last;
    std::vector<int> place, score, nextScore, chunk, nextChunk;
    std::size_t nameStart = 0;

    int NameBonus(std::size_t j) const { return j >= nameStart ? kInFileName : 0; }
};

// first[i] and last[i]: the earliest and latest places pattern character i can match at in
// any complete match; false when there is none.
bool FindBounds(std::string_view pattern, std::string_view folded, Scratch& s) {
    const std::size_t m = pattern.size();
    s.first.resize(m);
    s.last.resize(m);
    std::size_t at = 0;
    for (std::size_t i = 0; i < m; ++i, ++at) {
        at = folded.find(pattern[i], at);
        if (at == std::string_view::npos)
            return false;
        s.first[i] = at;
    }
    std::size_t end = folded.size();
    for (std::size_t i = m; i-- > 0;) {
        end = folded.rfind(pattern[i], end - 1);
        s.last[i] = end;
    }
    return true;
}

// One row of the table: the best score of pattern[0..i] with character i matched at j,
// from the row of character i - 1. A gap before j costs kGapStart and kGapExtension for
// every further skipped character; run keeps the best gapped predecessor as j advances.
void ScoreRow(std::size_t i, std::string_view pattern, std::string_view folded, Scratch& s) {
    const std::size_t from = s.first[i - 1], to = s.last[i - 1];
    int run = kNone;
    for (std::size_t j = from + 1; j <= s.last[i]; ++j) {
        run = run == kNone ? kNone : run - kGapExtension;
        if (j >= from + 2 && j - 2 <= to && s.score[j - 2] != kNone)
            run = std::max(run, s.score[j - 2] - kGapStart);
        if (j < s.first[i])
            continue;
        s.nextScore[j] = kNone;
        if (folded[j] != pattern[i])
            continue;
        const int own = s.place[j];
        const int base = kMatch + s.NameBonus(j);
        int best = run == kNone ? kNone : run + base + own;
        int chunk = own;
        if (j - 1 <= to && s.score[j - 1] != kNone) {
            const int inherited = std::max({own, s.chunk[j - 1], kConsecutive});
            const int consecutive = s.score[j - 1] + base + inherited;
            if (consecutive >= best) {
                best = consecutive;
                chunk = std::max(own, s.chunk[j - 1]);
            }
        }
        s.nextScore[j] = best;
        s.nextChunk[j] = chunk;
    }
}

}  // namespace

std::string FoldAscii(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        c = FoldAscii(c);
    return folded;
}

std::optional<int> FuzzyScore(std::string_view pattern, std::string_view path, std::string_view folded) {
    const std::size_t m = pattern.size();
    if (m == 0)
        return 0;
    if (m > folded.size())
        return std::nullopt;
    thread_local Scratch s;
    if (!FindBounds(pattern, folded, s))
        return std::nullopt;

    const std::size_t n = folded.size();
    const std::size_t slash = path.rfind('/');
    s.nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    for (auto* row : {&s.place, &s.score, &s.nextScore, &s.chunk, &s.nextChunk})
        row->resize(n);
    for (std::size_t j = s.first[0]; j <= s.last[m - 1]; ++j)
        s.place[j] = PlaceBonus(path, j, s.nameStart);
    for (std::size_t j = s.first[0]; j <= s.last[0]; ++j) {
        s.chunk[j] = s.place[j];
        s.score[j] = folded[j] == pattern[0] ? kMatch + s.NameBonus(j) + kFirstCharFactor * s.place[j] : kNone;
    }
    for (std::size_t i = 1; i < m; ++i) {
        ScoreRow(i, pattern, folded, s);
        std::swap(s.score, s.nextScore);
        std::swap(s.chunk, s.nextChunk);
    }
    int best = kNone;
    for (std::size_t j = s.first[m - 1]; j <= s.last[m - 1]; ++j)
        best = std::max(best, s.score[j]);
    return best;
}

std::optional<int> FuzzyScore(std::string_view pattern, std::string_view path) {
    return FuzzyScore(FoldAscii(pattern), path, FoldAscii(path));
}

}  // namespace lum
