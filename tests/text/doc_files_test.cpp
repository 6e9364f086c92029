// Loading and saving files: line ends, the UNIX flag, recovery of temporary copies,
// backups, changes made by other programs, and the failure reports.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "doc_fixture.h"
#include "resources/strings.h"
#include "support/ordinary_user.h"
#include "text/file_reports.h"

namespace lum::test {
namespace {

// One file as its bytes on disk, the text the document holds for them, and whether it counts as a
// UNIX file. The fields are views with a length, so a text may contain a zero byte.
struct RoundTrip {
    const char* name;
    std::string_view bytes;
    std::string_view text;
    bool unix;
};

// The flag is false as soon as the line ends are CR LF; a lone CR or an empty file leaves it true.
// Just the CR directly before an LF belongs to the line end: "a\r\r\nb\r\n" loads as "a\r\nb\n",
// and saving puts one CR before both LFs, which gives the same bytes again. The binary case states
// its length of 6 because its first byte is zero and would end the literal.
const RoundTrip kRoundTrips[] = {
    {"crlf", "one\r\ntwo\r\n", "one\ntwo\n", false},
    {"lf", "one\ntwo\n", "one\ntwo\n", true},
    {"lone_cr", "a\rb", "a\rb", true},
    {"cr_before_crlf", "a\r\r\nb\r\n", "a\r\nb\n", false},
    {"empty", "", "", true},
    {"no_final_crlf", "one\r\ntwo", "one\ntwo", false},
    {"no_final_lf", "one\ntwo", "one\ntwo", true},
    {"binary_bytes", std::string_view("\0\xff\t\xe4x\n", 6), std::string_view("\0\xff\t\xe4x\n", 6), true},
};

class RoundTripTest : public DocTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(RoundTripTest, LoadsAndSavesByteForByte) {
    const RoundTrip& c = GetParam();
    std::string path = Load("file.txt", c.bytes);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(doc.IsUnixFile(), c.unix);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.Buffer().CheckInvariants());
    EXPECT_EQ(doc.PathName(), path);
    EXPECT_EQ(doc.Title(), path);
    EXPECT_TRUE(host.Has({"AddTab", "file.txt", 0})) << "the tab shows the file name";

    // The text is unchanged, so the flag is set by hand; otherwise the check after the save could
    // not tell that saving clears it.
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(path), c.bytes);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(ui.messages.empty());
}

// gtest builds the test's name from this, so the names in the table must be unique and hold
// nothing but letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<RoundTrip>& c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P(Files, RoundTripTest, ::testing::ValuesIn(kRoundTrips), CaseName);

// Ctrl+Z is a byte like any other: in the middle, at the end, typed and saved twice.
TEST_F(DocTest, CtrlZIsAnOrdinaryByte) {
    // The second case mixes CR LF with a Ctrl+Z in the middle: the line end after it must still be
    // converted, both on loading and on saving. The last has no line end at all and counts as a
    // UNIX file, like an empty one.
    const struct {
        std::string_view bytes;
        std::string_view text;
        bool unix;
    } cases[] = {
        {"abc\ndef\x1aghi\n", "abc\ndef\x1aghi\n", true},
        {"abc\r\ndef\x1aghi\r\n", "abc\ndef\x1aghi\n", false},
        {"end\n\x1a", "end\n\x1a", true},
        {"\x1a", "\x1a", true},
    };
    for (const auto& c : cases) {
        std::string path = Load("z.txt", c.bytes);
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(doc.IsUnixFile(), c.unix);
        doc.SetModifiedFlag();
        ASSERT_TRUE(doc.OnSaveDocument(path));
        EXPECT_EQ(ReadFileBytes(path), c.bytes);
    }
    // One Ctrl+Z typed into an LF file, then two editing sessions.
    std::string path = Load("typed.txt", "first\nsecond\n");
    // Position 5 is right behind "first", and 26 is the code of Ctrl+Z. The last argument is no
    // repeat count: the call with 3 below still adds a single x.
    doc.InsertChar(5, 26, 1);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // Opening the saved file again starts the second session. If loading stopped at the Ctrl+Z,
    // the x would land behind "first" and the save would lose the second line.
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.InsertChar(doc.Buffer().Length(), 'x', 3);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(path), "first\x1a\nsecond\nx");
    EXPECT_TRUE(doc.IsUnixFile());
}

// Opening reads the whole text once (its encoding is decided over it); the gap the loader
// left must still be there afterwards, or the first keystroke moves the whole file.
TEST_F(DocTest, AnOpenedFileKeepsItsGapForTheFirstEdit) {
    const std::string text = std::string(200000, 'a') + "\n\xC3\xA9\n" + std::string(50000, 'b');
    // The start, the place just before the two-byte character (200000 letters and a line feed come
    // first) and the end. Loading anew for each of them means that every insertion is a first
    // edit.
    for (TextPos at : {TextPos{0}, TextPos{200001}, static_cast<TextPos>(text.size())}) {
        Load("gap.txt", text);
        ASSERT_GE(doc.Buffer().GapSize(), TextBuffer::kTypingGap);
        // An unchanged block size shows that the character went into the gap already there and
        // that no larger block had to be allocated for it.
        const std::size_t block = doc.Buffer().BlockSize();
        ASSERT_EQ(doc.InsertChar(at, 'Z', 1), 1);
        EXPECT_EQ(doc.Buffer().BlockSize(), block) << at;
        std::string expected = text;
        expected.insert(static_cast<std::size_t>(at), 1, 'Z');
        EXPECT_EQ(Text(), expected) << at;
    }
}

TEST_F(DocTest, UnixFileTickedOffSavesWithCrLf) {
    // The CR between b and c is text and not part of a line end, so it stays alone when the two
    // LFs get their CR.
    std::string path = Load("unix.txt", "a\nb\rc\n");
    ASSERT_TRUE(doc.IsUnixFile());
    doc.SetUnixFile(false);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(path), "a\r\nb\rc\r\n");
}

TEST_F(DocTest, FileStatusIsTakenAtLoadAndSave) {
    std::string path = Load("s.txt", "12345\r\n");
    EXPECT_TRUE(doc.DiskStatus().valid);
    // The size counts bytes on disk: 7 here with CR LF, though the text holds 6 characters. Saved
    // as a UNIX file below, it becomes 6.
    EXPECT_EQ(doc.DiskStatus().size, 7);
    EXPECT_EQ(doc.DiskStatus().fullName, path);
    EXPECT_EQ(doc.DiskStatus().mtime, ModificationTime(path));
    struct stat loaded = StatusOf(path);
    EXPECT_EQ(doc.DiskStatus().mtimeNsec, loaded.st_mtim.tv_nsec);
    EXPECT_EQ(doc.DiskStatus().inode, loaded.st_ino);
    EXPECT_EQ(doc.DiskStatus().device, loaded.st_dev);
    // This makes the file differ from the status taken at load, so the save asks first. It also
    // gives the check for a new time something to differ from, even if load and save fall into the
    // same second.
    SetModificationTime(path, 1000);
    doc.SetUnixFile(true);
    ui.QueueAnswer(MessageAnswer::Yes);  // the time another program set: overwrite it
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(doc.DiskStatus().size, 6);
    EXPECT_EQ(doc.DiskStatus().mtime, ModificationTime(path));
    EXPECT_NE(doc.DiskStatus().mtime, 1000);
    EXPECT_EQ(doc.DiskStatus().inode, StatusOf(path).st_ino) << "the saved file is a new one";
}

// --- recovery of temporary copies ---

TEST_F(DocTest, RecoveryAnsweredYesLoadsTheCopyAndRemovesIt) {
    std::string path = dir.File("main.c");
    WriteFileBytes(path, "old\n");
    ::chmod(path.c_str(), 0750);
    // The copy's name comes from the extension: a single letter gets a tilde in front, while the
    // last of three letters is replaced by one. So main.c has main.~c, and lost.txt has lost.tx~.
    WriteFileBytes(dir.File("main.~c"), "new\r\ntext\r\n");
    ui.QueueAnswer(MessageAnswer::Yes);

    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "TALO EDIT found a temporary copy of this file.\nDo you want to load this copy?");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(Text(), "new\ntext\n");
    EXPECT_FALSE(doc.IsUnixFile());
    EXPECT_FALSE(FileExists(dir.File("main.~c")));
    // Answering Yes already changes the file while it is being opened, without a save. That is why
    // the copy can be removed at once: its text is on disk under the real name.
    EXPECT_EQ(ReadFileBytes(path), "new\r\ntext\r\n");
    EXPECT_EQ(Permissions(path), 0750u);  // the copy went into the file, not over it
}

TEST_F(DocTest, RecoveryAnsweredNoLoadsTheFileAndRemovesTheCopy) {
    std::string path = dir.File("main.c");
    WriteFileBytes(path, "old\n");
    WriteFileBytes(dir.File("main.~c"), "new\r\n");
    ui.QueueAnswer(MessageAnswer::No);

    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Text(), "old\n");
    EXPECT_TRUE(doc.IsUnixFile());
    // No is final: with the copy gone, the next opening has nothing to offer.
    EXPECT_FALSE(FileExists(dir.File("main.~c")));
    EXPECT_EQ(ReadFileBytes(path), "old\n");
}

// The path itself does not exist here. Opening such a path fails when there is no copy, so the
// copy has to be looked for before the file is reported as missing.
TEST_F(DocTest, RecoveryOfAFileThatIsGoneRestoresIt) {
    std::string path = dir.File("lost.txt");
    WriteFileBytes(dir.File("lost.tx~"), "saved\n");
    ui.QueueAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(Text(), "saved\n");
    EXPECT_EQ(ReadFileBytes(path), "saved\n");
    EXPECT_FALSE(FileExists(dir.File("lost.tx~")));
}

// A name whose file does not exist yet (the command line, a hand-over) still has its
// copy offered: Yes makes the copy the file, No throws it away; either way the name stays.
TEST_F(DocTest, ANewNamedDocumentOffersTheCopyLeftUnderItsName) {
    // The Yes round leaves a file behind, so the file is removed and the copy written anew at the
    // start of a round. The document is new as well, so that nothing it knows about a copy carries
    // over.
    for (MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::No}) {
        const std::string path = dir.File("lost.c");
        ::unlink(path.c_str());
        WriteFileBytes(dir.File("lost.~c"), "lost\r\n");
        ui.messages.clear();
        ui.QueueAnswer(answer);
        CLumDoc named{&host};
        ASSERT_TRUE(named.OnNewNamedDocument(path));
        EXPECT_EQ(OnlyMessage(), str::kRecoverTempCopy);
        EXPECT_EQ(named.PathName(), path);
        EXPECT_FALSE(FileExists(dir.File("lost.~c")));
        const bool yes = answer == MessageAnswer::Yes;
        EXPECT_EQ(named.Buffer().GetText(0, named.Buffer().Length()), yes ? "lost\n" : "");
        EXPECT_EQ(FileExists(path), yes);
        if (yes) {
            EXPECT_EQ(ReadFileBytes(path), "lost\r\n");
        }
        // After Yes the text equals the file just restored, and after No the document is empty, so
        // neither has anything to save.
        EXPECT_FALSE(named.IsModified());
    }
    // Without a copy, nothing is asked and nothing is made.
    ui.messages.clear();
    CLumDoc fresh{&host};
    ASSERT_TRUE(fresh.OnNewNamedDocument(dir.File("fresh.c")));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(FileExists(dir.File("fresh.c")));
    EXPECT_EQ(fresh.PathName(), dir.File("fresh.c"));
}

// A copy the document never asked about is someone else's: saving under its name, an
// automatic save and closing leave it where it is.
TEST_F(DocTest, NoSaveRemovesACopyTheDocumentNeverAskedAbout) {
    // Save As onto a name that has a copy.
    Load("a.c", "a\n");
    WriteFileBytes(dir.File("b.~c"), "b's copy\r\n");
    doc.SetModifiedFlag();
    // From here the document is b.c, and the name its temporary copy would take is held by a copy
    // it does not own.
    ASSERT_TRUE(doc.DoSave(dir.File("b.c")));
    EXPECT_EQ(ReadFileBytes(dir.File("b.~c")), "b's copy\r\n");
    doc.SetModifiedFlag();
    // With b.~c taken, the automatic save has to go to StateCopyPath(). Writing to the usual name
    // would destroy the only record of someone else's unsaved text.
    ASSERT_TRUE(doc.WriteCopy());
    EXPECT_EQ(ReadFileBytes(dir.File("b.~c")), "b's copy\r\n") << "the automatic save went elsewhere";
    EXPECT_EQ(ReadFileBytes(doc.StateCopyPath()), "a\n");
    doc.OnCloseDocument();
    EXPECT_EQ(ReadFileBytes(dir.File("b.~c")), "b's copy\r\n");

    // A copy that appears after the file was opened.
    const std::string path = Load("c.c", "c\n");
    doc.InsertString(0, "mine ", 1);
    // It is written after the load, so the question at opening could not have covered it. The
    // document must notice at WriteCopy() that the name is taken, and must not count the file as
    // its own when it saves or is emptied.
    WriteFileBytes(dir.File("c.~c"), "theirs\r\n");
    ASSERT_TRUE(doc.WriteCopy());
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(dir.File("c.~c")), "theirs\r\n");
    doc.DeleteContents();
    EXPECT_EQ(ReadFileBytes(dir.File("c.~c")), "theirs\r\n");
    // Its own copy goes with the save, as always.
    Load("d.c", "d\n");
    // The counterpart to the cases above: this copy was written by the document itself, so the
    // save removes it.
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.WriteCopy());
    ASSERT_TRUE(doc.OnSaveDocument(dir.File("d.c")));
    EXPECT_FALSE(FileExists(dir.File("d.~c")));
}

TEST_F(DocTest, NoQuestionWithoutATemporaryCopy) {
    Load("plain.c", "x\n");
    EXPECT_TRUE(ui.messages.empty());
}

// --- temporary copies ---

TEST_F(DocTest, TemporaryCopiesKeepTheDocumentsLineEnds) {
    for (const char* bytes : {"a\r\nb\r\n", "a\nb\n"}) {
        std::string path = Load("t.c", bytes);
        SetModificationTime(path, 5000);
        // Taken after the time on disk was set to 5000, but it still holds the time seen at load.
        // WriteCopy() must leave it so: if it read the status again, the outside change would pass
        // for the document's own version and a later save would not ask.
        FileStatus before = doc.DiskStatus();
        doc.SetModifiedFlag();
        ASSERT_TRUE(doc.WriteCopy());
        EXPECT_EQ(ReadFileBytes(dir.File("t.~c")), bytes);
        EXPECT_EQ(ReadFileBytes(path), bytes);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.DiskStatus().mtime, before.mtime);
        EXPECT_FALSE(doc.IsSaving());
        doc.DeleteContents();
    }
}

TEST_F(DocTest, WriteCopyToAPathReplacesWhatIsThere) {
    Load("t.c", "text\n");
    std::string target = dir.File("mail copy");
    // Longer than the new text, so a write that did not cut the old content off would leave its
    // tail behind.
    WriteFileBytes(target, "something much longer than the text");
    ASSERT_TRUE(doc.WriteCopy(target));
    EXPECT_EQ(ReadFileBytes(target), "text\n");
    EXPECT_FALSE(FileExists(dir.File("t.~c")));
}

TEST_F(DocTest, WriteCopyOfAnUntitledDocumentWritesNothing) {
    doc.OnNewDocument();
    // True means that nothing went wrong, not that a copy exists: without a name there is no place
    // beside a file to put one.
    EXPECT_TRUE(doc.WriteCopy());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DocTest, TemporaryCopyIsNoMoreReadableThanItsFile) {
    std::string path = Load("secret.txt", "password\n");
    ::chmod(path.c_str(), 0600);
    // The mode was changed after the first load, so the document is opened again before the copy
    // is made. A copy with ordinary permissions would show others a text that the file keeps to
    // its owner.
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_TRUE(doc.WriteCopy());
    EXPECT_EQ(Permissions(dir.File("secret.tx~")), 0600u);
}

// --- saving ---

TEST_F(DocTest, BackupReplacesTheOlderBackup) {
    g_options.m_backup = true;
    std::string path = Load("FILE.C", "version 2\n");
    WriteFileBytes(dir.File("FILE.C.BAK"), "version 1\n");
    ::chmod(path.c_str(), 0754);
    // Assign() changes the buffer directly. OnSaveDocument() writes whatever the buffer holds and
    // does not depend on the modified flag being set.
    ASSERT_TRUE(doc.Buffer().Assign("version 3\n"));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The backup is what was on disk just before this save, and it takes the place of the older
    // one; a single generation is kept.
    EXPECT_EQ(ReadFileBytes(dir.File("FILE.C.BAK")), "version 2\n");
    EXPECT_EQ(ReadFileBytes(path), "version 3\n");
    // The mode was set on the old file. Since a save puts a new file in its place, the mode has to
    // be carried over, or a script would lose its execute bits.
    EXPECT_EQ(Permissions(path), 0754u);
}

// Files that differ only in their extension keep a backup each; a backup of the older
// kind (the name without its extension) is another file and stays as it is.
TEST_F(DocTest, FilesOfOneStemKeepTheirOwnBackups) {
    g_options.m_backup = true;
    WriteFileBytes(dir.File("lapi.BAK"), "an older backup\n");
    const std::string source = Load("lapi.c", "source 1\n");
    ASSERT_TRUE(doc.Buffer().Assign("source 2\n"));
    ASSERT_TRUE(doc.OnSaveDocument(source));
    const std::string header = Load("lapi.h", "header 1\n");
    ASSERT_TRUE(doc.Buffer().Assign("header 2\n"));
    ASSERT_TRUE(doc.OnSaveDocument(header));
    EXPECT_EQ(ReadFileBytes(dir.File("lapi.c.BAK")), "source 1\n");
    EXPECT_EQ(ReadFileBytes(dir.File("lapi.h.BAK")), "header 1\n");
    EXPECT_EQ(ReadFileBytes(dir.File("lapi.BAK")), "an older backup\n");
    EXPECT_EQ(ReadFileBytes(source), "source 2\n");
    EXPECT_EQ(ReadFileBytes(header), "header 2\n");
}

TEST_F(DocTest, BackupNextToAFileInAFolderWithADot) {
    g_options.m_backup = true;
    ASSERT_EQ(::mkdir(dir.File("v1.2").c_str(), 0755), 0);
    std::string path = Load("v1.2/main.c", "old\n");
    // The text was not changed since loading, yet the save still writes and makes the backup.
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(dir.File("v1.2/main.c.BAK")), "old\n");
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.WriteCopy());
    EXPECT_TRUE(FileExists(dir.File("v1.2/main.~c")));
}

TEST_F(DocTest, SavingABackupFileMakesNoBackup) {
    g_options.m_backup = true;
    std::string path = Load("FILE.BAK", "old\n");
    ASSERT_TRUE(doc.Buffer().Assign("new\n"));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(path), "new\n");
    EXPECT_EQ(::access(dir.File("FILE.BAK.BAK").c_str(), F_OK), -1);
    // The test is for ".BAK" exactly: another case is an ordinary name.
    std::string lower = Load("file.bak", "old\n");
    ASSERT_TRUE(doc.OnSaveDocument(lower));
    EXPECT_EQ(ReadFileBytes(dir.File("file.bak.BAK")), "old\n");
}

// Whether a file is a backup is told by its own name, not by its folder's.
TEST_F(DocTest, AFileInAFolderNamedLikeABackupGetsItsBackup) {
    g_options.m_backup = true;
    ASSERT_EQ(::mkdir(dir.File("old.BAK").c_str(), 0755), 0);
    const std::string path = Load("old.BAK/main.c", "old\n");
    ASSERT_TRUE(doc.Buffer().Assign("new\n"));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(dir.File("old.BAK/main.c.BAK")), "old\n");
    // A ".BAK" inside the file's own name is enough, even when another extension follows: x.BAK.c
    // counts as a backup and gets none, while main.c in the same folder does.
    const std::string backupItself = Load("old.BAK/x.BAK.c", "old\n");
    ASSERT_TRUE(doc.OnSaveDocument(backupItself));
    EXPECT_FALSE(FileExists(dir.File("old.BAK/x.BAK.c.BAK")));
}

TEST_F(DocTest, BackupOffMakesNoBackup) {
    // The option is not touched here, so the test relies on backups being off when a test starts.
    std::string path = Load("FILE.C", "old\n");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(FileExists(dir.File("FILE.C.BAK")));
}

TEST_F(DocTest, SavingThroughALinkKeepsTheLink) {
    g_options.m_backup = true;
    std::string real = dir.File("real.c");
    std::string link = dir.File("link.c");
    WriteFileBytes(real, "old\n");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    ASSERT_TRUE(doc.OnOpenDocument(link));
    // Replacing the path itself would turn the link into a plain file and leave real.c with the
    // old text. The new text has to reach the file the link points to.
    ASSERT_TRUE(doc.Buffer().Assign("new\n"));
    ASSERT_TRUE(doc.OnSaveDocument(link));
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and report a regular file either way.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFileBytes(real), "new\n");
    // The backup is named after the path the document was saved under, not after the file behind
    // the link.
    EXPECT_EQ(ReadFileBytes(dir.File("link.c.BAK")), "old\n");
}

TEST_F(DocTest, SavingRemovesTheTemporaryCopy) {
    std::string path = Load("a.cpp", "x\n");
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.WriteCopy());
    ASSERT_TRUE(FileExists(dir.File("a.cp~")));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(FileExists(dir.File("a.cp~")));
    EXPECT_FALSE(doc.IsSaving());
}

TEST_F(DocTest, SavingUnderAnEmptyPathDoesNothing) {
    doc.SetModifiedFlag();
    // The result is true although nothing was written. The flag that stays set is what shows that
    // the changes are still unsaved.
    EXPECT_TRUE(doc.OnSaveDocument(""));
    EXPECT_TRUE(doc.IsModified());
}

// --- changes on disk ---

TEST_F(DocTest, ChangedOnDiskAnsweredNoAsksAgainAndYesReloads) {
    std::string path = Load("shared.txt", "mine\n");
    WriteFileBytes(path, "theirs\r\n");
    // Set by hand, because both writes may fall into the same second; the change must not hinge on
    // the clock.
    SetModificationTime(path, doc.DiskStatus().mtime + 10);
    std::string question = path + " was modified by another application.\nDo you want to reload it?";

    doc.CheckChangedOnDisk();  // No
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, question);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(Text(), "mine\n");

    // Forget the calls made by loading, so that the count of reload hints below belongs to this
    // reload.
    host.calls.clear();
    ui.QueueAnswer(MessageAnswer::Yes);
    doc.CheckChangedOnDisk();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, question);
    EXPECT_EQ(Text(), "theirs\n");
    EXPECT_FALSE(doc.IsUnixFile());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(host.Hints(kHintReloaded), 1);
    EXPECT_EQ(doc.Title(), path) << "the reloaded document keeps its full path as its title";

    // The reload took over the status of the new version, so there is nothing left to ask about.
    doc.CheckChangedOnDisk();
    EXPECT_EQ(ui.messages.size(), 2u);
}

// A second either way is another version of the file too; a check that comes in while the
// document is being saved asks nothing.
TEST_F(DocTest, ChangedOnDiskSeesASecondEitherWayButNothingWhileSaving) {
    std::string path = Load("t.txt", "x\n");
    const std::time_t loaded = doc.DiskStatus().mtime;
    // The question gets No both times, so the document keeps the status from its load, and the
    // second round is again one second away from it, now on the older side.
    for (int delta : {1, -1}) {
        SetModificationTime(path, loaded + delta);
        doc.CheckChangedOnDisk();
    }
    EXPECT_EQ(ui.messages.size(), 2u);

    // Opening again makes the file's present time the document's own. Otherwise the save below
    // would ask about the change left by the loop.
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ui.messages.clear();
    g_options.m_backup = false;
    bool checkedWhileSaving = false;
    // The wait cursor comes on in the middle of the save, which lets the checks run at a moment
    // when the file's time really differs. The save flag alone keeps them quiet.
    ui.onWaitCursor = [&] {
        checkedWhileSaving = doc.IsSaving();
        SetModificationTime(path, loaded - 2);
        doc.CheckChangedOnDisk();
        doc.NoticeChangeOnDisk();
    };
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The handler refers to local variables and would also fire at later loads and saves, so it is
    // taken out right after the one save it is for.
    ui.onWaitCursor = nullptr;
    // Without this, the empty message lists would prove nothing if the handler had not run during
    // the save.
    EXPECT_TRUE(checkedWhileSaving);
    EXPECT_FALSE(doc.IsSaving());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.statusTexts.empty());
    SetModificationTime(path, doc.DiskStatus().mtime - 2);
    doc.CheckChangedOnDisk();  // two seconds older counts
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(DocTest, ReloadDiscardsTheDocumentsOwnTemporaryCopy) {
    std::string path = Load("t.c", "mine\n");
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.WriteCopy());
    WriteFileBytes(path, "theirs\n");
    SetModificationTime(path, doc.DiskStatus().mtime + 5);
    ui.QueueAnswer(MessageAnswer::Yes);
    doc.CheckChangedOnDisk();
    EXPECT_EQ(ui.messages.size(), 1u);  // no second question about the copy
    EXPECT_EQ(Text(), "theirs\n");
    EXPECT_EQ(ReadFileBytes(path), "theirs\n");
    // The copy holds the text that was just given up for the file's version. Left behind, it would
    // be offered for recovery at the next opening.
    EXPECT_FALSE(FileExists(dir.File("t.~c")));
}

TEST_F(DocTest, ChangedOnDiskLeavesAFileThatIsGoneAlone) {
    std::string path = Load("gone.txt", "x\n");
    ::unlink(path.c_str());
    // With the file gone there is nothing to reload, and the text in memory may be the last one
    // left, so it stays untouched.
    doc.CheckChangedOnDisk();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Text(), "x\n");
}

// --- failures ---

TEST_F(DocTest, FailedOpensLeaveTheDocumentAsItWas) {
    std::string kept = Load("kept.txt", "kept\n");
    struct Case {
        std::string path;
        std::string text;
    };
    std::string missing = dir.File("missing.txt");
    // On loading, a missing folder reads like a missing file; saving has a text of its own for it.
    // The device and the folder do exist, but they have to be refused before the current text is
    // given up.
    const Case cases[] = {
        {missing, missing + "\nCannot find this file.\nPlease verify that the correct path and file name are given."},
        {dir.Path(), dir.Path() + " is a folder, not a file."},
        {dir.File("no/such/folder.txt"),
         dir.File("no/such/folder.txt") +
             "\nCannot find this file.\nPlease verify that the correct path and file name are given."},
        {"/dev/null", "/dev/null is not a regular file."},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        EXPECT_FALSE(doc.OnOpenDocument(c.path)) << c.path;
        EXPECT_EQ(OnlyMessage(), c.text);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(Text(), "kept\n");
        EXPECT_EQ(doc.PathName(), kept);
    }
}

TEST_F(DocTest, UnreadableFileIsReported) {
    // Permission bits do not hold back root, so the refusal expected below needs a process without
    // root's rights. The object has to live until the end of the test.
    test::OrdinaryUser user(dir.Path());
    std::string path = dir.File("locked.txt");
    WriteFileBytes(path, "x");
    ::chmod(path.c_str(), 0200);
    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_EQ(OnlyMessage(), "Unable to read from " + path + ", it is opened by someone else.");
}

TEST_F(DocTest, ReadErrorAfterOpeningEmptiesTheDocument) {
    Load("kept.txt", "kept\n");
    doc.SetModifiedFlag();
    // Opens fine; reading its first page fails.
    EXPECT_FALSE(doc.OnOpenDocument("/proc/self/mem"));
    // Unlike the failed opens above, this error comes when the old text has already been given up.
    // The document therefore ends up empty and unmodified, not with half a file that a save could
    // write back.
    EXPECT_EQ(OnlyMessage(), "An unexpected error occurred while reading /proc/self/mem.");
    EXPECT_EQ(doc.Buffer().Length(), 0);
    EXPECT_FALSE(doc.IsModified());
    // The wait cursor must be taken back on the failing path too.
    EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(DocTest, FileTooLargeForATextIsRefused) {
    std::string path = dir.File("huge.log");
    {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // 3 << 30 is 3221225472 bytes, well over the limit of 2 GB. The off_t operand matters, as
        // the same shift on a 32-bit int would overflow.
        ASSERT_EQ(::ftruncate(fd, off_t{3} << 30), 0);  // sparse: no disk space needed
        ::close(fd);
    }
    Load("kept.txt", "kept\n");
    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_EQ(OnlyMessage(), path +
                                 "\nThis file is too large to edit: a document holds less than 2 GB of text and "
                                 "must fit in memory.");
    // The refusal has to come before the old text is dropped, unlike a read error, which empties
    // the document.
    EXPECT_EQ(Text(), "kept\n");
}

TEST_F(DocTest, FailedSaveLeavesTheDocumentModifiedAndKeepsTheCopy) {
    std::string path = Load("a.c", "text\n");
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.WriteCopy());
    EXPECT_FALSE(doc.OnSaveDocument("/dev/full"));
    EXPECT_EQ(OnlyMessage(), "/dev/full is not a regular file.");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.IsSaving());
    EXPECT_EQ(Text(), "text\n");
    // After a failed save the copy is the one place on disk that holds the unsaved changes, so it
    // may go only once a save has succeeded.
    EXPECT_TRUE(FileExists(dir.File("a.~c")));
    // The status still describes the file the document came from; a target that could not be
    // written must not replace it.
    EXPECT_EQ(doc.DiskStatus().fullName, path);
}

TEST_F(DocTest, SaveFailureTexts) {
    test::OrdinaryUser user(dir.Path());
    Load("a.c", "text\n");
    std::string readOnly = dir.File("readonly.txt");
    WriteFileBytes(readOnly, "x");
    ::chmod(readOnly.c_str(), 0444);
    std::string noFolder = dir.File("no/such/file.txt");
    // 300 characters are more than the 255 bytes Linux file systems commonly allow for one name.
    std::string tooLong = dir.File(std::string(300, 'n'));
    // Each path is paired with the full message. A folder that refuses new files shares its
    // wording with a read-only file, while a missing folder is told apart from both.
    const std::pair<std::string, std::string> cases[] = {
        {readOnly, "Unable to write to " + readOnly + ", it is read-only or opened by someone else."},
        // A folder that takes no new file.
        {"/proc/self/x", "Unable to write to /proc/self/x, it is read-only or opened by someone else."},
        {noFolder, noFolder + "\nCannot find the folder of this file.\nPlease verify that the correct path is given."},
        {dir.Path(), dir.Path() + " is a folder, not a file."},
        {tooLong, tooLong + "\nInvalid filename."},
        {"/dev/full", "/dev/full is not a regular file."},
    };
    for (const auto& [path, text] : cases) {
        ui.messages.clear();
        doc.SetModifiedFlag();
        EXPECT_FALSE(doc.OnSaveDocument(path)) << path;
        EXPECT_EQ(OnlyMessage(), text);
        EXPECT_TRUE(doc.IsModified());
    }
    EXPECT_EQ(Text(), "text\n");
}

TEST_F(DocTest, FailedWriteCopyIsReported) {
    Load("a.c", "text\n");
    EXPECT_FALSE(doc.WriteCopy("/dev/full"));
    EXPECT_EQ(OnlyMessage(), "/dev/full is not a regular file.");
    ui.messages.clear();
    EXPECT_FALSE(doc.WriteCopy(dir.File("no/such/copy")));
    EXPECT_EQ(OnlyMessage(),
              dir.File("no/such/copy") +
                  "\nCannot find the folder of this file.\nPlease verify that the correct path is given.");
    // The flag must be cleared after a failure as well. Checks for changes on disk stay silent
    // while it is set, so a stuck flag would hide later changes by other programs.
    EXPECT_FALSE(doc.IsSaving());
}

TEST(FailureTextTest, EveryCauseHasAText) {
    // The list is kept by hand, so a new cause has to be added here to be tested. None is left out
    // because its texts name no file and would fail the last check in the loop.
    const FileError causes[] = {FileError::NotFound,   FileError::AccessDenied, FileError::ReadOnly,
                                FileError::DiskFull,   FileError::BadName,      FileError::TooLarge,
                                FileError::NotRegular, FileError::IsFolder,     FileError::FolderMissing,
                                FileError::NoMemory,   FileError::Other};
    for (FileError cause : causes) {
        for (FileOperation op : {FileOperation::Load, FileOperation::Save}) {
            std::string text = FailureText(op, cause, "/x/f.c");
            EXPECT_FALSE(text.empty());
            // "%1" marks the place of the path in a message; finding it in the result would mean
            // that the path was not filled in.
            EXPECT_EQ(text.find("%1"), std::string::npos) << text;
            EXPECT_NE(text.find("/x/f.c"), std::string::npos) << text;  // names the file
        }
    }
    // None says that no cause is known, and so it falls back to a general sentence for the
    // operation. Other is different: it still names the file.
    EXPECT_EQ(FailureText(FileOperation::Load, FileError::None, "/x"), "Failed to open document.");
    EXPECT_EQ(FailureText(FileOperation::Save, FileError::None, "/x"), "Failed to save document.");
    EXPECT_EQ(FailureText(FileOperation::Save, FileError::Other, "/x/f.c"),
              "An unexpected error occurred while writing /x/f.c.");
}

}  // namespace
}  // namespace lum::test
