// File New, Open, Save As, Close, Close all with its questions, the recent files, document
// windows with New Window and the splitter, and Document Properties.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSplitter>

#include "app/doc_manager.h"
#include "app/document_properties.h"
#include "app/lum_frame.h"
#include "app/main_frame.h"
#include "app_fixture.h"
#include "resources/command_ids.h"
#include "resources/strings.h"
#include "settings/app_settings.h"
#include "text/lum_doc.h"
#include "view/lum_view.h"

namespace lum::test {
namespace {

using namespace cmd;

class FileCommandsTest : public AppTest {
protected:
    // Looks the document up afresh by its path. Callers mostly use the result at once, so a test
    // asserts that Start succeeded before it relies on this.
    CLumDoc* Doc(const std::string& path) { return app->Documents().FindDocument(path); }
};

TEST_F(FileCommandsTest, OpenTakesSeveralFilesWithTheFilterListAndReadOnly) {
    std::string a = MakeFile("a.c", "a"), b = MakeFile("b.c", "b"), c = MakeFile("c.h", "c");
    ASSERT_TRUE(Start({}));
    // The answer is queued before the command is routed, because it is taken while Route runs. The
    // second member is the dialog's read-only tick, which has to reach all three files.
    chooser.QueueOpenNames(OpenNamesAnswer{{a, b, c}, true});
    ASSERT_TRUE(Route(kFileOpen));
    ASSERT_EQ(chooser.openRequests.size(), 1u);
    const OpenNamesRequest& request = chooser.openRequests.front();
    EXPECT_TRUE(request.allowMultiple);
    EXPECT_TRUE(request.showReadOnly);
    EXPECT_TRUE(request.fileMustExist);
    // The index counts from 0, so this selects the front entry checked below.
    EXPECT_EQ(request.filterIndex, 0);
    EXPECT_EQ(request.filters, g_appSettings.m_fileFilters);
    // The filter the dialog starts with shows the headers beside the sources.
    EXPECT_EQ(request.filters.front().description, "C/C++ Sources and Headers");
    EXPECT_EQ(request.filters.front().mask, "*.c;*.cpp;*.h");
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, b, c}));
    EXPECT_EQ(Frame().ActiveDocument(), Doc(c));
    for (CLumDoc* doc : app->Documents().Documents())
        EXPECT_TRUE(doc->IsReadOnly()) << doc->Title();
}

TEST_F(FileCommandsTest, OpenCancelledOpensNothingAndAnOpenFileIsOnlyActivated) {
    std::string a = MakeFile("a.c", "a"), b = MakeFile("b.c", "b");
    ASSERT_TRUE(Start({a, b}));
    // An empty answer stands for a cancelled dialog.
    chooser.QueueOpenNames(std::nullopt);
    Route(kFileOpen);
    EXPECT_EQ(Paths().size(), 2u);
    // The same file under another spelling. Unless the path is reduced to its plain form before
    // the look-up, a second document would open on one file.
    chooser.QueueOpenNames(OpenNamesAnswer{{dir.Path() + "/./a.c"}, false});
    Route(kFileOpen);
    EXPECT_EQ(Paths().size(), 2u);
    EXPECT_EQ(Frame().ActiveDocument(), Doc(a));
    EXPECT_FALSE(Doc(a)->IsReadOnly());
}

TEST_F(FileCommandsTest, NewDocumentsAreUntitledUntilSaveAsNamesThem) {
    ASSERT_TRUE(Start({}));
    Route(kFileNew);
    Route(kFileNew);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"", ""}));
    CLumDoc* doc = Frame().ActiveDocument();
    EXPECT_EQ(doc->Title(), "Untitled");
    doc->InsertString(0, "hello\n", 1);
    chooser.QueueSaveName(dir.File("hello.txt"));
    ASSERT_TRUE(Route(kFileSaveAs));
    EXPECT_EQ(ReadFileBytes(dir.File("hello.txt")), "hello\n") << "a new document is a UNIX file";
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->PathName(), dir.File("hello.txt"));
    // Route returns false for a disabled command, so tests that need a second save must first
    // change the document or set its modified flag.
    EXPECT_FALSE(Route(kFileSave)) << "Save is disabled while nothing changed";
    Frame().UpdateCommandUi();
    EXPECT_EQ(Frame().ActiveFrame()->windowTitle().toStdString(), doc->Title());
}

// The buffer holds lone line feeds whatever the file uses. The inserted "zero\n" therefore comes
// out as "zero\r\n", in keeping with the line ends the file was read with.
TEST_F(FileCommandsTest, SaveWritesTheActiveDocument) {
    std::string a = MakeFile("a.c", "one\r\n");
    ASSERT_TRUE(Start({a}));
    Frame().ActiveDocument()->InsertString(0, "zero\n", 1);
    ASSERT_TRUE(Route(kFileSave));
    EXPECT_EQ(ReadFileBytes(a), "zero\r\none\r\n");
}

TEST_F(FileCommandsTest, CloseAllAsksForEachModifiedDocumentAndCancelKeepsOnlyThatOne) {
    std::string a = MakeFile("a.c", "a"), b = MakeFile("b.c", "b"), c = MakeFile("c.c", "c");
    ASSERT_TRUE(Start({a, b, c}));
    Doc(a)->InsertString(0, "1", 1);
    Doc(b)->InsertString(0, "2", 1);
    // Answers are used in the order the documents are asked about: Cancel goes to a.c and No to
    // b.c. The unmodified c.c closes without a question, so a third answer would be left over.
    ui.QueueAnswer(MessageAnswer::Cancel);
    ui.QueueAnswer(MessageAnswer::No);
    Route(kCloseAll);
    ASSERT_EQ(ui.messages.size(), 2u) << "Cancel the first time still asks about the second";
    EXPECT_EQ(ui.messages[0].text, "Save Changes to " + a + "?");
    EXPECT_EQ(ui.messages[1].text, "Save Changes to " + b + "?");
    EXPECT_EQ(Paths(), (std::vector<std::string>{a}));
    EXPECT_EQ(ReadFileBytes(b), "b") << "No closes without saving";

    // a.c still carries its edit after the Cancel, so a second Close all asks about it again.
    ui.QueueAnswer(MessageAnswer::Yes);
    Route(kCloseAll);
    EXPECT_TRUE(Paths().empty());
    EXPECT_EQ(ReadFileBytes(a), "1a") << "Yes saves, then closes";
    EXPECT_FALSE(Frame().ShowsDocumentMenu());
}

TEST_F(FileCommandsTest, ClosingTheMainWindowStopsAtCancel) {
    std::string a = MakeFile("a.c", "a");
    ASSERT_TRUE(Start({a}));
    Doc(a)->InsertString(0, "1", 1);
    ui.QueueAnswer(MessageAnswer::Cancel);
    // close() returns false when the window refuses to go. The closing flag has to be taken back
    // in that case, since the same window is used again and closed for good below.
    EXPECT_FALSE(Frame().close());
    EXPECT_FALSE(Frame().m_closing) << "the window goes on working normally";
    EXPECT_EQ(Paths().size(), 1u);
    ui.QueueAnswer(MessageAnswer::No);
    EXPECT_TRUE(Frame().close());
    EXPECT_TRUE(Paths().empty());
    EXPECT_EQ(ReadFileBytes(a), "a");
}

TEST_F(FileCommandsTest, RecentFilesOpenAndAVanishedOneLeavesTheList) {
    std::string a = MakeFile("a.c", "a");
    WriteProfile("[Recent File List]\nFile1=" + dir.File("gone.c") + "\nFile2=" + a + "\n");
    ASSERT_TRUE(Start({}));
    Frame().UpdateCommandUi();
    EXPECT_EQ(Frame().Action(kMruFile1 + 1)->text().toStdString(), "&2 " + a);
    EXPECT_FALSE(Frame().Action(kMruFile1 + 2)->isVisible());
    Route(kMruFile1 + 1);
    EXPECT_EQ(Paths(), (std::vector<std::string>{a}));
    EXPECT_EQ(app->RecentFiles().Entries().front(), a) << "an opened file moves to the top";
    Route(kMruFile1 + 1);
    EXPECT_EQ(app->RecentFiles().Entries(), (std::vector<std::string>{a}));
}

// The temporary copy of a file that is gone is offered on every way a name opens, as for
// a file that exists: answered Yes, the copy becomes the file.
TEST_F(FileCommandsTest, ACopyOfAFileThatIsGoneIsOfferedOnEveryWayANameOpens) {
    const std::string lost = dir.File("lost.c");
    const std::string copy = dir.File("lost.~c");
    // Sets the scene again for the next way. The document is closed first because a file that is
    // already open is only activated. The file is deleted because the recovery before has just
    // written it, and the old messages are cleared so that front() is the new question.
    auto leaveCopy = [&] {
        app->Documents().CloseAllDocuments(false);
        ::unlink(lost.c_str());
        WriteFileBytes(copy, "lost\r\n");
        ui.messages.clear();
        ui.QueueAnswer(MessageAnswer::Yes);
    };
    // A failed ASSERT leaves only this lambda, so the remaining ways are still tried; the label
    // tells which one failed. The buffer is expected with a bare line feed and the file with its
    // original CR LF.
    auto expectRecovered = [&](const char* way) {
        ASSERT_FALSE(ui.messages.empty()) << way;
        EXPECT_EQ(ui.messages.front().text, str::kRecoverTempCopy) << way;
        CLumDoc* doc = Doc(lost);
        ASSERT_NE(doc, nullptr) << way;
        EXPECT_EQ(doc->Buffer().GetText(0, doc->Buffer().Length()), "lost\n") << way;
        EXPECT_EQ(ReadFileBytes(lost), "lost\r\n") << way;
        EXPECT_FALSE(FileExists(copy)) << way;
    };
    // The first round is prepared by hand, since leaveCopy works on the running program's
    // documents and this name has to arrive on the command line. The recent file list is written
    // before the start for the same reason.
    WriteProfile("[Recent File List]\nFile1=" + lost + "\n");
    WriteFileBytes(copy, "lost\r\n");
    ui.QueueAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(Start({"/d", lost}));
    expectRecovered("command line");

    leaveCopy();
    app->OnDDECommand("open(" + lost + ")");
    expectRecovered("hand-over");

    leaveCopy();
    // The command below opens whatever stands first, so the lost file must be the only entry or
    // the round would test another name.
    ASSERT_EQ(app->RecentFiles().Entries(), std::vector<std::string>{lost});
    Route(kMruFile1);
    expectRecovered("recent files");

    leaveCopy();
    chooser.QueueOpenNames(OpenNamesAnswer{{lost}, false});
    Route(kFileOpen);
    expectRecovered("open dialog");

    // The workset list, a drop and an include file under the caret open by this call.
    leaveCopy();
    app->OpenDocumentFile(lost);
    expectRecovered("workset");
}

TEST_F(FileCommandsTest, NewWindowShowsTheSameDocumentAndClosingOneWindowKeepsIt) {
    std::string a = MakeFile("a.c", "a");
    ASSERT_TRUE(Start({a}));
    Route(kWindowNew);
    std::vector<CLumFrame*> frames = Frame().Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(&frames[0]->GetDocument(), &frames[1]->GetDocument());
    EXPECT_EQ(frames[0]->windowTitle().toStdString(), a + ":1");
    EXPECT_EQ(frames[1]->windowTitle().toStdString(), a + ":2");
    // The edit is what gives closing a reason to ask. The first window may go silently because the
    // document lives on in the other; the question is due only with the last one.
    Doc(a)->InsertString(0, "x", 1);
    frames[1]->close();
    // A closed window goes away through the event loop, so the count is awaited. The frames vector
    // from before may now hold a dead pointer, which is why the list is fetched again from here
    // on.
    ASSERT_TRUE(ProcessEventsUntil([&] { return Frame().Frames().size() == 1; }));
    EXPECT_TRUE(ui.messages.empty()) << "another window still shows the document";
    EXPECT_EQ(Frame().Frames().front()->windowTitle().toStdString(), a);
    ui.QueueAnswer(MessageAnswer::No);
    Frame().Frames().front()->close();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Paths().empty(); }));
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(FileCommandsTest, SplitGivesASecondViewAndF6MovesBetweenThePanes) {
    std::string a = MakeFile("a.c", "one\ntwo\n");
    ASSERT_TRUE(Start({a}));
    Frame().resize(800, 600);
    CLumFrame* frame = Frame().ActiveFrame();
    frame->showMaximized();
    ProcessEvents();
    ASSERT_TRUE(Route(kWindowSplit));
    ASSERT_EQ(frame->Views().size(), 2u);
    EXPECT_EQ(&frame->Views()[1]->GetDocument(), Doc(a));
    CLumView* first = frame->ActiveView();
    ASSERT_TRUE(Route(kNextPane));
    EXPECT_NE(frame->ActiveView(), first);
    ASSERT_TRUE(Route(kPreviousPane));
    EXPECT_EQ(frame->ActiveView(), first);

    // Dragging the divider to the top edge joins the panes again.
    auto* splitter = frame->findChild<QSplitter*>("splitter");
    ASSERT_NE(splitter, nullptr);
    // QSplitter reports splitterMoved for a drag by the user, not for setSizes, so the signal is
    // sent by hand once the upper pane has no height.
    splitter->setSizes({0, 400});
    Q_EMIT splitter->splitterMoved(0, 1);
    ASSERT_TRUE(ProcessEventsUntil([&] { return frame->Views().size() == 1; }));
    // With one pane left there is nowhere to move to, so the command must be disabled.
    EXPECT_FALSE(Frame().Router().Query(kNextPane).enabled);
}

TEST_F(FileCommandsTest, DocumentPropertiesShowTheDocumentAndOkWritesTheBoxesBack) {
    std::string a = MakeFile("a.c", "one\r\ntwo\r\n");
    ASSERT_TRUE(Start({a}));
    CLumDoc* doc = Doc(a);
    {
        CDocPropertiesDialog dialog(*doc);
        EXPECT_EQ(dialog.windowTitle(), "Document Properties");
        EXPECT_EQ(dialog.findChild<QLabel*>("name")->text().toStdString(), a);
        // The size is that of the text in the buffer, where each line end counts once:
        // "one\ntwo\n" is 8, although the file on disk has 10 bytes.
        EXPECT_EQ(dialog.findChild<QLabel*>("size")->text(), "8");
        EXPECT_EQ(dialog.findChild<QLabel*>("status")->text(), "Not changed");
        auto* unixFile = dialog.findChild<QCheckBox*>("unixFile");
        auto* readOnly = dialog.findChild<QCheckBox*>("readOnly");
        EXPECT_FALSE(unixFile->isChecked());
        unixFile->setChecked(true);
        readOnly->setChecked(true);
        dialog.reject();
    }
    EXPECT_FALSE(doc->IsUnixFile()) << "Cancel changes nothing";
    doc->InsertString(0, "x", 1);
    // Built after the edit, so it shows the changed state. Nothing reaches the document until
    // accept() writes both boxes back; the reject() above shows the other way out.
    CDocPropertiesDialog dialog(*doc);
    EXPECT_EQ(dialog.findChild<QLabel*>("status")->text(), "Modified");
    dialog.findChild<QCheckBox*>("unixFile")->setChecked(true);
    dialog.findChild<QCheckBox*>("readOnly")->setChecked(true);
    dialog.accept();
    EXPECT_TRUE(doc->IsUnixFile());
    EXPECT_TRUE(doc->IsReadOnly());
    // The document has just become read-only, yet the edit made before that is still saved, now
    // with the new line ends.
    Route(kFileSave);
    EXPECT_EQ(ReadFileBytes(a), "xone\ntwo\n") << "a UNIX file is saved with line feeds only";
}

// A file with both kinds of line end: the box stands half set, and OK leaves every line's
// end alone until the box is set or cleared.
TEST_F(FileCommandsTest, DocumentPropertiesOfAMixedFileLeaveItsLineEndsUnlessChosen) {
    const std::string bytes = "one\r\ntwo\nthree\n";
    std::string a = MakeFile("a.c", bytes);
    ASSERT_TRUE(Start({a}));
    CLumDoc* doc = Doc(a);
    struct Choice {
        Qt::CheckState state;
        const char* saved;
    };
    // Each state of the box is paired with the bytes a save must then give. Half set keeps the
    // mixture, set turns the one CR LF into a line feed, and cleared gives all three lines CR LF.
    for (const Choice& choice :
         {Choice{Qt::PartiallyChecked, "one\r\ntwo\nthree\n"}, Choice{Qt::Checked, "one\ntwo\nthree\n"},
          Choice{Qt::Unchecked, "one\r\ntwo\r\nthree\r\n"}}) {
        // The save of the round before has rewritten the line ends. Without fresh bytes and a new
        // read the file would be of one kind, and the box would no longer start half set.
        WriteFileBytes(a, bytes);
        ASSERT_TRUE(doc->OnOpenDocument(a));
        CDocPropertiesDialog dialog(*doc);
        auto* unixFile = dialog.findChild<QCheckBox*>("unixFile");
        EXPECT_TRUE(unixFile->isTristate());
        EXPECT_EQ(unixFile->checkState(), Qt::PartiallyChecked);
        unixFile->setCheckState(choice.state);
        dialog.accept();
        // Save is disabled for an unmodified document, and leaving the box half set changes
        // nothing, so the flag is set by hand to force a write.
        doc->SetModifiedFlag();
        Route(kFileSave);
        EXPECT_EQ(ReadFileBytes(a), choice.saved) << choice.state;
    }
    // A file of one kind shows a plain box.
    CDocPropertiesDialog plain(*Doc(a));
    // The last round saved with the box cleared, so every line of a.c now ends in CR LF and there
    // is no third state to show.
    EXPECT_FALSE(plain.findChild<QCheckBox*>("unixFile")->isTristate());
}

TEST_F(FileCommandsTest, DocumentPropertiesNameTheFileThatSetEachProjectSetting) {
    // "root = true" ends the search for further settings files here, so nothing above the test's
    // folder can affect a.c. The nearer file replaces tab_width and leaves indent_style to this
    // one, which gives the dialog one setting from each.
    const std::string top = MakeFile("p/.editorconfig", "root = true\n[*]\nindent_style = space\ntab_width = 4\n");
    const std::string near = MakeFile("p/src/.editorconfig", "[*.c]\ntab_width = 2\n");
    const std::string a = MakeFile("p/src/a.c", "x\n");
    // Lies beside p rather than below it, so neither settings file applies to it.
    const std::string b = MakeFile("b.c", "x\n");
    ASSERT_TRUE(Start({a, b}));
    CDocPropertiesDialog dialog(*Doc(a));
    const QString text = dialog.findChild<QLabel*>("projectSettings")->text();
    EXPECT_TRUE(text.contains(QString::fromStdString("indent_style = space   (" + top + ")"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString("tab_width = 2   (" + near + ")"))) << text.toStdString();
    // A value that has been overridden must not be listed next to the one in force.
    EXPECT_FALSE(text.contains("tab_width = 4"));
    CDocPropertiesDialog outside(*Doc(b));
    EXPECT_EQ(outside.findChild<QLabel*>("projectSettings")->text(), "None");
}

}  // namespace
}  // namespace lum::test
