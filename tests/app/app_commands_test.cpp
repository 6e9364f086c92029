// The application's commands that need no document: the working directory, running a
// program, the DOS shell's terminal, the clipboard viewer, the About box and Exit.
#include <QApplication>
#include <QClipboard>
#include <QLabel>

#include <sys/stat.h>
#include <unistd.h>

#include "app/about_dialog.h"
#include "app/clipboard_viewer.h"
#include "app/main_frame.h"
#include "app_fixture.h"
#include "platform/platform_paths.h"
#include "platform/program_launcher.h"
#include "resources/command_ids.h"
#include "services/app_hooks.h"

namespace lum::test {
namespace {

using namespace cmd;

// Returns an empty string when getcwd fails, for instance on a path longer than the buffer.
std::string CurrentDir() {
    char cwd[4096];
    return ::getcwd(cwd, sizeof cwd) ? cwd : "";
}

// Writes a shell script and makes it executable, so that it can be started by its path or found on
// PATH.
void MakeScript(const std::string& path, const std::string& body) {
    WriteFileBytes(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
}

class AppCommandsTest : public AppTest {};

TEST_F(AppCommandsTest, ChangeDirectoryMakesTheChosenFolderCurrentAndShowsIt) {
    ASSERT_TRUE(Start({}));
    int refreshed = 0;
    // The hook captures a local counter, which is compared after the accepted choice and again
    // after the cancelled one.
    g_appHooks.refreshFileWindow = [&] { ++refreshed; };
    const std::string sub = dir.File("src");
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    // The answer is queued before the command is routed, because the command asks for the folder
    // while Route runs.
    chooser.QueueDirectory(sub);
    ASSERT_TRUE(Route(kChangeDirectory));
    ASSERT_EQ(chooser.directoryRequests.size(), 1u);
    EXPECT_EQ(chooser.directoryRequests[0].title, "Change Working Directory");
    EXPECT_EQ(CurrentDir(), sub);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(Frame().PaneText(0).toStdString(), sub);

    // An empty optional plays the cancelled dialog; the counter staying at 1 shows that no refresh
    // followed.
    chooser.QueueDirectory(std::nullopt);
    Route(kChangeDirectory);
    EXPECT_EQ(CurrentDir(), sub) << "Cancel leaves the directory";
    EXPECT_EQ(refreshed, 1);
}

TEST_F(AppCommandsTest, RunProgramStartsTheChosenProgramInTheCurrentDirectory) {
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    // The blank in the name shows that the path is started as one piece and not split into a
    // program and an argument.
    const std::string script = dir.File("make marker");
    MakeScript(script, "pwd > marker.txt");
    chooser.QueueOpenNames(OpenNamesAnswer{{script}, false});
    ASSERT_TRUE(Route(kRunProgram));
    ASSERT_EQ(chooser.openRequests.size(), 1u);
    EXPECT_EQ(chooser.openRequests[0].title, "Execute program");
    EXPECT_FALSE(chooser.openRequests[0].fileMustExist);
    EXPECT_FALSE(chooser.openRequests[0].showReadOnly);
    // The program runs on its own, so its output is polled for up to five seconds. Comparing the
    // whole line from pwd proves the directory and that the script has written it.
    ASSERT_TRUE(ProcessEventsUntil([&] { return ReadFileBytes(dir.File("marker.txt")) == dir.Path() + "\n"; }, 5000));
}

TEST_F(AppCommandsTest, AProgramThatIsNotThereIsLookedForByItsNameOnThePath) {
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    const std::string bin = dir.File("bin");
    ASSERT_EQ(::mkdir(bin.c_str(), 0700), 0);
    MakeScript(bin + "/lumtool", "touch found.txt");
    // The old PATH stays behind the new folder, since the script itself needs touch from there.
    ScopedEnv path("PATH", bin + ":" + EnvironmentValue("PATH"));
    // The folder does not exist, so the script can be reached only by its last part, lumtool,
    // through PATH.
    chooser.QueueOpenNames(OpenNamesAnswer{{"/no/such/place/lumtool"}, false});
    Route(kRunProgram);
    EXPECT_TRUE(ProcessEventsUntil([&] { return FileExists(dir.File("found.txt")); }, 5000));
}

TEST(ProgramLauncherTest, TheTerminalIsTheConfiguredOneThenTheUsualNames) {
    TempDir dir;
    MakeScript(dir.File("myterm"), "true");
    MakeScript(dir.File("xterm"), "true");
    // PATH holds nothing but this folder, so terminals installed on the machine cannot change the
    // results.
    ScopedEnv path("PATH", dir.Path());
    {
        // The value is split at blanks into a program and its arguments.
        ScopedEnv terminal("TERMINAL", "myterm -e sh");
        EXPECT_EQ(TerminalCommand(), (std::vector<std::string>{"myterm", "-e", "sh"}));
    }
    {
        // A configured name that is not on PATH is passed over, and the xterm made above is taken.
        ScopedEnv terminal("TERMINAL", "notthere");
        EXPECT_EQ(TerminalCommand(), (std::vector<std::string>{"xterm"}));
    }
    // Made only now, because it wins over xterm once both exist and would have changed the result
    // above.
    MakeScript(dir.File("x-terminal-emulator"), "true");
    ScopedEnv terminal("TERMINAL", "");
    EXPECT_EQ(TerminalCommand(), (std::vector<std::string>{"x-terminal-emulator"}));
    ScopedEnv empty("PATH", dir.File("nothing"));
    EXPECT_TRUE(TerminalCommand().empty());
    EXPECT_FALSE(StartTerminal()) << "without a terminal nothing starts, and nothing is reported";
}

TEST_F(AppCommandsTest, TheClipboardViewerFollowsTheClipboard) {
    ASSERT_TRUE(Start({}));
    QGuiApplication::clipboard()->setText("first");
    ASSERT_TRUE(Route(kClipboardViewer));
    auto* viewer = Frame().findChild<CClipboardViewer*>("clipboardViewer");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->ShownText(), "first");
    QGuiApplication::clipboard()->setText("second\nline");
    // The change arrives through the event loop, so the viewer is polled instead of read at once.
    ASSERT_TRUE(ProcessEventsUntil([&] { return viewer->ShownText() == "second\nline"; }));
    // Routing the command a second time must reuse the open viewer, which the count of children
    // shows.
    Route(kClipboardViewer);
    EXPECT_EQ(Frame().findChildren<CClipboardViewer*>().size(), 1) << "one viewer only";
}

TEST_F(AppCommandsTest, TheAboutBoxNamesTheProgramAndItsVersion) {
    CAboutDialog about;
    EXPECT_EQ(about.windowTitle(), "About TALO EDIT");
    EXPECT_EQ(about.findChild<QLabel*>("version")->text(), "TALO EDIT Version 2.0");
    // The rest of the label is left unchecked, as it can differ from build to build.
    EXPECT_TRUE(about.findChild<QLabel*>("build")->text().startsWith("Built "));
}

TEST_F(AppCommandsTest, ExitClosesTheMainWindow) {
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(Route(kExit));
    EXPECT_FALSE(Frame().isVisible());
}

}  // namespace
}  // namespace lum::test
