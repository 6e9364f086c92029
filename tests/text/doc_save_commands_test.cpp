// The Save and Save As commands and the question before closing, with the file names
// answered by a scripted chooser.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "doc_fixture.h"
#include "resources/strings.h"
#include "support/ordinary_user.h"
#include "support/scripted_file_chooser.h"

namespace lum::test {
namespace {

// Drives the commands as a user would: answers are queued in the chooser and the scripted user
// before the command runs, and afterwards the test checks the questions asked, the bytes on disk,
// the document's name and flag, and the calls made to the host. Tests that compare host calls
// clear the list just before the command, so that opening or creating the document does not count.
class SaveCommandTest : public DocTest {
protected:
    ScriptedFileChooser chooser;
};

TEST_F(SaveCommandTest, FirstSaveOfAnUntitledDocumentAsksForAName) {
    doc.OnNewDocument();
    ASSERT_TRUE(doc.Buffer().Assign("line\n"));
    // The text is put straight into the buffer, so the test sets the flag itself.
    doc.SetModifiedFlag();
    host.calls.clear();
    std::string path = dir.File("new.txt");
    chooser.QueueSaveName(path);

    ASSERT_TRUE(doc.OnFileSave());
    ASSERT_EQ(chooser.saveRequests.size(), 1u);
    EXPECT_EQ(chooser.saveRequests[0].title, "Save As");
    EXPECT_EQ(chooser.saveRequests[0].suggestedName, "Untitled");
    EXPECT_EQ(ReadFileBytes(path), "line\n");  // new documents are UNIX files
    EXPECT_EQ(doc.PathName(), path);
    EXPECT_EQ(doc.Title(), path);
    EXPECT_FALSE(doc.IsModified());
    // The whole list is compared, so the order counts: the tab is renamed before the views are
    // told, and nothing else is called.
    std::vector<RecordingHost::Call> expected = {{"RenameTab", path, 0}, {"Update", {}, kHintSavedAs}};
    EXPECT_EQ(host.calls, expected);
}

TEST_F(SaveCommandTest, CancelledNameQuestionSavesNothing) {
    doc.OnNewDocument();
    doc.SetModifiedFlag();
    host.calls.clear();
    // An empty optional stands for a chooser closed without a name. The command then returns false
    // and leaves flag, path, title and host as they were.
    chooser.QueueSaveName(std::nullopt);
    EXPECT_FALSE(doc.OnFileSave());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.PathName(), "");
    EXPECT_EQ(doc.Title(), "Untitled");
    EXPECT_TRUE(host.calls.empty());
}

// A document that has a writable path is saved without a question. The CRLF read from the file is
// written back, and as the name stays the same the host hears nothing.
TEST_F(SaveCommandTest, SaveOfANamedDocumentWritesInPlace) {
    std::string path = Load("main.c", "a\r\n");
    doc.SetModifiedFlag();
    host.calls.clear();
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_TRUE(chooser.saveRequests.empty());
    EXPECT_EQ(ReadFileBytes(path), "a\r\n");
    EXPECT_EQ(doc.Title(), path);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(SaveCommandTest, SaveOfAFileThatMayNotBeWrittenAsksForAName) {
    // Mode 0444 does not hold back root, so the refusal tested here depends on running as an
    // ordinary user.
    test::OrdinaryUser user(dir.Path());
    std::string path = dir.File("locked.txt");
    WriteFileBytes(path, "locked\n");
    ::chmod(path.c_str(), 0444);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    std::string original = Text();
    std::string other = dir.File("copy.txt");
    chooser.QueueSaveName(other);
    // The document was not modified, yet Save still goes on to ask for a name and writes the copy.
    // The locked path is only the suggestion, and the document moves to the name chosen, without
    // an error message.
    ASSERT_TRUE(doc.OnFileSave());
    ASSERT_EQ(chooser.saveRequests.size(), 1u);
    EXPECT_EQ(chooser.saveRequests[0].suggestedName, path);
    EXPECT_EQ(ReadFileBytes(other), original);
    EXPECT_EQ(doc.PathName(), other);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SaveCommandTest, SaveOfAFileThatIsGoneWritesItAgain) {
    std::string path = Load("gone.txt", "still here\n");
    ::unlink(path.c_str());
    // The answer must be queued before the command, which asks while it runs. With Yes the old
    // path is used again, so the chooser stays unused.
    ui.QueueAnswer(MessageAnswer::Yes);  // save it again, when asked
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{path + " was deleted or renamed by another application.\n"
                                                           "Do you want to save it again under this name?"}));
    EXPECT_TRUE(chooser.saveRequests.empty());
    EXPECT_EQ(ReadFileBytes(path), "still here\n");
}

TEST_F(SaveCommandTest, SaveAsRemovesTheOldCopyAndRenames) {
    std::string oldPath = Load("old.c", "text\n");
    doc.SetModifiedFlag();
    // Makes the copy old.~c next to old.c, so that there is one for Save As to remove.
    ASSERT_TRUE(doc.WriteCopy());
    host.calls.clear();
    std::string newPath = dir.File("new.cpp");
    chooser.QueueSaveName(newPath);

    ASSERT_TRUE(doc.OnFileSaveAs());
    EXPECT_EQ(chooser.saveRequests.at(0).suggestedName, oldPath);
    // Only the copy goes. The file under the old name is left on disk with its text, and the
    // status kept about the file on disk moves to the new name.
    EXPECT_FALSE(FileExists(dir.File("old.~c")));
    EXPECT_EQ(ReadFileBytes(newPath), "text\n");
    EXPECT_EQ(ReadFileBytes(oldPath), "text\n");
    EXPECT_EQ(doc.PathName(), newPath);
    EXPECT_EQ(doc.Title(), newPath);
    EXPECT_EQ(doc.DiskStatus().fullName, newPath);
    std::vector<RecordingHost::Call> expected = {{"RenameTab", newPath, 0}, {"Update", {}, kHintSavedAs}};
    EXPECT_EQ(host.calls, expected);
}

TEST_F(SaveCommandTest, FailedSaveAsKeepsTheOldName) {
    std::string oldPath = Load("old.c", "text\n");
    doc.SetModifiedFlag();
    // The parent folder does not exist, so the write fails. The new name may be taken over only
    // after a successful write; otherwise the document would point at a file that was never made.
    chooser.QueueSaveName(dir.File("no/such/dir/new.c"));
    EXPECT_FALSE(doc.OnFileSaveAs());
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(doc.PathName(), oldPath);
    EXPECT_TRUE(doc.IsModified());
}

// Typed and undone, or undone past a save and redone, the text is the file's again:
// closing asks nothing.
TEST_F(SaveCommandTest, AnEditUndoneLeavesNothingToAskAbout) {
    const std::string path = Load("q.txt", "one\n");
    std::int32_t line = 0;
    // An insert and its undo return to the loaded state, so the flag clears without a save.
    doc.InsertChar(0, 'x', 1);
    doc.Undo(line);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(ui.messages.empty());
    doc.InsertChar(0, 'y', 1);
    ASSERT_TRUE(doc.OnFileSave());
    // The save moved the clean state to the text with the y. Undoing past it makes the document
    // differ from the file again, and the redo brings it back.
    doc.Undo(line);
    EXPECT_TRUE(doc.IsModified()) << "the file holds the y";
    doc.Redo(line);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ReadFileBytes(path), "yone\n");
}

TEST_F(SaveCommandTest, SaveModifiedAnswers) {
    std::string path = Load("q.txt", "one\n");
    // True means that closing may go on, false that the document must stay open.
    EXPECT_TRUE(doc.SaveModified());  // not modified: no question
    EXPECT_TRUE(ui.messages.empty());

    ASSERT_TRUE(doc.Buffer().Assign("two\n"));
    doc.SetModifiedFlag();
    ui.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(doc.SaveModified());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Save Changes to " + path + "?");
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNoCancel);

    // No lets the close go on without writing. The document stays modified, which is why the next
    // call asks again and can still save "two".
    ui.QueueAnswer(MessageAnswer::No);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(ReadFileBytes(path), "one\n");

    ui.QueueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(ReadFileBytes(path), "two\n");
    EXPECT_FALSE(doc.IsModified());
}

// Yes leads on to the name question, and cancelling that one must stop the close as well, or the
// text would be lost.
TEST_F(SaveCommandTest, SaveModifiedOfAnUntitledDocumentCancelledStaysOpen) {
    doc.OnNewDocument();
    doc.SetModifiedFlag();
    ui.QueueAnswer(MessageAnswer::Yes);
    chooser.QueueSaveName(std::nullopt);
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_EQ(ui.messages.at(0).text, "Save Changes to Untitled?");
}

}  // namespace
}  // namespace lum::test
