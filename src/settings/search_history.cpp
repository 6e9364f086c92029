#include "settings/search_history.h"

#include <algorithm>

#include "settings/profile.h"

namespace lum {
namespace {

constexpr const char* kSection = "Search";

std::string TextKey(int n) { return std::to_string(n); }
std::string OptionKey(int n) {
    std::string key(1, 'D');
    return key.append(std::to_string(n));
}

}  // namespace

std::vector<SearchHistoryEntry> LoadSearchHistory(const Profile& profile) {
    // Read from the oldest key down, each entry going on top, as the search box fills.
    std::vector<SearchHistoryEntry> entries;
    for (int n = kSearchHistorySize - 1; n >= 0; --n) {
        std::string text = profile.GetString(kSection, TextKey(n));
        if (text.empty())
            continue;
        // The option word is 16 bits wide; a larger number in the file keeps its low bits.
        auto word = static_cast<std::uint16_t>(profile.GetInt(kSection, OptionKey(n), kDefaultSearchOptionWord));
        entries.insert(entries.begin(), {std::move(text), word});
    }
    return entries;
}

void SaveSearchHistory(Profile& profile, const std::vector<SearchHistoryEntry>& entries) {
    Profile::Batch batch(profile);
    int count = std::min(static_cast<int>(entries.size()), kSearchHistorySize);
    for (int i = 0; i < count; ++i) {
        const SearchHistoryEntry& entry = entries[static_cast<std::size_t>(i)];
        profile.WriteString(kSection, TextKey(i), entry.text);
        profile.WriteInt(kSection, OptionKey(i), entry.optionWord);
    }
}

}  // namespace lum
