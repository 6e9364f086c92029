#include "tools/tool_command.h"

#include "platform/command_words.h"

namespace lum {

namespace {

// The command line as the user wrote it, placeholders unexpanded.
std::string RawToolCommandLine(const ToolEntry& tool, const std::optional<std::string>& typedArguments) {
    std::string line = tool.commandLine + " ";
    if (!tool.askForArguments)
        line += tool.arguments;
    else if (typedArguments)
        line += " " + *typedArguments;
    return line;
}

}  // namespace

std::string ExpandToolDirectory(const ToolEntry& tool, const PlaceholderFacts& facts) {
    return ExpandForTool(tool.initialDir, facts);
}

std::string BuildToolCommandLine(const ToolEntry& tool, const std::optional<std::string>& typedArguments,
                                 const PlaceholderFacts& facts) {
    return ExpandForTool(RawToolCommandLine(tool, typedArguments), facts);
}

std::vector<std::string> BuildToolCommandWords(const ToolEntry& tool, const std::optional<std::string>& typedArguments,
                                               const PlaceholderFacts& facts) {
    std::vector<std::string> words;
    for (const CommandWord& word : SplitCommandWordsQuoted(RawToolCommandLine(tool, typedArguments))) {
        std::string expanded = ExpandForTool(word.text, facts);
        // An unquoted word of placeholders that name nothing ($Line$ without a document)
        // is no argument at all, as an empty unquoted variable is none to a shell.
        if (!expanded.empty() || word.quoted)
            words.push_back(std::move(expanded));
    }
    return words;
}

}  // namespace lum
