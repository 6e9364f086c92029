/*
 * Turns the words of a start into tokens, and tokens into the requests a running instance carries
 * out. ParseCommandLine sorts each word into a dash option, a "+N" place, a file or a slash
 * option, setting flags beside the ordered token list. CanHandOver and HandOverCommands then read
 * that list. ShellCommandText writes a request as text and ParseShellCommand reads it back, so a
 * change to one form must be made in both. The disk is asked through a replaceable function.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>
#include <system_error>

namespace lum {
namespace {

// The error_code overload does not throw for a path that cannot be examined; such a path counts as
// absent.
bool PathExistsOnDisk(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// A token beginning with "/" is an option unless it names something on disk or, not being a
// workset option, holds a further "/" as every absolute path does.
bool IsOption(const std::string& token, const PathExistsFunction& exists) {
    // token must not be empty; ParseCommandLine skips empty words before it comes here.
    if (token[0] != '/' || exists(token))
        return false;
    // Tested before the search for a further "/", since a workset path brings its own: "/s/home/w"
    // is an option.
    if (token.size() > 2 && (token[1] == 's' || token[1] == 'S'))
        return true;
    // "/home/new.txt" is a file even before it exists, while "/NOSPLASH" has no second "/" and is
    // an option.
    return token.find('/', 1) == std::string::npos;
}

// "/p" must match exactly, but for "/e" the letter alone decides, whatever follows it. A bare "/s"
// carries no path and ends up as Ignored.
CommandLineToken ClassifyOption(const std::string& token) {
    if (token == "/p")
        return {CommandLineTokenKind::PrintNext, {}};
    if (token.size() >= 2 && (token[1] == 'e' || token[1] == 'E'))
        return {CommandLineTokenKind::NewDocument, {}};
    if (token.size() > 2 && (token[1] == 's' || token[1] == 'S'))
        return {CommandLineTokenKind::Workset, token.substr(2)};
    return {CommandLineTokenKind::Ignored, {}};
}

// A line or column number: digits only, at least 1; larger numbers than a line count can
// reach stand for the last line.
std::optional<long> PlaceNumber(std::string_view digits) {
    // Checked first because from_chars would accept a minus sign for a long.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Too many digits for a long end here; a value that fits a 64-bit long but not an int, such as
    // 99999999999, is cut down by the min below.
    if (error == std::errc::result_out_of_range)
        return INT_MAX;
    if (error != std::errc() || end != digits.data() + digits.size() || value < 1)
        return std::nullopt;
    return std::min<long>(value, INT_MAX);
}

// "FILE:N", "FILE:N:M", each also with the ":" that compilers put after the place.
struct Place {
    std::string name;
    long line = 0;
    long column = 0;
};

std::optional<Place> SplitPlace(std::string_view token) {
    if (token.ends_with(':'))
        token.remove_suffix(1);
    std::string_view::size_type colon = token.rfind(':');
    // A colon at the very start leaves no name, so there is no place to split off.
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    std::optional<long> last = PlaceNumber(token.substr(colon + 1));
    if (!last)
        return std::nullopt;
    const std::string_view before = token.substr(0, colon);
    std::string_view::size_type first = before.rfind(':');
    if (first != std::string_view::npos && first > 0) {
        if (std::optional<long> line = PlaceNumber(before.substr(first + 1)))
            return Place{std::string(before.substr(0, first)), *line, *last};
    }
    return Place{std::string(before), *last, 0};
}

// The words beginning with "-" that a Linux program is expected to know, beside the
// options that begin with "/". Any other such word is kept as unknown; false when token
// does not begin with "-".
bool ReadDashOption(const std::string& token, StartupCommandLine& result) {
    if (token[0] != '-')
        return false;
    if (token == "--help" || token == "-h")
        result.showHelp = true;
    else if (token == "--version")
        result.showVersion = true;
    else if (result.unknownOption.empty())
        result.unknownOption = token;
    return true;
}

// Works on the text alone: the file need not exist and links are not resolved. "../a.txt" in
// "/home/u" becomes "/home/a.txt".
std::string Absolute(const std::string& path, const std::string& currentDir) {
    std::filesystem::path p(path);
    if (p.is_relative())
        p = std::filesystem::path(currentDir) / p;
    return p.lexically_normal().string();
}

}  // namespace

// The order of the tests decides what a word is: "--", then dash options, then "+N", then files,
// and slash options last. Being on disk takes a word past the dash and "+" tests, so an existing
// file named "-x" or "+3" is opened.
StartupCommandLine ParseCommandLine(const std::vector<std::string>& args, const PathExistsFunction& exists) {
    // The const reference keeps the chosen function object alive until the end of the call.
    const PathExistsFunction& pathExists = exists ? exists : PathExistsFunction(PathExistsOnDisk);
    StartupCommandLine result;
    long pendingLine = 0;       // from "+N", for the next file
    bool optionsEnded = false;  // after "--"
    for (const std::string& token : args) {
        if (token.empty())
            continue;
        if (optionsEnded) {
            result.tokens.push_back({CommandLineTokenKind::File, token, pendingLine, 0});
            pendingLine = 0;
            continue;
        }
        // Must come before ReadDashOption, which would record "--" as an unknown option.
        if (token == "--") {
            optionsEnded = true;
            continue;
        }
        const bool onDisk = pathExists(token);
        if (!onDisk && ReadDashOption(token, result))
            continue;
        if (!onDisk && token[0] == '+') {
            // A "+" word without a valid number, such as "+abc", falls through and is taken as a
            // file name.
            if (std::optional<long> line = PlaceNumber(std::string_view(token).substr(1))) {
                pendingLine = *line;
                continue;
            }
        }
        if (!IsOption(token, pathExists)) {
            CommandLineToken file{CommandLineTokenKind::File, token, pendingLine, 0};
            if (!onDisk) {
                if (std::optional<Place> place = SplitPlace(token))
                    file = {CommandLineTokenKind::File, place->name, place->line, place->column};
            }
            // "+N" holds for one file only; without the reset later files would open there too.
            pendingLine = 0;
            result.tokens.push_back(std::move(file));
            continue;
        }
        // The two flags do not depend on the token's kind: "/d" sets noDesktop and is still added
        // below as Ignored.
        if (token.find("/NOSPLASH") != std::string::npos)
            result.noSplash = true;
        if (token.find("/d") != std::string::npos)
            result.noDesktop = true;
        CommandLineToken option = ClassifyOption(token);
        if (option.kind == CommandLineTokenKind::PrintNext)
            result.printAndExit = true;
        result.tokens.push_back(std::move(option));
    }
    return result;
}

// Written by hand, so an option added to the parser needs its line here as well.
std::string CommandLineUsage() {
    return "Usage: lum [OPTION...] [FILE...]\n"
           "Edit text files. A FILE that does not exist yet, in a folder that does, opens as a\n"
           "new document that the first save creates.\n"
           "\n"
           "  FILE:N, FILE:N:M  open FILE at line N (column M)\n"
           "  +N FILE           open FILE at line N\n"
           "  /p FILE           print FILE, then end\n"
           "  /e                start with a new empty document\n"
           "  /sWORKSET         make WORKSET the current workset\n"
           "  /d                do not reopen the windows of the last session\n"
           "  /NOSPLASH         do not show the start picture\n"
           "  --                every word after it is a FILE, even one that begins with\n"
           "                    \"-\", \"/\" or \"+\" or ends in :N\n"
           "  --help            show this help and end\n"
           "  --version         show the version and end\n";
}

std::string UnknownOptionMessage(const std::string& option) {
    return "lum: unknown option " + option + "; see lum --help\n";
}

// Ignored and PrintNext tokens do not stand in the way, but without a file the answer is false.
// Flags such as showHelp and unknownOption are not looked at here.
bool CanHandOver(const StartupCommandLine& commandLine) {
    bool anyFile = false;
    for (const CommandLineToken& token : commandLine.tokens) {
        if (token.kind == CommandLineTokenKind::NewDocument || token.kind == CommandLineTokenKind::Workset)
            return false;
        anyFile = anyFile || token.kind == CommandLineTokenKind::File;
    }
    return anyFile;
}

namespace {

// "N" or "N:M", as a goto carries them.
std::optional<ShellCommand> ParseGoto(std::string_view argument) {
    std::string_view::size_type colon = argument.find(':');
    std::optional<long> line = PlaceNumber(argument.substr(0, colon));
    if (!line)
        return std::nullopt;
    if (colon == std::string_view::npos)
        return ShellCommand{ShellVerb::Goto, {}, *line, 0};
    std::optional<long> column = PlaceNumber(argument.substr(colon + 1));
    if (!column)
        return std::nullopt;
    return ShellCommand{ShellVerb::Goto, {}, *line, *column};
}

}  // namespace

std::optional<ShellCommand> ParseShellCommand(std::string_view command) {
    ShellVerb verb;
    std::string_view rest;
    if (command.starts_with("goto(") && command.ends_with(')')) {
        // 6 is the length of "goto(" and ")" together: "goto(12:5)" has 10 characters, leaving the
        // 4 of "12:5". Both tests above need at least 6 characters, so the subtraction cannot
        // wrap.
        return ParseGoto(command.substr(5, command.size() - 6));
    } else if (command.starts_with("open(")) {
        verb = ShellVerb::Open;
        rest = command.substr(5);
    } else if (command.starts_with("print(")) {
        verb = ShellVerb::Print;
        rest = command.substr(6);
    } else {
        return std::nullopt;
    }
    std::string_view::size_type close = rest.rfind(')');
    if (close == std::string_view::npos)
        return std::nullopt;
    // Whatever follows the last ")" is dropped.
    return ShellCommand{verb, std::string(rest.substr(0, close))};
}

std::string ShellCommandText(const ShellCommand& command) {
    switch (command.verb) {
    case ShellVerb::Open: return "open(" + command.path + ")";
    case ShellVerb::Print: return "print(" + command.path + ")";
    case ShellVerb::Goto: break;
    }
    std::string place = std::to_string(command.line);
    // Column 0 means none and is left out, since ParseGoto would refuse "12:0".
    if (command.column > 0)
        place += ":" + std::to_string(command.column);
    return "goto(" + place + ")";
}

// In "/home/u", "/p a.txt +5 b.txt" becomes print(/home/u/a.txt), open(/home/u/b.txt), goto(5).
// Paths are made absolute here because the receiving instance may have another current folder.
std::vector<ShellCommand> HandOverCommands(const StartupCommandLine& commandLine, const std::string& currentDir) {
    std::vector<ShellCommand> commands;
    bool printPending = false;
    for (const CommandLineToken& token : commandLine.tokens) {
        if (token.kind == CommandLineTokenKind::PrintNext)
            printPending = true;
        if (token.kind != CommandLineTokenKind::File)
            continue;
        commands.push_back({printPending ? ShellVerb::Print : ShellVerb::Open, Absolute(token.value, currentDir)});
        // The goto names no file, so it has to follow its own open directly; a printed file gets
        // none.
        if (!printPending && token.line > 0)
            commands.push_back({ShellVerb::Goto, {}, token.line, token.column});
        printPending = false;
    }
    return commands;
}

}  // namespace lum
