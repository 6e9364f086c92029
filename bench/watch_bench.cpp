// The cost of watching many open files: taking and giving back the watches of N files in
// one folder, and the processor time one safe save beside them costs the watcher (a fresh
// file renamed over one of them, which the folder's watch reports for all N), measured in
// processor time of the program's thread. Target: a save among 4000 watched files costs
// under 10 ms of processor time.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_watcher.h"

namespace {

double ThreadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct Folder {
    std::string path;
    std::vector<std::string> files;
    explicit Folder(int count) {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/lum-watch-XXXXXX";
        path = ::mkdtemp(pattern.data());
        for (int i = 0; i < count; ++i) {
            files.push_back(path + "/file" + std::to_string(i) + ".c");
            if (std::FILE* f = std::fopen(files.back().c_str(), "w")) {
                std::fputs("int a;\n", f);
                std::fclose(f);
            }
        }
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

void BM_WatchAndUnwatch(benchmark::State& state) {
    Folder folder(static_cast<int>(state.range(0)));
    lum::FileWatcher watcher([](const std::string&) {});
    for (auto _ : state) {
        for (const std::string& file : folder.files)
            watcher.Watch(file);
        for (const std::string& file : folder.files)
            watcher.Unwatch(file);
    }
    state.counters["us_per_file"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(folder.files.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SaveBesideWatchedFiles(benchmark::State& state) {
    Folder folder(static_cast<int>(state.range(0)));
    QEventLoop loop;
    int reports = 0;
    lum::FileWatcher watcher([&](const std::string& path) {
        // What a document does with a report: look at its file.
        struct stat st {};
        ::stat(path.c_str(), &st);
        ++reports;
        if (path == folder.files.front())
            loop.quit();
    });
    for (const std::string& file : folder.files)
        watcher.Watch(file);
    const std::string fresh = folder.path + "/.fresh";
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (auto _ : state) {
        if (std::FILE* f = std::fopen(fresh.c_str(), "w")) {
            std::fputs("int b;\n", f);
            std::fclose(f);
        }
        std::rename(fresh.c_str(), folder.files.front().c_str());
        guard.start(2000);
        const double start = ThreadMicros();
        loop.exec();
        guard.stop();
        state.SetIterationTime((ThreadMicros() - start) / 1e6);
    }
    state.counters["reports"] = benchmark::Counter(reports, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_WatchAndUnwatch)->Arg(100)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBesideWatchedFiles)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(4000)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
