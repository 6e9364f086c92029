/*
 * Runs the real program as a child process and watches it from the test. The constructor prepares
 * file names, arguments and environment, then forks; the child sets up its folder, streams, limits
 * and signals and becomes the program through execve. From then on the parent learns of it only
 * through the two output files, /proc and waitpid. A wait status can be collected just once, so
 * HasEnded stores it in m_status, which the waiting methods and the destructor rely on.
 */
#include "running_lum.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/temp_dir.h"

extern char** environ;

namespace lum::test {
namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

// The test's environment with added's entries over it; of two added entries of one name the
// later holds.
std::vector<std::string> MergedEnvironment(const Environment& added) {
    // Searching from 0 drops inherited entries that are overridden; searching from i + 1 drops an
    // added entry that a later one replaces. With HOME=a and then HOME=b added, only HOME=b is
    // kept.
    const auto isAdded = [&](std::string_view name, std::size_t from) {
        for (std::size_t i = from; i < added.size(); ++i)
            if (added[i].first == name)
                return true;
        return false;
    };
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        if (!isAdded(text.substr(0, text.find('=')), 0))
            merged.emplace_back(text);
    }
    for (std::size_t i = 0; i < added.size(); ++i)
        if (!isAdded(added[i].first, i + 1))
            merged.push_back(added[i].first + "=" + added[i].second);
    return merged;
}

// The pointers borrow the strings' own buffers, so texts must outlive them and stay unchanged. The
// closing null is the end mark execve needs.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child between fork and exec: only calls that are safe there.
[[noreturn]] void BecomeLum(const LumStart& start, const char* output, const char* errors, char** argv, char** envp) {
    // A failed preparation ends the child with 126 and a failed execve with 127, so either shows
    // up as an ordinary exit status.
    if (::chdir(start.folder.c_str()) != 0)
        ::_exit(126);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errors, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0)
        ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // Zero is a real limit here; only a negative value keeps the inherited one. The limit also
    // covers the program's output and error files.
    if (start.fileSizeLimit >= 0) {
        const rlimit size{static_cast<rlim_t>(start.fileSizeLimit), static_cast<rlim_t>(start.fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &size);
    }
    // Ignored signals and the signal mask survive execve, so both are set afresh; otherwise the
    // program would inherit whatever the test runner ignores or blocks. Signals whose action
    // cannot be changed, such as SIGKILL, just make sigaction fail.
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) {
        action.sa_handler = SIG_DFL;
        for (int ignored : start.ignoredSignals)
            if (ignored == signal)
                action.sa_handler = SIG_IGN;
        ::sigaction(signal, &action, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(LUM_BINARY, argv, envp);
    ::_exit(127);
}

// The mask of pending signals of the process, from /proc: the process's and its threads'.
bool IsPending(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    bool pending = false;
    while (std::getline(status, line)) {
        if (!line.starts_with("ShdPnd:") && !line.starts_with("SigPnd:"))
            continue;
        // The mask is hexadecimal, with signal n at bit n - 1: SIGTERM, 15, is pending when 0x4000
        // is set.
        const unsigned long long mask = std::stoull(line.substr(line.find(':') + 1), nullptr, 16);
        pending = pending || ((mask >> (signal - 1)) & 1u) != 0;
    }
    return pending;
}

}  // namespace

// The parent of folder must already exist, as mkdir creates one level and its result is not
// checked. The data and state folders are only named, not created.
Environment OwnFolders(const std::string& folder) {
    ::mkdir(folder.c_str(), 0700);
    ::mkdir((folder + "/run").c_str(), 0700);
    return {
        {"LUM_INI", folder + "/LUM.INI"},      {"LUM_WIN_INI", folder + "/WIN.INI"},
        {"XDG_RUNTIME_DIR", folder + "/run"},  {"XDG_DATA_HOME", folder + "/data"},
        {"XDG_STATE_HOME", folder + "/state"},
    };
}

RunningLum::RunningLum(const LumStart& start) {
    // Numbers the starts, so that several sharing one folder write to separate files: lum-1.out,
    // lum-2.out.
    static int serial = 0;
    const std::string base = start.folder + "/lum-" + std::to_string(++serial);
    m_outputPath = base + ".out";
    m_errorPath = base + ".err";
    Environment environment = start.environment;
    // Appended after the test's own entries, so these win in MergedEnvironment.
    environment.emplace_back("QT_QPA_PLATFORM", "offscreen");
    if (!start.keys.empty() || !start.windowsFile.empty()) {
        environment.emplace_back("QT_PLUGIN_PATH", LUM_TEST_PLUGINS);
        environment.emplace_back("QT_QPA_GENERIC_PLUGINS", "lumprobe");
        environment.emplace_back("LUM_TEST_KEYS", start.keys);
        environment.emplace_back("LUM_TEST_WINDOWS", start.windowsFile);
    }
    // Built before the fork, because allocating memory in the child is not safe if the test has
    // other threads.
    std::vector<std::string> envTexts = MergedEnvironment(environment);
    std::vector<std::string> argTexts{"lum"};
    argTexts.insert(argTexts.end(), start.args.begin(), start.args.end());
    std::vector<char*> envp = Pointers(envTexts);
    std::vector<char*> argv = Pointers(argTexts);
    m_pid = ::fork();
    if (m_pid == 0)
        BecomeLum(start, m_outputPath.c_str(), m_errorPath.c_str(), argv.data(), envp.data());
}

RunningLum::~RunningLum() {
    // Once the status is collected the process id may belong to another process, so it must not be
    // signalled.
    if (m_pid <= 0 || m_status)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
}

bool RunningLum::HasEnded() {
    if (m_status)
        return true;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the program runs. After a failed fork m_pid is -1,
    // which counts as ended though no status exists.
    if (m_pid <= 0 || ::waitpid(m_pid, &status, WNOHANG) != m_pid)
        return m_pid <= 0;
    m_status = status;
    return true;
}

bool RunningLum::WaitForOutput(const std::string& text, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (Output().find(text) != std::string::npos)
            return true;
        // Reads the output once more, since the text may have been written between the check above
        // and the end.
        if (HasEnded())
            return Output().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void RunningLum::SendAndWaitForDelivery(int signal) {
    if (HasEnded())
        return;
    ::kill(m_pid, signal);
    for (int waited = 0; waited < 10000 && !HasEnded() && IsPending(m_pid, signal); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::optional<int> RunningLum::WaitForEnd(int timeoutMs) {
    // With a timeout of 0 the loop never polls, so only a status that an earlier HasEnded stored
    // is returned.
    for (int waited = 0; waited < timeoutMs && !HasEnded(); waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return m_status;
}

std::string RunningLum::Output() const { return ReadFileBytes(m_outputPath); }

std::string RunningLum::Errors() const { return ReadFileBytes(m_errorPath); }

std::string SignalName(int signal) {
    if (signal >= SIGRTMIN && signal <= SIGRTMAX)
        return "SIGRTMIN+" + std::to_string(signal - SIGRTMIN);
    const char* abbreviation = ::sigabbrev_np(signal);
    return abbreviation ? std::string("SIG") + abbreviation : std::to_string(signal);
}

}  // namespace lum::test
