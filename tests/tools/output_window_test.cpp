// The output window with real programs: make on a small tree with a planted error, gcc's
// JSON diagnostics, a tool that never ends and is stopped with its children, one that
// prints bytes that are no text, one that does not exist; the walk through the messages
// with F4 and Shift+F4, Return and double clicks on them, and the questions a running
// tool raises.
#include <QApplication>
#include <QElapsedTimer>
#include <QtTest/QTest>

#include <signal.h>
#include <unistd.h>

#include <fstream>

#include "app/app_fixture.h"
#include "app/main_frame.h"
#include "platform/program_launcher.h"
#include "resources/command_ids.h"
#include "text/lum_doc.h"
#include "tools/output_commands.h"
#include "tools/output_view.h"
#include "tools/output_window.h"
#include "view/lum_view.h"

namespace lum::test {
namespace {

using Words = std::vector<std::string>;

// Upper bound for each wait on a real program. The waits end as soon as their condition holds, so
// a large value costs time only when a test fails.
constexpr int kToolTimeoutMs = 30000;

// Whether pid is a process that still runs (a zombie waiting for its parent does not).
bool Runs(pid_t pid) {
    // The stat line reads like "12 (sh) S 1 ...": the process id, the program's name in
    // parentheses, then the state letter. A process that is gone has no such file, so getline
    // fails.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return false;
    // The last parenthesis is searched because a program's name may itself contain one. In "12
    // (sh) S" it stands at index 6 and the state at index 8, hence close + 2.
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// The fixture runs real tools and reads their results from the output window. Tools report through
// the event loop, so a test that starts one must process events until it has ended or printed what
// is awaited. Starts that go past the window, through the program launcher, are recorded in
// detached.
class OutputWindowTest : public AppTest {
protected:
    OutputWindowTest() {
        m_previousLauncher = SetProgramLauncher([this](const Words& words) {
            detached.push_back(words);
            return true;
        });
    }
    ~OutputWindowTest() override {
        // A tool still running would make the program ask before it closes.
        if (app && Window() && Window()->IsRunning()) {
            // Stop does not wait for the end, so the event loop has to run until the window
            // reports that the tool is gone.
            Window()->Stop();
            WaitForEnd();
        }
        SetProgramLauncher(std::move(m_previousLauncher));
    }

    // The profile must be on disk before Start. In the entries used here the title comes first,
    // then the program, its arguments and the folder to run in.
    void StartWithTools(const std::string& tools, const std::vector<std::string>& files = {}) {
        WriteProfile("[Tools]\n" + tools);
        ASSERT_TRUE(Start(files));
    }
    // May be null as long as nothing has opened the window, which is why the destructor and
    // WaitForEnd test it.
    COutputWindow* Window() { return OutputCommandsOf(*app)->ExistingWindow(); }
    // A missing window does not count as an ended tool: the wait then runs to its limit and
    // returns false.
    bool WaitForEnd() {
        return ProcessEventsUntil([this] { return Window() && !Window()->IsRunning(); }, kToolTimeoutMs);
    }
    // Runs tool index (0 for Tools1) and waits for its end.
    void RunTool(int index) {
        ASSERT_TRUE(Route(cmd::kToolFirst + index));
        ASSERT_NE(Window(), nullptr);
        ASSERT_TRUE(WaitForEnd()) << "the tool did not end";
    }
    // Ids run from FirstId up to but not including EndId. They need not start at 0 once old lines
    // have been dropped, so index 0 of the result is the oldest line still held.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        const BuildOutput& output = Window()->Output();
        for (OutputLineId id = output.FirstId(); id < output.EndId(); ++id)
            lines.push_back(output.Line(id)->text);
        return lines;
    }
    // The first line the tool printed (not the window's own) that holds text.
    std::optional<OutputLineId> LineWith(const std::string& text) {
        // The search is also used while a tool is still running, so the window is flushed before
        // its lines are read.
        Window()->Flush();
        const BuildOutput& output = Window()->Output();
        // Banner lines are skipped because the "Command:" line repeats the tool's arguments. For
        // an echo or printf tool it would contain the very text that is looked for.
        for (OutputLineId id = output.FirstId(); id < output.EndId(); ++id)
            if (output.Line(id)->severity != BuildSeverity::Banner &&
                output.Line(id)->text.find(text) != std::string::npos)
                return id;
        return std::nullopt;
    }
    std::string LastLine() { return Lines().empty() ? std::string() : Lines().back(); }
    // The active document's path and the text at its caret.
    std::string ActivePath() { return Frame().ActiveDocument() ? Frame().ActiveDocument()->PathName() : ""; }
    // The length counts bytes of the buffer, from the caret onwards. Without a view the result is
    // empty.
    std::string TextAtCaret(int length) {
        CLumView* view = Frame().ActiveView();
        return view ? view->GetDocument().Buffer().GetText(view->CaretPos(), view->CaretPos() + length) : "";
    }

    std::vector<Words> detached;

private:
    ProgramLauncher m_previousLauncher;
};

TEST_F(OutputWindowTest, MakeOnATreeWithAnErrorAndF4LandsOnItsLineAndColumn) {
    // The error is in lib/lib.c, which a make in lib/ compiles; a lib.c beside the top
    // Makefile is not the file meant. The line is indented with a tab, which gcc counts
    // to column 9.
    MakeFile("proj/Makefile", "all:\n\t$(MAKE) -C lib\n");
    // The top Makefile runs this one with make -C lib, so gcc prints plain "lib.c". That name is
    // relative to lib/ and not to the folder in which the tool was started.
    MakeFile("proj/lib/Makefile", "lib.o: lib.c\n\tgcc -c lib.c -o lib.o\n");
    const std::string lib = MakeFile("proj/lib/lib.c", "int f(void)\n{\n\treturn undefined_name;\n}\n");
    MakeFile("proj/lib.c", "/* not this one */\n");
    const std::string main = MakeFile("proj/main.c", "int main(void) { return 0; }\n");
    // No Tools section: the table offers Make, which runs make in the document's folder.
    WriteProfile("[Options]\nTabLength=8\n");
    ASSERT_TRUE(Start({main}));
    RunTool(0);
    EXPECT_TRUE(detached.empty()) << "a tool that shows its output is not started detached";
    EXPECT_EQ(Lines().at(0), "Command: make");
    EXPECT_EQ(Lines().at(1), "Folder: " + dir.File("proj"));
    // 2 is the status make gives when a command failed; the 1 of gcc itself is not what the window
    // sees.
    EXPECT_NE(LastLine().find("Finished with exit status 2 after "), std::string::npos) << LastLine();
    EXPECT_NE(Window()->Heading().indexOf("exit status 2"), -1) << Window()->Heading().toStdString();
    EXPECT_GE(Window()->Output().Count(BuildSeverity::Error), 1);
    // The tab fills columns 1 to 8, "return" 9 to 14 and the blank 15, so the name starts at
    // column 16. In bytes it is the ninth of the line, and a jump that took 16 for a byte would
    // land inside the name.
    const std::optional<OutputLineId> error = LineWith("lib.c:3:16: error:");
    ASSERT_TRUE(error) << "gcc's message in the output";
    EXPECT_EQ(Window()->Output().Line(*error)->severity, BuildSeverity::Error);

    // F4 in the document goes to the first message: the error, at its byte.
    CLumView* view = Frame().ActiveView();
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view, Qt::Key_F4);
    EXPECT_EQ(ActivePath(), lib);
    // The view is fetched again because F4 opened another document; the view taken earlier still
    // belongs to main.c.
    ASSERT_NE(Frame().ActiveView(), nullptr);
    EXPECT_EQ(Frame().ActiveView()->CaretLine(), 3);
    EXPECT_EQ(TextAtCaret(14), "undefined_name");
    EXPECT_EQ(Window()->SelectedLine(), error);
    ASSERT_FALSE(ui.statusTexts.empty());
    EXPECT_NE(ui.statusTexts.back().find("error:"), std::string::npos) << ui.statusTexts.back();

    // On to gcc's note, then the end of the list, then back.
    QTest::keyClick(Frame().ActiveView(), Qt::Key_F4);
    // gcc follows the error for an undeclared name with a note, which is a message with a place of
    // its own and so a stop for F4.
    EXPECT_NE(Window()->Output().Line(*Window()->SelectedLine())->text.find("note:"), std::string::npos);
    // The count is taken before the key, so that only the beep of this step is measured.
    const int beeps = ui.beeps;
    QTest::keyClick(Frame().ActiveView(), Qt::Key_F4);
    EXPECT_EQ(ui.beeps, beeps + 1) << "past the last message";
    EXPECT_EQ(ui.statusTexts.back(), "No further message in the tool's output");
    // Running past the end left the note selected, so one step back reaches the error again.
    QTest::keyClick(Frame().ActiveView(), Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(Window()->SelectedLine(), error);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(OutputWindowTest, GccsJsonDiagnosticsGiveTheExactByte) {
    // The umlaut takes two bytes and a second tab stands before "return", so the ways of counting
    // disagree: missing_name starts at byte 21, at character 20 and, with tabs to every eighth
    // column, at screen column 32. Only the byte leads to the right place in the buffer.
    const std::string source = MakeFile("json/bad.c", "int g(void)\n{\n\tint \xc3\xa4 = 0;\treturn missing_name;\n}\n");
    StartWithTools("Tools1=Json;gcc;-fsyntax-only -fdiagnostics-format=json bad.c;$FileDir$;0;1\n", {source});
    RunTool(0);
    const std::optional<OutputLineId> error = LineWith("error:");
    ASSERT_TRUE(error) << "the report read as lines";
    // gcc prints JSON here, so a line that starts with "bad.c:3:" has been built from the report.
    EXPECT_EQ(Window()->Output().Line(*error)->text.rfind("bad.c:3:", 0), 0u);
    const OutputMessage* message = Window()->Output().MessageAt(*error);
    ASSERT_NE(message, nullptr);
    // The unit travels with the place, so the jump knows that this column must not be converted as
    // a screen column.
    EXPECT_EQ(message->place.unit, ColumnUnit::Bytes);
    ASSERT_TRUE(Route(cmd::kNextError));
    EXPECT_EQ(ActivePath(), source);
    EXPECT_EQ(TextAtCaret(12), "missing_name");
}

TEST_F(OutputWindowTest, StopEndsTheToolAndEveryProgramItStarted) {
    // The shell prints the process id of its background sleep, which lets the test follow the
    // child separately. The wait keeps the shell itself alive.
    MakeFile("run/forever.sh", "sleep 300 &\necho child $!\nwait\n");
    // A tool that ignores the request to end (and so do its children) is killed.
    MakeFile("run/stubborn.sh", "trap '' TERM\nsleep 300 &\necho child $!\nwait\n");
    StartWithTools("Tools1=Forever;sh;forever.sh;" + dir.File("run") + ";0;1\nTools2=Stubborn;sh;stubborn.sh;" +
                   dir.File("run") + ";0;1\n");
    struct Case {
        int tool;
        std::string ending;
        // The stubborn script must outlast the grace period between the request to end and the
        // kill; the other one may end at once.
        double atLeastSeconds;
    } cases[] = {
        {0, "Stopped by signal 15 (Terminated) after ", 0},
        {1, "Stopped by signal 9 (Killed) after ", kStopGraceMs / 1000.0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Route(cmd::kToolFirst + c.tool));
        std::optional<OutputLineId> child;
        ASSERT_TRUE(ProcessEventsUntil([&] { return (child = LineWith("child ")).has_value(); }, kToolTimeoutMs));
        // "child " is six characters long, so the process id starts at index 6.
        const pid_t pid = std::stoi(Window()->Output().Line(*child)->text.substr(6));
        // Without this check the last one in the loop would also pass for a child that had never
        // run.
        ASSERT_TRUE(Runs(pid));
        EXPECT_TRUE(Window()->IsRunning());
        CmdUI stop;
        stop.id = cmd::kStopTool;
        Frame().Router().RouteUpdate(stop);
        EXPECT_TRUE(stop.enabled);
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(Route(cmd::kStopTool));
        ASSERT_TRUE(WaitForEnd());
        // A tenth is allowed for inexact timers, while an immediate kill of the stubborn tool
        // still fails.
        EXPECT_GE(static_cast<double>(clock.elapsed()) / 1000.0, c.atLeastSeconds * 0.9);
        EXPECT_EQ(LastLine().rfind(c.ending, 0), 0u) << LastLine();
        // The child can outlive the shell for a moment, so its end is awaited rather than tested
        // once. A zombie already counts as ended.
        EXPECT_TRUE(ProcessEventsUntil([&] { return !Runs(pid); }, 5000)) << "the tool's child was left running";
    }
}

TEST_F(OutputWindowTest, BytesThatAreNoTextShowAsReplacementCharacters) {
    // The raw string keeps the backslashes, so it is printf that turns \377, \000 and the escape
    // sequences into bytes.
    StartWithTools(R"(Tools1=Bytes;printf;'ok\377\000\033[31mred\033[0m\001end\n';;0;1)"
                   "\n");
    RunTool(0);
    const std::optional<OutputLineId> line = LineWith("red");
    ASSERT_TRUE(line);
    // The length is given because the text contains a zero byte: 2 for "ok", 2 for the bytes ff
    // and 00, 3 for "red", 1 for 01 and 3 for "end" make 11. The literal is split before "end"
    // because its "e" would otherwise be read as part of the hex escape.
    EXPECT_EQ(Window()->Output().Line(*line)->text, std::string("ok\xff\0red\x01"
                                                                "end",
                                                                11))
        << "escapes are taken out";
    // The output keeps the raw bytes, and only the shown line replaces them, one replacement
    // character for each of ff, 00 and 01.
    EXPECT_EQ(Window()->ShownLine(*line), QString::fromUtf8("ok\uFFFD\uFFFDred\uFFFDend"));
    EXPECT_EQ(LastLine().rfind("Finished with exit status 0", 0), 0u);
    Window()->List()->SetCurrentLine(*line);
    Window()->List()->repaint();  // painting such a line must not fail either
}

TEST_F(OutputWindowTest, AProgramThatDoesNotExistIsReportedWithTheSystemsReason) {
    StartWithTools("Tools1=Nothing;no-such-program-for-lum -x;;;0;1\nTools2=Empty;;;;0;1\n");
    RunTool(0);
    EXPECT_EQ(LastLine(), "Cannot start no-such-program-for-lum: No such file or directory");
    // An entry without a command line fails before any program is looked up, and the window must
    // still come to rest for the wait in RunTool to end.
    RunTool(1);
    EXPECT_EQ(LastLine(), "Cannot start the tool: the tool has no command line");
    EXPECT_TRUE(ui.messages.empty()) << "said in the window, not in a message box";
}

TEST_F(OutputWindowTest, AMessageOfAMissingFileSaysWhereItWasLookedFor) {
    StartWithTools("Tools1=Echo;echo;gone.c:3:1: error: nowhere;" + dir.Path() + ";0;1\n");
    RunTool(0);
    ASSERT_TRUE(Route(cmd::kNextError));
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message gives the relative name as the tool printed it, then the full path made from the
    // folder the tool ran in.
    EXPECT_EQ(ui.messages[0].text,
              "gone.c\nCannot find this file of the tool's message. It was looked for as:\n" + dir.File("gone.c"));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(Frame().ActiveDocument(), nullptr);
}

TEST_F(OutputWindowTest, ReturnAndADoubleClickOpenTheMessageOfTheLine) {
    const std::string a = MakeFile("a.c", "int a;\nint b;\n");
    const std::string b = MakeFile("b.c", "x\ny\nzzzz\n");
    StartWithTools(R"(Tools1=Two;printf;'a.c:2:5: error: x\nplain line\nb.c:3:3: warning: y\n';)" + dir.Path() +
                   ";0;1\n");
    RunTool(0);
    COutputView* list = Window()->List();
    const std::optional<OutputLineId> first = LineWith("a.c:2:5");
    const std::optional<OutputLineId> plain = LineWith("plain line");
    const std::optional<OutputLineId> second = LineWith("b.c:3:3");
    ASSERT_TRUE(first && plain && second);
    list->setFocus();
    list->SetCurrentLine(*plain);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(Frame().ActiveDocument(), nullptr) << "a line without a place opens nothing";
    // From the plain line the cursor moves up to the first message, so Return is tried on a line
    // reached by keyboard.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->CurrentLine(), first);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(ActivePath(), a);
    // Column 5 of "int b;" is the b.
    EXPECT_EQ(TextAtCaret(1), "b");
    const QRect row = list->RowRect(*second);
    // An empty rectangle would mean that the row is not on screen, and the click at its center
    // would hit nothing useful.
    ASSERT_FALSE(row.isEmpty());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(ActivePath(), b);
    EXPECT_EQ(Frame().ActiveView()->CaretLine(), 3);
    // Column 3 of "zzzz" leaves two letters from the caret on.
    EXPECT_EQ(TextAtCaret(2), "zz");
}

TEST_F(OutputWindowTest, StartingAToolWhileOneRunsAsksToStopIt) {
    MakeFile("run/forever.sh", "sleep 300 &\necho child $!\nwait\n");
    StartWithTools("Tools1=Forever;sh;forever.sh;" + dir.File("run") + ";0;1\nTools2=Hello;echo;hello;;0;1\n");
    ASSERT_TRUE(Route(cmd::kToolFirst));
    // Waiting for the child's line makes sure that the first tool is really running when the
    // second one is asked for.
    ASSERT_TRUE(ProcessEventsUntil([&] { return LineWith("child ").has_value(); }, kToolTimeoutMs));
    // The question is asked while the command is being routed, so the answer has to be queued
    // beforehand.
    ui.QueueAnswer(MessageAnswer::No);
    ASSERT_TRUE(Route(cmd::kToolFirst + 1));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "\"Forever\" is still running.\nDo you want to stop it and start \"Hello\"?");
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
    // A stop requested in spite of the No would take effect in the event loop, so the loop runs
    // once before the tool is checked.
    ProcessEvents();
    EXPECT_TRUE(Window()->IsRunning()) << "No leaves it running";
    EXPECT_EQ(Window()->Title(), "Forever");

    ui.QueueAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(Route(cmd::kToolFirst + 1));
    // The title is part of the condition because IsRunning is also false when the first tool has
    // ended and the second has not yet started.
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return Window()->Title() == "Hello" && !Window()->IsRunning(); }, kToolTimeoutMs));
    EXPECT_EQ(Lines().at(2), "hello");
}

TEST_F(OutputWindowTest, ClosingTheProgramWhileAToolRunsAsks) {
    MakeFile("run/forever.sh", "sleep 300 &\necho child $!\nwait\n");
    StartWithTools("Tools1=Forever;sh;forever.sh;" + dir.File("run") + ";0;1\n");
    ASSERT_TRUE(Route(cmd::kToolFirst));
    ASSERT_TRUE(ProcessEventsUntil([&] { return LineWith("child ").has_value(); }, kToolTimeoutMs));
    ui.QueueAnswer(MessageAnswer::No);
    // close returns false when the frame refuses to close, which is how the No shows here.
    EXPECT_FALSE(Frame().close());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "\"Forever\" is still running.\nDo you want to stop it and close TALO EDIT?");
    EXPECT_TRUE(Window()->IsRunning());
    ui.QueueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(Frame().close());
    // The Yes stops the tool, but its end still arrives through the event loop.
    EXPECT_TRUE(WaitForEnd());
}

TEST_F(OutputWindowTest, TheViewMenuShowsAndHidesTheWindow) {
    StartWithTools("");
    // Asks the router for the command's state as a menu would, with a fresh CmdUI each time so
    // that no earlier check mark is carried over.
    auto checked = [this] {
        CmdUI update;
        update.id = cmd::kOutputWindow;
        Frame().Router().RouteUpdate(update);
        EXPECT_TRUE(update.enabled);
        return update.checked;
    };
    EXPECT_FALSE(checked());
    ASSERT_TRUE(Route(cmd::kOutputWindow));
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(Frame().dockWidgetArea(Window()), Qt::BottomDockWidgetArea);
    EXPECT_TRUE(checked());
    ASSERT_TRUE(Route(cmd::kOutputWindow));
    // Hiding keeps the window object, so Window() can still be asked after the second command.
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_FALSE(checked());
    // Without messages there is nothing to walk.
    CmdUI next;
    next.id = cmd::kNextError;
    Frame().Router().RouteUpdate(next);
    EXPECT_FALSE(next.enabled);
}

TEST(OutputWindowLimitTest, TheWindowHoldsItsLimitAndSaysSo) {
    TempDir dir;
    // Four times the smallest limit is the 16 KB that the note below names.
    COutputWindow window(nullptr, 4 * kSmallestOutputLimit);
    window.resize(600, 300);
    window.show();
    // The numbers 1 to 20000 with their line ends come to 108894 bytes, far more than the limit,
    // so old lines must be dropped while the tool prints.
    window.Run("Seq", {"seq", "1", "20000"}, dir.Path());
    ASSERT_TRUE(AppTest::ProcessEventsUntil([&] { return !window.IsRunning(); }, kToolTimeoutMs));
    const BuildOutput& output = window.Output();
    EXPECT_LE(output.KeptBytes(), output.LimitBytes());
    EXPECT_GT(output.DroppedLines(), 0);
    EXPECT_EQ(window.DroppedNote(),
              QString("The oldest %1 lines were dropped to keep the output within 16 KB.").arg(output.DroppedLines()));
    // The last line is the window's own about the end of the tool, so the tool's last number
    // stands one before it, at EndId - 2.
    EXPECT_EQ(output.Line(output.EndId() - 2)->text, "20000");
    // The list follows the output: its last row is the last line.
    const COutputView* list = window.List();
    EXPECT_EQ(list->TopLine() + list->VisibleRows(), output.EndId());
}

}  // namespace
}  // namespace lum::test
