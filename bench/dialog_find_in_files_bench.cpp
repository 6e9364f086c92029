// Find in files as the user runs it: the File Search dialog's OK, its sink and the results
// window's filling, over 2000 generated C files of about 100 KB in one folder and over a
// 10-level tree of 20,000 files with subfolders on, against grep and ripgrep on the same
// files in the same run, in turn. One thread: the program is held to one core (the search
// then uses one worker), against `grep -rn` and `rg -j1`; all threads: every core, against
// rg on every core. Each benchmark reports the medians and their ratio; the hit counts
// must agree.

#include <sched.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

#include "search/file_search_dialog.h"
#include "search/search_hits.h"
#include "search/search_results_window.h"
#include "source_tree.h"
#include "view_bench_support.h"

namespace {

using lum::bench::CTree;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;

CTree& FlatTree() {
    static lum::bench::CSourceGenerator generator;
    static CTree tree(2000, [](int) { return generator.Text(100 * 1024); });
    return tree;
}

CTree& DeepTree() {
    static lum::bench::CSourceGenerator generator;
    static CTree tree(lum::bench::DeepTreeNames(20000, 10), [](int) { return generator.Text(10 * 1024); });
    return tree;
}

// Holds the program to the core it is on, or lets it run on all of them.
void UseCores(bool one) {
    static cpu_set_t all = [] {
        cpu_set_t set;
        sched_getaffinity(0, sizeof set, &set);
        return set;
    }();
    cpu_set_t set = all;
    if (one) {
        CPU_ZERO(&set);
        CPU_SET(sched_getcpu(), &set);
    }
    sched_setaffinity(0, sizeof set, &set);
}

struct Search {
    const char* text;
    bool regex;
    bool subfolders;
};

// OK in a dialog filled as the user would; the hit count the results window holds.
long RunDialog(QWidget& host, const CTree& tree, const Search& search) {
    lum::g_searchResults.clear();
    if (lum::g_pResultsWindow)
        delete lum::g_pResultsWindow.data();
    lum::CFileSearch dialog(&host);
    dialog.findChild<QLineEdit*>(QStringLiteral("searchFor"))->setText(QString::fromLatin1(search.text));
    dialog.findChild<QLineEdit*>(QStringLiteral("filePatterns"))->setText(QStringLiteral("*.c"));
    dialog.findChild<QLineEdit*>(QStringLiteral("directory"))->setText(QString::fromStdString(tree.Path()));
    dialog.findChild<QCheckBox*>(QStringLiteral("regexBox"))->setChecked(search.regex);
    dialog.findChild<QCheckBox*>(QStringLiteral("subfoldersBox"))->setChecked(search.subfolders);
    dialog.PressOk();
    return lum::g_pResultsWindow ? static_cast<long>(lum::g_pResultsWindow->Entries().size()) : 0;
}

void Compare(benchmark::State& state, const CTree& tree, const Search& search, bool oneCore,
             std::vector<std::string> peer, const char* peerName) {
    QWidget host;
    UseCores(oneCore);
    peer.push_back("--");
    peer.push_back(search.text);
    peer.push_back(tree.Path());
    std::vector<double> lumTimes, peerTimes;
    long lumHits = 0, peerHits = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        lumHits = RunDialog(host, tree, search);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        lumTimes.push_back(seconds);
        peerTimes.push_back(lum::bench::RunPeer(peer, tree.Output()));
        peerHits = lum::bench::CountLines(tree.Output());
    }
    UseCores(false);
    if (lum::g_pResultsWindow)
        delete lum::g_pResultsWindow.data();
    if (lumHits != peerHits)
        state.SkipWithError("lum and its peer found different numbers of lines");
    const double lumMs = lum::bench::Median(lumTimes) * 1e3;
    const double peerMs = lum::bench::Median(peerTimes) * 1e3;
    state.counters["lum_ms"] = lumMs;
    state.counters[std::string(peerName) + "_ms"] = peerMs;
    state.counters["ratio"] = lumMs / peerMs;
    state.counters["hits"] = static_cast<double>(lumHits);
}

constexpr Search kLiteral{"NEEDLE_x", false, false};
constexpr Search kClosure{"NEEDLE_x.*7", true, false};
constexpr Search kDeepLiteral{"NEEDLE_x", false, true};

void BM_LiteralOneThreadVsGrep(benchmark::State& state) {
    Compare(state, FlatTree(), kLiteral, true, {"grep", "-rn", "-F"}, "grep");
}
void BM_LiteralOneThreadVsRgOneThread(benchmark::State& state) {
    Compare(state, FlatTree(), kLiteral, true, {"rg", "-j1", "-n", "-F"}, "rg");
}
void BM_LiteralAllThreadsVsRg(benchmark::State& state) {
    Compare(state, FlatTree(), kLiteral, false, {"rg", "-n", "-F"}, "rg");
}
void BM_ClosureOneThreadVsGrep(benchmark::State& state) {
    Compare(state, FlatTree(), kClosure, true, {"grep", "-rn", "-E"}, "grep");
}
void BM_ClosureAllThreadsVsRg(benchmark::State& state) {
    Compare(state, FlatTree(), kClosure, false, {"rg", "-n"}, "rg");
}
void BM_DeepTreeAllThreadsVsRg(benchmark::State& state) {
    Compare(state, DeepTree(), kDeepLiteral, false, {"rg", "-n", "-F"}, "rg");
}

// Makes the trees and reads them once so that every program reads from memory.
void BM_Warm(benchmark::State& state) {
    for (auto _ : state) {
        lum::bench::RunPeer({"grep", "-rc", "-F", "no such text anywhere", FlatTree().Path()}, "/dev/null");
        lum::bench::RunPeer({"grep", "-rc", "-F", "no such text anywhere", DeepTree().Path()}, "/dev/null");
    }
    if (!lum::bench::HavePeer("rg") || !lum::bench::HavePeer("grep"))
        state.SkipWithError("grep or rg is not installed (make bench installs them)");
}

BENCHMARK(BM_Warm)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralOneThreadVsGrep)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralOneThreadVsRgOneThread)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralAllThreadsVsRg)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosureOneThreadVsGrep)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosureAllThreadsVsRg)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepTreeAllThreadsVsRg)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

LUM_GUI_BENCHMARK_MAIN()
