/*
 * Checks how search hits are written as lines, shown as list entries and read back into a file
 * name and line number, and how a file's modification time is renewed. FormatHitLine's output
 * feeds ResultListEntry, which drops the final line feed and turns tabs into spaces. Hits wait in
 * the global g_searchResults until TakeResultEntries converts and clears them.
 */
#include "search/search_hits.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

#include "support/temp_dir.h"

namespace lum {
namespace {

TEST(SearchHitsTest, HitLineAndListEntry) {
    const std::string line = FormatHitLine({"src/a.c", 12, "\tint main()\n"});
    EXPECT_EQ(line, "src/a.c: 12 \tint main()\n");
    EXPECT_EQ(ResultListEntry(line), "src/a.c: 12  int main()");
    EXPECT_EQ(ResultListEntry("a.c: 3 no line feed\tat the end"), "a.c: 3 no line feed at the end");
}

TEST(SearchHitsTest, TheCaptionCountsHitsAndFiles) {
    EXPECT_EQ(ResultsCaption(413, 27), "Search results - 413 hits in 27 files");
    EXPECT_EQ(ResultsCaption(1, 1), "Search results - 1 hit in 1 file");
    EXPECT_EQ(ResultsCaption(2, 1), "Search results - 2 hits in 1 file");
}

TEST(SearchHitsTest, TakingTheResultsEmptiesTheList) {
    g_searchResults = {"a.c: 1 x\n", "b.c: 2 \ty"};
    EXPECT_EQ(TakeResultEntries(), (std::vector<std::string>{"a.c: 1 x", "b.c: 2  y"}));
    EXPECT_TRUE(g_searchResults.empty());
}

TEST(SearchHitsTest, GotoReadsTheFileNameAndTheLineNumber) {
    struct Case {
        const char* entry;
        const char* name;
        long line;
    } cases[] = {
        {"main.c: 12 int main()", "main.c", 12},
        {"/src/a.c: 3 x: 4 y", "/src/a.c", 3},
        {"C:/SRC/A.C: 3 x", "C:/SRC/A.C", 3},
        // A name that holds ": " is read up to the ": " the hit line wrote.
        {"notes: draft.c: 7 text", "notes: draft.c", 7},
        {"odd: entry", "odd", 0},
        {"b.c: 9", "b.c", 9},
    };
    for (const Case& c : cases) {
        const std::optional<HitLocation> location = ParseHitLine(c.entry);
        ASSERT_TRUE(location) << c.entry;
        EXPECT_EQ(location->fileName, c.name) << c.entry;
        EXPECT_EQ(location->line, c.line) << c.entry;
    }
    EXPECT_FALSE(ParseHitLine("no separator here"));
}

TEST(SearchHitsTest, TouchSetsTheModificationTimeToNow) {
    test::TempDir dir;
    const std::string path = dir.File("a.c");
    test::WriteFileBytes(path, "x\n");
    // utimensat takes the access time first, then the modification time.
    const struct timespec old[2] = {{946684800, 0}, {946684800, 0}};  // 1 January 2000
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    // Taken before the touch, so the new time, compared in whole seconds, cannot be required to be
    // later than the call.
    const std::time_t before = std::time(nullptr);
    EXPECT_TRUE(TouchFile(path));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_GE(st.st_mtime, before);
    EXPECT_EQ(st.st_atime, 946684800);  // only the modification time changes
    EXPECT_EQ(test::ReadFileBytes(path), "x\n");
    // What cannot be opened for writing is left alone.
    EXPECT_FALSE(TouchFile(dir.File("missing.c")));
    EXPECT_FALSE(TouchFile(dir.Path()));
}

}  // namespace
}  // namespace lum
