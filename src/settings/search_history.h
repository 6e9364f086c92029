#pragma once
// The history of the toolbar's search box in [Search]: key n (0..9) holds the text of entry
// n, key "Dn" the option word stored with it. Entry 0 is the most recent.

#include <cstdint>
#include <string>
#include <vector>

namespace lum {

class Profile;

struct SearchHistoryEntry {
    std::string text;
    std::uint16_t optionWord;

    bool operator==(const SearchHistoryEntry&) const = default;
};

inline constexpr int kSearchHistorySize = 10;
inline constexpr std::uint16_t kDefaultSearchOptionWord = 2;

// The stored entries, most recent first; keys with an empty text are skipped.
std::vector<SearchHistoryEntry> LoadSearchHistory(const Profile& profile);
// Writes entry i as key i and "Di" for the first ten entries, in one replacement of the
// file. Keys beyond the entries given keep what an earlier run left there.
void SaveSearchHistory(Profile& profile, const std::vector<SearchHistoryEntry>& entries);

}  // namespace lum
