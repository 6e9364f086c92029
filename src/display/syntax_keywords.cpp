#include "display/syntax_keywords.h"

#include <algorithm>
#include <cstddef>

namespace lum {
namespace {

struct Entry {
    std::string_view m_word;
    SyntaxClass m_class = SyntaxClass::Plain;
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
        if (a.m_word[0] != b.m_word[0])
            return a.m_word[0] < b.m_word[0];
        if (a.m_word.size() != b.m_word.size())
            return a.m_word.size() < b.m_word.size();
        return a.m_word < b.m_word;
    });
    return all;
}();

// Merging the tables keeps the "first table wins" rule only while no word is in two of
// them; an empty entry would mean a table lost a word.
constexpr bool TablesAreDisjointAndFull() {
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        if (kEntries[i].m_word.empty())
            return false;
        if (i > 0 && kEntries[i].m_word == kEntries[i - 1].m_word)
            return false;
    }
    return true;
}
static_assert(TablesAreDisjointAndFull());

struct Bucket {
    std::uint8_t m_begin = 0;
    std::uint8_t m_end = 0;
};
static_assert(kEntryCount < 256);

// The entries [begin, end) of kEntries that start with each byte.
constexpr std::array<Bucket, 256> kBuckets = [] {
    std::array<Bucket, 256> buckets{};
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        Bucket& bucket = buckets[static_cast<unsigned char>(kEntries[i].m_word[0])];
        if (bucket.m_begin == bucket.m_end)
            bucket.m_begin = static_cast<std::uint8_t>(i);
        bucket.m_end = static_cast<std::uint8_t>(i + 1);
    }
    return buckets;
}();

constexpr std::size_t kLongestEntry = [] {
    std::size_t longest = 0;
    for (const Entry& entry : kEntries)
        longest = std::max(longest, entry.m_word.size());
    return longest;
}();

}  // namespace

SyntaxClass LookupKeyword(std::string_view word) {
    if (word.empty() || word.size() > kLongestEntry)
        return SyntaxClass::Plain;
    const Bucket bucket = kBuckets[static_cast<unsigned char>(word[0])];
    for (std::size_t i = bucket.m_begin; i < bucket.m_end; ++i) {
        const Entry& entry = kEntries[i];
        if (entry.m_word.size() > word.size())
            break;
        if (entry.m_word.size() == word.size() && entry.m_word == word)
            return entry.m_class;
    }
    return SyntaxClass::Plain;
}

}  // namespace lum
