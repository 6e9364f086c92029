// Names derived from a path, and the document's life without file contents: new,
// emptied, closed, destroyed.
#include "text/lum_doc.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "doc_fixture.h"
#include "resources/command_ids.h"

namespace lum::test {
namespace {

// The temporary name marks the extension with a tilde: one or two letters get it in front (".c" to
// ".~c"), three have the last one replaced (".TXT" to ".TX~"), and a name without an extension
// gains ".~". The backup name simply appends ".BAK".
struct NameCase {
    const char* path;
    const char* temp;
    const char* backup;
};

// A backup keeps the whole name: lapi.c and lapi.h must not share one.
const NameCase kNameCases[] = {
    {"FILE.C", "FILE.~C", "FILE.C.BAK"},
    {"FILE.H", "FILE.~H", "FILE.H.BAK"},
    {"MAKEFILE", "MAKEFILE.~", "MAKEFILE.BAK"},
    {"FILE.CPP", "FILE.CP~", "FILE.CPP.BAK"},
    {"NOTES.TXT", "NOTES.TX~", "NOTES.TXT.BAK"},
    {"FILE.", "FILE.~", "FILE..BAK"},
    {"archive.tar.gz", "archive.tar.~gz", "archive.tar.gz.BAK"},
    // A dot in a folder name is no extension.
    {"/v1.2/main.c", "/v1.2/main.~c", "/v1.2/main.c.BAK"},
    {"/v1.2/makefile", "/v1.2/makefile.~", "/v1.2/makefile.BAK"},
    // Nor is the leading dot of a hidden file: these two must not share their copies.
    {"/home/u/.bashrc", "/home/u/.bashrc.~", "/home/u/.bashrc.BAK"},
    {"/home/u/.bash_profile", "/home/u/.bash_profile.~", "/home/u/.bash_profile.BAK"},
    {"/home/u/.config.ini", "/home/u/.config.in~", "/home/u/.config.ini.BAK"},
    {"/lua/src/lapi.c", "/lua/src/lapi.~c", "/lua/src/lapi.c.BAK"},
    {"/lua/src/lapi.h", "/lua/src/lapi.~h", "/lua/src/lapi.h.BAK"},
};

TEST(DocNamesTest, TemporaryAndBackupNames) {
    for (const NameCase& c : kNameCases) {
        EXPECT_EQ(CLumDoc::BuildTempName(c.path), c.temp) << c.path;
        EXPECT_EQ(CLumDoc::BackupName(c.path), c.backup) << c.path;
    }
}

// The comparison is case-sensitive and looks at the last extension only, so "main.C" and "a.c.txt"
// are both refused.
TEST(DocNamesTest, CSourceFilesByExactExtension) {
    const std::pair<const char*, bool> cases[] = {
        {"main.c", true},    {"/x/main.cpp", true},     {"a.h", true},       {"a.hpp", true},
        {"main.C", false},   {"main.cc", false},        {"main.cxx", false}, {"notes.txt", false},
        {"makefile", false}, {"/v1.2/makefile", false}, {"", false},         {"a.c.txt", false},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(CLumDoc::IsCSourceFile(path), expected) << path;
}

TEST_F(DocTest, SetPathNameMakesThePathAbsolute) {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // The working directory belongs to the whole process. It is set back before the path is
    // compared, so that a wrong result cannot leave later tests in the temporary folder.
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    doc.SetPathName("./sub/../main.c");
    std::string path = doc.PathName();
    ASSERT_EQ(::chdir(cwd), 0);
    // Only the leading "./" is dropped. The "sub/.." part stays as written, and no folder named
    // sub is created here, so the path is not resolved against the disk.
    EXPECT_EQ(path, dir.Path() + "/sub/../main.c");
    EXPECT_EQ(doc.Title(), path);
    EXPECT_EQ(doc.FileName(), "main.c");
}

TEST_F(DocTest, NewDocumentIsAnEmptyUntitledUnixText) {
    // Loads CR LF text and makes it read-only so that the new document has a state to replace: the
    // unix flag must turn true and the read-only flag false.
    Load("old.txt", "old text\r\n");
    doc.SetReadOnly(true);
    host.calls.clear();

    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.Buffer().Length(), 0);
    EXPECT_EQ(doc.Buffer().BlockSize(), 512u);
    EXPECT_TRUE(doc.Buffer().CheckInvariants());
    EXPECT_EQ(doc.PathName(), "");
    EXPECT_EQ(doc.Title(), "Untitled");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.IsReadOnly());
    EXPECT_TRUE(doc.IsUnixFile());
    EXPECT_FALSE(doc.DiskStatus().valid);
    // The whole call list is compared, so the order counts too: the views hear that the text is
    // gone before the tab is added, and nothing else may be reported.
    std::vector<RecordingHost::Call> expected = {{"Update", {}, kHintEmptied}, {"AddTab", "Untitled", 0}};
    EXPECT_EQ(host.calls, expected);
}

TEST_F(DocTest, DeleteContentsResetsEverythingAndRemovesTheTemporaryCopy) {
    std::string path = Load("main.c", "int x;\r\n");
    doc.SetModifiedFlag();
    // Writes main.~c beside the file, giving DeleteContents a temporary copy to remove.
    ASSERT_TRUE(doc.WriteCopy());
    ASSERT_TRUE(FileExists(dir.File("main.~c")));
    doc.InsertChar(0, 'a', 1);
    doc.InsertChar(1, 'b', 1);
    std::int32_t line = -1;
    doc.Undo(line);  // one record left on each stack
    // Without a record on both stacks, the zero counts below would prove nothing.
    ASSERT_TRUE(doc.CanUndo() && doc.CanRedo());
    doc.SetReadOnly(true);
    host.calls.clear();

    doc.DeleteContents();
    EXPECT_EQ(doc.Buffer().Length(), 0);
    EXPECT_EQ(doc.Buffer().LineBreaks(), 0);
    EXPECT_TRUE(doc.Buffer().CheckInvariants());
    EXPECT_EQ(doc.UndoRecords().Count(), 0);
    EXPECT_EQ(doc.RedoRecords().Count(), 0);
    // The unix flag ends up false here, whereas OnNewDocument leaves it true; emptying alone does
    // not choose the line end of a new text.
    EXPECT_FALSE(doc.IsReadOnly() || doc.IsUnixFile() || doc.IsSaving());
    EXPECT_FALSE(FileExists(dir.File("main.~c")));
    // Only the copy goes; the document's own file must keep its bytes, CR LF included.
    EXPECT_EQ(ReadFileBytes(path), "int x;\r\n");
    EXPECT_EQ(host.Hints(kHintEmptied), 1);
}

TEST_F(DocTest, ClosingAModifiedDocumentRemovesItsTabAndTemporaryCopy) {
    std::string path = Load("notes.txt", "first\n");
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.WriteCopy());
    ASSERT_TRUE(FileExists(dir.File("notes.tx~")));
    host.calls.clear();

    doc.OnCloseDocument();
    EXPECT_FALSE(FileExists(dir.File("notes.tx~")));
    EXPECT_EQ(ReadFileBytes(path), "first\n");
    // Calling front() on an empty vector is undefined, so the test has to stop here if nothing was
    // reported. The tab must be the first thing to go, ahead of the update about the emptied text.
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.front().what, "RemoveTab");
    EXPECT_EQ(host.Hints(kHintEmptied), 1);
}

TEST_F(DocTest, DestroyingADocumentRemovesItsTemporaryCopy) {
    std::string path = dir.File("a.c");
    WriteFileBytes(path, "x\n");
    {
        // A separate document is needed because the fixture's own one outlives the test body. This
        // one is destroyed at the end of the block, so the checks after it see what its destructor
        // left on disk.
        CLumDoc other;
        ASSERT_TRUE(other.OnOpenDocument(path));
        ASSERT_TRUE(other.WriteCopy());
        ASSERT_TRUE(FileExists(dir.File("a.~c")));
    }
    EXPECT_FALSE(FileExists(dir.File("a.~c")));
    EXPECT_TRUE(FileExists(path));
}

TEST_F(DocTest, RequestLineAsksTheFirstViewToGoThere) {
    doc.RequestLine(42);
    // The command sent to the view carries no line number. The number waits in the hint value,
    // where the view can read it while handling the command, so it must be stored there for the
    // request to mean anything.
    EXPECT_EQ(doc.HintValue(), 42);
    EXPECT_TRUE(host.Has({"Send", {}, cmd::kGotoRequestedLine}));

    CLumDoc alone;  // no host: nothing to tell, nothing breaks
    alone.RequestLine(7);
    EXPECT_EQ(alone.HintValue(), 7);
}

}  // namespace
}  // namespace lum::test
