#include "platform/program_output.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

extern char** environ;

namespace lum {
namespace {

using Clock = std::chrono::steady_clock;

// Our environment with changes applied, as the NAME=VALUE strings a child receives.
std::vector<std::string> ChildEnvironment(const EnvironmentChanges& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        std::string_view text(*entry);
        std::string_view name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& change : changes)
            replaced = replaced || change.first == name;
        if (!replaced)
            entries.emplace_back(text);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty())
            entries.push_back(name + "=" + value);
    return entries;
}

std::vector<char*> PointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Waits until fd has something to read (or its end) or the deadline passes; false then.
bool WaitReadable(int fd, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry{fd, POLLIN, 0};
        const int ready = poll(&entry, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// Reads fd to its end, keeping at most the output limit. Stops early, false, when the
// program prints more than that or runs out of time: it is to be killed then.
bool ReadAll(int fd, const ProgramLimits& limits, ProgramOutput& output) {
    const Clock::time_point deadline = Clock::now() + limits.time;
    char chunk[16384];
    for (;;) {
        if (!WaitReadable(fd, deadline)) {
            output.timedOut = true;
            return false;
        }
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return true;
        const std::size_t room = limits.outputBytes - output.text.size();
        const std::size_t keep = std::min(room, static_cast<std::size_t>(got));
        output.text.append(chunk, keep);
        if (keep < static_cast<std::size_t>(got)) {
            output.truncated = true;
            return false;
        }
    }
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts the program in a process group of its own, so that it can be killed together
// with the programs it runs (man runs a pipeline of formatters).
int Spawn(pid_t& pid, int outputFd, std::vector<char*>& argv, std::vector<char*>& envp) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    // posix_spawnp searches our own PATH, which is what the person started us with.
    const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed;
}

}  // namespace

ProgramOutput RunProgramForOutput(const std::vector<std::string>& words, const EnvironmentChanges& changes,
                                  const ProgramLimits& limits) {
    ProgramOutput output;
    if (words.empty() || words.front().empty())
        return output;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return output;

    std::vector<std::string> arguments = words;
    std::vector<std::string> environment = ChildEnvironment(changes);
    std::vector<char*> argv = PointersTo(arguments);
    std::vector<char*> envp = PointersTo(environment);
    pid_t pid = 0;
    const int failed = Spawn(pid, pipeFds[1], argv, envp);
    close(pipeFds[1]);
    if (failed != 0) {
        close(pipeFds[0]);
        return output;
    }
    const bool finished = ReadAll(pipeFds[0], limits, output);
    if (!finished)
        kill(-pid, SIGKILL);
    close(pipeFds[0]);
    const int code = WaitFor(pid);
    // glibc reports a program that could not be executed as exit status 127 from the child.
    output.started = code != 127;
    output.exitCode = finished ? code : -1;
    return output;
}

}  // namespace lum
