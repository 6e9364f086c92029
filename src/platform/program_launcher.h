#pragma once
// Starting other programs, fire and forget: detached, in the current directory, without a
// shell. Failures are not reported.

#include <functional>
#include <string>
#include <vector>

namespace lum {

// words[0] is the program (looked for on PATH when it holds no "/"), the rest its arguments.
bool StartProgram(const std::vector<std::string>& words);

// Tests put a launcher of their own in place of starting programs and get the previous one
// back; an empty one starts programs for real.
using ProgramLauncher = std::function<bool(const std::vector<std::string>& words)>;
ProgramLauncher SetProgramLauncher(ProgramLauncher launcher);
// A command line split into words as a shell would split it, then started.
bool StartCommandLine(const std::string& commandLine);
// The terminal to start for the DOS shell: $TERMINAL, then x-terminal-emulator, then xterm,
// the first found on PATH, as the words to start; empty when there is none.
std::vector<std::string> TerminalCommand();
bool StartTerminal();

}  // namespace lum
