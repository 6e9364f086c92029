#include "platform/program_output.h"

#include <fcntl.h>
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

// Reads fd to its end, keeping at most limit bytes; the rest is drained so the writer
// never blocks on a full pipe.
void ReadAll(int fd, std::size_t limit, ProgramOutput& output) {
    char chunk[16384];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        std::size_t room = limit - output.text.size();
        std::size_t keep = std::min(room, static_cast<std::size_t>(got));
        output.text.append(chunk, keep);
        output.truncated = output.truncated || keep < static_cast<std::size_t>(got);
    }
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProgramOutput RunProgramForOutput(const std::vector<std::string>& words, const EnvironmentChanges& changes,
                                  std::size_t limit) {
    ProgramOutput output;
    if (words.empty() || words.front().empty())
        return output;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return output;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> arguments = words;
    std::vector<std::string> environment = ChildEnvironment(changes);
    std::vector<char*> argv = PointersTo(arguments);
    std::vector<char*> envp = PointersTo(environment);
    pid_t pid = 0;
    // posix_spawnp searches our own PATH, which is what the person started us with.
    int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (failed != 0) {
        close(pipeFds[0]);
        return output;
    }
    ReadAll(pipeFds[0], limit, output);
    close(pipeFds[0]);
    const int code = WaitFor(pid);
    // glibc reports a program that could not be executed as exit status 127 from the child.
    output.started = code != 127;
    output.exitCode = code;
    return output;
}

}  // namespace lum
