/*
 * Tests the list behind the file bar without any window: how groups and files turn into rows, how
 * masks pick files, and how the texts for properties and deletion are put together. The list tests
 * fill a temporary folder and call Refresh, which shows the groups closed; ToggleGroup then puts a
 * group's files under it or takes them away. It takes a row number, and rows shift with each
 * toggle, so a number in a test holds just for that step.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "frame/file_open_list.h"
#include "settings/extension_filters.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

using test::TempDir;
using test::WriteFileBytes;

// Asks the list for the text of each row, so the tests compare what a view would show rather than
// how the groups are stored.
std::vector<std::string> Texts(const FileOpenList& list) {
    std::vector<std::string> texts;
    for (std::size_t row = 0; row < list.Rows().size(); ++row)
        texts.push_back(list.TextOf(row));
    return texts;
}

std::vector<std::string> Names(const std::vector<FileEntry>& entries) {
    std::vector<std::string> names;
    for (const FileEntry& entry : entries)
        names.push_back(entry.name);
    return names;
}

class FileOpenListTest : public ::testing::Test {
protected:
    // Creates the files in the order given, which need not be sorted; the order in the list has to
    // come from the code under test.
    void Make(std::initializer_list<const char*> names) {
        for (const char* name : names)
            WriteFileBytes(dir.File(name), "x");
    }
    TempDir dir;
};

TEST_F(FileOpenListTest, AnEmptyDirectoryShowsEveryGroupClosedInListOrder) {
    FileOpenList list;
    list.Refresh(dir.Path(), BuiltInFileFilters());
    EXPECT_EQ(Texts(list),
              (std::vector<std::string>{"C/C++ Sources and Headers", "C/C++ Source", "Headers", "Resource Scripts",
                                        "Module Definitions", "Make Files", "Ini Files", "Text files", "All Files"}));
    for (const FileGroup& group : list.Groups())
        EXPECT_FALSE(group.expanded);
    EXPECT_EQ(list.Directory(), dir.Path());
}

TEST_F(FileOpenListTest, OpeningAGroupListsItsSortedFilesRightUnderItAndClosingRemovesThem) {
    Make({"B.c", "A.cpp", "README.txt", "main.h"});
    FileOpenList list;
    list.Refresh(dir.Path(), BuiltInFileFilters());
    // The first group holds the sources and the headers.
    ASSERT_TRUE(list.ToggleGroup(0));
    // at() throws when there are too few rows, so a short list fails the test instead of being
    // read past its end.
    EXPECT_EQ(Texts(list).at(1), "A.cpp");
    EXPECT_EQ(Texts(list).at(2), "B.c");
    EXPECT_EQ(Texts(list).at(3), "main.h");
    EXPECT_EQ(Texts(list).at(4), "C/C++ Source");
    // A row holds the group's index and the file's index within it, both from 0: row 2 is the
    // second file, B.c, of group 0.
    EXPECT_EQ(list.Rows().at(2), (FileRow{0, 1}));
    EXPECT_EQ(*list.PathOf(1), dir.Path() + "/A.cpp");
    EXPECT_FALSE(list.PathOf(0)) << "a group row names no file";
    // GroupRowOf leads from a file row back to the row of its group, here from row 2 to row 0.
    EXPECT_EQ(list.GroupRowOf(2), 0u);

    // "Headers" was row 2 and now stands at row 5, below the three files of the first group.
    // main.h is then listed twice, at rows 3 and 6, since a file may belong to several groups.
    ASSERT_TRUE(list.ToggleGroup(5));
    EXPECT_EQ(Texts(list).at(5), "Headers");
    EXPECT_EQ(Texts(list).at(6), "main.h");
    EXPECT_EQ(list.GroupRowOf(6), 5u);
    EXPECT_FALSE(list.ToggleGroup(1)) << "a file row is no group";

    // Closing the first group takes away just its own three files. "Headers" stays open with
    // main.h, which leaves 9 + 1 = 10 rows.
    ASSERT_TRUE(list.ToggleGroup(0));
    EXPECT_EQ(Texts(list).at(1), "C/C++ Source");
    EXPECT_EQ(Texts(list).at(2), "Headers");
    EXPECT_EQ(list.Rows().size(), 10u);

    list.Refresh(dir.Path(), BuiltInFileFilters());
    EXPECT_EQ(list.Rows().size(), 9u) << "a refresh closes every group";
}

TEST_F(FileOpenListTest, MatchingFollowsTheMasks) {
    Make({"b.TXT", "a.txt", "Zed.doc", "plain", ".hidden.txt", "x.c"});
    ::mkdir(dir.File("folder.txt").c_str(), 0755);
    struct Case {
        const char* masks;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"*.txt;*.doc", {"a.txt", "Zed.doc"}},                 // case-sensitive, no hidden names, no folders
        {"*.txt; *.TXT", {"a.txt", "b.TXT"}},                  // blanks around a mask are dropped
        {"*.c;x.*", {"x.c"}},                                  // a name matching two masks is listed once
        {"*", {"a.txt", "b.TXT", "plain", "x.c", "Zed.doc"}},  // sorted without case
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(ListMatchingFiles(dir.Path(), c.masks)), c.names) << c.masks;
    // A folder that cannot be read gives an empty list, not an error.
    EXPECT_TRUE(ListMatchingFiles(dir.File("missing"), "*").empty());
}

TEST_F(FileOpenListTest, ReadOnlyFilesAreMarked) {
    // Root may write to a file of mode 0444, which would hide the mark; the scope therefore covers
    // the listing too.
    test::OrdinaryUser user(dir.Path());
    Make({"open.c", "locked.c"});
    ::chmod(dir.File("locked.c").c_str(), 0444);
    const std::vector<FileEntry> entries = ListMatchingFiles(dir.Path(), "*.c");
    EXPECT_EQ(entries, (std::vector<FileEntry>{{"locked.c", true}, {"open.c", false}}));
}

TEST_F(FileOpenListTest, RelistFollowsTheDirectory) {
    Make({"a.c", "b.c"});
    FileOpenList list;
    // A single group of its own keeps the expected rows short: the group and the files under it.
    list.Refresh(dir.Path(), {{"C", "*.c"}});
    list.ToggleGroup(0);
    ::unlink(dir.File("a.c").c_str());
    Make({"c.c"});
    list.Relist(0);
    // Relist reads the folder again but leaves the group open, unlike Refresh, which closes it.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"C", "b.c", "c.c"}));
    list.Relist(5);  // no such group
    EXPECT_EQ(list.Rows().size(), 3u);
}

TEST(FileProperties, TextsOfTheDialog) {
    struct Case {
        std::string path;
        std::string shown;
    };
    // The path of 30 characters stays whole. The one of 40 keeps its first 3 and last 26
    // characters around three dots, 3 + 3 + 26 = 32, so the file name at the end survives.
    const Case cases[] = {
        {std::string(30, 'a'), std::string(30, 'a')},
        {"/home/user/projects/lum/src/frame/xx.cpp", "/ho...jects/lum/src/frame/xx.cpp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortenedPath(c.path), c.shown) << c.path;
    EXPECT_EQ(ShortenedPath(cases[1].path).size(), 32u);
    EXPECT_EQ(FormatSize(1234), "1234 bytes");

    std::tm when{};
    when.tm_year = 2024 - 1900;
    // Months count from 0 in std::tm, so 2 is March, shown as 03.
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 9;
    when.tm_min = 7;
    when.tm_sec = 3;
    // A negative value lets mktime find out whether summer time applies. The fields are local
    // time, so the expected text holds in any time zone.
    when.tm_isdst = -1;
    EXPECT_EQ(FormatModified(std::mktime(&when)), "09:07,03  05.03.2024");
}

TEST(FileProperties, ReadFromTheFile) {
    TempDir dir;
    WriteFileBytes(dir.File("f.txt"), "hello");
    const std::optional<FileProperties> properties = ReadFileProperties(dir.File("f.txt"));
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->size, "5 bytes");
    // The temporary path can have any length, so the expected name goes through the same
    // shortening.
    EXPECT_EQ(properties->name, ShortenedPath(dir.File("f.txt")));
    EXPECT_FALSE(ReadFileProperties(dir.File("gone")));
}

TEST(FileProperties, DeleteQuestionNamesOneFileOrCountsSeveral) {
    EXPECT_EQ(DeleteQuestion({"a.c"}), "Delete the file a.c?");
    EXPECT_EQ(DeleteQuestion({"a.c", "b.c"}), "Delete the 2 selected files?");
}

}  // namespace
}  // namespace lum
