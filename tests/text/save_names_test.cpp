// The names of what a save makes beside a file: every name that can be opened can be saved,
// however long, and what stopped saves left behind goes when a file in its folder opens.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "disk_faults.h"
#include "doc_fixture.h"
#include "text/file_reports.h"

namespace lum::test {
namespace {

// The longest name most file systems take.
constexpr std::size_t kNameMax = 255;

// Names up to the longest, with and without an extension, with one name or two, with and
// without Backup: each saves. A backup or a temporary copy whose name would be too long
// is not made beside the file: the backup is left out and said so, the copy goes to the
// state folder.
TEST_F(DocTest, EveryNameThatOpensCanBeSaved) {
    struct Case {
        std::size_t length;
        const char* extension;
    };
    const Case cases[] = {{200, ".c"}, {240, ".c"}, {251, ".c"}, {252, ".c"}, {253, ".c"}, {254, ".c"},
                          {255, ".c"}, {240, ""},   {251, ""},   {252, ""},   {255, ""}};
    for (bool linked : {false, true}) {
        for (bool backup : {false, true}) {
            g_options.m_backup = backup;
            for (const Case& c : cases) {
                const std::string ext = c.extension;
                const std::string base(c.length - ext.size(), 'x');
                const std::string name = base + ext;
                const std::string tempName = ext.empty() ? name + ".~" : base + ".~c";
                const std::string backupName = name + ".BAK";
                const std::string path = Load(name, "old\n");
                if (linked) {
                    ASSERT_EQ(::link(path.c_str(), dir.File("second").c_str()), 0);
                }
                ASSERT_TRUE(doc.OnOpenDocument(path));
                ui.messages.clear();
                doc.InsertString(0, "new ", 1);
                ASSERT_TRUE(doc.WriteCopy()) << name.size();
                EXPECT_EQ(FileExists(dir.File(tempName)), tempName.size() <= kNameMax) << name.size();
                EXPECT_EQ(doc.StateCopyPath().empty(), tempName.size() <= kNameMax) << name.size();
                ASSERT_TRUE(doc.OnSaveDocument(path)) << name.size() << " " << OnlyMessage();
                EXPECT_EQ(ReadFileBytes(path), "new old\n");
                if (linked) {
                    EXPECT_EQ(ReadFileBytes(dir.File("second")), "new old\n");
                }
                std::set<std::string> expected{name};
                if (linked)
                    expected.insert("second");
                if (backup && backupName.size() <= kNameMax) {
                    expected.insert(backupName);
                    EXPECT_EQ(ReadFileBytes(dir.File(backupName)), "old\n");
                    EXPECT_TRUE(ui.messages.empty()) << OnlyMessage();
                } else if (backup) {
                    EXPECT_EQ(OnlyMessage(), NoBackupText(path, FileError::BadName));
                    EXPECT_EQ(OnlyMessage(), path +
                                                 " was saved without a backup copy: the backup's name would "
                                                 "be longer than the file system allows.");
                }
                if (FileExists(dir.File("state")))
                    expected.insert("state");
                EXPECT_EQ(FolderNames(dir.Path()), expected) << name.size() << " linked " << linked;
                EXPECT_TRUE(doc.StateCopyPath().empty());
                doc.OnCloseDocument();
                for (const std::string& left : FolderNames(dir.Path()))
                    if (left != "state")
                        ::unlink(dir.File(left).c_str());
            }
        }
    }
}

// A process that has ended, to name leftovers after.
long EndedProcess() {
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

struct RunningChild {
    explicit RunningChild(bool otherProgram) {
        pid = ::fork();
        if (pid == 0) {
            if (otherProgram)
                ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
            ::pause();
            ::_exit(0);
        }
        // The other program's name shows once exec has run.
        for (int i = 0; i < 200 && otherProgram; ++i) {
            char exe[64] = {};
            const std::string link = "/proc/" + std::to_string(pid) + "/exe";
            if (::readlink(link.c_str(), exe, sizeof exe - 1) > 0 && std::string(exe).ends_with("sleep"))
                break;
            ::usleep(5000);
        }
    }
    ~RunningChild() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    pid_t pid;
};

// The hidden files of saves that a program stopped by a crash or kill -9 left beside its
// files go when a file in that folder opens; those of saves under way, kept old bytes and
// names of other patterns stay.
TEST_F(DocTest, LeftoversOfEndedProgramsGoWhenAFileInTheirFolderOpens) {
    const std::string path = dir.File("f.c");
    WriteFileBytes(path, "text\n");
    const std::string ended = std::to_string(EndedProcess());
    RunningChild sameProgram(false);
    RunningChild otherProgram(true);
    auto sibling = [&](const std::string& pid, int n) {
        return dir.File(".lum-" + pid + "-" + std::to_string(n) + "~");
    };
    WriteFileBytes(sibling(ended, 1), std::string(1 << 20, 'x'));
    ASSERT_EQ(::link(path.c_str(), sibling(ended, 2).c_str()), 0);  // a stopped backup's second name
    WriteFileBytes(sibling(std::to_string(otherProgram.pid), 3), "the number runs another program");
    WriteFileBytes(sibling(std::to_string(::getpid()), 4), "this program's save under way");
    WriteFileBytes(sibling(std::to_string(sameProgram.pid), 5), "another save under way");
    const std::string kept = dir.File(".lum-kept-1-1-" + ended + "-6~");
    WriteFileBytes(kept, "old bytes of another file");
    WriteFileBytes(dir.File(".lum-notes~"), "the user's");
    ASSERT_EQ(::mkdir(sibling(ended, 7).c_str(), 0755), 0);

    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_FALSE(FileExists(sibling(ended, 1)));
    EXPECT_FALSE(FileExists(sibling(ended, 2)));
    EXPECT_FALSE(FileExists(sibling(std::to_string(otherProgram.pid), 3)));
    EXPECT_TRUE(FileExists(sibling(std::to_string(::getpid()), 4)));
    EXPECT_TRUE(FileExists(sibling(std::to_string(sameProgram.pid), 5)));
    EXPECT_TRUE(FileExists(kept));
    EXPECT_TRUE(FileExists(dir.File(".lum-notes~")));
    EXPECT_TRUE(FileExists(sibling(ended, 7))) << "a folder is never removed";
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1u) << "a file of one name again, replaced by rename at the next save";

    // A new file's folder is cleared as well.
    ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0755), 0);
    const std::string left = dir.File("sub/.lum-" + ended + "-8~");
    WriteFileBytes(left, "left");
    CLumDoc fresh{&host};
    ASSERT_TRUE(fresh.OnNewNamedDocument(dir.File("sub/new.c")));
    EXPECT_FALSE(FileExists(left));
}

}  // namespace
}  // namespace lum::test
