// The real program ended from outside by a signal while it holds modified documents: every
// signal that ends a program by default keeps their copies first and then ends it as that
// signal ends it; the signals of failed writes and the ones the program was started with
// ignored end nothing; a save over the file-size limit is reported and leaves no trace.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/wait.h>
#include <algorithm>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/doc_manager.h"
#include "app/session_end.h"
#include "running_lum.h"
#include "support/temp_dir.h"

namespace lum::test {
namespace {

constexpr const char* kTyped = "edited <Ctrl+N>draft";

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::string name = entry->d_name; name != "." && name != "..")
                names.push_back(name);
        ::closedir(dir);
    }
    return names;
}

// One program with a.c edited and an untitled document typed, in a folder of its own.
struct EditedLum {
    std::string folder;
    std::string file;
    std::unique_ptr<RunningLum> lum;

    EditedLum(const std::string& parent, const std::string& name, std::vector<int> ignored = {})
        : folder(parent + "/" + name), file(folder + "/a.c") {
        LumStart start;
        start.environment = OwnFolders(folder);
        start.folder = folder;
        start.args = {"/NOSPLASH", file};
        start.keys = kTyped;
        start.ignoredSignals = std::move(ignored);
        WriteFileBytes(file, "saved\n");
        lum = std::make_unique<RunningLum>(start);
    }

    // What a program ended from outside keeps of this one's work: the copies of both
    // documents and the desktop naming the file.
    void ExpectWorkKept(const std::string& what) const {
        EXPECT_EQ(ReadFileBytes(folder + "/a.~c"), "edited saved\n") << what;
        // The state folder holds the copies, and the language servers' log beside them.
        std::vector<std::string> copies = FolderEntries(folder + "/state/lum");
        std::erase(copies, "language-servers.log");
        ASSERT_EQ(copies.size(), 1u) << what;
        EXPECT_EQ(ReadFileBytes(folder + "/state/lum/" + copies[0]), "draft") << what;
        EXPECT_NE(ReadFileBytes(folder + "/LUM.INI").find("=" + file + "\n"), std::string::npos)
            << what << ": the desktop names the file";
    }
};

void ExpectEndedBy(std::optional<int> status, int signal, const std::string& what) {
    ASSERT_TRUE(status.has_value()) << what << ": still running";
    ASSERT_TRUE(WIFSIGNALED(*status)) << what << ": exit status " << WEXITSTATUS(*status);
    EXPECT_EQ(SignalName(WTERMSIG(*status)), SignalName(signal)) << what;
}

// Each by name from signal(7), and the first, second and last of the real-time signals.
std::vector<int> SignalsThatEndAProgram() {
    return {SIGHUP,  SIGINT, SIGQUIT, SIGTERM,   SIGUSR1, SIGUSR2,  SIGALRM,      SIGVTALRM,
            SIGPROF, SIGIO,  SIGPWR,  SIGSTKFLT, SIGXCPU, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX};
}

TEST(EndSignalTest, EverySignalThatEndsTheProgramKeepsTheModifiedDocumentsFirst) {
    TempDir dir;
    const std::vector<int> signals = SignalsThatEndAProgram();
    // A few at a time, so that a loaded machine starts them in good time.
    constexpr std::size_t kAtOnce = 6;
    for (std::size_t first = 0; first < signals.size(); first += kAtOnce) {
        std::vector<std::pair<int, std::unique_ptr<EditedLum>>> running;
        for (std::size_t i = first; i < std::min(signals.size(), first + kAtOnce); ++i)
            running.emplace_back(signals[i], std::make_unique<EditedLum>(dir.Path(), SignalName(signals[i])));
        for (auto& [signal, edited] : running) {
            ASSERT_TRUE(edited->lum->WaitForOutput("keys pressed")) << SignalName(signal) << edited->lum->Errors();
            ::kill(edited->lum->Pid(), signal);
        }
        for (auto& [signal, edited] : running) {
            ExpectEndedBy(edited->lum->WaitForEnd(), signal, SignalName(signal));
            edited->ExpectWorkKept(SignalName(signal));
        }
    }
}

// The signal goes first and is acted on; SIGTERM then ends the program, its work kept.
TEST(EndSignalTest, TheSignalsOfFailedWritesAndTheOnesIgnoredAtTheStartEndNothing) {
    struct Case {
        int signal;
        bool ignoredAtStart;  // as nohup, or a script's job in the background, starts it
    } cases[] = {
        {SIGPIPE, false}, {SIGXFSZ, false}, {SIGHUP, true}, {SIGINT, true}, {SIGQUIT, true},
    };
    TempDir dir;
    std::vector<std::unique_ptr<EditedLum>> running;
    for (const Case& c : cases) {
        std::vector<int> ignored;
        if (c.ignoredAtStart)
            ignored.push_back(c.signal);
        running.push_back(std::make_unique<EditedLum>(dir.Path(), SignalName(c.signal), ignored));
    }
    for (std::size_t i = 0; i < running.size(); ++i) {
        RunningLum& lum = *running[i]->lum;
        const std::string what = SignalName(cases[i].signal);
        ASSERT_TRUE(lum.WaitForOutput("keys pressed")) << what << lum.Errors();
        lum.SendAndWaitForDelivery(cases[i].signal);
        EXPECT_FALSE(lum.HasEnded()) << what << " ended the program";
        ::kill(lum.Pid(), SIGTERM);
        ExpectEndedBy(lum.WaitForEnd(), SIGTERM, what + ", then SIGTERM");
        running[i]->ExpectWorkKept(what + ", then SIGTERM");
    }
}

// Under a file-size limit smaller than the file, the save fails with its cause and the
// program goes on; so does the copy written at SIGTERM. No hidden file is left behind.
TEST(EndSignalTest, ASaveOverTheFileSizeLimitIsReportedAndLeavesTheFileWhole) {
    TempDir dir;
    std::string text;
    while (text.size() < 256 * 1024)
        text += "a line of the file that is larger than the limit\n";
    const std::string file = dir.File("big.c");
    WriteFileBytes(file, text);
    LumStart start;
    start.environment = OwnFolders(dir.File("own"));
    start.folder = dir.Path();
    start.args = {"/NOSPLASH", file};
    start.keys = "x<Ctrl+S>";
    start.fileSizeLimit = 64 * 1024;
    RunningLum lum(start);
    ASSERT_TRUE(lum.WaitForOutput("keys pressed")) << lum.Errors();
    const std::string tooLarge = file + "\nThe file is too large for the disk it is written to.";
    EXPECT_NE(lum.Errors().find(tooLarge), std::string::npos) << lum.Errors();
    EXPECT_EQ(ReadFileBytes(file), text);
    ::kill(lum.Pid(), SIGTERM);
    ExpectEndedBy(lum.WaitForEnd(), SIGTERM, "SIGTERM after the failed save");
    EXPECT_NE(lum.Errors().find(dir.File("big.~c")), std::string::npos) << "the copy failed too: " << lum.Errors();
    EXPECT_EQ(ReadFileBytes(file), text);
    for (const std::string& name : FolderEntries(dir.Path()))
        EXPECT_TRUE(name == "big.c" || name == "own" || name.starts_with("lum-")) << name << " was left behind";
}

// Every signal that ends a program by default and is no fault of the program's own,
// the real-time ones included, is caught; the rest keep their default action.
TEST(EndSignalTest, TheSignalsCaughtAreTheOnesThatEndAProgramFromOutside) {
    std::vector<int> expected = SignalsThatEndAProgram();
    for (int signal = SIGRTMIN + 2; signal < SIGRTMAX; ++signal)
        expected.push_back(signal);
    std::sort(expected.begin(), expected.end());
    std::vector<int> caught = EndSignals();
    std::sort(caught.begin(), caught.end());
    EXPECT_EQ(caught, expected);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP, SIGPIPE, SIGXFSZ, SIGKILL, SIGSTOP})
        EXPECT_EQ(std::count(caught.begin(), caught.end(), fault), 0) << SignalName(fault);
}

// Tests make one application after another, and the next may come before the last is gone.
TEST(EndSignalTest, TheSignalsStayCaughtWhileAnyApplicationLives) {
    CDocManager documents;
    auto older = std::make_unique<CSessionEnd>(documents, nullptr, nullptr);
    int kept = 0;
    CSessionEnd newer(
        documents, [&] { ++kept; }, nullptr);
    int ended = 0;
    newer.endProgram = [&](int signal) { ended = signal; };
    older.reset();
    ASSERT_EQ(::raise(SIGUSR2), 0);
    QElapsedTimer clock;
    clock.start();
    while (ended == 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(SignalName(ended), "SIGUSR2");
    EXPECT_EQ(kept, 1);
}

}  // namespace
}  // namespace lum::test
