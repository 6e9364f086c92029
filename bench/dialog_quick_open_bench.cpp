// Open file in project over a generated project of 100,000 files with names of words,
// numbers and extensions in 2,000 folders three levels deep: once as a folder tree on disk
// and once as a git repository whose index lists the same paths. Figures, in wall time:
//   - cold: a new window (nothing kept) until its first rows show, and until the whole
//     list is read;
//   - warm: the window shown again with the list kept (the disk's cache warm too) until its
//     rows are painted; the reading again that follows is not counted;
//   - keystroke: each key typed into the field until the rows are filtered and painted,
//     over words typed letter by letter and taken back with Backspace.
// The targets: warm ≤ 100 ms, keystroke median ≤ 16 ms.

#include <QApplication>
#include <QLineEdit>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "frame/quick_open_window.h"
#include "source_tree.h"
#include "view_bench_support.h"

namespace {

using lum::CQuickOpenWindow;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 100000;

double MillisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<std::string> ProjectNames() {
    static const char* const kWords[] = {"buffer", "parser", "view",   "string", "util",  "render", "cache",
                                         "index",  "search", "file",   "line",   "token", "event",  "widget",
                                         "config", "layout", "stream", "node",   "table", "scan"};
    static const char* const kExtensions[] = {".c", ".h", ".cpp", ".hpp", ".txt", ".md", ".py", ".json"};
    constexpr std::size_t kWordCount = std::size(kWords);
    std::vector<std::string> names;
    names.reserve(kFiles);
    for (int i = 0; i < kFiles; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const int folder = i % 2000;
        std::string name = std::string("src/") + kWords[folder % kWordCount] + "_" + std::to_string(folder / 100) +
                           "/" + kWords[(folder / 20) % kWordCount] + "/" + std::to_string(folder) + "/";
        name += kWords[(n * 7) % kWordCount];
        name += "_";
        name += kWords[(n * 13 / 3) % kWordCount];
        name += std::to_string(i);
        name += kExtensions[n % std::size(kExtensions)];
        names.push_back(std::move(name));
    }
    return names;
}

// The folder tree on disk, made once.
const lum::bench::CTree& FolderProject() {
    static const lum::bench::CTree tree(ProjectNames(), [](int) { return std::string(); });
    return tree;
}

// A repository whose index lists the same paths; its work tree holds none of them, which
// the index does not need.
const std::string& GitProject() {
    static const lum::bench::CTree holder(std::vector<std::string>{"placeholder"}, [](int) { return std::string(); });
    static const std::string root = [] {
        std::string repo = holder.Path() + "/repo";
        std::filesystem::create_directories(repo);
        const std::string list = holder.Path() + "/index-info";
        {
            std::ofstream out(list);
            for (const std::string& name : ProjectNames())
                out << "100644 e69de29bb2d1d6434b8b29ae775ad8c2e48c5391\t" << name << '\n';
        }
        const std::string command =
            "cd '" + repo + "' && git init -q && git update-index --index-info < '" + list + "'";
        if (std::system(command.c_str()) != 0)
            std::abort();
        return repo;
    }();
    return root;
}

const std::string& Root(const benchmark::State& state) {
    return state.range(0) == 0 ? FolderProject().Path() : GitProject();
}

void WaitUntil(const std::function<bool()>& done) {
    while (!done())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A window that has read the project once and keeps its list.
struct WarmWindow {
    explicit WarmWindow(const std::string& root) : window(&host, {}) {
        window.ShowFor(root);
        WaitUntil([&] { return !window.IsReadingFiles() && window.RowCount() > 0; });
    }
    QWidget host;
    CQuickOpenWindow window;
};

void BM_QuickOpenCold(benchmark::State& state) {
    const std::string& root = Root(state);
    QWidget host;
    std::vector<double> firstRows, whole;
    for (auto _ : state) {
        CQuickOpenWindow window(&host, {});
        const Clock::time_point start = Clock::now();
        window.ShowFor(root);
        WaitUntil([&] { return window.RowCount() > 0; });
        firstRows.push_back(MillisSince(start));
        WaitUntil([&] { return !window.IsReadingFiles(); });
        whole.push_back(MillisSince(start));
    }
    state.counters["first_rows_ms"] = lum::bench::Median(firstRows);
    state.counters["whole_list_ms"] = lum::bench::Median(whole);
}

void BM_QuickOpenWarm(benchmark::State& state) {
    const std::string& root = Root(state);
    WarmWindow warm(root);
    CQuickOpenWindow& window = warm.window;
    std::vector<double> shown;
    for (auto _ : state) {
        window.hide();
        lum::bench::Settle();
        const Clock::time_point start = Clock::now();
        window.ShowFor(root);
        QApplication::processEvents();  // the rows painted
        if (window.RowCount() == 0)
            state.SkipWithError("no rows shown");
        shown.push_back(MillisSince(start));
        // The reading again that every showing starts is not what is measured.
        WaitUntil([&] { return !window.IsReadingFiles(); });
    }
    state.counters["shown_ms"] = lum::bench::Median(shown);
    state.counters["max_ms"] = *std::max_element(shown.begin(), shown.end());
}

void BM_QuickOpenKeystroke(benchmark::State& state) {
    const std::string& root = Root(state);
    WarmWindow warm(root);
    CQuickOpenWindow& window = warm.window;
    auto* field = window.findChild<QLineEdit*>("quickOpenField");
    std::vector<double> keys;
    std::size_t matched = 0;
    const char* const words[] = {"widgetparser", "src/cache", "tokenjson", "bufr12", "view_line9.md", "zzz"};
    for (auto _ : state) {
        for (const char* word : words) {
            field->clear();
            lum::bench::Settle();
            for (const char* c = word; *c; ++c) {
                const Clock::time_point start = Clock::now();
                lum::bench::Press(field, Qt::Key_A, QString(QChar::fromLatin1(*c)));
                QApplication::processEvents();
                keys.push_back(MillisSince(start));
            }
            matched += static_cast<std::size_t>(window.RowCount());
            for (const char* c = word; *c; ++c) {
                const Clock::time_point start = Clock::now();
                lum::bench::Press(field, Qt::Key_Backspace);
                QApplication::processEvents();
                keys.push_back(MillisSince(start));
            }
        }
    }
    std::sort(keys.begin(), keys.end());
    state.counters["median_ms"] = lum::bench::Median(keys);
    state.counters["p90_ms"] = keys[keys.size() * 9 / 10];
    state.counters["max_ms"] = keys.back();
    state.counters["rows"] = static_cast<double>(matched);
}

// 0: the folder tree, 1: the git index.
BENCHMARK(BM_QuickOpenCold)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickOpenWarm)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickOpenKeystroke)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

LUM_GUI_BENCHMARK_MAIN()
