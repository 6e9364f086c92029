// Starts of the real program at the same moment, with none running: the first takes the
// profile's name, the others wait for it to listen and hand their files over, so that one
// instance opens them all and writes one profile.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <csignal>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "running_lum.h"
#include "support/temp_dir.h"

namespace lum::test {
namespace {

std::set<std::string> Lines(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.insert(line);
    return lines;
}

// The values of the profile's keys that begin with prefix.
std::set<std::string> ValuesOf(const std::string& profile, const std::string& prefix) {
    std::set<std::string> values;
    for (const std::string& line : Lines(profile))
        if (line.starts_with(prefix) && line.find('=') != std::string::npos)
            values.insert(line.substr(line.find('=') + 1));
    return values;
}

TEST(OneInstanceTest, StartsAtTheSameMomentOpenTheirFilesInOneInstance) {
    constexpr int kStarts = 20;
    TempDir dir;
    const auto environment = OwnFolders(dir.File("own"));
    std::set<std::string> paths;
    std::vector<std::unique_ptr<RunningLum>> starts;
    for (int i = 0; i < kStarts; ++i) {
        const std::string name = "file" + std::to_string(i) + ".c";
        WriteFileBytes(dir.File(name), "int x;\n");
        paths.insert(dir.File(name));
        LumStart start;
        start.environment = environment;
        start.folder = dir.Path();
        start.args = {"/NOSPLASH", dir.File(name)};
        start.windowsFile = dir.File("windows.txt");
        starts.push_back(std::make_unique<RunningLum>(start));
    }
    // Every start but one hands its file over and ends.
    std::vector<RunningLum*> running;
    for (int waited = 0; waited < 60000; waited += 20) {
        running.clear();
        for (auto& start : starts)
            if (!start->HasEnded())
                running.push_back(start.get());
        if (running.size() <= 1)
            break;
        ::usleep(20 * 1000);
    }
    ASSERT_EQ(running.size(), 1u) << "instances running";
    for (auto& start : starts) {
        if (start.get() == running[0])
            continue;
        const std::optional<int> status = start->WaitForEnd(0);
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << start->Errors();
    }
    RunningLum& instance = *running[0];
    std::set<std::string> windows;
    for (int waited = 0; waited < 30000 && windows != paths; waited += 20) {
        windows = Lines(ReadFileBytes(dir.File("windows.txt")));
        ::usleep(20 * 1000);
    }
    EXPECT_EQ(windows, paths) << "the document windows of the instance";
    // The profile the instance writes as it ends holds them all.
    ::kill(instance.Pid(), SIGTERM);
    const std::optional<int> status = instance.WaitForEnd();
    ASSERT_TRUE(status && WIFSIGNALED(*status)) << instance.Errors();
    EXPECT_EQ(ValuesOf(ReadFileBytes(dir.File("own/LUM.INI")), "DocPath"), paths);
}

// Where someone else holds every folder the instances could meet in, a start says so and
// opens its file itself.
TEST(OneInstanceTest, WithoutAFolderOfTheUsersOwnAStartSaysSoAndOpensItsFile) {
    TempDir dir;
    WriteFileBytes(dir.File("tmp/lum-" + std::to_string(::getuid())), "");
    WriteFileBytes(dir.File("state"), "");
    const std::string file = dir.File("a.c");
    WriteFileBytes(file, "int a;\n");
    LumStart start;
    start.environment = OwnFolders(dir.File("own"));
    start.environment.emplace_back("XDG_RUNTIME_DIR", "");
    start.environment.emplace_back("TEMP", dir.File("tmp"));
    start.environment.emplace_back("XDG_STATE_HOME", dir.File("state"));
    start.environment.emplace_back("HOME", dir.File("state"));
    start.folder = dir.Path();
    start.args = {"/NOSPLASH", file};
    start.windowsFile = dir.File("windows.txt");
    RunningLum lum(start);
    for (int waited = 0; waited < 30000 && ReadFileBytes(dir.File("windows.txt")) != file + "\n"; waited += 20)
        ::usleep(20 * 1000);
    EXPECT_EQ(ReadFileBytes(dir.File("windows.txt")), file + "\n");
    EXPECT_NE(lum.Errors().find("lum: no folder that only this user may enter is at hand for the running lum's socket"),
              std::string::npos)
        << lum.Errors();
    EXPECT_FALSE(lum.HasEnded());
}

}  // namespace
}  // namespace lum::test
