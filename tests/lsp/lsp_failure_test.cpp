// A language server that misbehaves (a test program, fake_language_server): a message
// that cannot be read, one too large, no answer at all, a crash; each ends the connection
// cleanly, the server is started again at most three times a minute and given every open
// document again, and the documents lose nothing. A server that is not on the machine is
// told once, and its commands stay disabled.

#include <fstream>

#include "app/main_frame.h"
#include "lsp/lsp_client.h"
#include "lsp/lsp_connection.h"
#include "lsp/lsp_fixture.h"
#include "resources/command_ids.h"
#include "services/command_target.h"
#include "text/lum_doc.h"

namespace lum::test {
namespace {

using namespace std::chrono_literals;

class LspFailureTest : public LspTest {
protected:
    // The answer limit is a static setting of CLspConnection and outlives the test that changes
    // it. Setting 20 s here, however the test ends, keeps the 300 ms of the silent server from
    // reaching tests that run later in the same process.
    ~LspFailureTest() override { CLspConnection::SetAnswerLimit(20000ms); }

    // Starts the program with the fake server in mode for C files.
    void StartWith(const std::string& mode) {
        // The path has to be set before the profile is written, because it becomes the last
        // argument on the server's command line. The fake server writes to that file and Recorded
        // reads it back.
        record = dir.File("record.txt");
        WriteProfile(std::string("[Language servers]\nc=") + FAKE_SERVER + " " + mode + " " + record + "\n");
        ASSERT_TRUE(Start());
    }

    // Reads the file afresh on each call, since the server is another process that adds lines
    // while the test runs. Before the first line is written, or if the file cannot be opened, the
    // result is an empty list.
    std::vector<std::string> Recorded() const {
        std::vector<std::string> lines;
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Counts lines that are exactly "start", so the "open <uri>" lines in the same record do not
    // add to it.
    int Starts() const {
        const std::vector<std::string> lines = Recorded();
        return static_cast<int>(std::count(lines.begin(), lines.end(), "start"));
    }

    CLspServer* ServerOf(CLumDoc& doc) { return Client().ServerOf(doc); }

    // Asks by the same route as the program's own menus: the answer is whatever the frame's
    // command routing leaves in update.enabled.
    bool Enabled(int id) {
        CmdUI update;
        update.id = id;
        Frame().Router().RouteUpdate(update);
        return update.enabled;
    }

    std::string record;
};

TEST_F(LspFailureTest, AStreamThatCannotBeReadEndsTheConnectionAndTheServerStopsAfterThreeRestarts) {
    struct Case {
        std::string mode;
        std::string reason;  // in the notes
    };
    const Case cases[] = {
        {"malformed", "no JSON object"},
        {"oversized", "larger than the program accepts"},
        {"badheader", "header that cannot be read"},
    };
    for (const Case& c : cases) {
        StartWith(c.mode);
        CLumDoc* doc = app->OpenDocumentFile(MakeFile("a.c", "int kept;\n"));
        ASSERT_NE(doc, nullptr);
        // Down is waited for, not the first failure, because only then have the restarts been used
        // up and the number of starts can be compared exactly.
        ASSERT_TRUE(ProcessEventsUntil([&] { return ServerOf(*doc)->CurrentState() == CLspServer::State::Down; },
                                       kServerWaitMs))
            << c.mode;
        // The first start is not a restart: with three restarts allowed, the record holds 1 + 3 =
        // 4 start lines.
        EXPECT_EQ(Starts(), 1 + kRestartsPerMinute) << c.mode;
        EXPECT_TRUE(StatusMentions(c.reason)) << c.mode;
        EXPECT_TRUE(StatusMentions("stays stopped")) << c.mode;
        // Nothing of the document is lost, and the commands that need the server wait.
        EXPECT_EQ(doc->Buffer().GetText(0, doc->Buffer().Length()), "int kept;\n");
        EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(Enabled(cmd::kGotoDefinition)) << c.mode;
        EXPECT_TRUE(Enabled(cmd::kRestartLanguageServer)) << c.mode;
        Exit();
        app.reset();
        // The starts of one case add up in the record, so a file left behind would give the next
        // case 8 starts instead of 4. The status texts are emptied for the same reason: an old
        // "stays stopped" would satisfy the next case's check.
        std::remove(record.c_str());
        ui.statusTexts.clear();
    }
}

TEST_F(LspFailureTest, AServerThatDoesNotAnswerIsEndedAfterTheTimeLimit) {
    // Set before the server is started so that its first request is already held to it. Four
    // starts that each wait 300 ms spend about 1.2 s, which fits easily in kServerWaitMs.
    CLspConnection::SetAnswerLimit(300ms);
    StartWith("silent");
    CLumDoc* doc = app->OpenDocumentFile(MakeFile("a.c", "int a;\n"));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return ServerOf(*doc)->CurrentState() == CLspServer::State::Down; }, kServerWaitMs));
    EXPECT_EQ(Starts(), 1 + kRestartsPerMinute);
    EXPECT_TRUE(StatusMentions("did not answer within 0.3 seconds"));
    // Restart starts it afresh, with a new budget.
    ASSERT_TRUE(Route(cmd::kRestartLanguageServer));
    // Checked before any further events are processed, so the command itself must have left the
    // Down state.
    EXPECT_EQ(ServerOf(*doc)->CurrentState(), CLspServer::State::Starting);
    // The record is not emptied by the restart command: the 4 earlier starts still count and the
    // fresh one makes 5.
    ASSERT_TRUE(ProcessEventsUntil([&] { return Starts() == 2 + kRestartsPerMinute; }, kServerWaitMs));
}

TEST_F(LspFailureTest, ACrashedServerIsStartedAgainAndGivenEveryOpenDocument) {
    StartWith("crashonce");
    CLumDoc* a = app->OpenDocumentFile(MakeFile("a.c", "int a;\n"));
    ASSERT_NE(a, nullptr);
    // Both halves are needed: the second start line shows that a new process runs, and IsReady
    // that this one has got as far as taking documents.
    ASSERT_TRUE(ProcessEventsUntil([&] { return Starts() == 2 && ServerOf(*a)->IsReady(); }, kServerWaitMs));
    EXPECT_TRUE(StatusMentions("starting it again"));
    CLumDoc* b = app->OpenDocumentFile(MakeFile("b.c", "int b;\n"));
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Recorded().size() == 5; }, kServerWaitMs));
    const std::string uriA = "file://" + dir.File("a.c");
    const std::string uriB = "file://" + dir.File("b.c");
    // The first process is told of a.c before it crashes, and the second is told of it again
    // without the document being reopened. b.c is opened after the restart, so it appears once.
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"start", "open " + uriA, "start", "open " + uriA, "open " + uriB}));
    EXPECT_TRUE(Enabled(cmd::kGotoDefinition));
}

TEST_F(LspFailureTest, AServerThatIsNotThereIsToldOnceAndItsCommandsStayDisabled) {
    WriteProfile("[Language servers]\nc=/nonexistent/folder/lsp-server\n");
    ASSERT_TRUE(Start());
    // The subfolder puts b.c in another project than a.c, so two servers fail to start. That is
    // what gives the single note below its meaning.
    ASSERT_EQ(mkdir(dir.File("other").c_str(), 0700), 0);
    CLumDoc* a = app->OpenDocumentFile(MakeFile("a.c", "int a;\n"));
    CLumDoc* b = app->OpenDocumentFile(MakeFile("other/b.c", "int b;\n"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return ServerOf(*b) && ServerOf(*b)->CurrentState() == CLspServer::State::Missing; }, kServerWaitMs));
    ASSERT_TRUE(ServerOf(*a) && ServerOf(*a)->CurrentState() == CLspServer::State::Missing);
    EXPECT_NE(ServerOf(*a), ServerOf(*b)) << "one server per project";
    const auto notes = std::count_if(ui.statusTexts.begin(), ui.statusTexts.end(), [](const std::string& text) {
        return text.find("No language server") != std::string::npos;
    });
    // Two servers are missing, yet the user reads one note.
    EXPECT_EQ(notes, 1);
    EXPECT_TRUE(ui.messages.empty()) << "no message boxes";
    for (const int id : {cmd::kGotoDefinition, cmd::kCompleteSymbol, cmd::kFindReferences, cmd::kRenameSymbol})
        EXPECT_FALSE(Enabled(id)) << id;
    // The pane shows the last part of the configured path, not the whole of it.
    EXPECT_EQ(Client().PaneText(), "no lsp-server");
}

}  // namespace
}  // namespace lum::test
