// lum: the editor a person starts. A start with files for an instance that is already
// running hands them over to it and ends.
#include <QApplication>
#include <QDir>

#include <string>
#include <vector>

#include "app/command_icons.h"
#include "app/command_line.h"
#include "app/lum_app.h"
#include "app/main_frame.h"
#include "platform/file_chooser.h"
#include "platform/platform_paths.h"
#include "platform/qt_file_chooser.h"
#include "platform/qt_user_interface.h"
#include "platform/single_instance.h"

namespace {

// The current folder goes along with the requests, because the running instance may have been
// started in another one. A false result, for instance when CanHandOver refuses, makes this start
// a full one.
bool HandedOver(const std::vector<std::string>& args) {
    lum::StartupCommandLine commandLine = lum::ParseCommandLine(args);
    if (!lum::CanHandOver(commandLine)) return false;
    std::vector<std::string> requests;
    for (const lum::ShellCommand& command :
         lum::HandOverCommands(commandLine, QDir::currentPath().toStdString()))
        requests.push_back(lum::ShellCommandText(command));
    return lum::CSingleInstance::HandOver(lum::CSingleInstance::ServerName(lum::ProfilePath()), requests);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("lum");
    QApplication::setWindowIcon(lum::ProgramIcon());
    // Closing a window must not end the loop by itself; the exit comes from CMainFrame::closed,
    // connected in InitInstance.
    QApplication::setQuitOnLastWindowClosed(false);

    std::vector<std::string> args(argv + 1, argv + argc);
    if (HandedOver(args)) return 0;

    // Both objects are declared before app, so they outlive it. Their parent window is set after
    // InitInstance, which creates it.
    lum::QtUserInterface ui;
    lum::SetUi(&ui);
    lum::QtFileChooser chooser;
    lum::SetFileChooser(&chooser);

    lum::CLumApp app;
    if (!app.InitInstance(args)) return 1;
    ui.SetParent(app.MainFrame());
    chooser.SetParent(app.MainFrame());
    QApplication::exec();
    // ExitInstance may still report a failed save, so the user interface is unhooked after it.
    const int code = app.ExitInstance();
    lum::SetFileChooser(nullptr);
    lum::SetUi(nullptr);
    return code;
}
