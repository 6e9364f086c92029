#pragma once
// The texts a tool is started with: its expanded initial directory and its expanded
// command line. Starting the program is the caller's business.

#include <optional>
#include <string>
#include <vector>

#include "tools/placeholders.h"
#include "tools/tool_table.h"

namespace lum {

// The initial directory with the tool placeholders expanded; empty leaves the current
// directory as it is.
std::string ExpandToolDirectory(const ToolEntry& tool, const PlaceholderFacts& facts);

// The command line, one blank, then the stored arguments, or for a tool that asks for its
// arguments one more blank and the typed text (nothing after Cancel, given as nullopt),
// with the tool placeholders expanded in all of it. facts.m_currentDir must be the
// directory the tool starts in, so that $Dir$ names it. At most kExpandBufferSize - 1
// bytes, as every expansion.
std::string BuildToolCommandLine(const ToolEntry& tool, const std::optional<std::string>& typedArguments,
                                 const PlaceholderFacts& facts);

// The words the tool is started with: the same command line split into words as a shell
// would split it, before expansion, and then the placeholders expanded in each word. A
// file name with blanks or quotes thus stays one argument and cannot add arguments of its
// own; a '$' left unpaired in a word leaves that word as it is. An unquoted word that
// expands to nothing is dropped; a quoted one stays an empty argument.
std::vector<std::string> BuildToolCommandWords(const ToolEntry& tool, const std::optional<std::string>& typedArguments,
                                               const PlaceholderFacts& facts);

}  // namespace lum
