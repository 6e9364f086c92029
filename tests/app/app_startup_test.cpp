// Start-up with its command line and profile, the splash and its closing rules, the
// requests of later starts, and the settings written at exit.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <functional>
#include <utility>

#include <QTest>
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "app/session_end.h"
#include "app_fixture.h"
#include "platform/desktop_entry.h"
#include "platform/disk_calls.h"
#include "platform/disk_file.h"
#include "platform/single_instance.h"
#include "print/print_commands.h"
#include "resources/command_ids.h"
#include "search/search_box.h"
#include "services/app_hooks.h"
#include "settings/app_settings.h"
#include "settings/options.h"
#include "text/lum_doc.h"
#include "view/lum_view.h"

namespace lum::test {
namespace {

// Counts the tips and desktop hooks instead of running them. The counters belong to the test, not
// to the application, so they add up over several starts within one test.
class StartupTest : public AppTest {
protected:
    int tipsShown = 0;
    int desktopRestores = 0;

    StartupTest() {
        // The base constructor has already run and reset g_appHooks, so these assignments replace
        // its empty showTips and last until the destructor clears them.
        g_appHooks.showTips = [this] { ++tipsShown; };
        g_appHooks.restoreDesktop = [this](IAppServices&) { ++desktopRestores; };
    }

    // A copy of an untitled document holding bytes, as a program that has ended left it.
    std::string LeaveUntitledCopy(const std::string& bytes) {
        // The child ends at once and is reaped, which yields a process number that was real but
        // has no process behind it any more.
        pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        ::mkdir(dir.File("state").c_str(), 0700);
        ::mkdir(dir.File("state/lum").c_str(), 0700);
        // The process number is part of the name: a child numbered 4321 gives untitled-4321-1.txt.
        std::string copy = dir.File("state/lum/untitled-" + std::to_string(child) + "-1.txt");
        WriteFileBytes(copy, bytes);
        return copy;
    }
};

TEST_F(StartupTest, FilesOpenFromLeftToRightAndTheLastIsActive) {
    std::string a = MakeFile("a.c", "int a;\n");
    std::string b = MakeFile("b.h", "int b;\n");
    ASSERT_TRUE(Start({a, b}));
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, b}));
    ASSERT_NE(Frame().ActiveDocument(), nullptr);
    EXPECT_EQ(Frame().ActiveDocument()->PathName(), b);
    EXPECT_TRUE(Frame().ShowsDocumentMenu());
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Frame().windowTitle().toStdString(), "TALO EDIT - " + b);
    // The recent list has the newest first: a is opened, then b, so the entries read b, a while
    // Paths() reads a, b.
    EXPECT_EQ(app->RecentFiles().Entries(), (std::vector<std::string>{b, a}));
}

TEST_F(StartupTest, AFileThatCannotBeOpenedIsReportedAndTheNextOneStillOpens) {
    std::string b = MakeFile("b.c", "x");
    // Here the folder itself is missing, so the name cannot become a new document as it does when
    // only the file is absent.
    ASSERT_TRUE(Start({dir.File("no such folder/missing.c"), b}));
    EXPECT_EQ(Paths(), (std::vector<std::string>{b}));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_NE(ui.messages.front().text.find("missing.c"), std::string::npos) << ui.messages.front().text;
}

TEST_F(StartupTest, ANewNameInAnExistingFolderIsANewDocumentThatTheFirstSaveWrites) {
    const std::string fresh = dir.File("new.c");
    ASSERT_TRUE(Start({fresh}));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    ASSERT_EQ(Paths(), (std::vector<std::string>{fresh}));
    CLumDoc* doc = Frame().ActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Frame().windowTitle().toStdString(), "TALO EDIT - " + fresh) << "named as an opened file is";
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(PathExists(fresh)) << "nothing is written before the save";

    QTest::keyClicks(Frame().ActiveView(), "int x;");
    Route(cmd::kFileSave);
    // The save must go straight to the path from the command line; a request in the chooser's
    // queue would mean the document was treated as untitled.
    EXPECT_TRUE(chooser.saveRequests.empty()) << "the document has its name";
    EXPECT_EQ(ReadFileBytes(fresh), "int x;");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(StartupTest, ANameThatLeadsThroughAFileOrADanglingLinkIsNoNewDocument) {
    const std::string file = MakeFile("plain", "x");
    // The link's target "gone" is never created, so the link exists while the file it leads to
    // does not.
    ASSERT_EQ(::symlink(dir.File("gone").c_str(), dir.File("dangling.c").c_str()), 0);
    // The first name uses the plain file as if it were a folder. Each of the two names is refused
    // with a message of its own, hence two messages and no document.
    ASSERT_TRUE(Start({file + "/inside.c", dir.File("dangling.c")}));
    EXPECT_TRUE(Paths().empty());
    EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(StartupTest, APlaceOnTheCommandLinePutsTheCaretThere) {
    std::string lines;
    for (int i = 1; i <= 200; ++i)
        lines += "line " + std::to_string(i) + "\n";
    const std::string a = MakeFile("a.c", lines);
    const std::string b = MakeFile("b.c", lines);
    struct Case {
        std::vector<std::string> args;
        std::int32_t line, column;
    } cases[] = {
        {{a + ":120"}, 120, 1},  {{a + ":120:4"}, 120, 4},
        {{"+30", a}, 30, 1},     {{a + ":5:99"}, 5, 7},  // a column past the end stops at the line's end
        {{a + ":9999"}, 201, 1},                         // a line past the end goes to the end
        {{a, b + ":7"}, 7, 1},
    };
    // Every case gets an application of its own, so a caret or an open document from one case
    // cannot satisfy the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        ASSERT_TRUE(Start(c.args));
        ASSERT_NE(Frame().ActiveView(), nullptr);
        EXPECT_EQ(Frame().ActiveView()->CaretLine(), c.line);
        EXPECT_EQ(Frame().ActiveView()->CaretColumn(), c.column);
        EXPECT_TRUE(ui.messages.empty());
        Exit();
        app.reset();
    }
}

TEST_F(StartupTest, SlashEStartsWithOneNewDocument) {
    ASSERT_TRUE(Start({"/e"}));
    // One empty path means one document without a name; with no document at all the list itself
    // would be empty.
    EXPECT_EQ(Paths(), (std::vector<std::string>{""}));
    EXPECT_EQ(Frame().ActiveDocument()->Title(), "Untitled");
    EXPECT_TRUE(Frame().ShowsDocumentMenu());
}

TEST_F(StartupTest, WorksetOptionSetsTheWorksetWrittenBackAtExit) {
    // The option is /s and its value is everything behind it, "e:\my.set" once the C++ escape is
    // resolved. It must not be taken for /e, which would make a new document.
    ASSERT_TRUE(Start({"/se:\\my.set"}));
    EXPECT_TRUE(Paths().empty()) << "/se names a workset, it makes no document";
    EXPECT_EQ(g_appSettings.m_lastWorkset, "e:\\my.set");
    EXPECT_FALSE(Frame().ShowsDocumentMenu());
    Exit();
    // The key is looked for together with its section header, so the same key under another
    // section would not pass.
    EXPECT_NE(ProfileText().find("[Window]\nLast Set=e:\\my.set\n"), std::string::npos) << ProfileText();
}

TEST_F(StartupTest, SlashPPrintsTheNextFileOnlyAndEndsTheProgram) {
    std::string a = MakeFile("a.c", "a");
    std::string b = MakeFile("b.c", "b");
    RecordingTarget printer({cmd::kPrint});
    std::vector<std::string> printedDocs;
    // Notes which document is active at the moment of the command. Only a is recorded although b
    // is opened as well, so the print command applies to the file that follows /p.
    printer.onCommand = [&](int) { printedDocs.push_back(Frame().ActiveDocument()->PathName()); };
    // Start() is not used because the printer has to be registered before InitInstance, which
    // already issues the print command.
    app = std::make_unique<CLumApp>();
    app->AddCommandTarget(&printer);
    ASSERT_TRUE(app->InitInstance({"/p", a, b}));
    EXPECT_EQ(printedDocs, (std::vector<std::string>{a}));
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, b}));
    EXPECT_TRUE(Frame().isVisible());
    // The window is still visible when InitInstance returns; the closing happens only once the
    // event loop runs.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Frame().isVisible(); })) << "the program closes after printing";
}

TEST_F(StartupTest, SplashClosesBeforeTheDesktopIsRestoredAndTipsFollowAtTheEnd) {
    ASSERT_TRUE(Start({}));
    EXPECT_FALSE(app->SplashShown());
    EXPECT_EQ(desktopRestores, 1);
    EXPECT_EQ(tipsShown, 1);
}

TEST_F(StartupTest, WithSlashDTheSplashStaysUntilItsTimeIsUpThenTheTipsCome) {
    ASSERT_TRUE(Start({"/d"}));
    EXPECT_EQ(desktopRestores, 0);
    ASSERT_TRUE(app->SplashShown());
    EXPECT_EQ(tipsShown, 0);
    // Idle turns are made by hand here, so the test decides when the splash looks at its time.
    app->OnIdle();
    EXPECT_TRUE(app->SplashShown()) << "2.5 seconds have not passed";
    // Moving the start back by the full display time makes it run out at once, without a real
    // wait.
    app->m_splashStart -= CLumApp::kSplashMs;
    app->OnIdle();
    EXPECT_FALSE(app->SplashShown());
    // The tips are not expected straight after OnIdle; the event loop may have to turn before they
    // come.
    EXPECT_TRUE(ProcessEventsUntil([&] { return tipsShown == 1; }));
}

TEST_F(StartupTest, AKeyElsewhereClosesTheSplashAtOnceAClickOnItAtTheNextIdleTurn) {
    ASSERT_TRUE(Start({"/d"}));
    ASSERT_TRUE(app->SplashShown());
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers before it returns, so the next check sees the state right after the
    // click, with no idle turn in between.
    QApplication::sendEvent(app->m_pSplash, &click);
    EXPECT_TRUE(app->SplashShown());
    app->OnIdle();
    EXPECT_FALSE(app->SplashShown()) << "the click moved the start back by 2.5 seconds";
    EXPECT_TRUE(ProcessEventsUntil([&] { return tipsShown == 1; }));

    Exit();
    app.reset();
    ASSERT_TRUE(Start({"/d"}));
    ASSERT_TRUE(app->SplashShown());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // The key goes to the main window, not to the splash, and closes it without an idle turn.
    QApplication::sendEvent(&Frame(), &key);
    EXPECT_FALSE(app->SplashShown());
    // The count goes on from the first start, so the second showing makes it 2.
    EXPECT_TRUE(ProcessEventsUntil([&] { return tipsShown == 2; }));
}

TEST_F(StartupTest, SplashOffByProfileOrOptionAndTipsOffByProfile) {
    WriteProfile("[Options]\nSplash=0\n");
    ASSERT_TRUE(Start({"/d"}));
    EXPECT_FALSE(app->SplashShown());
    EXPECT_EQ(tipsShown, 1) << "without a splash the tips come at the end of start-up";
    Exit();

    // Written after Exit, because the exit step writes settings into the same profile.
    WriteProfile("[Tips]\nShow=0\n");
    ASSERT_TRUE(Start({"/d", "/NOSPLASH"}));
    EXPECT_FALSE(app->SplashShown());
    // Still 1 from the first start: Show=0 keeps the tips away although no splash delays them.
    EXPECT_EQ(tipsShown, 1);
}

TEST_F(StartupTest, ShellRequestsOpenAndPrint) {
    std::string a = MakeFile("a.txt", "a");
    RecordingTarget printer({cmd::kPrint});
    ASSERT_TRUE(Start({}));
    // Only the routing is checked here; the printing itself has tests of its own.
    app->RemoveCommandTarget(app->findChild<CPrintCommands*>());
    // With the program's own print handler removed, kPrint reaches this recorder instead.
    app->AddCommandTarget(&printer);
    // Neither the form in square brackets nor the one without its closing parenthesis is accepted,
    // and both must leave the document list empty.
    EXPECT_FALSE(app->OnDDECommand("[open(" + a + ")]"));
    EXPECT_FALSE(app->OnDDECommand("open(" + a));
    EXPECT_TRUE(Paths().empty());
    EXPECT_TRUE(app->OnDDECommand("open(" + a + ")"));
    EXPECT_EQ(Paths(), (std::vector<std::string>{a}));
    EXPECT_TRUE(printer.received.empty());
    EXPECT_TRUE(app->OnDDECommand("print(" + a + ")"));
    EXPECT_EQ(Paths(), (std::vector<std::string>{a})) << "an open document is activated, not loaded again";
    EXPECT_EQ(printer.received, (std::vector<int>{cmd::kPrint}));
    EXPECT_TRUE(Frame().isVisible()) << "printing through the shell does not end the program";
}

TEST_F(StartupTest, ALaterStartHandsItsFilesToTheRunningInstance) {
    // The name holds parentheses of its own, so a request such as "open(/t/a (1).c)" must end at
    // the last closing one; stopping at the first would cut the name to "/t/a (1".
    std::string a = MakeFile("a (1).c", "a");
    ASSERT_TRUE(Start({}));
    // The name is derived from the profile's path, so this call has to use the same LUM.INI the
    // program was started with.
    const std::string name = CSingleInstance::ServerName(dir.File("LUM.INI"));
    ASSERT_TRUE(CSingleInstance::HandOver(name, {"open(" + a + ")"}));
    // HandOver succeeds before the file is open; the running instance acts on the request when its
    // event loop turns.
    ASSERT_TRUE(ProcessEventsUntil([&] { return Paths().size() == 1; }));
    EXPECT_EQ(Paths(), (std::vector<std::string>{a}));

    CSingleInstance second;
    EXPECT_FALSE(second.Listen(name)) << "only one instance takes the requests";
}

TEST_F(StartupTest, ANameForAnotherProfileReachesNobody) {
    ASSERT_TRUE(Start({}));
    // Another profile path gives another name, and no instance listens there, so the hand-over has
    // to report failure.
    EXPECT_FALSE(CSingleInstance::HandOver(CSingleInstance::ServerName(dir.File("OTHER.INI")), {"open(/x)"}, 200));
}

TEST(SingleInstanceTest, ASocketLeftBehindIsTakenOver) {
    TempDir dir;
    const std::string name = dir.File("stale.socket");
    // An ordinary empty file occupies the name with no listener behind it, and Listen has to
    // succeed in spite of it.
    WriteFileBytes(name, "");
    CSingleInstance server;
    std::vector<std::string> received;
    server.SetHandler([&](const std::string& request) { received.push_back(request); });
    ASSERT_TRUE(server.Listen(name));
    ASSERT_TRUE(CSingleInstance::HandOver(name, {"open(/a)", "print(/b)"}));
    // The result is not checked here, since the comparison below fails with the list of what did
    // arrive, which tells more than a timeout.
    AppTest::ProcessEventsUntil([&] { return received.size() == 2; });
    EXPECT_EQ(received, (std::vector<std::string>{"open(/a)", "print(/b)"}));
}

TEST(SingleInstanceTest, NothingIsHandedToAnotherUsersSocket) {
    // Changing to another user needs root, so the test is skipped for an ordinary account.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to start a listener as another user";
    TempDir dir;
    // The child must be able to create its socket in this folder after it has changed its user.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    const std::string name = dir.File("other.socket");
    // The child writes one byte through this pipe once it listens, so the parent needs no guessed
    // delay.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The group is changed before the user, because after setuid the process no longer has the
    // right to change its group. The child leaves through _exit, so it does not run the exit
    // handlers it shares with the test program.
    if (child == 0) {
        // Another user listens at the name and would read whatever is handed to it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name.c_str());
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
            ::_exit(1);
        ::chmod(name.c_str(), 0777);
        (void)::write(ready[1], "r", 1);
        ::sleep(5);
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the byte arrives, which is sent after listen succeeded, so the hand-over below
    // meets a live listener.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // A listener is there, so the failure comes from the refusal and not from an empty name.
    EXPECT_FALSE(CSingleInstance::HandOver(name, {"open(/secret/path)"}, 1000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(StartupTest, WithoutAnInstalledProgramTheUsersEntryAndIconAreWrittenAtStart) {
    // Both search paths lead into the test's folder, so a lum installed on the machine running the
    // tests cannot change the outcome.
    ScopedEnv systemData("XDG_DATA_DIRS", dir.File("system"));
    ScopedEnv path("PATH", dir.File("bin"));
    ASSERT_TRUE(Start({}));
    std::string entry = ReadFileBytes(dir.File("data/applications/lum.desktop"));
    EXPECT_NE(entry.find("Name=TALO EDIT\n"), std::string::npos);
    // The entry must name the running executable, which here is the test program itself.
    EXPECT_NE(entry.find(QCoreApplication::applicationFilePath().toStdString() + " /p %f"), std::string::npos);
    EXPECT_TRUE(PathExists(dir.File("data/icons/hicolor/scalable/apps/lum.svg")));
    EXPECT_TRUE(PathExists(dir.File("data/icons/hicolor/48x48/apps/lum.png")));
}

TEST_F(StartupTest, AnInstalledProgramKeepsABuiltOneOutOfTheUsersEntry) {
    // The test program runs from the build folder; an installed lum has its entry system-wide.
    const std::string installed = MakeFile("usr/bin/lum", "");
    ::chmod(installed.c_str(), 0755);
    // The system-wide entry points to a file that exists and is executable, which is what makes it
    // count as an installed program.
    MakeFile("usr/share/applications/lum.desktop", DesktopEntryText(installed));
    // The user's entry names a program that was never created, as an entry from a removed build
    // would.
    MakeFile("data/applications/lum.desktop", DesktopEntryText(dir.File("old build/lum")));
    ScopedEnv systemData("XDG_DATA_DIRS", dir.File("usr/share"));
    ASSERT_TRUE(Start({}));
    EXPECT_FALSE(PathExists(dir.File("data/applications/lum.desktop"))) << "our entry for a build that is gone";
    EXPECT_FALSE(PathExists(dir.File("data/icons/hicolor/scalable/apps/lum.svg")));
}

TEST_F(StartupTest, ExitWritesTheSettingsTheSearchHistoryAndTheRecentFiles) {
    std::string a = MakeFile("a.c", "a");
    // The numbers have a gap, 0 and then 7, yet both entries are loaded, so the count below is 2.
    WriteProfile("[Search]\n0=first\nD0=2\n7=old\nD7=2\n");
    ASSERT_TRUE(Start({a}));
    EXPECT_EQ(Frame().SearchBox()->count(), 2);
    g_options.m_tabLength = 4;
    g_appSettings.m_showToolBar2 = false;
    // The new entry takes place 0 and moves "first" to 1. Its flags 0x12 are written in decimal,
    // so the profile holds D0=18.
    Frame().SearchBox()->AddToTop("needle", 0x12);
    Exit();
    const std::string text = ProfileText();
    EXPECT_NE(text.find("TabLength=4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ToolBar2=0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Fontheight=-12\n"), std::string::npos) << text;
    for (const char* line : {"\n0=needle\n", "\nD0=18\n", "\n1=first\n", "\nD1=2\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    EXPECT_NE(text.find("7=old\n"), std::string::npos) << "keys beyond the entries stay";
    EXPECT_NE(text.find("[Recent File List]\nFile1=" + a + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Splash="), std::string::npos) << "Splash is never written";
}

// A question that runs a message loop of its own, as the real message box does, while a
// further start hands over its file and both starts go away.
class QuestionWithEventLoop final : public IUserInterface {
public:
    std::function<void()> duringQuestion;
    std::vector<std::string> asked;
    MessageAnswer MessageBox(const std::string& text, const std::string&, MessageIcon, MessageButtons) override {
        asked.push_back(text);
        // The callback is taken out before it is called, so it runs for the first question only,
        // even if another question comes up during the call.
        if (duringQuestion)
            std::exchange(duringQuestion, nullptr)();
        // A loop of its own, as QMessageBox::exec runs it: deferred deletions happen in it.
        QEventLoop loop;
        // The loop ends by itself after 300 ms, which leaves time for requests and posted events
        // to arrive while the question is still open.
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
        return MessageAnswer::Yes;
    }
    void Beep() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

TEST_F(StartupTest, ARequestArrivingDuringTheRecoveryQuestionIsCarriedOutAfterIt) {
    const std::string h = MakeFile("h.c", "on disk\n");
    // The temporary copy lies beside its file, with a tilde in front of the extension: h.c has
    // h.~c. Finding it is what raises the question.
    MakeFile("h.~c", "the copy\r\n");
    const std::string other = MakeFile("other.c", "other\n");
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(Paths().empty());
    const std::string name = CSingleInstance::ServerName(dir.File("LUM.INI"));
    QuestionWithEventLoop question;
    // Sends the second request while the question about h.c is open, so that the two overlap.
    question.duringQuestion = [&] { ASSERT_TRUE(CSingleInstance::HandOver(name, {"open(" + other + ")"})); };
    IUserInterface* previous = SetUi(&question);
    // The request comes after the connection was taken, as from a start in another
    // process: it is read in the socket's own readyRead, and the peer goes at once.
    QLocalSocket start;
    start.connectToServer(QString::fromStdString(name));
    ASSERT_TRUE(start.waitForConnected(1000));
    // The condition never holds, so this simply runs the loop for 100 ms and lets the program take
    // the connection before data is sent.
    ProcessEventsUntil([] { return false; }, 100);
    const std::string request = "open(" + h + ")";
    // The extra byte sends the string's terminating zero along with the text.
    start.write(request.c_str(), static_cast<qint64>(request.size() + 1));
    ASSERT_TRUE(start.waitForBytesWritten(1000));
    start.disconnectFromServer();
    const bool bothOpen = ProcessEventsUntil([&] { return Paths().size() == 2; });
    // Done before the ASSERT on bothOpen, which could leave the function while the program still
    // pointed at the local question.
    SetUi(previous);
    ASSERT_TRUE(bothOpen);
    EXPECT_EQ(question.asked, std::vector<std::string>{
                                  "TALO EDIT found a temporary copy of this file.\nDo you want to load this copy?"});
    EXPECT_EQ(Paths(), (std::vector<std::string>{h, other})) << "the second request waits for the first";
    // Answering Yes also brings the copy's content into the file on disk, including its CR LF line
    // end.
    EXPECT_EQ(ReadFileBytes(h), "the copy\r\n");
}

// SIGTERM and SIGHUP: the copy of every modified document is written, with no question,
// and the program ends with the signal's status; the next start offers the untitled one.
TEST_F(StartupTest, AnEndSignalKeepsTheModifiedDocumentsForTheNextStart) {
    // Both signals run the same course, and the files are written afresh in each round.
    for (int signal : {SIGTERM, SIGHUP}) {
        const std::string a = MakeFile("a.c", "saved\n");
        const std::string b = MakeFile("b.c", "untouched\n");
        ASSERT_TRUE(Start({a, b}));
        CLumDoc* docA = app->Documents().FindDocument(a);
        ASSERT_NE(docA, nullptr);
        docA->InsertString(0, "edited ", 1);
        CLumDoc* untitled = app->NewDocument();
        untitled->InsertString(0, "draft", 1);
        auto* ending = app->findChild<CSessionEnd*>();
        ASSERT_NE(ending, nullptr);
        int status = -1;
        // Takes the place of the real ending, which would stop the test program; it only keeps the
        // status. The -1 above means no ending was asked for yet.
        ending->endProgram = [&](int ended) { status = ended; };
        ASSERT_EQ(::raise(signal), 0);
        // The signal is acted on in the event loop, so the status is awaited and not read straight
        // after raise.
        ASSERT_TRUE(ProcessEventsUntil([&] { return status >= 0; }));
        EXPECT_EQ(status, signal);
        // The desktop is kept, so the next start opens a.c again and offers its copy.
        const std::string profile = ProfileText();
        EXPECT_NE(profile.find("DocPath2=" + a + "\n"), std::string::npos) << profile;  // b.c is on top
        // Two checks belong together: no ZOrder line may be empty, and one must exist, so the
        // saved order has content.
        EXPECT_EQ(profile.find("ZOrder=\n"), std::string::npos) << profile;
        EXPECT_NE(profile.find("ZOrder="), std::string::npos) << profile;
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
        // "edited " was inserted at position 0 of "saved\n", and the copy holds the joined text
        // while nothing was saved to a.c.
        EXPECT_EQ(ReadFileBytes(dir.File("a.~c")), "edited saved\n");
        EXPECT_FALSE(FileExists(dir.File("b.~c"))) << "an unmodified document needs no copy";
        const std::string copy = untitled->StateCopyPath();
        ASSERT_FALSE(copy.empty());
        EXPECT_EQ(ReadFileBytes(copy), "draft");
        // What a program killed here leaves: its copies, under a number no process has.
        const std::string orphan = LeaveUntitledCopy(ReadFileBytes(copy));
        // The original copy goes, so that the orphan made from it is the only one the next start
        // can offer.
        ASSERT_EQ(::unlink(copy.c_str()), 0);
        Exit();
        app.reset();

        ui.QueueAnswer(MessageAnswer::Yes);
        ASSERT_TRUE(Start({}));
        // Just one question: restoreDesktop is a mere counter in this fixture, so a.c is not
        // opened again and its copy is not asked about.
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text,
                  "TALO EDIT found a temporary copy of an untitled document.\nDo you want to load this copy?");
        std::vector<CLumDoc*> docs = app->Documents().Documents();
        ASSERT_EQ(docs.size(), 1u);
        EXPECT_TRUE(docs[0]->PathName().empty());
        // The text came from a copy and has no file yet, so the document must count as modified.
        EXPECT_TRUE(docs[0]->IsModified());
        EXPECT_EQ(docs[0]->Buffer().GetText(0, docs[0]->Buffer().Length()), "draft");
        Exit();
        app.reset();
        // The next round expects no messages after its signal, so the question from this one must
        // not remain.
        ui.messages.clear();
        // Once its text was loaded and the program has ended, the orphan must be gone, or a later
        // start would offer it again.
        EXPECT_FALSE(FileExists(orphan));
        ::unlink(dir.File("a.~c").c_str());
    }
}

// No at the question deletes the copy; a second start meanwhile does not offer it again.
TEST_F(StartupTest, AnUntitledCopyDeclinedIsDeleted) {
    const std::string orphan = LeaveUntitledCopy("unwanted");
    // Queued before Start, because the question is asked inside InitInstance.
    ui.QueueAnswer(MessageAnswer::No);
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(app->Documents().Documents().empty());
    EXPECT_FALSE(FileExists(orphan));
}

// A profile that cannot be replaced at exit (its folder went read-only) keeps what it held,
// and the person is told once which file and why.
TEST_F(StartupTest, SettingsThatCannotBeWrittenAtExitAreReportedOnce) {
    WriteProfile("[Options]\nTabLength=8\n");
    ASSERT_TRUE(Start({}));
    g_options.m_tabLength = 3;
    // Only Rename is overridden; the other disk calls keep the behaviour of DiskCalls. The errno
    // value is what leads to the read-only wording in the message.
    struct ReadOnlyRename final : DiskCalls {
        int Rename(const char*, const char*) override {
            errno = EROFS;
            return -1;
        }
    } readOnly;
    // Installed after start-up, so the failure first meets the writing done by Exit.
    SetDiskCalls(&readOnly);
    Exit();
    // readOnly is a local object, so the program must stop using it before the test returns.
    SetDiskCalls(nullptr);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Unable to write to " + dir.File("LUM.INI") + ", it is read-only or opened by someone else.");
    // The old text is intact and the tab length of 3 appears nowhere, since the failing rename is
    // the step that would have replaced the profile.
    EXPECT_EQ(ProfileText(), "[Options]\nTabLength=8\n");
}

// A key pressed at a start-up question (here the one about an untitled copy) closes the
// splash, and that brings the tips: they come once, not again at the end of start-up.
TEST_F(StartupTest, AKeyAtAStartUpQuestionBringsTheTipsOnce) {
    // The copy makes Start ask its question while the splash from /d is still showing.
    LeaveUntitledCopy("x");
    QuestionWithEventLoop question;
    // Runs inside Start, before InitInstance has returned; the main window already exists by then
    // and can receive the key.
    question.duringQuestion = [this] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, "n");
        QApplication::sendEvent(&Frame(), &key);
    };
    IUserInterface* previous = SetUi(&question);
    // The result is kept and asserted later, so the previous UI is put back even when start-up
    // failed.
    const bool started = Start({"/d"});
    SetUi(previous);
    ASSERT_TRUE(started);
    ASSERT_EQ(question.asked.size(), 1u);
    EXPECT_FALSE(app->SplashShown());
    // Waits the full 200 ms on purpose: a second showing of the tips would come through the event
    // loop and raise the count to 2.
    ProcessEventsUntil([] { return false; }, 200);
    EXPECT_EQ(tipsShown, 1);
}

}  // namespace
}  // namespace lum::test
