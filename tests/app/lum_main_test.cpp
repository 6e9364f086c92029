// The interim lum program: one report line per loaded file, failures on standard error
// and in the exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/temp_dir.h"

namespace lum::test {
namespace {

struct ProgramRun {
    std::string output;  // standard output and standard error together
    int status = -1;
};

ProgramRun RunLum(const std::string& arguments) {
    ProgramRun run;
    std::string command = std::string(LUM_BINARY) + " " + arguments + " 2>&1 </dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char chunk[512];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
        run.output.append(chunk, n);
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(LumMainTest, ReportsEachFile) {
    TempDir dir;
    WriteFileBytes(dir.File("dos.txt"), "one\r\ntwo\r\n");
    WriteFileBytes(dir.File("unix.c"), "int x;\nint y;");
    ProgramRun run = RunLum(dir.File("dos.txt") + " " + dir.File("unix.c"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, dir.File("dos.txt") + ": 8 bytes, 3 lines, CR LF\n" +
                              dir.File("unix.c") + ": 13 bytes, 2 lines, UNIX\n");
}

TEST(LumMainTest, FailureIsReportedAndTheOtherFilesStillLoad) {
    TempDir dir;
    WriteFileBytes(dir.File("ok.txt"), "");
    ProgramRun run = RunLum(dir.File("missing.txt") + " " + dir.File("ok.txt"));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find(dir.File("missing.txt") + "\nCannot find this file."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(dir.File("ok.txt") + ": 0 bytes, 1 lines, UNIX\n"), std::string::npos) << run.output;
}

TEST(LumMainTest, FailureWithoutAPathInItsTextNamesTheFile) {
    TempDir dir;
    ProgramRun run = RunLum(dir.Path());
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.output, "lum: " + dir.Path() + ": Invalid filename.\n");
}

}  // namespace
}  // namespace lum::test
