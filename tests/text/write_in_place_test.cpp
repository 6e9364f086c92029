// Files that must be written in place (a file with several names, a file in a folder that
// takes no new file): a full disk is found before the first byte changes, a failed write
// puts the old bytes back, a stopped one leaves them for the next open, and every name of
// the file ends whole.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <random>

#include "disk_faults.h"
#include "doc_fixture.h"
#include "platform/kept_copies.h"
#include "resources/strings.h"
#include "support/ordinary_user.h"
#include "text/file_reports.h"
#include "text/untitled_copies.h"

namespace lum::test {
namespace {

class InPlaceTest : public DocTest {
protected:
    // f.c holding text, with a second name g.c, loaded into doc.
    std::string LoadLinked(const std::string& text) {
        std::string path = Load("f.c", text);
        ::unlink(other.c_str());
        EXPECT_EQ(::link(path.c_str(), other.c_str()), 0);
        EXPECT_TRUE(doc.OnOpenDocument(path));
        return path;
    }
    // Whether both names still are one file.
    bool StillLinked(const std::string& path) {
        struct stat a {
        }, b{};
        return ::stat(path.c_str(), &a) == 0 && ::stat(other.c_str(), &b) == 0 && a.st_ino == b.st_ino &&
               a.st_nlink == 2;
    }
    std::vector<std::string> Kept(const std::string& path) { return KeptCopiesOf(path, StateFolder()); }
    // Saves doc in a child that the disk calls stop.
    void SaveInChildStoppedBy(const std::string& path, std::size_t bytes, int step) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StopAt stop(bytes, step);
            SetDiskCalls(&stop);
            doc.OnSaveDocument(path);
            SetDiskCalls(nullptr);
            ::_exit(7);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
    }
    // Opens path as the next start would, answering Yes to every question.
    void ReopenAnsweringYes(const std::string& path) {
        for (int i = 0; i < 4; ++i)
            ui.QueueAnswer(MessageAnswer::Yes);
        CLumDoc reopened{&host};
        ASSERT_TRUE(reopened.OnOpenDocument(path));
    }

    std::string other = dir.File("g.c");
};

// Every way the disk can refuse a write in place: both names keep the whole old text, the
// backup is as it was, the message names the cause, and only the document's own copy of
// its text stays beside the file.
TEST_F(InPlaceTest, AFailedWriteInPlaceLeavesEveryNameWhole) {
    struct Case {
        FailOnFile::Kind kind;
        int error;
        std::size_t afterBytes;
        const char* text;  // %1 is the path
    };
    const Case cases[] = {
        {FailOnFile::kFallocate, ENOSPC, 0, "%1\nDestination disk drive is full."},
        {FailOnFile::kFallocate, EDQUOT, 0, "%1\nDestination disk drive is full."},
        {FailOnFile::kFallocate, EFBIG, 0, "%1\nThe file is too large for the disk it is written to."},
        // A file system that reserves nothing finds the full disk in the middle.
        {FailOnFile::kWrite, ENOSPC, 50000, "%1\nDestination disk drive is full."},
        {FailOnFile::kWrite, EIO, 1, "An unexpected error occurred while writing %1."},
        {FailOnFile::kFsync, EIO, 0, "An unexpected error occurred while writing %1."},
        {FailOnFile::kClose, EIO, 0, "An unexpected error occurred while writing %1."},
    };
    const std::string oldText = BigText('o', 100000);
    for (bool backup : {false, true}) {
        g_options.m_backup = backup;
        for (const Case& c : cases) {
            const std::string path = LoadLinked(oldText);
            WriteFileBytes(dir.File("f.c.BAK"), "older backup\n");
            doc.InsertString(0, "new ", 1);
            ASSERT_TRUE(doc.WriteCopy());
            doc.InsertString(0, "newer ", 1);
            const std::set<std::string> before = FolderNames(dir.Path());
            ui.messages.clear();
            {
                FailOnFile fail(path, c.kind, c.error, c.afterBytes, 1);
                SetDiskCalls(&fail);
                EXPECT_FALSE(doc.OnSaveDocument(path)) << c.text;
                EXPECT_EQ(fail.Left(), 0) << "the failure came in the write in place";
            }
            EXPECT_EQ(OnlyMessage(), FormatText(c.text, path)) << c.error;
            EXPECT_TRUE(ReadFileBytes(path) == oldText) << c.text << " backup " << backup;
            EXPECT_TRUE(StillLinked(path));
            EXPECT_EQ(ReadFileBytes(dir.File("f.c.BAK")), "older backup\n");
            EXPECT_EQ(FolderNames(dir.Path()), before) << c.text << " backup " << backup;
            EXPECT_TRUE(ReadFileBytes(dir.File("f.~c")) == "newer new " + oldText) << "the copy holds the text";
            EXPECT_TRUE(doc.IsModified());
            EXPECT_FALSE(doc.IsSaving());
        }
    }
}

// When even the old bytes cannot go back, the file is damaged: the message says where they
// are, and the next start offers them back into every name of the file, then the copy of
// the text that was being saved.
TEST_F(InPlaceTest, OldBytesThatCannotGoBackAreOfferedAtTheNextOpen) {
    const std::string oldText = BigText('o', 100000);
    const std::string path = LoadLinked(oldText);
    doc.InsertString(0, "new ", 1);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FailOnFile fail(path, FailOnFile::kWrite, EIO, 50000, 2);  // the write, then the put-back
        SetDiskCalls(&fail);
        const bool saved = doc.OnSaveDocument(path);
        std::string kept;
        for (const std::string& name : FolderNames(dir.Path()))
            if (name.starts_with(".lum-kept-"))
                kept = dir.File(name);
        const std::string expected =
            "An unexpected error occurred while writing " + path + ".\n" + FormatText(str::kKeptAfterFailedSave, kept);
        ::_exit(saved ? 1 : kept.empty() ? 2 : OnlyMessage() != expected ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "1: saved, 2: no kept copy, 3: another message";
    EXPECT_FALSE(ReadFileBytes(path) == oldText) << "the file is damaged";
    const std::vector<std::string> kept = Kept(path);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(ReadFileBytes(kept[0]) == oldText);

    ReopenAnsweringYes(path);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, FormatText(str::kPutBackKeptCopy, path));
    EXPECT_EQ(ui.messages[1].text, str::kRecoverTempCopy);
    EXPECT_TRUE(ReadFileBytes(path) == "new " + oldText);
    EXPECT_TRUE(StillLinked(path));
    EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"f.c", "g.c"}));
}

// A write in place stopped after any number of bytes or before any flush, close, rename or
// reservation: the file is whole, or its old bytes are kept; the next open puts them back
// and offers the copy of the text, and every name ends whole.
TEST_F(InPlaceTest, AWriteInPlaceStoppedAnywhereEndsWholeAtTheNextOpen) {
    const std::string oldText = BigText('o', 200000);
    const std::string newText = BigText('n', 300000);
    const std::size_t n = newText.size(), m = oldText.size();
    for (bool backup : {false, true}) {
        g_options.m_backup = backup;
        const std::string path = LoadLinked(oldText);
        ASSERT_TRUE(doc.Buffer().Assign(newText));
        doc.SetModifiedFlag();
        // The safe copy of the text, the old bytes kept, then the file itself.
        std::vector<std::pair<std::size_t, int>> stops;
        for (std::size_t bytes : {std::size_t{0}, n / 2, n + m / 2, n + m + 1, n + m + n / 2, n + m + n - 1})
            stops.push_back({bytes, 0});
        for (int step = 1; step <= 14; ++step)
            stops.push_back({2 * n + m + 1, step});
        bool sawDamage = false;
        for (auto [bytes, step] : stops) {
            WriteFileBytes(path, oldText);  // the same file: both names
            SaveInChildStoppedBy(path, bytes, step);
            const std::string onDisk = ReadFileBytes(path);
            ASSERT_TRUE(StillLinked(path)) << bytes << " " << step;
            const std::vector<std::string> kept = Kept(path);
            const bool whole = onDisk == oldText || onDisk == newText;
            ASSERT_TRUE(whole || kept.size() == 1)
                << "bytes " << bytes << " step " << step << " size " << onDisk.size() << " kept " << kept.size();
            // A kept copy cut short is never one to offer.
            for (const std::string& copy : kept)
                ASSERT_TRUE(ReadFileBytes(copy) == oldText) << "bytes " << bytes << " step " << step;
            sawDamage = sawDamage || !whole;
            const bool copyLeft = FileExists(dir.File("f.~c"));
            ui.messages.clear();
            ReopenAnsweringYes(path);
            const std::string after = ReadFileBytes(path);
            EXPECT_TRUE(copyLeft ? after == newText : after == oldText || after == newText) << bytes << " " << step;
            EXPECT_TRUE(StillLinked(path));
            EXPECT_TRUE(Kept(path).empty());
            std::set<std::string> names = FolderNames(dir.Path());
            names.erase("f.c.BAK");
            EXPECT_EQ(names, (std::set<std::string>{"f.c", "g.c"})) << bytes << " " << step;
            if (backup && FileExists(dir.File("f.c.BAK"))) {
                EXPECT_TRUE(ReadFileBytes(dir.File("f.c.BAK")) == oldText);
            }
        }
        EXPECT_TRUE(sawDamage) << "some stop came in the middle of the write";
    }
}

// The same with the program killed at random moments of real saves.
TEST_F(InPlaceTest, KilledAtRandomMomentsAFileOfTwoNamesCanBePutBack) {
    const std::string oldText = BigText('o', 2000000);
    const std::string newText = BigText('n', 3000000);
    const std::string path = LoadLinked(oldText);
    ASSERT_TRUE(doc.Buffer().Assign(newText));
    std::mt19937 random(11);
    std::uniform_int_distribution<int> delay(0, 60000);
    for (int round = 0; round < 12; ++round) {
        WriteFileBytes(path, oldText);
        ASSERT_NO_FATAL_FAILURE(KillDuringSaves(doc, path, static_cast<useconds_t>(delay(random))));
        const std::string onDisk = ReadFileBytes(path);
        const std::vector<std::string> kept = Kept(path);
        ASSERT_TRUE(onDisk == oldText || onDisk == newText || kept.size() == 1)
            << "round " << round << " size " << onDisk.size();
        for (const std::string& copy : kept) {
            const std::string keptText = ReadFileBytes(copy);
            ASSERT_TRUE(keptText == oldText || keptText == newText) << "round " << round << " a kept copy cut short";
        }
        ReopenAnsweringYes(path);
        const std::string after = ReadFileBytes(path);
        EXPECT_TRUE(after == oldText || after == newText) << "round " << round;
        EXPECT_TRUE(StillLinked(path));
        EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"f.c", "g.c"})) << "round " << round;
    }
}

// A real full file system: the reservation finds it before the file changes.
TEST_F(InPlaceTest, AFullFileSystemLeavesBothNamesAsTheyWere) {
    const std::string mountPoint = dir.File("small");
    ASSERT_EQ(::mkdir(mountPoint.c_str(), 0755), 0);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no tmpfs may be mounted here; the disk seam covers a full disk";
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint};
    const std::string path = mountPoint + "/f.c";
    const std::string second = mountPoint + "/g.c";
    const std::string oldText = BigText('o', 100000);
    WriteFileBytes(path, oldText);
    ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // Room for the old bytes kept, not for the new text.
    const std::string newText = BigText('n', 300000);
    ASSERT_TRUE(doc.Buffer().Assign(newText));
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_EQ(OnlyMessage(), path + "\nDestination disk drive is full.");
    EXPECT_TRUE(ReadFileBytes(path) == oldText);
    EXPECT_TRUE(ReadFileBytes(second) == oldText);
    EXPECT_EQ(FolderNames(mountPoint), (std::set<std::string>{"f.c", "g.c"}));
    EXPECT_TRUE(doc.IsModified());
    // The text is safe in the state folder meanwhile, as the document's own copy.
    EXPECT_TRUE(ReadFileBytes(doc.StateCopyPath()) == newText);
    doc.OnCloseDocument();
    EXPECT_EQ(FolderNames(dir.File("state/lum")), std::set<std::string>{}) << "nothing for the next start";

    // A disk with no room for any copy still takes a text of the same length: the copies
    // go to the state folder.
    const std::string sameLength = BigText('o', 150000);
    WriteFileBytes(path, sameLength);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    std::string edited = sameLength;
    edited[0] = 'e';
    ASSERT_TRUE(doc.Buffer().Assign(edited));
    doc.SetModifiedFlag();
    ui.messages.clear();
    EXPECT_TRUE(doc.OnSaveDocument(path)) << OnlyMessage();
    EXPECT_TRUE(ReadFileBytes(second) == edited);
    EXPECT_EQ(FolderNames(mountPoint), (std::set<std::string>{"f.c", "g.c"}));
    EXPECT_EQ(FolderNames(dir.File("state/lum")), std::set<std::string>{});
}

// Saved in place with Backup on, the old bytes kept during the write become the backup,
// with the file's permissions.
TEST_F(InPlaceTest, TheOldBytesKeptBecomeTheBackup) {
    g_options.m_backup = true;
    const std::string path = LoadLinked("old\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    doc.InsertString(0, "new ", 1);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(other), "new old\n");
    EXPECT_EQ(ReadFileBytes(dir.File("f.c.BAK")), "old\n");
    EXPECT_EQ(Permissions(dir.File("f.c.BAK")), 0640u);
    EXPECT_EQ(Permissions(path), 0640u);
    EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"f.c.BAK", "f.c", "g.c"}));
}

// Recovering a temporary copy writes a file of two names in place: both have the copy.
TEST_F(InPlaceTest, RecoveringACopyOfAFileOfTwoNamesWritesBoth) {
    const std::string path = LoadLinked("old\n");
    doc.OnCloseDocument();
    WriteFileBytes(dir.File("f.~c"), "copy\r\n");
    ui.QueueAnswer(MessageAnswer::Yes);
    CLumDoc reopened{&host};
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_EQ(reopened.Buffer().GetText(0, reopened.Buffer().Length()), "copy\n");
    EXPECT_EQ(ReadFileBytes(other), "copy\r\n");
    EXPECT_TRUE(StillLinked(path));
    EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"f.c", "g.c"}));
}

// A kept copy is offered only when it matters: one the file still equals goes without a
// word, one answered No goes, one of a program still running is left alone, and one of
// another file is not this file's.
TEST_F(InPlaceTest, KeptCopiesAreOfferedOnlyWhenTheyMatter) {
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string ended = std::to_string(child);
    const std::string path = Load("f.c", "old\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const std::string ids = std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) + "-";
    const std::string keptEqual = dir.File(".lum-kept-" + ids + ended + "-1~");
    const std::string keptNo = dir.File(".lum-kept-" + ids + ended + "-2~");
    const std::string keptRunning = dir.File(".lum-kept-" + ids + std::to_string(::getpid()) + "-3~");
    const std::string keptOther = dir.File(".lum-kept-" + std::to_string(st.st_dev) + "-1-" + ended + "-4~");
    WriteFileBytes(keptEqual, "old\n");
    WriteFileBytes(keptNo, "older\n");
    WriteFileBytes(keptRunning, "oldest\n");
    WriteFileBytes(keptOther, "another\n");
    ui.QueueAnswer(MessageAnswer::No);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(OnlyMessage(), FormatText(str::kPutBackKeptCopy, path));
    EXPECT_EQ(Text(), "old\n");
    EXPECT_FALSE(FileExists(keptEqual));
    EXPECT_FALSE(FileExists(keptNo));
    EXPECT_TRUE(FileExists(keptRunning));
    EXPECT_TRUE(FileExists(keptOther));

    // In the state folder, a copy is known by its device and inode both.
    ui.messages.clear();
    const std::string spare = MadeStateFolder();
    const std::string keptSpare = spare + "/kept-" + ids + ended + "-5";
    const std::string keptElsewhere =
        spare + "/kept-" + std::to_string(st.st_dev + 1) + "-" + std::to_string(st.st_ino) + "-" + ended + "-6";
    WriteFileBytes(keptSpare, "whole\n");
    WriteFileBytes(keptElsewhere, "of another disk\n");
    ui.QueueAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(OnlyMessage(), FormatText(str::kPutBackKeptCopy, path));
    EXPECT_EQ(Text(), "whole\n");
    EXPECT_EQ(ReadFileBytes(path), "whole\n");
    EXPECT_FALSE(FileExists(keptSpare));
    EXPECT_TRUE(FileExists(keptElsewhere));
}

// A folder its user may not write, with Backup on: the file is saved in place all the same,
// once told in a message and then on the status bar, and nothing is left for the next start.
TEST_F(InPlaceTest, AFileInAReadOnlyFolderIsSavedWithoutTheBackup) {
    OrdinaryUser user(dir.Path());
    g_options.m_backup = true;
    const std::string path = Load("f.c", "old\n");
    ASSERT_TRUE(FileExists(MadeStateFolder()));
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    struct Writable {
        std::string folder;
        ~Writable() { ::chmod(folder.c_str(), 0755); }
    } putBack{dir.Path()};
    ASSERT_NE(::access(dir.Path().c_str(), W_OK), 0) << "the folder must be closed to this user";
    const std::string told = path + " was saved without a backup copy: no new file may be made in its folder.";
    doc.InsertString(0, "new ", 1);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(path), "new old\n");
    EXPECT_EQ(OnlyMessage(), told);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Information);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"f.c", "state"}));
    EXPECT_EQ(FolderNames(dir.File("state/lum")), std::set<std::string>{});

    doc.InsertString(0, "newer ", 1);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(path), "newer new old\n");
    EXPECT_EQ(ui.messages.size(), 1u) << "told once";
    EXPECT_EQ(ui.statusTexts, std::vector<std::string>{told});

    // A save there that fails keeps the text in the document's own copy, which goes with
    // the document: the next start finds nothing to offer.
    doc.InsertString(0, "lost? ", 1);
    {
        FailOnFile fail(path, FailOnFile::kWrite, EIO, 3, 1);
        SetDiskCalls(&fail);
        EXPECT_FALSE(doc.OnSaveDocument(path));
    }
    EXPECT_EQ(ReadFileBytes(path), "newer new old\n");
    EXPECT_EQ(ReadFileBytes(doc.StateCopyPath()), "lost? newer new old\n");
    doc.OnCloseDocument();
    EXPECT_EQ(FolderNames(dir.File("state/lum")), std::set<std::string>{});
}

}  // namespace
}  // namespace lum::test
