// Start-up with its command line and profile, the splash and its closing rules, the
// requests of later starts, and the settings written at exit.
#include <QApplication>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "app_fixture.h"
#include "platform/single_instance.h"
#include "print/print_commands.h"
#include "resources/command_ids.h"
#include "search/search_box.h"
#include "services/app_hooks.h"
#include "settings/app_settings.h"
#include "settings/options.h"
#include "text/lum_doc.h"

namespace lum::test {
namespace {

class StartupTest : public AppTest {
protected:
    int tipsShown = 0;
    int desktopRestores = 0;

    StartupTest() {
        g_appHooks.m_showTips = [this] { ++tipsShown; };
        g_appHooks.m_restoreDesktop = [this](IAppServices&) { ++desktopRestores; };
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
    EXPECT_EQ(Frame().windowTitle().toStdString(), "TALO EDIT for Windows - " + b);
    EXPECT_EQ(app->RecentFiles().Entries(), (std::vector<std::string>{b, a}));
}

TEST_F(StartupTest, AFileThatCannotBeOpenedIsReportedAndTheNextOneStillOpens) {
    std::string b = MakeFile("b.c", "x");
    ASSERT_TRUE(Start({dir.File("missing.c"), b}));
    EXPECT_EQ(Paths(), (std::vector<std::string>{b}));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_NE(ui.messages.front().text.find("missing.c"), std::string::npos) << ui.messages.front().text;
}

TEST_F(StartupTest, SlashEStartsWithOneNewDocument) {
    ASSERT_TRUE(Start({"/e"}));
    EXPECT_EQ(Paths(), (std::vector<std::string>{""}));
    EXPECT_EQ(Frame().ActiveDocument()->Title(), "Untitled");
    EXPECT_TRUE(Frame().ShowsDocumentMenu());
}

TEST_F(StartupTest, WorksetOptionSetsTheWorksetWrittenBackAtExit) {
    ASSERT_TRUE(Start({"/se:\\my.set"}));
    EXPECT_TRUE(Paths().empty()) << "/se names a workset, it makes no document";
    EXPECT_EQ(g_appSettings.m_lastWorkset, "e:\\my.set");
    EXPECT_FALSE(Frame().ShowsDocumentMenu());
    Exit();
    EXPECT_NE(ProfileText().find("[Window]\nLast Set=e:\\my.set\n"), std::string::npos) << ProfileText();
}

TEST_F(StartupTest, SlashPPrintsTheNextFileOnlyAndEndsTheProgram) {
    std::string a = MakeFile("a.c", "a");
    std::string b = MakeFile("b.c", "b");
    RecordingTarget printer({cmd::kPrint});
    std::vector<std::string> printedDocs;
    printer.onCommand = [&](int) { printedDocs.push_back(Frame().ActiveDocument()->PathName()); };
    app = std::make_unique<CLumApp>();
    app->AddCommandTarget(&printer);
    ASSERT_TRUE(app->InitInstance({"/p", a, b}));
    EXPECT_EQ(printedDocs, (std::vector<std::string>{a}));
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, b}));
    EXPECT_TRUE(Frame().isVisible());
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
    app->OnIdle();
    EXPECT_TRUE(app->SplashShown()) << "2.5 seconds have not passed";
    app->m_splashStart -= CLumApp::kSplashMs;
    app->OnIdle();
    EXPECT_FALSE(app->SplashShown());
    EXPECT_TRUE(ProcessEventsUntil([&] { return tipsShown == 1; }));
}

TEST_F(StartupTest, AKeyElsewhereClosesTheSplashAtOnceAClickOnItAtTheNextIdleTurn) {
    ASSERT_TRUE(Start({"/d"}));
    ASSERT_TRUE(app->SplashShown());
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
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
    QApplication::sendEvent(&Frame(), &key);
    EXPECT_FALSE(app->SplashShown());
    EXPECT_TRUE(ProcessEventsUntil([&] { return tipsShown == 2; }));
}

TEST_F(StartupTest, SplashOffByProfileOrOptionAndTipsOffByProfile) {
    WriteProfile("[Options]\nSplash=0\n");
    ASSERT_TRUE(Start({"/d"}));
    EXPECT_FALSE(app->SplashShown());
    EXPECT_EQ(tipsShown, 1) << "without a splash the tips come at the end of start-up";
    Exit();

    WriteProfile("[Tips]\nShow=0\n");
    ASSERT_TRUE(Start({"/d", "/NOSPLASH"}));
    EXPECT_FALSE(app->SplashShown());
    EXPECT_EQ(tipsShown, 1);
}

TEST_F(StartupTest, ShellRequestsOpenAndPrint) {
    std::string a = MakeFile("a.txt", "a");
    RecordingTarget printer({cmd::kPrint});
    ASSERT_TRUE(Start({}));
    // Only the routing is checked here; the printing itself has tests of its own.
    app->RemoveCommandTarget(app->findChild<CPrintCommands*>());
    app->AddCommandTarget(&printer);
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
    std::string a = MakeFile("a (1).c", "a");
    ASSERT_TRUE(Start({}));
    const std::string name = CSingleInstance::ServerName(dir.File("LUM.INI"));
    ASSERT_TRUE(CSingleInstance::HandOver(name, {"open(" + a + ")"}));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Paths().size() == 1; }));
    EXPECT_EQ(Paths(), (std::vector<std::string>{a}));

    CSingleInstance second;
    EXPECT_FALSE(second.Listen(name)) << "only one instance takes the requests";
}

TEST_F(StartupTest, ANameForAnotherProfileReachesNobody) {
    ASSERT_TRUE(Start({}));
    EXPECT_FALSE(CSingleInstance::HandOver(CSingleInstance::ServerName(dir.File("OTHER.INI")), {"open(/x)"}, 200));
}

TEST(SingleInstanceTest, ASocketLeftBehindIsTakenOver) {
    TempDir dir;
    const std::string name = dir.File("stale.socket");
    WriteFileBytes(name, "");
    CSingleInstance server;
    std::vector<std::string> received;
    server.SetHandler([&](const std::string& request) { received.push_back(request); });
    ASSERT_TRUE(server.Listen(name));
    ASSERT_TRUE(CSingleInstance::HandOver(name, {"open(/a)", "print(/b)"}));
    AppTest::ProcessEventsUntil([&] { return received.size() == 2; });
    EXPECT_EQ(received, (std::vector<std::string>{"open(/a)", "print(/b)"}));
}

TEST(SingleInstanceTest, NothingIsHandedToAnotherUsersSocket) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to start a listener as another user";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    const std::string name = dir.File("other.socket");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another user listens at the name and would read whatever is handed to it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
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
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_FALSE(CSingleInstance::HandOver(name, {"open(/secret/path)"}, 1000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(StartupTest, TheDesktopEntryIsWrittenAtStart) {
    ASSERT_TRUE(Start({}));
    std::string entry = ReadFileBytes(dir.File("data/applications/lum.desktop"));
    EXPECT_NE(entry.find("Name=TALO EDIT\n"), std::string::npos);
    EXPECT_NE(entry.find(QCoreApplication::applicationFilePath().toStdString() + " /p %f"), std::string::npos);
}

TEST_F(StartupTest, ExitWritesTheSettingsTheSearchHistoryAndTheRecentFiles) {
    std::string a = MakeFile("a.c", "a");
    WriteProfile("[Search]\n0=first\nD0=2\n7=old\nD7=2\n");
    ASSERT_TRUE(Start({a}));
    EXPECT_EQ(Frame().SearchBox()->count(), 2);
    g_options.m_tabLength = 4;
    g_appSettings.m_showToolBar2 = false;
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

}  // namespace
}  // namespace lum::test
