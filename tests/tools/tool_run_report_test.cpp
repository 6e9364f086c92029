// The lines the output window puts around a run: the command line and how it ended.

#include "tools/tool_run_report.h"

#include <gtest/gtest.h>

#include <csignal>

namespace lum {
namespace {

// A word goes into single quotes when it holds a blank, a quote or ';', while '/', '=' and '-'
// need none. A quote inside a word closes the string, adds an escaped quote and opens it again, so
// it's becomes 'it'\''s'. An empty word is shown as '' or it would vanish from the line.
TEST(ToolRunReportTest, CommandLinesReadBackAsTheSameWords) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"make", "-C", "src/lib", "CFLAGS=-O2"}, "make -C src/lib CFLAGS=-O2"},
        {{"cc", "my file.c"}, "cc 'my file.c'"},
        {{"echo", "it's", ""}, "echo 'it'\\''s' ''"},
        {{"sh", "-c", "a;b"}, "sh -c 'a;b'"},
        {{}, ""},
    };
    for (const auto& [words, shown] : cases)
        EXPECT_EQ(ShownCommandLine(words), shown);
}

TEST(ToolRunReportTest, EndsAndTimes) {
    // Decimals shrink as times grow: 125 s is 2 min 05 s, and 3725 s is 1 h 02 min with the last 5
    // s dropped.
    const std::pair<ToolEnd, std::string> cases[] = {
        {{ToolEnd::How::Exited, 0, "", 0.42}, "Finished with exit status 0 after 0.42 s"},
        {{ToolEnd::How::Exited, 2, "", 12.34}, "Finished with exit status 2 after 12.3 s"},
        {{ToolEnd::How::Signalled, SIGKILL, "", 125}, "Ended by signal 9 (Killed) after 2 min 05 s"},
        {{ToolEnd::How::Stopped, SIGTERM, "", 3725}, "Stopped by signal 15 (Terminated) after 1 h 02 min"},
        {{ToolEnd::How::NotStarted, 0, "No such file or directory", 0}, "Cannot start frob: No such file or directory"},
    };
    for (const auto& [end, text] : cases)
        EXPECT_EQ(ToolEndText(end, "frob"), text);
    // An empty name is replaced by "the tool".
    EXPECT_EQ(ToolEndText({ToolEnd::How::NotStarted, 0, "the tool has no command line", 0}, ""),
              "Cannot start the tool: the tool has no command line");
    // A negative time is shown as zero.
    EXPECT_EQ(ElapsedText(-1), "0.00 s");
}

}  // namespace
}  // namespace lum
