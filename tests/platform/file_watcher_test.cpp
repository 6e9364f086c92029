// Watching files by name: every way another program changes a file is reported, once per
// burst, and the watch follows the name to whatever file bears it afterwards.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <unistd.h>

#include "platform/file_watcher.h"
#include "support/outside_changes.h"
#include "support/temp_dir.h"

namespace lum::test {
namespace {

class FileWatcherTest : public ::testing::Test {
protected:
    // Runs the event loop for ms, or until a report came when untilReported is set.
    void Run(int ms, bool untilReported = false) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms && !(untilReported && !reported.empty()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // What is reported within a few settling times (all of it, not only the first).
    std::vector<std::string> Reports() {
        Run(3000, true);
        Run(3 * FileWatcher::kSettleMs);
        return std::exchange(reported, {});
    }

    TempDir dir;
    std::vector<std::string> reported;
    FileWatcher watcher{[this](const std::string& path) { reported.push_back(path); }};
};

class OutsideChangeWatchTest : public FileWatcherTest, public ::testing::WithParamInterface<OutsideChangeCase> {};

// Reported once; and whatever file bears the name afterwards, its changes are reported too.
TEST_P(OutsideChangeWatchTest, IsReportedOnceAndTheWatchFollowsTheName) {
    const std::string path = dir.File("f.txt");
    const std::string other = dir.File("other.txt");
    WriteFileBytes(path, "old text\n");
    WriteFileBytes(other, "other\n");
    ASSERT_TRUE(watcher.Watch(path));
    ASSERT_TRUE(watcher.Watch(other));
    EXPECT_EQ(watcher.WatchCount(), 3) << "two files and their folder";

    ASSERT_TRUE(ChangeFromOutside(GetParam().change, path, "new text\n"));
    EXPECT_EQ(Reports(), std::vector<std::string>{path});

    if (GetParam().change == OutsideChange::Delete) {
        WriteFileBytes(path, "made again\n");
        EXPECT_EQ(Reports(), std::vector<std::string>{path}) << "made again";
    }
    ASSERT_TRUE(ChangeFromOutside(OutsideChange::Rewrite, path, "newer text\n"));
    EXPECT_EQ(Reports(), std::vector<std::string>{path}) << "written where it was after the change";
    EXPECT_EQ(watcher.WatchCount(), 3);
}

std::string CaseName(const ::testing::TestParamInfo<OutsideChangeCase>& c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P(Changes, OutsideChangeWatchTest, ::testing::ValuesIn(kOutsideChanges), CaseName);

TEST_F(FileWatcherTest, AFileNotThereYetIsReportedWhenItComes) {
    const std::string path = dir.File("later.txt");
    ASSERT_TRUE(watcher.Watch(path));
    EXPECT_EQ(watcher.WatchCount(), 1) << "only the folder, until the file comes";
    WriteFileBytes(path, "here\n");
    EXPECT_EQ(Reports(), std::vector<std::string>{path});
    ASSERT_TRUE(ChangeFromOutside(OutsideChange::Rewrite, path, "again\n"));
    EXPECT_EQ(Reports(), std::vector<std::string>{path});
    EXPECT_EQ(watcher.WatchCount(), 2);
}

// A writer that goes on for longer than the settling time is still reported while it
// writes; a writer that stops is reported once.
TEST_F(FileWatcherTest, ABurstOfWritesIsReportedOnce) {
    const std::string path = dir.File("f.txt");
    WriteFileBytes(path, "");
    ASSERT_TRUE(watcher.Watch(path));
    ASSERT_EQ(std::system(("for i in 1 2 3 4 5 6 7 8 9 10; do echo $i >> '" + path + "'; done").c_str()), 0);
    EXPECT_EQ(Reports(), std::vector<std::string>{path});
}

TEST_F(FileWatcherTest, UnwatchedFilesAreNotReportedAndGiveTheirWatchesBack) {
    const std::string a = dir.File("a.txt"), b = dir.File("b.txt");
    WriteFileBytes(a, "a\n");
    WriteFileBytes(b, "b\n");
    ASSERT_TRUE(watcher.Watch(a));
    ASSERT_TRUE(watcher.Watch(b));
    watcher.Unwatch(a);
    EXPECT_FALSE(watcher.IsWatched(a));
    EXPECT_EQ(watcher.WatchCount(), 2);
    WriteFileBytes(a, "a changed\n");
    WriteFileBytes(b, "b changed\n");
    EXPECT_EQ(Reports(), std::vector<std::string>{b}) << "the folder's event names b only";
    watcher.Unwatch(b);
    EXPECT_EQ(watcher.WatchCount(), 0);
    WriteFileBytes(b, "b changed again\n");
    Run(3 * FileWatcher::kSettleMs);
    EXPECT_TRUE(reported.empty());
}

// With its watches used up a file is not watched at all, and says so; a watch given
// back can be taken by another file.
TEST_F(FileWatcherTest, AFileWithoutAWatchIsRefused) {
    reported.clear();
    FileWatcher small([this](const std::string& path) { reported.push_back(path); }, 3);
    const std::string a = dir.File("a.txt"), b = dir.File("b.txt"), c = dir.File("c.txt");
    const std::string elsewhere = dir.File("sub/d.txt");
    for (const std::string& path : {a, b, c, elsewhere})
        WriteFileBytes(path, "text\n");
    EXPECT_TRUE(small.Watch(a));
    EXPECT_TRUE(small.Watch(b));
    EXPECT_FALSE(small.Watch(c));
    EXPECT_FALSE(small.Watch(elsewhere));
    EXPECT_FALSE(small.IsWatched(c));
    EXPECT_FALSE(small.IsWatched(elsewhere));
    EXPECT_EQ(small.WatchCount(), 3);
    WriteFileBytes(c, "c changed\n");
    EXPECT_EQ(Reports(), std::vector<std::string>{}) << "the folder's event names no watched file";
    small.Unwatch(a);
    EXPECT_TRUE(small.Watch(c));
    WriteFileBytes(c, "c changed again\n");
    EXPECT_EQ(Reports(), std::vector<std::string>{c});
}

}  // namespace
}  // namespace lum::test
