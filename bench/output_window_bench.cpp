// The output window under a tool that prints 100 MB of what make and gcc print for a
// failing build, as fast as the pipe takes it (cat of a 10 MB file, ten times): the
// longest gap between the ticks of a 1 ms timer while it runs (the event loop may never
// stall more than 50 ms), the bytes kept against the window's limit, and the time to
// take it all in.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "bench_support.h"
#include "tools/output_window.h"
#include "view_bench_support.h"

namespace {

constexpr std::size_t kFileBytes = std::size_t{10} << 20;
constexpr int kCopies = 10;

void BM_OutputWindowFlood(benchmark::State& state) {
    const std::string file = lum::bench::WriteTempFile(lum::bench::MakeCompilerOutput(kFileBytes), "compiler.txt");
    const std::size_t fileBytes = std::filesystem::file_size(file);
    std::vector<std::string> words = {"cat"};
    for (int i = 0; i < kCopies; ++i)
        words.push_back(file);
    double longestGapMs = 0;
    double seconds = 0;
    std::size_t kept = 0;
    std::size_t limit = 0;
    std::int64_t dropped = 0;
    for (auto _ : state) {
        lum::COutputWindow window;
        window.resize(1000, 400);
        window.show();
        QEventLoop loop;
        QObject::connect(&window, &lum::COutputWindow::runEnded, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        qint64 lastTick = 0;
        double gap = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            gap = std::max(gap, static_cast<double>(now - lastTick) / 1e6);
            lastTick = now;
        });
        clock.start();
        tick.start();
        window.Run("Flood", words, std::filesystem::temp_directory_path().string());
        loop.exec();
        seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        tick.stop();
        longestGapMs = std::max(longestGapMs, gap);
        kept = window.Output().KeptBytes();
        limit = window.Output().LimitBytes();
        dropped = window.Output().DroppedLines();
        if (kept > limit)
            state.SkipWithError("the window kept more than its limit");
    }
    std::remove(file.c_str());
    const double total = static_cast<double>(fileBytes) * kCopies;
    state.counters["longest_gap_ms"] = longestGapMs;
    state.counters["MB_per_s"] = total / (1 << 20) / seconds;
    state.counters["kept_MB"] = static_cast<double>(kept) / (1 << 20);
    state.counters["limit_MB"] = static_cast<double>(limit) / (1 << 20);
    state.counters["dropped_lines"] = static_cast<double>(dropped);
}
BENCHMARK(BM_OutputWindowFlood)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

LUM_GUI_BENCHMARK_MAIN()
