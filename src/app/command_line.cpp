#include "app/command_line.h"

#include <filesystem>
#include <system_error>

namespace lum {
namespace {

bool PathExistsOnDisk(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// A token beginning with "/" is an option unless it names something on disk or, not being a
// workset option, holds a further "/" as every absolute path does.
bool IsOption(const std::string& token, const PathExistsFunction& exists) {
    if (token[0] != '/' || exists(token)) return false;
    if (token.size() > 2 && (token[1] == 's' || token[1] == 'S')) return true;
    return token.find('/', 1) == std::string::npos;
}

CommandLineToken ClassifyOption(const std::string& token) {
    if (token == "/p") return {CommandLineTokenKind::PrintNext, {}};
    if (token.size() >= 2 && (token[1] == 'e' || token[1] == 'E'))
        return {CommandLineTokenKind::NewDocument, {}};
    if (token.size() > 2 && (token[1] == 's' || token[1] == 'S'))
        return {CommandLineTokenKind::Workset, token.substr(2)};
    return {CommandLineTokenKind::Ignored, {}};
}

std::string Absolute(const std::string& path, const std::string& currentDir) {
    std::filesystem::path p(path);
    if (p.is_relative()) p = std::filesystem::path(currentDir) / p;
    return p.lexically_normal().string();
}

}  // namespace

StartupCommandLine ParseCommandLine(const std::vector<std::string>& args,
                                    const PathExistsFunction& exists) {
    const PathExistsFunction& pathExists = exists ? exists : PathExistsFunction(PathExistsOnDisk);
    StartupCommandLine result;
    for (const std::string& token : args) {
        if (token.empty()) continue;
        if (!IsOption(token, pathExists)) {
            result.tokens.push_back({CommandLineTokenKind::File, token});
            continue;
        }
        if (token.find("/NOSPLASH") != std::string::npos) result.noSplash = true;
        if (token.find("/d") != std::string::npos) result.noDesktop = true;
        CommandLineToken option = ClassifyOption(token);
        if (option.kind == CommandLineTokenKind::PrintNext) result.printAndExit = true;
        result.tokens.push_back(std::move(option));
    }
    return result;
}

bool CanHandOver(const StartupCommandLine& commandLine) {
    bool anyFile = false;
    for (const CommandLineToken& token : commandLine.tokens) {
        if (token.kind == CommandLineTokenKind::NewDocument ||
            token.kind == CommandLineTokenKind::Workset)
            return false;
        anyFile = anyFile || token.kind == CommandLineTokenKind::File;
    }
    return anyFile;
}

std::optional<ShellCommand> ParseShellCommand(std::string_view command) {
    ShellVerb verb;
    std::string_view rest;
    if (command.starts_with("open(")) {
        verb = ShellVerb::Open;
        rest = command.substr(5);
    } else if (command.starts_with("print(")) {
        verb = ShellVerb::Print;
        rest = command.substr(6);
    } else {
        return std::nullopt;
    }
    std::string_view::size_type close = rest.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    return ShellCommand{verb, std::string(rest.substr(0, close))};
}

std::string ShellCommandText(const ShellCommand& command) {
    return (command.verb == ShellVerb::Open ? "open(" : "print(") + command.path + ")";
}

std::vector<ShellCommand> HandOverCommands(const StartupCommandLine& commandLine,
                                           const std::string& currentDir) {
    std::vector<ShellCommand> commands;
    bool printPending = false;
    for (const CommandLineToken& token : commandLine.tokens) {
        if (token.kind == CommandLineTokenKind::PrintNext) printPending = true;
        if (token.kind != CommandLineTokenKind::File) continue;
        commands.push_back({printPending ? ShellVerb::Print : ShellVerb::Open,
                            Absolute(token.value, currentDir)});
        printPending = false;
    }
    return commands;
}

}  // namespace lum
