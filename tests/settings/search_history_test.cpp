/*
 * Checks how search texts and their option words are kept in [Search], as ten numbered keys with a
 * D key beside each. Loading passes over gaps, and saving writes only the entries it is given, so
 * older texts in the higher places come back on the next load.
 */
#include "settings/search_history.h"

#include <gtest/gtest.h>

#include "settings/profile.h"
#include "support/temp_dir.h"

namespace lum {

// Has to stay in the namespace of SearchHistoryEntry, where GoogleTest's lookup finds it.
void PrintTo(const SearchHistoryEntry& entry, std::ostream* out) {
    *out << '"' << entry.text << "\" D" << entry.optionWord;
}

namespace {

class SearchHistoryTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.File("LUM.INI");
};

TEST_F(SearchHistoryTest, LoadSkipsEmptyKeysAndDefaultsTheOptionWord) {
    test::WriteFileBytes(path, "[search]\n0=\n1=first\nd1=5\n5=second\n9=last\nD9=70001\n10=never\n");
    Profile profile(path);
    // An empty or missing number is skipped and does not end the list. Entry 5 has no D key and
    // gets 2. Of 70001 only the low 16 bits stay, which is 4465. Key 10 lies beyond the ten
    // places.
    EXPECT_EQ(LoadSearchHistory(profile),
              (std::vector<SearchHistoryEntry>{{"first", 5}, {"second", 2}, {"last", 70001 & 0xFFFF}}));
    Profile missing(dir.File("none.ini"));
    EXPECT_TRUE(LoadSearchHistory(missing).empty());
}

TEST_F(SearchHistoryTest, SaveWritesTheCurrentEntriesAndLeavesOlderKeys) {
    std::string before = "[Search]\n";
    for (int n = 0; n < 10; ++n)
        before += std::to_string(n) + "=old" + std::to_string(n) + "\nD" + std::to_string(n) + "=1\n";
    test::WriteFileBytes(path, before);
    Profile profile(path);
    // Three entries replace places 0 to 2. The seven places after them are neither removed nor
    // moved.
    SaveSearchHistory(profile, {{"new0", 2}, {"new1", 6}, {"new2", 0}});

    std::string expected = "[Search]\n0=new0\nD0=2\n1=new1\nD1=6\n2=new2\nD2=0\n";
    for (int n = 3; n < 10; ++n)
        expected += std::to_string(n) + "=old" + std::to_string(n) + "\nD" + std::to_string(n) + "=1\n";
    EXPECT_EQ(test::ReadFileBytes(path), expected);

    std::vector<SearchHistoryEntry> next = LoadSearchHistory(profile);
    ASSERT_EQ(next.size(), 10u);
    // The next load therefore gives a mix: the three new entries first, then the old ones from
    // place 3 on.
    EXPECT_EQ(next[0], (SearchHistoryEntry{"new0", 2}));
    EXPECT_EQ(next[2], (SearchHistoryEntry{"new2", 0}));
    EXPECT_EQ(next[3], (SearchHistoryEntry{"old3", 1}));
    EXPECT_EQ(next[9], (SearchHistoryEntry{"old9", 1}));
}

TEST_F(SearchHistoryTest, OnlyTenEntriesAreKept) {
    std::vector<SearchHistoryEntry> many;
    for (int i = 0; i < 12; ++i)
        many.push_back({"text" + std::to_string(i), 2});
    Profile profile(path);
    SaveSearchHistory(profile, many);
    // Ten texts and ten option words make 20 keys; the last two of the twelve entries are dropped.
    EXPECT_EQ(profile.KeyNames("Search").size(), 20u);
    EXPECT_FALSE(profile.Find("Search", "10"));
    EXPECT_EQ(LoadSearchHistory(profile), std::vector<SearchHistoryEntry>(many.begin(), many.begin() + 10));
}

}  // namespace
}  // namespace lum
