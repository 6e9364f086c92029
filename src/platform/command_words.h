#pragma once
// A command line split into words the way a shell splits it, without running a shell:
// blanks separate words, single quotes keep everything literally, double quotes keep blanks
// and let a backslash escape '"', '\', '$' and '`', and a backslash outside quotes keeps
// the next character. Nothing is expanded or globbed.

#include <string>
#include <string_view>
#include <vector>

namespace lum {

std::vector<std::string> SplitCommandWords(std::string_view line);

// The same words, each with whether any part of it was quoted: a quoted word stands even
// when what it holds comes to nothing, as «""» does for a shell.
struct CommandWord {
    std::string text;
    bool quoted = false;
};
std::vector<CommandWord> SplitCommandWordsQuoted(std::string_view line);

}  // namespace lum
