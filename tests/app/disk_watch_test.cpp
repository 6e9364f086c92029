// The open documents' files watched while the program runs: what another program does to
// them is brought up at once, without waiting for the program to be activated again, and
// the program's own saves bring up nothing.
#include <QApplication>
#include <QDialog>

#include "app/disk_watch.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "app_fixture.h"
#include "resources/command_ids.h"
#include "settings/options.h"
#include "support/outside_changes.h"
#include "text/lum_doc.h"

namespace lum::test {
namespace {

// Long enough for a watcher's report to have come and been handled.
constexpr int kQuietMs = 4 * FileWatcher::kSettleMs + DocumentWatch::kRetryMs;

std::string ReloadQuestion(const std::string& path) {
    return path + " was modified by another application.\nDo you want to reload it?";
}

class DiskWatchTest : public AppTest {
protected:
    CLumDoc* Doc(const std::string& path) { return app->Documents().FindDocument(path); }
    // Runs the event loop for a while in which nothing is expected to come.
    static void StayQuiet() {
        ProcessEventsUntil([] { return false; }, kQuietMs);
    }
};

class OutsideChangeAppTest : public DiskWatchTest, public ::testing::WithParamInterface<OutsideChangeCase> {
protected:
    bool Gone() const { return GetParam().change == OutsideChange::Delete; }
};

// While the program keeps the focus: an unmodified document offers the reload (Yes takes
// the file's text); a file that is gone is only told about.
TEST_P(OutsideChangeAppTest, AnUnmodifiedDocumentOffersTheReloadAtOnce) {
    const std::string a = MakeFile("a.c", "old text\n");
    ASSERT_TRUE(Start({a}));
    ASSERT_TRUE(app->Documents().DiskWatch().IsFollowed(*Doc(a)));
    ui.QueueAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(ChangeFromOutside(GetParam().change, a, "new text\n"));
    if (Gone()) {
        ASSERT_TRUE(ProcessEventsUntil([&] { return !ui.statusTexts.empty(); }));
        EXPECT_EQ(ui.statusTexts.back(), a + " was deleted or renamed by another application.");
        EXPECT_EQ(Doc(a)->Buffer().GetText(0, Doc(a)->Buffer().Length()), "old text\n");
    } else {
        ASSERT_TRUE(ProcessEventsUntil([&] { return !ui.messages.empty(); })) << "asked without an activation";
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{ReloadQuestion(a)});
        EXPECT_EQ(Doc(a)->Buffer().GetText(0, Doc(a)->Buffer().Length()), "new text\n");
        EXPECT_FALSE(Doc(a)->IsModified());
    }
    StayQuiet();
    EXPECT_EQ(ui.messages.size(), Gone() ? 0u : 1u) << "one change, one question";
}

// An edited document is only told about, and Ctrl+S then asks before it writes.
TEST_P(OutsideChangeAppTest, AnEditedDocumentIsToldAndItsSaveAsks) {
    const std::string a = MakeFile("a.c", "old text\n");
    ASSERT_TRUE(Start({a}));
    Doc(a)->InsertString(0, "x", 1);
    ASSERT_TRUE(ChangeFromOutside(GetParam().change, a, "new text\n"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !ui.statusTexts.empty(); }));
    EXPECT_TRUE(ui.messages.empty());
    Route(cmd::kFileSave);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.substr(0, a.size()), a);
    if (Gone())
        EXPECT_FALSE(FileExists(a));
    else
        EXPECT_EQ(ReadFileBytes(a), "new text\n");
    EXPECT_TRUE(Doc(a)->IsModified());
}

std::string CaseName(const ::testing::TestParamInfo<OutsideChangeCase>& c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P(Changes, OutsideChangeAppTest, ::testing::ValuesIn(kOutsideChanges), CaseName);

// Saves, Save As, temporary copies and the backup are the program's own writes.
TEST_F(DiskWatchTest, TheProgramsOwnWritesBringUpNothing) {
    WriteProfile("[Options]\nAutoSave=1\nIntervall=0\nBackup=1\n");
    const std::string a = MakeFile("a.c", "a\n"), b = MakeFile("b.c", "b\n");
    ASSERT_TRUE(Start({a, b}));
    for (int round = 0; round < 2; ++round) {
        Doc(a)->InsertString(0, "x", 1);
        Doc(b)->InsertString(0, "y", 1);
        Frame().OnMinuteTimer();
        Frame().ActivateFrame(app->Documents().FramesOf(Doc(a)).front());
        Route(cmd::kFileSave);
        ProcessEvents();
        Route(cmd::kSaveAll);
        StayQuiet();
    }
    const std::string c = dir.File("c.c");
    chooser.QueueSaveName(c);
    Route(cmd::kFileSaveAs);
    Doc(c)->InsertString(0, "z", 1);
    Route(cmd::kFileSave);
    StayQuiet();
    EXPECT_EQ(ReadFileBytes(a), "xxa\n");
    EXPECT_EQ(ReadFileBytes(b), "yyb\n");
    EXPECT_EQ(ReadFileBytes(c), "zxxa\n");
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_TRUE(ui.statusTexts.empty());
    EXPECT_TRUE(app->Documents().DiskWatch().IsFollowed(*Doc(c))) << "the new name is watched";
}

// While a dialog is up the document is not pulled away under it; the question comes when
// the dialog has closed.
TEST_F(DiskWatchTest, TheQuestionWaitsForAnOpenDialog) {
    const std::string a = MakeFile("a.c", "old text\n");
    ASSERT_TRUE(Start({a}));
    QDialog dialog(&Frame());
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(ProcessEventsUntil([] { return QApplication::activeModalWidget() != nullptr; }));
    ASSERT_TRUE(ChangeFromOutside(OutsideChange::Rewrite, a, "new text\n"));
    StayQuiet();
    EXPECT_TRUE(ui.messages.empty());
    dialog.close();
    EXPECT_TRUE(ProcessEventsUntil([&] { return !ui.messages.empty(); }));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{ReloadQuestion(a)});
}

// Closed documents are no longer watched; a question answered No comes again only for a
// newer change.
TEST_F(DiskWatchTest, OnlyOpenDocumentsAndNewChangesAreAskedAbout) {
    const std::string a = MakeFile("a.c", "a\n"), b = MakeFile("b.c", "b\n");
    ASSERT_TRUE(Start({a, b}));
    app->Documents().CloseDocument(Doc(b));
    ASSERT_TRUE(ChangeFromOutside(OutsideChange::Rewrite, b, "b changed\n"));
    ASSERT_TRUE(ChangeFromOutside(OutsideChange::Rewrite, a, "a changed\n"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !ui.messages.empty(); }));
    StayQuiet();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{ReloadQuestion(a)});
    ASSERT_TRUE(ChangeFromOutside(OutsideChange::Rewrite, a, "a changed again\n"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return ui.messages.size() == 2; }));
    EXPECT_EQ(Doc(a)->Buffer().GetText(0, Doc(a)->Buffer().Length()), "a\n") << "No keeps the text";
}

}  // namespace
}  // namespace lum::test
