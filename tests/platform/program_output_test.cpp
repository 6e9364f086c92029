// Running a program for its output: the words reach it as they are, the environment
// changes apply, and a program that prints or runs without end is killed, with what it
// started, instead of holding the caller.

#include "platform/program_output.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>

#include "support/temp_dir.h"

namespace lum {
namespace {

TEST(ProgramOutputTest, WordsReachTheProgramAsTheyAreWithoutAShell) {
    const ProgramOutput output =
        RunProgramForOutput({"printf", "%s|", "$(touch pwned)", "a;b", "two words", "*", "-x", "`id`"});
    EXPECT_TRUE(output.started);
    EXPECT_EQ(output.exitCode, 0);
    EXPECT_EQ(output.text, "$(touch pwned)|a;b|two words|*|-x|`id`|");
    EXPECT_FALSE(test::FileExists("pwned"));
}

TEST(ProgramOutputTest, EnvironmentChangesAndExitStatus) {
    test::ScopedEnv kept("LUM_TEST_KEPT", "kept");
    test::ScopedEnv removed("LUM_TEST_REMOVED", "there");
    const ProgramOutput output =
        RunProgramForOutput({"sh", "-c", "echo \"$LUM_TEST_KEPT,$LUM_TEST_SET,${LUM_TEST_REMOVED-gone}\"; exit 3"},
                            {{"LUM_TEST_SET", "set"}, {"LUM_TEST_REMOVED", ""}});
    EXPECT_TRUE(output.started);
    EXPECT_EQ(output.exitCode, 3);
    EXPECT_EQ(output.text, "kept,set,gone\n");
}

TEST(ProgramOutputTest, AMissingProgramIsNotStarted) {
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"lum-no-such-program"}, std::vector<std::string>{""}, std::vector<std::string>{}}) {
        const ProgramOutput output = RunProgramForOutput(words);
        EXPECT_FALSE(output.started);
        EXPECT_EQ(output.text, "");
    }
}

TEST(ProgramOutputTest, EndlessOutputIsCutAtTheLimitAndTheProgramKilled) {
    const ProgramOutput output = RunProgramForOutput({"yes"}, {}, ProgramLimits{100000, std::chrono::seconds(60)});
    EXPECT_TRUE(output.started);
    EXPECT_TRUE(output.truncated);
    EXPECT_FALSE(output.timedOut);
    EXPECT_EQ(output.exitCode, -1);
    EXPECT_EQ(output.text.size(), 100000u);
    EXPECT_EQ(output.text.substr(0, 4), "y\ny\n");

    const ProgramOutput exact =
        RunProgramForOutput({"printf", "12345"}, {}, ProgramLimits{5, std::chrono::seconds(60)});
    EXPECT_FALSE(exact.truncated) << "output that just fits is whole";
    EXPECT_EQ(exact.text, "12345");
}

// The state letter of a process in /proc, or 0 when it is gone.
char ProcessState(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
        return 0;
    return line[line.rfind(')') + 2];
}

TEST(ProgramOutputTest, AProgramThatRunsTooLongIsKilledWithWhatItStarted) {
    test::TempDir dir;
    const std::string pidFile = dir.File("child.pid");
    // The shell starts a child of its own and waits for it, as man waits for its formatters.
    const ProgramOutput output =
        RunProgramForOutput({"sh", "-c", "echo started; sleep 60 & echo $! >'" + pidFile + "'; wait"}, {},
                            ProgramLimits{1000, std::chrono::milliseconds(300)});
    EXPECT_TRUE(output.started);
    EXPECT_TRUE(output.timedOut);
    EXPECT_FALSE(output.truncated);
    EXPECT_EQ(output.exitCode, -1);
    EXPECT_EQ(output.text, "started\n") << "what came before the limit is kept";
    std::string child = test::ReadFileBytes(pidFile);
    child = child.substr(0, child.find('\n'));
    ASSERT_FALSE(child.empty());
    // Killed; at most a zombie is left for whoever adopted it.
    for (int i = 0; i < 100 && ProcessState(child) != 0 && ProcessState(child) != 'Z'; ++i)
        usleep(10000);
    const char state = ProcessState(child);
    EXPECT_TRUE(state == 0 || state == 'Z') << "sleep is still " << state;
}

}  // namespace
}  // namespace lum
