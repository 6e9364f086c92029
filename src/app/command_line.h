#pragma once
// What the program is told from outside: the start-up command line, and the requests that a
// later start hands over to the running instance ("open(PATH)", "print(PATH)").
//
// Options begin with "/", which here also begins every absolute path: a token that names an
// existing file or folder is always a file, so is one holding a further "/" (except the
// workset option "/s" with its path), and the search options "/NOSPLASH" and "/d" are
// looked for inside option tokens only, never inside file names.
//
// Beside those options it understands what other programs on this system hand an editor:
// "--help" and "--version"; a place in a file, as "+N FILE" or as compilers and grep name
// it, "FILE:N" and "FILE:N:M"; and "--", after which every word is a file name as it
// stands. Any other word that begins with "-" and names nothing on disk is an unknown
// option: no document of that name is made.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lum {

enum class CommandLineTokenKind {
    File,         // a file to open
    PrintNext,    // "/p": print the next file opened, then end the program
    NewDocument,  // "/" with the letter e or E: a new empty document
    Workset,      // "/s" or "/S" directly followed by a path: the current workset
    Ignored,      // any other option
};

struct CommandLineToken {
    CommandLineTokenKind kind;
    std::string value;  // the file or the workset path
    // Where to put the caret in the file: 1-based line and column, 0 for none.
    long line = 0;
    long column = 0;

    bool operator==(const CommandLineToken&) const = default;
};

struct StartupCommandLine {
    bool noSplash = false;                 // "/NOSPLASH" (exact case) inside an option token
    bool noDesktop = false;                // "/d" (exact case) inside an option token
    bool printAndExit = false;             // a "/p" token occurred
    bool showHelp = false;                 // "--help" or "-h": print the usage and end
    bool showVersion = false;              // "--version": print the version and end
    std::string unknownOption;             // the first word taken for an option that is none, or empty
    std::vector<CommandLineToken> tokens;  // in command-line order
};

using PathExistsFunction = std::function<bool(const std::string& path)>;

// args are the words after the program name. exists tells whether a path names something on
// disk; the default asks the file system.
StartupCommandLine ParseCommandLine(const std::vector<std::string>& args, const PathExistsFunction& exists = {});

// What "--help" prints: the program's forms of call, one option a line.
std::string CommandLineUsage();

// What the program says on its error output about an unknown option, and ends with
// kUnknownOptionExitCode: "lum: unknown option -x; see lum --help".
std::string UnknownOptionMessage(const std::string& option);
inline constexpr int kUnknownOptionExitCode = 2;

// True when the command line asks for nothing but opening or printing files, so that a
// running instance can do all of it.
bool CanHandOver(const StartupCommandLine& commandLine);

// Goto moves the caret of the active document to line (and column) after an Open.
enum class ShellVerb { Open, Print, Goto };

struct ShellCommand {
    ShellVerb verb;
    std::string path;  // empty for Goto
    long line = 0;
    long column = 0;

    bool operator==(const ShellCommand&) const = default;
};

// "open(PATH)" or "print(PATH)", the verb in exact case at the very start. The path runs up
// to the last ")", so that names holding parentheses survive; without a ")" nothing is
// understood. "goto(N)" and "goto(N:M)" carry the place in the file opened before them.
std::optional<ShellCommand> ParseShellCommand(std::string_view command);
std::string ShellCommandText(const ShellCommand& command);

// The hand-over of a command line: every file as an absolute path, the one after "/p" as
// print, the others as open, each open of a place in the file followed by its goto.
std::vector<ShellCommand> HandOverCommands(const StartupCommandLine& commandLine, const std::string& currentDir);

}  // namespace lum
