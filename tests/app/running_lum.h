#pragma once
// The real program in a process of its own, started as a shell starts it, for the tests
// that end it from outside or start many at once: the test's environment with what a test
// adds (its own profile and folders, keys to press, a file-size limit, signals ignored as
// nohup leaves them), its output in files, its end status as waitpid gives it.

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lum::test {

struct LumStart {
    std::vector<std::string> args;
    // The current folder; the standard output and error go to files in it.
    std::string folder;
    // Set in the program's environment over the test's own.
    std::vector<std::pair<std::string, std::string>> environment;
    // Pressed once the program runs (tests/app/probe_plugin.cpp); it then writes
    // "keys pressed" to its standard output.
    std::string keys;
    // Where the program keeps the titles of its document windows, one a line; empty for nowhere.
    std::string windowsFile;
    long long fileSizeLimit = -1;  // RLIMIT_FSIZE in bytes; -1 leaves the test's
    std::vector<int> ignoredSignals;
};

// A profile, runtime, data and state folder of its own below folder, for LumStart::environment.
std::vector<std::pair<std::string, std::string>> OwnFolders(const std::string& folder);

class RunningLum {
public:
    explicit RunningLum(const LumStart& start);
    // A program still running is killed.
    ~RunningLum();
    RunningLum(const RunningLum&) = delete;
    RunningLum& operator=(const RunningLum&) = delete;

    pid_t Pid() const { return m_pid; }
    // Waits until text stands in the standard output; false when the program ended first
    // or timeoutMs passed.
    bool WaitForOutput(const std::string& text, int timeoutMs = 30000);
    // Sends signal and waits until the program has acted on it (it is no longer pending),
    // or has ended.
    void SendAndWaitForDelivery(int signal);
    // The wait status once the program ended; nullopt when it still runs after timeoutMs.
    std::optional<int> WaitForEnd(int timeoutMs = 30000);
    bool HasEnded();
    std::string Output() const;
    std::string Errors() const;

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
    std::string m_outputPath;
    std::string m_errorPath;
};

// "SIGTERM" and the like, for messages.
std::string SignalName(int signal);

}  // namespace lum::test
