// The Outline command's work on a generated C file of 100 MB and 200 MB: the C/C++
// outliner library's scan and its list window filled and shown, against `ctags -x
// --c-kinds=f` on the same file in the same run, in turn (targets: at most 0.5x ctags at
// 100 MB; 200 MB at most 2.2x the 100 MB time).

#include <dlfcn.h>
#include <QAbstractItemView>
#include <QPointer>
#include <QWidget>
#include <fstream>
#include <map>

#include "view_bench_support.h"

#ifndef LUM_OUTLINER_DIR
#define LUM_OUTLINER_DIR "."
#endif

namespace {

using Clock = std::chrono::steady_clock;
using OutlineFn = QWidget* (*)(QWidget*, const char*, const char*, std::size_t);

constexpr std::size_t kMiB = 1024 * 1024;
constexpr int kRounds = 3;

// About size bytes of C: functions of some ten lines, with declarations and calls between.
std::string MakeFunctions(std::size_t size) {
    std::string text;
    text.reserve(size + 512);
    for (long n = 0; text.size() < size; ++n) {
        const std::string name = "function_" + std::to_string(n);
        text += "/* " + name + ": adds the table up */\n";
        text += "static int " + name + "(const int *table, size_t count)\n{\n";
        text += "    int total = 0;\n    for (size_t i = 0; i < count; ++i) {\n";
        text += "        if (table[i] > 0)\n            total += table[i];\n    }\n";
        text += "    printf(\"%d\\n\", total);\n    return total;\n}\n\n";
        text += "extern int helper_" + std::to_string(n) + "(int value);\n\n";
    }
    return text;
}

struct SourceFile {
    std::string text;
    std::string path;
    ~SourceFile() { std::remove(path.c_str()); }
};

SourceFile& Source(std::size_t megabytes) {
    static std::map<std::size_t, std::unique_ptr<SourceFile>> files;
    auto& file = files[megabytes];
    if (!file) {
        file = std::make_unique<SourceFile>();
        file->text = MakeFunctions(megabytes * kMiB);
        file->path = lum::bench::WriteTempFile(file->text, ("outline-" + std::to_string(megabytes) + "mb.c").c_str());
    }
    return *file;
}

OutlineFn LoadOutliner() {
    void* library = ::dlopen(LUM_OUTLINER_DIR "/csketch.so", RTLD_NOW | RTLD_LOCAL);
    return library ? reinterpret_cast<OutlineFn>(::dlsym(library, "OUTLINE")) : nullptr;
}

// One outline: the call and the wait until its window shows; the entries listed.
int OutlineOnce(OutlineFn outline, QWidget& host, const SourceFile& file) {
    QPointer<QWidget> window = outline(&host, file.path.c_str(), file.text.data(), file.text.size());
    while (window && !window->isVisible())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!window)
        return 0;
    auto* list = qobject_cast<QAbstractItemView*>(window.data());
    const int rows = list && list->model() ? list->model()->rowCount() : 0;
    delete window.data();
    return rows;
}

double g_time100 = 0;

void BM_OutlineVsCtags(benchmark::State& state) {
    const std::size_t megabytes = static_cast<std::size_t>(state.range(0));
    static const OutlineFn outline = LoadOutliner();
    if (outline == nullptr) {
        state.SkipWithError("csketch.so could not be loaded");
        return;
    }
    if (!lum::bench::HavePeer("ctags")) {
        state.SkipWithError("ctags is not installed (make bench installs it)");
        return;
    }
    const SourceFile& file = Source(megabytes);
    const std::string output = file.path + ".tags";
    QWidget host;
    host.resize(400, 600);
    host.show();
    std::vector<double> lumTimes, ctagsTimes;
    int rows = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        rows = OutlineOnce(outline, host, file);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        lumTimes.push_back(seconds);
        ctagsTimes.push_back(lum::bench::RunPeer({"ctags", "-x", "--c-kinds=f", file.path}, output));
    }
    std::remove(output.c_str());
    const double lumMs = lum::bench::Median(lumTimes) * 1e3;
    const double ctagsMs = lum::bench::Median(ctagsTimes) * 1e3;
    if (megabytes == 100)
        g_time100 = lumMs;
    state.counters["lum_ms"] = lumMs;
    state.counters["ctags_ms"] = ctagsMs;
    state.counters["ratio"] = lumMs / ctagsMs;
    state.counters["entries"] = rows;
    if (megabytes == 200 && g_time100 > 0)
        state.counters["vs_100mb"] = lumMs / g_time100;
}

BENCHMARK(BM_OutlineVsCtags)->Arg(100)->Arg(200)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

LUM_GUI_BENCHMARK_MAIN()
