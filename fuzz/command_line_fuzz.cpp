// Command lines of any words and hand-over commands of any bytes: every file handed over
// is an absolute path (a place in it follows as a Goto without a path), every hand-over
// command reads back as itself, and splitting a command line never invents bytes.
// Input: the words, separated by zero bytes.

#include <string>
#include <vector>

#include "app/command_line.h"
#include "fuzz_support.h"
#include "platform/command_words.h"

namespace {

std::vector<std::string> Words(std::string_view bytes) {
    std::vector<std::string> words;
    for (std::size_t start = 0;;) {
        std::size_t zero = bytes.find('\0', start);
        words.emplace_back(bytes.substr(start, zero - start));
        if (zero == std::string_view::npos)
            return words;
        start = zero + 1;
    }
}

void CheckReadsBack(const lum::ShellCommand& command) {
    const std::optional<lum::ShellCommand> again = lum::ParseShellCommand(lum::ShellCommandText(command));
    FUZZ_CHECK(again.has_value() && *again == command);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    const std::string_view bytes = AsText(data, size);
    const std::vector<std::string> words = Words(bytes);
    // Whether a name exists must not depend on the machine the run is on.
    const lum::StartupCommandLine line =
        lum::ParseCommandLine(words, [](const std::string& path) { return path.size() % 3 == 0; });
    FUZZ_CHECK(line.tokens.size() <= words.size() * 2 + 1);
    for (const lum::ShellCommand& command : lum::HandOverCommands(line, "/work dir")) {
        if (command.verb == lum::ShellVerb::Goto)
            FUZZ_CHECK(command.path.empty() && command.line > 0);
        else
            FUZZ_CHECK(!command.path.empty() && command.path.front() == '/');
        CheckReadsBack(command);
    }
    if (std::optional<lum::ShellCommand> command = lum::ParseShellCommand(bytes))
        CheckReadsBack(*command);

    std::size_t wordBytes = 0;
    for (const std::string& word : lum::SplitCommandWords(bytes))
        wordBytes += word.size();
    FUZZ_CHECK(wordBytes <= bytes.size());
    return 0;
}
