/*
 * Checks how the open dialog's file filters are read from the numbered keys of [Extensions], and
 * when the built-in list takes their place. The fixture writes a section to a temporary profile,
 * loads it into a shared list and returns the loader's count, so a test looks at both the count
 * and the list. Two limits are covered: a character budget that ends the list, and the size of the
 * dialog's block, which shortens or drops a value that is too long.
 */
#include "settings/extension_filters.h"

#include <gtest/gtest.h>

#include "settings/profile.h"
#include "support/temp_dir.h"

namespace lum {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of FileFilter. In the unnamed namespace below it would not be found.
void PrintTo(const FileFilter& filter, std::ostream* out) {
    *out << '"' << filter.description << "\" / \"" << filter.mask << '"';
}

namespace {

class ExtensionFiltersTest : public ::testing::Test {
protected:
    // Replaces the whole profile, so nothing is left from an earlier call in the same test. The
    // result counts the entries taken from the section; 0 means that filters now holds the
    // built-in list.
    int Build(const std::string& section) {
        test::WriteFileBytes(path, "[Extensions]\n" + section);
        Profile profile(path);
        return LoadExtensionFilters(profile, filters);
    }
    // Bytes the list takes in the open dialog's block, the closing extra zero included.
    std::size_t BlockSize() const {
        // The count starts at 1 for the closing zero, then each filter adds two strings with a
        // zero after each. One filter "A" with "*.a" takes 1 + 2 + 4 = 7 bytes.
        std::size_t size = 1;
        for (const FileFilter& f : filters)
            size += f.description.size() + 1 + f.mask.size() + 1;
        return size;
    }

    // Declared before path, whose initialiser calls it; members are built in the order of their
    // declaration.
    test::TempDir dir;
    std::string path = dir.File("LUM.INI");
    // The stale entry shows up in the comparisons if a load adds to the list instead of replacing
    // it.
    std::vector<FileFilter> filters{{"stale", "*.old"}};
};

TEST_F(ExtensionFiltersTest, BuiltInListIsTheDefault) {
    const std::vector<FileFilter> expected = {
        {"C/C++ Sources and Headers", "*.c;*.cpp;*.h"},
        {"C/C++ Source", "*.c;*.cpp"},
        {"Headers", "*.h"},
        {"Resource Scripts", "*.rc;*.dlg"},
        {"Module Definitions", "*.def"},
        {"Make Files", "*.mak"},
        {"Ini Files", "*.ini"},
        {"Text files", "*.txt;*.doc"},
        {"All Files", "*.*"},
    };
    EXPECT_EQ(BuiltInFileFilters(), expected);
    Profile missing(dir.File("none.ini"));
    // The count is 0 although filters gets nine entries, since built-in ones are not counted.
    EXPECT_EQ(LoadExtensionFilters(missing, filters), 0);
    EXPECT_EQ(filters, expected);
}

TEST_F(ExtensionFiltersTest, SectionCases) {
    const std::vector<FileFilter> builtIn = BuiltInFileFilters();
    // Keys are read from 1 upwards, and the first one that is missing, empty or without a
    // semicolon ends the list. So 5=E is not reached, and a section that starts at 2 gives the
    // built-in list. The value is split at its first semicolon, and either half may be empty.
    // Blanks are trimmed only at the ends of the whole value, which is why "Padded " keeps its
    // own.
    struct Case {
        const char* section;
        int count;
        std::vector<FileFilter> expected;  // empty: the built-in list
    } cases[] = {
        {"1=Sources;*.c;*.cpp\n2=no separator here\n3=Later;*.x\n", 1, {{"Sources", "*.c;*.cpp"}}},
        {"2=Headers;*.h\n", 0, {}},
        {"1=\n2=Headers;*.h\n", 0, {}},
        {"1=no separator\n2=Headers;*.h\n", 0, {}},
        {"1=A;*.a\n2=B;*.b\n3=C;*.c\n5=E;*.e\n", 3, {{"A", "*.a"}, {"B", "*.b"}, {"C", "*.c"}}},
        {"1=Empty mask;\n2=;*.nodesc\n", 2, {{"Empty mask", ""}, {"", "*.nodesc"}}},
        // A section an earlier version wrote stays as it is: nothing is put before it.
        {"1=C/C++ Source;*.c;*.cpp\n2=Headers;*.h\n", 2, {{"C/C++ Source", "*.c;*.cpp"}, {"Headers", "*.h"}}},
        {"1=  Padded ;*.p  \n", 1, {{"Padded ", "*.p"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Build(c.section), c.count) << c.section;
        EXPECT_EQ(filters, c.expected.empty() ? builtIn : c.expected) << c.section;
    }
}

TEST_F(ExtensionFiltersTest, BudgetEndsTheList) {
    // Each entry takes its length plus one of the 255-character budget; the entry that
    // reaches or passes the budget is the last one taken.
    struct Case {
        // With 50 characters an entry costs 51: four make 204, and the fifth reaches 255 and is
        // still taken. With 49 five make 250, so a sixth goes in. With 254 the first entry alone
        // uses up the budget.
        std::size_t length;
        int kept;
    } cases[] = {{50, 5}, {49, 6}, {40, 7}, {254, 1}};
    for (const Case& c : cases) {
        std::string section;
        // Twelve entries are more than any row keeps, so it is the budget that ends the list and
        // not the section.
        for (int n = 1; n <= 12; ++n) {
            std::string value = "D" + std::to_string(n) + ";*.";
            // Fills up with x until the whole value, description and semicolon included, has
            // exactly the length of the row.
            value += std::string(c.length - value.size(), 'x');
            section += std::to_string(n) + "=" + value + "\n";
        }
        EXPECT_EQ(Build(section), c.kept) << c.length;
        ASSERT_EQ(filters.size(), static_cast<std::size_t>(c.kept));
        EXPECT_EQ(filters.back().description, "D" + std::to_string(c.kept));
    }
}

// Counting from 1000 keeps each pattern at seven characters, so n patterns joined by semicolons
// take 8n - 1: 799 for the 100 used below.
std::string Patterns(int count) {
    std::string mask;
    for (int i = 0; i < count; ++i)
        mask += (i ? ";*.e" : "*.e") + std::to_string(1000 + i);
    return mask;
}

TEST_F(ExtensionFiltersTest, OverlongValueKeepsWholePatternsThatFit) {
    const std::string cases[] = {
        // 100 patterns of 7 characters: far more than the 512-byte block holds.
        "1=Many;" + Patterns(100) + "\n",
        // After a first entry of 200 characters only the room after it is left.
        "1=First;" + Patterns(24) + "\n2=Many;" + Patterns(100) + "\n",
    };
    for (const std::string& section : cases) {
        Build(section);
        ASSERT_FALSE(filters.empty());
        EXPECT_LE(BlockSize(), static_cast<std::size_t>(kFilterBufferSize)) << section;
        const FileFilter& last = filters.back();
        EXPECT_EQ(last.description, "Many");
        std::string all = Patterns(100);
        // The mask must really have been shortened. This also keeps the index in the check for the
        // semicolon inside the string.
        ASSERT_LT(last.mask.size(), all.size());
        EXPECT_EQ(all.compare(0, last.mask.size(), last.mask), 0);
        EXPECT_EQ(all[last.mask.size()], ';') << "a pattern was cut in half";
        // One more pattern would cost 8 bytes with its semicolon, so fewer than 8 may be left
        // free. In the first case 63 patterns take 503 characters and the block 510 of its 512
        // bytes; a 64th would need 518.
        EXPECT_GT(BlockSize(), static_cast<std::size_t>(kFilterBufferSize) - 8);
    }
}

TEST_F(ExtensionFiltersTest, ValueWithoutRoomForOnePatternIsDropped) {
    std::string longDescription(600, 'd');
    // Here the description alone is longer than the block. The entry is dropped whole, not
    // shortened, and the one before it stays.
    EXPECT_EQ(Build("1=A;*.a\n2=" + longDescription + ";*.x\n"), 1);
    EXPECT_EQ(filters, (std::vector<FileFilter>{{"A", "*.a"}}));
    EXPECT_EQ(Build("1=" + longDescription + ";*.x\n"), 0);
    EXPECT_EQ(filters, BuiltInFileFilters());
    // A single pattern that does not fit is not cut either, so nothing is left of the section and
    // the built-in list is used.
    EXPECT_EQ(Build("1=Big;*." + std::string(600, 'e') + "\n"), 0);
    EXPECT_EQ(filters, BuiltInFileFilters());
}

}  // namespace
}  // namespace lum
