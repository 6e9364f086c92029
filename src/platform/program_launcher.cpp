/*
 * Turns a list of words into a detached process, or hands it to the launcher set through
 * SetProgramLauncher. Command lines and the terminal are reduced to words first, so both pass
 * through StartProgram.
 */
#include "platform/program_launcher.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

#include "platform/command_words.h"
#include "platform/path_text.h"
#include "platform/platform_paths.h"

namespace lum {

namespace {

ProgramLauncher& Launcher() {
    static ProgramLauncher launcher;
    return launcher;
}

}  // namespace

ProgramLauncher SetProgramLauncher(ProgramLauncher launcher) {
    ProgramLauncher previous = std::move(Launcher());
    Launcher() = std::move(launcher);
    return previous;
}

bool StartProgram(const std::vector<std::string>& words) {
    if (words.empty() || words.front().empty())
        return false;
    // An empty std::function tests false, so without a launcher set the call goes on to QProcess.
    if (const ProgramLauncher& launcher = Launcher())
        return launcher(words);
    QStringList arguments;
    for (std::size_t i = 1; i < words.size(); ++i)
        arguments << PathText(words[i]);
    return QProcess::startDetached(PathText(words.front()), arguments, QDir::currentPath());
}

bool StartCommandLine(const std::string& commandLine) { return StartProgram(SplitCommandWords(commandLine)); }

std::vector<std::string> TerminalCommand() {
    std::vector<std::string> candidates;
    // Only the first word is looked up; configured arguments are returned with it. A program not
    // found falls through to the names below.
    if (std::vector<std::string> configured = SplitCommandWords(EnvironmentValue("TERMINAL")); !configured.empty()) {
        if (!FindProgramOnPath(configured.front()).empty())
            return configured;
    }
    for (const char* name : {"x-terminal-emulator", "xterm"}) {
        if (!FindProgramOnPath(name).empty())
            return {name};
    }
    return {};
}

// With no terminal found the list is empty and StartProgram returns false.
bool StartTerminal() { return StartProgram(TerminalCommand()); }

}  // namespace lum
