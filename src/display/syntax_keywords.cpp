#include "display/syntax_keywords.h"

#include <algorithm>
#include <cstddef>

namespace lum {
namespace {

struct Entry {
    std::string_view word;
    SyntaxClass syntaxClass = SyntaxClass::Plain;
};

constexpr std::size_t kEntryCount = kPreprocessorTable.size() + kCKeywordTable.size() + kCppKeywordTable.size();

// All three tables in one array, ordered by first byte, then length, so that a look-up
// reads only the entries that start like the word and stops at the first longer one.
constexpr std::array<Entry, kEntryCount> kEntries = [] {
    std::array<Entry, kEntryCount> all{};
    std::size_t n = 0;
    for (std::string_view word : kPreprocessorTable)
        all[n++] = {word, SyntaxClass::Preprocessor};
    for (std::string_view word : kCKeywordTable)
        all[n++] = {word, SyntaxClass::CKeyword};
    for (std::string_view word : kCppKeywordTable)
        all[n++] = {word, SyntaxClass::CppKeyword};
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        if (a.word[0] != b.word[0])
            return a.word[0] < b.word[0];
        if (a.word.size() != b.word.size())
            return a.word.size() < b.word.size();
        return a.word < b.word;
    });
    return all;
}();

// Merging the tables keeps the "first table wins" rule only while no word is in two of
// them; an empty entry would mean a table lost a word.
constexpr bool TablesAreDisjointAndFull() {
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        if (kEntries[i].word.empty())
            return false;
        if (i > 0 && kEntries[i].word == kEntries[i - 1].word)
            return false;
    }
    return true;
}
static_assert(TablesAreDisjointAndFull());

struct Bucket {
    std::uint8_t begin = 0;
    std::uint8_t end = 0;
};
static_assert(kEntryCount < 256);

// The entries [begin, end) of kEntries that start with each byte.
constexpr std::array<Bucket, 256> kBuckets = [] {
    std::array<Bucket, 256> buckets{};
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        Bucket& bucket = buckets[static_cast<unsigned char>(kEntries[i].word[0])];
        if (bucket.begin == bucket.end)
            bucket.begin = static_cast<std::uint8_t>(i);
        bucket.end = static_cast<std::uint8_t>(i + 1);
    }
    return buckets;
}();

constexpr std::size_t kLongestEntry = [] {
    std::size_t longest = 0;
    for (const Entry& entry : kEntries)
        longest = std::max(longest, entry.word.size());
    return longest;
}();

}  // namespace

SyntaxClass LookupKeyword(std::string_view word) {
    if (word.empty() || word.size() > kLongestEntry)
        return SyntaxClass::Plain;
    const Bucket bucket = kBuckets[static_cast<unsigned char>(word[0])];
    for (std::size_t i = bucket.begin; i < bucket.end; ++i) {
        const Entry& entry = kEntries[i];
        if (entry.word.size() > word.size())
            break;
        if (entry.word.size() == word.size() && entry.word == word)
            return entry.syntaxClass;
    }
    return SyntaxClass::Plain;
}

}  // namespace lum
