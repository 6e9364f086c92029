// lum: the editor a person starts. A start with files for an instance that is already
// running (or starting at the same moment) hands them over to it and ends.
#include <QApplication>
#include <QDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_icons.h"
#include "app/command_line.h"
#include "app/lum_app.h"
#include "app/main_frame.h"
#include "app/session_end.h"
#include "platform/file_chooser.h"
#include "platform/file_chooser_qt.h"
#include "platform/platform_paths.h"
#include "platform/single_instance.h"
#include "platform/user_interface_qt.h"

namespace {

// The first start takes the profile's name and becomes the instance that takes requests;
// a later start with files hands them to it and ends (true). A start without files runs
// beside it.
bool HandedOver(const std::vector<std::string>& args, lum::CSingleInstance& server) {
    const std::string name = lum::CSingleInstance::ServerName(lum::ProfilePath());
    if (server.TakeName(name))
        return false;
    lum::StartupCommandLine commandLine = lum::ParseCommandLine(args);
    if (!lum::CanHandOver(commandLine))
        return false;
    if (name.empty()) {
        std::fputs(
            "lum: no folder that only this user may enter is at hand for the running lum's socket "
            "(XDG_RUNTIME_DIR, lum-UID in the temporary folder, ~/.local/state/lum); this start opens the "
            "files itself.\n",
            stderr);
        return false;
    }
    std::vector<std::string> requests;
    for (const lum::ShellCommand& command : lum::HandOverCommands(commandLine, QDir::currentPath().toStdString()))
        requests.push_back(lum::ShellCommandText(command));
    if (server.HandOverToHolder(name, requests))
        return true;
    if (!server.HoldsName())
        std::fputs("lum: the running lum did not take the files; this start opens them itself.\n", stderr);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    lum::CatchWriteFailureSignals();
    // Answered before any window system is asked for, so that they work on a text console.
    {
        const lum::StartupCommandLine commandLine = lum::ParseCommandLine({argv + 1, argv + argc});
        if (commandLine.showHelp) {
            std::fputs(lum::CommandLineUsage().c_str(), stdout);
            return 0;
        }
        if (commandLine.showVersion) {
            std::printf("lum %s\n", LUM_VERSION);
            return 0;
        }
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("lum");
    QApplication::setWindowIcon(lum::ProgramIcon());
    QApplication::setQuitOnLastWindowClosed(false);

    // Qt has taken its own options (-platform, -style, -session ...) out of argv by now.
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string unknownOption = lum::ParseCommandLine(args).unknownOption;
    if (!unknownOption.empty()) {
        std::fputs(lum::UnknownOptionMessage(unknownOption).c_str(), stderr);
        return lum::kUnknownOptionExitCode;
    }
    auto shellServer = std::make_unique<lum::CSingleInstance>();
    if (HandedOver(args, *shellServer))
        return 0;

    // On a platform that shows nothing (offscreen, minimal) no one could answer a message box
    // and the program would wait for ever: questions get their negative answer, choosers
    // are cancelled, and every text goes to standard error.
    const QString platform = QGuiApplication::platformName();
    const bool shown = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    lum::QtUserInterface ui;
    lum::QtFileChooser chooser;
    if (shown) {
        lum::SetUi(&ui);
        lum::SetFileChooser(&chooser);
    }

    lum::CLumApp app;
    app.AdoptShellServer(std::move(shellServer));
    if (!app.InitInstance(args))
        return 1;
    ui.SetParent(app.MainFrame());
    chooser.SetParent(app.MainFrame());
    QApplication::exec();
    const int code = app.ExitInstance();
    lum::SetFileChooser(nullptr);
    lum::SetUi(nullptr);
    return code;
}
