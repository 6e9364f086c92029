#include "tools/tool_command.h"

namespace lum {

std::string ExpandToolDirectory(const ToolEntry& tool, const PlaceholderFacts& facts) {
    return ExpandForTool(tool.m_initialDir, facts);
}

std::string BuildToolCommandLine(const ToolEntry& tool,
                                 const std::optional<std::string>& typedArguments,
                                 const PlaceholderFacts& facts) {
    std::string line = tool.m_commandLine + " ";
    if (!tool.m_askForArguments)
        line += tool.m_arguments;
    else if (typedArguments)
        line += " " + *typedArguments;
    return ExpandForTool(line, facts);
}

}  // namespace lum
