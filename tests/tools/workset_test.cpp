/*
 * Checks the list of files called a workset, in memory and on disk. Names and entry paths are
 * built first, then entries are added, merged and removed while the list stays sorted and free of
 * repeats. The file tests write raw bytes to a temporary folder, read them into a workset that
 * already has content, and compare both status and entries. Writing is checked by the exact bytes,
 * one path to a line.
 */
#include "tools/workset.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

using Entries = std::vector<std::string>;

// The ending is added unless the file name already contains ".set" in any letter case, even in the
// middle. "my.settings" in a folder name does not count, and "projset" lacks the dot.
TEST(WorksetNameTest, Rules) {
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"proj", "proj.set"},
        {"/home/me/proj", "/home/me/proj.set"},
        {"/home/me/Proj", "/home/me/Proj.set"},  // the case is kept
        {"MY.SETUP", "MY.SETUP"},                // already contains ".set"
        {"a.SET", "a.SET"},
        {"x.Set.bak", "x.Set.bak"},
        {"proj.se", "proj.se.set"},
        {"projset", "projset.set"},
        // only the file name counts, not a folder above it
        {"/home/me/my.settings/proj", "/home/me/my.settings/proj.set"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorksetFileName(c.name), c.expected) << c.name;

    // A slash is put between folder and name unless the folder already ends with one, so "/" and
    // "x" give "/x".
    EXPECT_EQ(WorksetEntryPath("/src", "main.c"), "/src/main.c");
    EXPECT_EQ(WorksetEntryPath("/src/", "Main.C"), "/src/Main.C");
    EXPECT_EQ(WorksetEntryPath("/", "x"), "/x");
}

// Sorting ignores letter case first and puts capitals first between equal names. Plain byte order
// would place MAIN.C before a.h. Repeats are judged by exact bytes, so MAIN.C and main.c are two
// entries.
TEST(WorksetTest, EntriesStaySortedWithoutDuplicates) {
    Workset workset;
    EXPECT_TRUE(workset.Add("/src/main.c"));
    EXPECT_FALSE(workset.Add("/src/main.c"));
    EXPECT_TRUE(workset.Add("/src/MAIN.C"));  // another case names another file
    EXPECT_TRUE(workset.Add("/src/b.h"));
    EXPECT_TRUE(workset.Add("/src/A.h"));
    EXPECT_TRUE(workset.Add("/src/a.h"));
    EXPECT_FALSE(workset.Add(""));
    // A line feed is refused because the file holds one entry to a line.
    EXPECT_FALSE(workset.Add("/src/x\ny"));
    // The length of 8 keeps the zero byte in the string. Without it the text would end at "/src/x"
    // and be a valid entry.
    EXPECT_FALSE(workset.Add(std::string("/src/x\0y", 8)));
    EXPECT_EQ(workset.Entries(), (Entries{"/src/A.h", "/src/a.h", "/src/b.h", "/src/MAIN.C", "/src/main.c"}));
    EXPECT_TRUE(workset.Contains("/src/a.h"));
    EXPECT_FALSE(workset.Contains("/src/B.h"));
    EXPECT_TRUE(workset.Remove("/src/a.h"));
    EXPECT_FALSE(workset.Remove("/src/a.h"));
    EXPECT_EQ(workset.Count(), 4u);
}

TEST(WorksetTest, AddingAllSkipsThosePresent) {
    Workset workset;
    workset.Add("/src/b.c");
    workset.Add("/src/d.c");
    int added = 0;
    for (const char* name : {"a.c", "b.c", "c.c", "d.c", "e.c"})
        added += workset.Add(WorksetEntryPath("/src", name)) ? 1 : 0;
    EXPECT_EQ(added, 3);
    EXPECT_EQ(workset.Count(), 5u);
}

// Of the seven paths, A.c, b.c and one z.c are new. The present m.c, the second z.c, the empty
// text and the one with a line feed are dropped, which makes 5 with the two from before.
TEST(WorksetTest, AddAllMergesSortsAndDropsRepeatsAndNonEntries) {
    Workset workset;
    workset.Add("/src/m.c");
    workset.Add("/src/B.c");
    workset.AddAll({"/src/z.c", "/src/m.c", "", "/src/a\nb", "/src/b.c", "/src/z.c", "/src/A.c"});
    EXPECT_EQ(workset.Entries(), (Entries{"/src/A.c", "/src/B.c", "/src/b.c", "/src/m.c", "/src/z.c"}));
    EXPECT_TRUE(workset.Contains("/src/z.c"));
    workset.AddAll({});
    EXPECT_EQ(workset.Count(), 5u);
}

class WorksetFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.File("proj.set");
};

TEST_F(WorksetFileTest, ReadCases) {
    const std::string overlong(kMaxWorksetLine + 1, 'x');
    // One slash and kMaxWorksetLine - 1 letters reach the limit exactly and are accepted, while
    // overlong is one byte more and is skipped.
    const std::string longest = "/" + std::string(kMaxWorksetLine - 1, 'y');
    const std::string megabyte(1 << 20, 'm');
    struct Case {
        std::string bytes;
        Entries expected;
    } cases[] = {
        {"/src/b.c\n/src/a.c\n", {"/src/a.c", "/src/b.c"}},
        {"C:\\SRC\\MAIN.C\r\nC:\\SRC\\A.H\r\n", {"C:\\SRC\\A.H", "C:\\SRC\\MAIN.C"}},
        {"/src/a.c\n/src/last.c", {"/src/a.c", "/src/last.c"}},
        {"\n\n/src/a.c\n\r\n\n", {"/src/a.c"}},
        {"/src/a.c\n/src/a.c\n/src/A.c\n", {"/src/A.c", "/src/a.c"}},
        {"", {}},
        {overlong + "\n/src/after.c\n", {"/src/after.c"}},
        {longest + "\n", {longest}},
        {megabyte + "\n/src/after.c\n" + megabyte, {"/src/after.c"}},
        {std::string("/bin\0ary\n/src/\xe4\xff.c\n", 19), {"/src/\xe4\xff.c"}},
    };
    // Skipped lines do not spoil the result: the status is still Ok and reading goes on with the
    // next line. In the last case the length of 19 keeps the zero byte, whose line is dropped,
    // while bytes that are not UTF-8 are kept.
    for (const Case& c : cases) {
        test::WriteFileBytes(path, c.bytes);
        Workset workset;
        // This entry must be gone afterwards, as reading replaces the content instead of adding to
        // it.
        workset.Add("/stale");
        EXPECT_EQ(ReadWorkset(path, workset), WorksetReadStatus::Ok) << c.bytes.substr(0, 30);
        EXPECT_EQ(workset.Entries(), c.expected) << c.bytes.substr(0, 30);
    }
}

// A failed read still empties the workset, so old entries cannot pass for those of the file.
TEST_F(WorksetFileTest, MissingAndUnreadableFiles) {
    Workset workset;
    workset.Add("/stale");
    EXPECT_EQ(ReadWorkset(dir.File("none.set"), workset), WorksetReadStatus::Missing);
    EXPECT_EQ(workset.Count(), 0u);
    workset.Add("/stale");
    EXPECT_EQ(ReadWorkset(dir.Path(), workset), WorksetReadStatus::Unreadable);
    EXPECT_EQ(workset.Count(), 0u);
    // Root may read a file whatever its mode, so the case of mode 0200 needs an ordinary user.
    test::OrdinaryUser user(dir.Path());
    test::WriteFileBytes(path, "/src/a.c\n");
    ::chmod(path.c_str(), 0200);
    workset.Add("/stale");
    EXPECT_EQ(ReadWorkset(path, workset), WorksetReadStatus::Unreadable);
    EXPECT_EQ(workset.Count(), 0u);
}

TEST_F(WorksetFileTest, HugeFilesAreReadOnlyUpToTheLimits) {
    std::string many;
    // Running up to and including the limit writes one entry too many, and that last one must be
    // missing after the read.
    for (std::size_t i = 0; i <= kMaxWorksetEntries; ++i)
        many += "/f" + std::to_string(i) + "\n";
    test::WriteFileBytes(path, many);
    Workset workset;
    EXPECT_EQ(ReadWorkset(path, workset), WorksetReadStatus::Truncated);
    EXPECT_EQ(workset.Count(), kMaxWorksetEntries);
    EXPECT_FALSE(workset.Contains("/f" + std::to_string(kMaxWorksetEntries)));

    // The long line alone uses up the byte limit, so /late lies beyond it. What was read before
    // the limit is kept.
    test::WriteFileBytes(path, "/first\n" + std::string(kMaxWorksetFileBytes, 'z') + "\n/late\n");
    EXPECT_EQ(ReadWorkset(path, workset), WorksetReadStatus::Truncated);
    EXPECT_EQ(workset.Entries(), Entries{"/first"});
}

TEST_F(WorksetFileTest, WriteThenReadBack) {
    Workset workset;
    workset.Add("/src/main.c");
    workset.Add("/src/Main.h");
    workset.Add("/src/a b.c");
    ASSERT_TRUE(WriteWorkset(path, workset));
    EXPECT_EQ(test::ReadFileBytes(path), "/src/a b.c\n/src/main.c\n/src/Main.h\n");
    Workset back;
    EXPECT_EQ(ReadWorkset(path, back), WorksetReadStatus::Ok);
    EXPECT_EQ(back.Entries(), workset.Entries());

    // An empty workset empties the existing file rather than leaving the old list in it.
    ASSERT_TRUE(WriteWorkset(path, Workset{}));
    EXPECT_EQ(test::ReadFileBytes(path), "");
}

// Replacing the path itself would turn the link into a plain file and leave real.set with its old
// content. The link must survive, and the target keeps its mode.
TEST_F(WorksetFileTest, WriteReplacesTheFileBehindALinkAndKeepsItsMode) {
    const std::string real = dir.File("real.set");
    test::WriteFileBytes(real, "/old\n");
    ::chmod(real.c_str(), 0640);
    ASSERT_EQ(::symlink(real.c_str(), path.c_str()), 0);
    Workset workset;
    workset.Add("/new");
    ASSERT_TRUE(WriteWorkset(path, workset));
    struct stat link {
    }, target{};
    // lstat looks at the link itself, while stat further down looks at the file. The mask 07777
    // drops the file type bits from the mode.
    ASSERT_EQ(::lstat(path.c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    ASSERT_EQ(::stat(real.c_str(), &target), 0);
    EXPECT_EQ(target.st_mode & 07777, 0640u);
    EXPECT_EQ(test::ReadFileBytes(real), "/new\n");
}

TEST_F(WorksetFileTest, WriteFailsWhereNoFileCanBeCreated) {
    Workset workset;
    workset.Add("/a");
    EXPECT_FALSE(WriteWorkset(dir.File("no/such/folder.set"), workset));
    EXPECT_FALSE(WriteWorkset(dir.Path(), workset));  // a folder, not a file
    // The refused write must not have removed or replaced the folder.
    EXPECT_TRUE(test::FileExists(dir.Path()));
}

}  // namespace
}  // namespace lum
