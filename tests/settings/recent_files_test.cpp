/*
 * Checks the list of recent files: its order and limit, its way through the numbered keys of the
 * profile, and the text of its menu entries.
 */
#include "settings/recent_files.h"

#include <gtest/gtest.h>

#include "settings/profile.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

TEST(RecentFileListTest, NewestFirstWithoutDuplicatesAtMostFour) {
    RecentFileList list;
    for (const char* p : {"/a", "/b", "/c", "/d", "/b", "/e"})
        list.Add(p);
    // After four entries the list is d, c, b, a. Adding /b again moves it to the front, and /e
    // then pushes out /a, the oldest.
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/e", "/b", "/d", "/c"}));
    list.Remove(1);
    // An index past the end is ignored.
    list.Remove(7);
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/e", "/d", "/c"}));
}

TEST(RecentFileListTest, SavedAndLoadedThroughTheProfile) {
    test::TempDir dir;
    test::WriteFileBytes(dir.File("LUM.INI"), "[Recent File List]\nFile1=/x.c\nFile4=/old.c\n");
    Profile profile(dir.File("LUM.INI"));
    RecentFileList list;
    list.Load(profile);
    // The gap at File2 and File3 is skipped, so /old.c moves up to second place.
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/x.c", "/old.c"}));
    list.Add("/y.c");
    list.Remove(2);
    list.Save(profile);
    // Saving numbers the entries afresh from 1 and removes the File4 key, which would otherwise
    // come back on the next load.
    EXPECT_EQ(test::ReadFileBytes(dir.File("LUM.INI")), "[Recent File List]\nFile1=/y.c\nFile2=/x.c\n");
}

TEST(RecentFileListTest, MenuTextNumbersAndKeepsAmpersands) {
    // The number counts from 1 and is the shortcut; an ampersand in the path is doubled so that
    // the menu shows it.
    EXPECT_EQ(RecentFileList::MenuText(0, "/src/a&b.c"), "&1 /src/a&&b.c");
    EXPECT_EQ(RecentFileList::MenuText(3, "x"), "&4 x");
}

}  // namespace
}  // namespace lum
