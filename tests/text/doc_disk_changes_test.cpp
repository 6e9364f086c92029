// Changes another program makes to a document's file while it is open: the question before
// a save would write over them, the notice a watcher passes on, the check at activation.
#include <gtest/gtest.h>

#include <unistd.h>

#include "doc_fixture.h"
#include "support/outside_changes.h"

namespace lum::test {
namespace {

// As loaded, and as another program leaves it: of one size, so that only the time or the
// file itself can tell the versions apart.
const std::string kMine = "old text\n";
const std::string kTheirs = "new text\n";
const std::string kEdited = "x" + kMine;

std::string OverwriteQuestion(const std::string& path) {
    return path +
           " was modified by another application.\nDo you want to overwrite it?\n\n"
           "Yes: save this document over it.\nNo: reload the file instead; your changes are lost.\n"
           "Cancel: save nothing.";
}
std::string RecreateQuestion(const std::string& path) {
    return path + " was deleted or renamed by another application.\nDo you want to save it again under this name?";
}
std::string ReloadQuestion(const std::string& path) {
    return path + " was modified by another application.\nDo you want to reload it?";
}
std::string ModifiedNote(const std::string& path) { return path + " was modified by another application."; }
std::string GoneNote(const std::string& path) { return path + " was deleted or renamed by another application."; }

std::vector<OutsideChangeCase> Changes(bool withDelete) {
    std::vector<OutsideChangeCase> cases;
    for (const OutsideChangeCase& c : kOutsideChanges)
        if (withDelete || c.change != OutsideChange::Delete)
            cases.push_back(c);
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<OutsideChangeCase>& c) { return c.param.name; }

class OutsideChangeTest : public DocTest, public ::testing::WithParamInterface<OutsideChangeCase> {
protected:
    bool Gone() const { return GetParam().change == OutsideChange::Delete; }
    // Loads kMine, edited with an "x" when edit is set, and lets another program change it.
    std::string LoadAndChange(bool edit) {
        std::string path = Load("f.txt", kMine);
        if (edit)
            doc.InsertString(0, "x", 1);
        EXPECT_TRUE(ChangeFromOutside(GetParam().change, path, kTheirs));
        return path;
    }
};

// Cancel (No for a file that is gone) writes nothing and keeps the edits; the next save
// asks again, and Yes writes. Its own save afterwards is no other program's change.
TEST_P(OutsideChangeTest, ASaveAsksBeforeWritingOverIt) {
    const std::string path = LoadAndChange(true);
    ui.QueueAnswer(Gone() ? MessageAnswer::No : MessageAnswer::Cancel);
    EXPECT_FALSE(doc.OnFileSave());
    const std::string question = Gone() ? RecreateQuestion(path) : OverwriteQuestion(path);
    ASSERT_EQ(ui.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(ui.messages[0].buttons, Gone() ? MessageButtons::YesNo : MessageButtons::YesNoCancel);
    // Return must keep both texts: Cancel where overwriting or reloading would lose one.
    if (!Gone()) {
        EXPECT_EQ(ui.messages[0].byDefault, MessageAnswer::Cancel);
    }
    if (Gone())
        EXPECT_FALSE(FileExists(path)) << "not made again";
    else
        EXPECT_EQ(ReadFileBytes(path), kTheirs);
    EXPECT_EQ(Text(), kEdited);
    EXPECT_TRUE(doc.IsModified());

    ui.QueueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(doc.OnFileSave());
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(ReadFileBytes(path), kEdited);

    doc.InsertString(0, "y", 1);
    EXPECT_TRUE(doc.OnFileSave());
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ReadFileBytes(path), "y" + kEdited);
}

// Save all, and the save on losing the focus, go through the same question.
TEST_P(OutsideChangeTest, ASaveUnderItsNameAsksToo) {
    const std::string path = LoadAndChange(true);
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Gone() ? !FileExists(path) : ReadFileBytes(path) == kTheirs, true);
}

TEST_P(OutsideChangeTest, AWatcherNoticeOnlyTellsAboutAnEditedDocument) {
    const std::string path = LoadAndChange(true);
    doc.NoticeChangeOnDisk();
    doc.NoticeChangeOnDisk();
    EXPECT_TRUE(ui.messages.empty()) << "no question under the typing hands";
    EXPECT_EQ(ui.statusTexts, std::vector<std::string>{Gone() ? GoneNote(path) : ModifiedNote(path)});
    EXPECT_EQ(Text(), kEdited);
    EXPECT_TRUE(doc.IsModified());
}

// A file that is gone is left alone until a save; any other change is asked about at every
// activation, whatever the watcher asked before.
TEST_P(OutsideChangeTest, TheCheckAtActivationAsksAgainEveryTime) {
    const std::string path = LoadAndChange(false);
    doc.NoticeChangeOnDisk();
    doc.CheckChangedOnDisk();
    doc.CheckChangedOnDisk();
    const std::vector<std::string> asked =
        Gone() ? std::vector<std::string>{} : std::vector<std::string>(3, ReloadQuestion(path));
    EXPECT_EQ(ui.Texts(), asked);
    EXPECT_EQ(Text(), kMine);
}

INSTANTIATE_TEST_SUITE_P(Changes, OutsideChangeTest, ::testing::ValuesIn(Changes(true)), CaseName);

class ChangedFileTest : public OutsideChangeTest {};

// No at the save's question: the file's text in place of the edits, as the question says.
TEST_P(ChangedFileTest, ASaveAnsweredNoReloads) {
    const std::string path = LoadAndChange(true);
    ui.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(doc.OnFileSave());
    EXPECT_EQ(ReadFileBytes(path), kTheirs);
    EXPECT_EQ(Text(), kTheirs);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(host.Hints(kHintReloaded), 1);
    doc.NoticeChangeOnDisk();
    EXPECT_EQ(ui.messages.size(), 1u) << "the reloaded version is the document's own";
}

// The watcher's notice asks an unmodified document at once, once for each version of the
// file: No keeps the text, and a newer version is asked about again.
TEST_P(ChangedFileTest, AWatcherNoticeOffersTheReloadOncePerVersion) {
    const std::string path = LoadAndChange(false);
    doc.NoticeChangeOnDisk();
    doc.NoticeChangeOnDisk();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{ReloadQuestion(path)});
    EXPECT_EQ(Text(), kMine);

    ASSERT_TRUE(ChangeFromOutside(GetParam().change, path, "newer text\n"));
    ui.QueueAnswer(MessageAnswer::Yes);
    doc.NoticeChangeOnDisk();
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(Text(), "newer text\n");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(host.Hints(kHintReloaded), 1);
    doc.NoticeChangeOnDisk();
    doc.CheckChangedOnDisk();
    EXPECT_EQ(ui.messages.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedFileTest, ::testing::ValuesIn(Changes(false)), CaseName);

TEST_F(DocTest, AFileDeletedAndMadeAgainIsOfferedOnceItIsBack) {
    const std::string path = Load("f.txt", kMine);
    ASSERT_TRUE(ChangeFromOutside(OutsideChange::Delete, path, {}));
    doc.NoticeChangeOnDisk();
    EXPECT_EQ(ui.statusTexts, std::vector<std::string>{GoneNote(path)});
    WriteFileBytes(path, kTheirs);
    ui.QueueAnswer(MessageAnswer::Yes);
    doc.NoticeChangeOnDisk();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{ReloadQuestion(path)});
    EXPECT_EQ(Text(), kTheirs);
}

// Saves, temporary copies and reloads of its own leave nothing to ask about.
TEST_F(DocTest, TheDocumentsOwnWritesAreNoOtherProgramsChange) {
    g_options.m_backup = true;
    const std::string path = Load("f.c", kMine);
    for (int round = 0; round < 2; ++round) {
        doc.InsertString(0, "x", 1);
        ASSERT_TRUE(doc.WriteCopy());
        ASSERT_TRUE(doc.OnFileSave());
        doc.NoticeChangeOnDisk();
        doc.CheckChangedOnDisk();
    }
    EXPECT_EQ(ReadFileBytes(path), "xx" + kMine);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.statusTexts.empty());
}

// A document named for a file still to be made: no question while nobody made it; a file
// another program made meanwhile is not written over unasked.
TEST_F(DocTest, AFileMadeUnderANamedDocumentIsNotOverwrittenUnasked) {
    const std::string path = dir.File("new.txt");
    for (bool madeMeanwhile : {false, true}) {
        ::unlink(path.c_str());
        ui.messages.clear();
        ASSERT_TRUE(doc.OnNewDocument());
        doc.SetPathName(path);
        doc.InsertString(0, "mine\n", 1);
        if (madeMeanwhile)
            WriteFileBytes(path, kTheirs);
        EXPECT_EQ(doc.OnFileSave(), !madeMeanwhile);
        EXPECT_EQ(ui.Texts(),
                  madeMeanwhile ? std::vector<std::string>{OverwriteQuestion(path)} : std::vector<std::string>{});
        EXPECT_EQ(ReadFileBytes(path), madeMeanwhile ? kTheirs : "mine\n");
    }
}

}  // namespace
}  // namespace lum::test
