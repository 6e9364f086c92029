// Saving never loses a byte: a save stopped at any point, a full disk, failing flushes,
// closes and renames, special files, links, and the identity of the file replaced.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <random>
#include <set>

#include "disk_faults.h"
#include "doc_fixture.h"
#include "platform/disk_calls.h"
#include "platform/disk_file.h"
#include "platform/safe_save.h"
#include "resources/strings.h"
#include "settings/profile.h"
#include "support/ordinary_user.h"
#include "text/file_reports.h"
#include "text/untitled_copies.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer ends the process when an allocation fails; the program expects a
// refused allocation to come back empty, as it does without the sanitizer.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace lum::test {
namespace {

class SafeSaveTest : public DocTest {
protected:
    // Saves newText over oldText in a child stopped by calls; what is on disk afterwards.
    void SaveInChildStoppedBy(const std::string& path, std::size_t bytes, int step) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The test puts the old text back from outside before every save: overwrite it.
            ui.QueueAnswer(MessageAnswer::Yes);
            StopAt stop(bytes, step);
            SetDiskCalls(&stop);
            doc.OnSaveDocument(path);
            SetDiskCalls(nullptr);
            ::_exit(7);  // saved completely
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
    }
};

// A save stopped after any number of bytes, or before any flush, close, rename or link,
// leaves the whole old text or the whole new one under the name, and the backup is the
// whole older backup or the whole old text.
TEST_F(SafeSaveTest, ASaveStoppedAnywhereLeavesTheOldOrTheNewText) {
    const std::string oldText = BigText('o', 200000);
    const std::string newText = BigText('n', 300000);
    for (bool backup : {false, true}) {
        g_options.m_backup = backup;
        const std::string path = Load("big.txt", oldText);
        WriteFileBytes(dir.File("big.txt.BAK"), "older backup\n");
        ASSERT_TRUE(doc.Buffer().Assign(newText));
        doc.SetModifiedFlag();
        std::vector<std::pair<std::size_t, int>> stops;
        for (std::size_t bytes : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{65536},
                                  std::size_t{262143}, newText.size() - 1})
            stops.push_back({bytes, 0});
        for (int step = 1; step <= 8; ++step)
            stops.push_back({newText.size() + 1, step});
        bool sawOld = false, sawNew = false;
        for (auto [bytes, step] : stops) {
            WriteFileBytes(path, oldText);
            WriteFileBytes(dir.File("big.txt.BAK"), "older backup\n");
            SaveInChildStoppedBy(path, bytes, step);
            const std::string onDisk = ReadFileBytes(path);
            ASSERT_TRUE(onDisk == oldText || onDisk == newText)
                << "backup " << backup << " bytes " << bytes << " step " << step << " size " << onDisk.size();
            sawOld = sawOld || onDisk == oldText;
            sawNew = sawNew || onDisk == newText;
            const std::string backupText = ReadFileBytes(dir.File("big.txt.BAK"));
            EXPECT_TRUE(backupText == "older backup\n" || (backup && backupText == oldText)) << bytes << " " << step;
            if (backup && onDisk == newText && step == 0) {
                EXPECT_EQ(backupText, oldText);
            }
        }
        EXPECT_TRUE(sawOld && sawNew);
        // What the stopped saves left beside the file goes with the next save.
        doc.SetModifiedFlag();
        ui.QueueAnswer(MessageAnswer::Yes);
        ASSERT_TRUE(doc.OnSaveDocument(path));
        EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"big.txt", "big.txt.BAK"}));
        EXPECT_EQ(ReadFileBytes(path), newText);
    }
}

// The same with the program killed at random moments of real saves.
TEST_F(SafeSaveTest, KilledAtRandomMomentsTheFileIsWhole) {
    const std::string oldText = BigText('o', 2000000);
    const std::string newText = BigText('n', 3000000);
    const std::string path = Load("killed.txt", oldText);
    ASSERT_TRUE(doc.Buffer().Assign(newText));
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delay(0, 40000);
    for (int round = 0; round < 12; ++round) {
        WriteFileBytes(path, oldText);
        ASSERT_NO_FATAL_FAILURE(KillDuringSaves(doc, path, static_cast<useconds_t>(delay(random))));
        const std::string onDisk = ReadFileBytes(path);
        ASSERT_TRUE(onDisk == oldText || onDisk == newText) << "round " << round << " size " << onDisk.size();
    }
}

// Every way the disk can refuse: the file and its backup stay as they were, the message
// names the file and the cause, the document stays modified, no stray file is left.
TEST_F(SafeSaveTest, FailuresLeaveFileAndBackupAsTheyWere) {
    struct Case {
        FailAt::Kind kind;
        int error;
        std::size_t afterBytes;
        const char* text;  // %1 is the path
    };
    const Case cases[] = {
        {FailAt::kWrite, ENOSPC, 0, "%1\nDestination disk drive is full."},
        {FailAt::kWrite, ENOSPC, 70000, "%1\nDestination disk drive is full."},
        {FailAt::kWrite, EDQUOT, 10, "%1\nDestination disk drive is full."},
        {FailAt::kWrite, EFBIG, 5, "%1\nThe file is too large for the disk it is written to."},
        {FailAt::kWrite, EIO, 100, "An unexpected error occurred while writing %1."},
        {FailAt::kWrite, ENOMEM, 0, "%1\nInsufficient memory."},
        {FailAt::kFsync, EIO, 0, "An unexpected error occurred while writing %1."},
        {FailAt::kFsync, ENOSPC, 0, "%1\nDestination disk drive is full."},
        {FailAt::kClose, EIO, 0, "An unexpected error occurred while writing %1."},
        {FailAt::kClose, EDQUOT, 0, "%1\nDestination disk drive is full."},
        {FailAt::kRename, EROFS, 0, "Unable to write to %1, it is read-only or opened by someone else."},
        {FailAt::kRename, ETXTBSY, 0, "Unable to write to %1, it is read-only or opened by someone else."},
        {FailAt::kRename, EACCES, 0, "Unable to write to %1, it is read-only or opened by someone else."},
    };
    const std::string oldText = BigText('o', 100000);
    for (bool backup : {false, true}) {
        g_options.m_backup = backup;
        for (const Case& c : cases) {
            const std::string path = Load("f.c", oldText);
            WriteFileBytes(dir.File("f.c.BAK"), "older backup\n");
            ASSERT_TRUE(doc.WriteCopy());
            const std::set<std::string> before = FolderNames(dir.Path());
            doc.InsertString(0, "new ", 1);
            ui.messages.clear();
            {
                FailAt fail(c.kind, c.error, c.afterBytes);
                SetDiskCalls(&fail);
                EXPECT_FALSE(doc.OnSaveDocument(path)) << c.text;
            }
            EXPECT_EQ(OnlyMessage(), FormatText(c.text, path)) << c.error;
            EXPECT_TRUE(ReadFileBytes(path) == oldText);
            EXPECT_EQ(ReadFileBytes(dir.File("f.c.BAK")), "older backup\n");
            EXPECT_EQ(FolderNames(dir.Path()), before);
            EXPECT_TRUE(doc.IsModified());
            EXPECT_FALSE(doc.IsSaving());
            EXPECT_EQ(Text().substr(0, 4), "new ");
        }
    }
}

// Without second names for a file, the backup is a copy; when even the copy fails the
// save does not go on.
TEST_F(SafeSaveTest, BackupWithoutHardLinksIsACopy) {
    g_options.m_backup = true;
    const std::string path = Load("f.c", "old\n");
    doc.InsertString(0, "new ", 1);
    {
        FailAt fail(FailAt::kLink, EPERM);
        SetDiskCalls(&fail);
        ASSERT_TRUE(doc.OnSaveDocument(path));
    }
    EXPECT_EQ(ReadFileBytes(path), "new old\n");
    EXPECT_EQ(ReadFileBytes(dir.File("f.c.BAK")), "old\n");

    // Link refused, and the copy of the old file meets a full disk.
    WriteFileBytes(dir.File("f.c.BAK"), "older\n");
    doc.InsertString(0, "newer ", 1);
    class NoLinkFullDisk final : public DiskCalls {
        int Link(const char*, const char*) override {
            errno = EPERM;
            return -1;
        }
        ssize_t Write(int fd, const void* data, std::size_t size) override {
            if (++m_writes == 1)
                return DiskCalls::Write(fd, data, size);  // the new text
            errno = ENOSPC;
            return -1;
        }
        int m_writes = 0;
    } calls;
    SetDiskCalls(&calls);
    EXPECT_FALSE(doc.OnSaveDocument(path));
    SetDiskCalls(nullptr);
    EXPECT_EQ(OnlyMessage(), path + "\nDestination disk drive is full.");
    EXPECT_EQ(ReadFileBytes(path), "new old\n");
    EXPECT_EQ(ReadFileBytes(dir.File("f.c.BAK")), "older\n");
    EXPECT_TRUE(doc.IsModified());
}

// A real full file system, where the test may mount one.
TEST_F(SafeSaveTest, FullFileSystemLeavesTheOriginal) {
    const std::string mountPoint = dir.File("small");
    ASSERT_EQ(::mkdir(mountPoint.c_str(), 0755), 0);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no tmpfs may be mounted here; the disk seam covers a full disk";
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint};
    for (bool backup : {false, true}) {
        g_options.m_backup = backup;
        const std::string path = mountPoint + "/f.txt";
        const std::string oldText = BigText('o', 100000);
        Load("unused.txt", "");
        WriteFileBytes(path, oldText);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        ASSERT_TRUE(doc.Buffer().Assign(BigText('n', 200000)));
        doc.SetModifiedFlag();
        ui.messages.clear();
        EXPECT_FALSE(doc.OnSaveDocument(path));
        EXPECT_EQ(OnlyMessage(), path + "\nDestination disk drive is full.");
        EXPECT_TRUE(ReadFileBytes(path) == oldText);
        EXPECT_FALSE(FileExists(mountPoint + "/f.txt.BAK"));
        EXPECT_EQ(FolderNames(mountPoint), std::set<std::string>{"f.txt"});
        EXPECT_TRUE(doc.IsModified());
        ::unlink(path.c_str());
    }
}

// Special files are never opened for their text or written over.
TEST_F(SafeSaveTest, FifoIsRefusedAsDocumentAndAsTarget) {
    const std::string fifo = dir.File("pipe.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    Load("kept.txt", "kept\n");
    EXPECT_FALSE(doc.OnOpenDocument(fifo));
    EXPECT_EQ(OnlyMessage(), fifo + " is not a regular file.");
    EXPECT_EQ(Text(), "kept\n");

    // The file replaced by a pipe while it is open, then saved.
    const std::string path = Load("swapped.txt", "text\n");
    doc.InsertString(0, "x", 1);
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    ui.messages.clear();
    ui.QueueAnswer(MessageAnswer::Yes);  // the question about what replaced the file: overwrite it
    EXPECT_FALSE(doc.OnSaveDocument(path));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, path + " is not a regular file.");
    EXPECT_TRUE(doc.IsModified());
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // Inserting it as a file is refused alike.
    ui.messages.clear();
    EXPECT_EQ(doc.InsertFileAt(0, fifo, 1), 0);
    EXPECT_EQ(OnlyMessage(), fifo + " is not a regular file.");
}

TEST_F(SafeSaveTest, FifoAsProfileReadsEmptyAndIsNeverWritten) {
    const std::string fifo = dir.File("LUM.INI");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    Profile profile(fifo);
    EXPECT_EQ(profile.GetString("Options", "Backup", "dflt"), "dflt");
    EXPECT_FALSE(profile.WriteString("Options", "Backup", "1"));
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A profile whose replacement cannot be renamed into place keeps its old content and
// tells why once.
TEST_F(SafeSaveTest, FailedProfileRenameKeepsTheProfileAndTellsWhy) {
    const std::string path = dir.File("LUM.INI");
    WriteFileBytes(path, "[Options]\nBackup=0\n");
    Profile profile(path);
    {
        FailAt fail(FailAt::kRename, EROFS);
        SetDiskCalls(&fail);
        EXPECT_FALSE(profile.WriteString("Options", "Backup", "1"));
    }
    EXPECT_EQ(ReadFileBytes(path), "[Options]\nBackup=0\n");
    EXPECT_EQ(FolderNames(dir.Path()).count("LUM.INI"), 1u);
    const FileError cause = profile.TakeWriteFailure();
    EXPECT_EQ(FailureText(FileOperation::Save, cause, path),
              "Unable to write to " + path + ", it is read-only or opened by someone else.");
    EXPECT_EQ(profile.TakeWriteFailure(), FileError::None);
    EXPECT_TRUE(profile.WriteString("Options", "Backup", "1"));
    EXPECT_EQ(ReadFileBytes(path), "[Options]\nBackup=1\n");
}

// The replaced file's permission bits, owner, group and extended attributes stay; a new
// file gets the usual permissions.
TEST_F(SafeSaveTest, TheFilesIdentityIsKept) {
    const std::string path = Load("id.c", "old\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const bool canChown = ::geteuid() == 0 && ::chown(path.c_str(), 1234, 4321) == 0;
    const bool hasXattr = ::setxattr(path.c_str(), "user.lum.note", "kept", 4, 0) == 0;
    doc.InsertString(0, "new ", 1);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (canChown) {
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 4321u);
    }
    if (hasXattr) {
        char value[16] = {};
        EXPECT_EQ(::getxattr(path.c_str(), "user.lum.note", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
    EXPECT_EQ(ReadFileBytes(path), "new old\n");

    const mode_t mask = ::umask(022);
    const std::string fresh = dir.File("fresh.c");
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(fresh));
    ::umask(mask);
    EXPECT_EQ(Permissions(fresh), 0644u);
}

// A file with a second name is written in place, so both names show the new text; the
// safe copy made first is gone afterwards. A link is kept and its target replaced.
TEST_F(SafeSaveTest, HardLinksAndSymbolicLinksKeepTheirShape) {
    g_options.m_backup = true;
    const std::string path = Load("linked.c", "old old old\n");
    const std::string other = dir.File("other.c");
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    struct stat before {};
    ::stat(path.c_str(), &before);
    doc.Buffer().Assign("new\n");
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadFileBytes(other), "new\n");
    EXPECT_EQ(ReadFileBytes(dir.File("linked.c.BAK")), "old old old\n");
    EXPECT_FALSE(FileExists(dir.File("linked.~c")));

    // Stopped in the middle of the write in place: the safe copy holds the whole new text.
    doc.Buffer().Assign(BigText('n', 100000));
    doc.SetModifiedFlag();
    {
        FailAt fail(FailAt::kWrite, EIO, 100000 + 50000);  // the copy, then half the file
        SetDiskCalls(&fail);
        EXPECT_FALSE(doc.OnSaveDocument(path));
    }
    EXPECT_TRUE(ReadFileBytes(dir.File("linked.~c")) == BigText('n', 100000));
    EXPECT_TRUE(doc.IsModified());

    const std::string target = dir.File("real.c");
    WriteFileBytes(target, "old\n");
    const std::string link = dir.File("link.c");
    ASSERT_EQ(::symlink("real.c", link.c_str()), 0);
    ASSERT_TRUE(doc.OnOpenDocument(link));
    doc.InsertString(0, "new ", 1);
    ASSERT_TRUE(doc.OnSaveDocument(link));
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFileBytes(target), "new old\n");
    EXPECT_EQ(ReadFileBytes(dir.File("link.c.BAK")), "old\n");
}

// Untitled documents have their copies in the state folder; the copies of a program that
// ended are found at the next start and recovered as untitled, modified documents.
TEST_F(SafeSaveTest, UntitledCopiesLiveInTheStateFolder) {
    doc.OnNewDocument();
    doc.InsertString(0, "draft\x1a\n", 1);
    ASSERT_TRUE(doc.WriteCopy());
    const std::string copy = doc.StateCopyPath();
    ASSERT_EQ(copy.rfind(dir.File("state/lum/untitled-"), 0), 0u) << copy;
    EXPECT_EQ(ReadFileBytes(copy), "draft\x1a\n");
    EXPECT_EQ(Permissions(copy), 0600u);
    EXPECT_TRUE(OrphanedUntitledCopies().empty());  // this program is still running

    // A copy left by a program that has ended.
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string orphan = dir.File("state/lum/untitled-" + std::to_string(child) + "-1.txt");
    WriteFileBytes(orphan, "left\nbehind\n");
    EXPECT_EQ(OrphanedUntitledCopies(), std::vector<std::string>{orphan});

    CLumDoc recovered;
    recovered.OnNewDocument();
    ASSERT_TRUE(recovered.RecoverUntitledCopy(orphan));
    EXPECT_EQ(recovered.Buffer().GetText(0, recovered.Buffer().Length()), "left\nbehind\n");
    EXPECT_TRUE(recovered.IsModified());
    EXPECT_TRUE(recovered.PathName().empty());
    // The copy is this program's now: a later start does not offer it while this one runs.
    EXPECT_FALSE(FileExists(orphan));
    EXPECT_EQ(recovered.StateCopyPath().rfind(dir.File("state/lum/untitled-" + std::to_string(::getpid()) + "-"), 0),
              0u);
    EXPECT_EQ(ReadFileBytes(recovered.StateCopyPath()), "left\nbehind\n");
    EXPECT_TRUE(OrphanedUntitledCopies().empty());
    // Saving it gives it a file and ends the copy; closing an untitled one ends it too.
    const std::string recoveredCopy = recovered.StateCopyPath();
    ASSERT_TRUE(recovered.OnSaveDocument(dir.File("saved.txt")));
    EXPECT_FALSE(FileExists(recoveredCopy));
    doc.OnCloseDocument();
    EXPECT_FALSE(FileExists(copy));
}

// Out of memory for real: a file the memory left cannot hold is refused with a message
// naming it, and an edited document still saves under the same limit.
TEST_F(SafeSaveTest, AFileTooLargeForTheMemoryLeftIsRefusedWithAMessage) {
    const std::string big = dir.File("big.log");
    {
        FileDescriptor fd(::open(big.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        ASSERT_EQ(::ftruncate(fd.Get(), 256 * 1024 * 1024), 0);  // sparse: no disk is used
    }
    const std::string small = Load("small.c", "int a;\n");
    doc.InsertString(0, "// kept\n", 1);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The address space this process has now, and 64 MB more.
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (64u << 20);
        const struct rlimit cap { limit, limit };
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &cap) != 0)
            ::_exit(10);
        CLumDoc other{&host};
        ui.messages.clear();
        if (other.OnOpenDocument(big))
            ::_exit(11);
        if (OnlyMessage() != big +
                                 "\nThis file is too large to edit: a document holds less than 2 GB of text "
                                 "and must fit in memory.")
            ::_exit(12);
        if (!doc.OnSaveDocument(small) || ReadFileBytes(small) != "// kept\nint a;\n")
            ::_exit(13);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no limit set, 11: loaded, 12: other message, 13: save failed";
}

// A file whose folder takes no temporary copy has it in the state folder instead, where
// the next start finds it; saving the file ends that copy.
TEST_F(SafeSaveTest, ACopyThatCannotLieBesideTheFileGoesToTheStateFolder) {
    const std::string path = Load("f.c", "old\n");
    doc.InsertString(0, "new ", 1);
    ASSERT_EQ(::mkdir(dir.File("f.~c").c_str(), 0755), 0);  // the copy's name is taken
    ASSERT_TRUE(doc.WriteCopy());
    EXPECT_TRUE(ui.messages.empty());
    const std::string copy = doc.StateCopyPath();
    ASSERT_EQ(copy.rfind(dir.File("state/lum/untitled-"), 0), 0u) << copy;
    EXPECT_EQ(ReadFileBytes(copy), "new old\n");
    ::rmdir(dir.File("f.~c").c_str());
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(FileExists(copy));
}

// A folder that takes no new file (a read-only folder the file in it may still be written
// in): the text is made safe in the state folder first, then written in place; stopped in
// the middle, the state folder holds the whole new text.
TEST_F(SafeSaveTest, AFolderThatTakesNoNewFileIsWrittenInPlaceAfterASafeCopy) {
    struct NoNewFileIn final : DiskCalls {
        std::string folder;
        int Create(const char* path, int flags, mode_t mode) override {
            if (FolderOf(path) == folder) {
                errno = EACCES;
                return -1;
            }
            return DiskCalls::Create(path, flags, mode);
        }
    } readOnlyFolder;
    readOnlyFolder.folder = dir.Path();
    const std::string path = Load("f.c", "old\n");
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    doc.InsertString(0, "new ", 1);
    SetDiskCalls(&readOnlyFolder);
    const bool saved = doc.OnSaveDocument(path);
    SetDiskCalls(nullptr);
    ASSERT_TRUE(saved);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadFileBytes(path), "new old\n");
    EXPECT_EQ(FolderNames(dir.File("state/lum")), std::set<std::string>{}) << "the safe copy went with the save";
    EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"f.c", "state"}));

    // Stopped halfway through the write in place.
    const std::string newText = BigText('n', 200000);
    ASSERT_TRUE(doc.Buffer().Assign(newText));
    doc.SetModifiedFlag();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct StopInPlace final : DiskCalls {
            std::string folder;
            std::size_t written = 0;
            int Create(const char* p, int flags, mode_t mode) override {
                if (FolderOf(p) == folder) {
                    errno = EACCES;
                    return -1;
                }
                return DiskCalls::Create(p, flags, mode);
            }
            ssize_t Write(int fd, const void* data, std::size_t size) override {
                // The copy, the old bytes kept, then half the file.
                constexpr std::size_t kStop = 200000 + 8 + 100000;
                if (written + size > kStop) {
                    DiskCalls::Write(fd, data, kStop - written);
                    ::_exit(0);
                }
                written += size;
                return DiskCalls::Write(fd, data, size);
            }
        } stop;
        stop.folder = dir.Path();
        SetDiskCalls(&stop);
        doc.OnSaveDocument(path);
        ::_exit(7);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save was to be stopped";
    // The state folder holds the new text, which the next start offers, and the old
    // bytes, which the next open of the file offers to put back.
    const std::set<std::string> copies = FolderNames(dir.File("state/lum"));
    ASSERT_EQ(copies.size(), 2u);
    const std::vector<std::string> untitled = OrphanedUntitledCopies();
    ASSERT_EQ(untitled.size(), 1u) << "the next start offers it";
    EXPECT_TRUE(ReadFileBytes(untitled[0]) == newText);
    const std::string torn = ReadFileBytes(path);
    EXPECT_TRUE(torn != newText && torn != "new old\n") << "stopped halfway, the file is neither";
    ui.messages.clear();
    ui.QueueAnswer(MessageAnswer::Yes);
    CLumDoc reopened{&host};
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_EQ(OnlyMessage(), FormatText(str::kPutBackKeptCopy, path));
    EXPECT_EQ(ReadFileBytes(path), "new old\n");
    EXPECT_EQ(FolderNames(dir.File("state/lum")).size(), 1u) << "the kept copy went, the untitled one stays";
}

// A file its user may not write is not replaced, although its folder would take a new
// file; its temporary copies still come and go beside it.
TEST_F(SafeSaveTest, AReadOnlyFileIsNotReplacedButItsCopiesAre) {
    OrdinaryUser user(dir.Path());
    const std::string path = Load("ro.c", "old\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.InsertString(0, "new ", 1);
    ASSERT_TRUE(doc.WriteCopy());
    doc.InsertString(0, "newer ", 1);
    ASSERT_TRUE(doc.WriteCopy());
    EXPECT_EQ(ReadFileBytes(dir.File("ro.~c")), "newer new old\n");
    EXPECT_EQ(Permissions(dir.File("ro.~c")), 0644u);
    EXPECT_TRUE(doc.StateCopyPath().empty());
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_EQ(OnlyMessage(), "Unable to write to " + path + ", it is read-only or opened by someone else.");
    EXPECT_EQ(ReadFileBytes(path), "old\n");
    EXPECT_TRUE(doc.IsModified());
}

// The same with a real read-only folder, as a person meets it.
TEST_F(SafeSaveTest, AFileInAReadOnlyFolderIsWrittenInPlace) {
    OrdinaryUser user(dir.Path());
    const std::string path = Load("f.c", "old\n");
    ASSERT_EQ(::mkdir(dir.File("state").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.File("state/lum").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    struct Writable {
        std::string folder;
        ~Writable() { ::chmod(folder.c_str(), 0755); }
    } putBack{dir.Path()};
    doc.InsertString(0, "new ", 1);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(path), "new old\n");
    EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"f.c", "state"}));
    EXPECT_EQ(FolderNames(dir.File("state/lum")), std::set<std::string>{});
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace lum::test
