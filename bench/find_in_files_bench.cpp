// Find in files over 2000 generated C files of about 100 KB (200 MB in one directory),
// and over one file that makes the backtracking matcher work hard, against GNU grep over
// the same files in the same run. Both run on one core, both write
// their hit lines to a file. Each benchmark reports lum's and grep's median times and their
// ratio; the hit counts of both must agree.

#include <benchmark/benchmark.h>

#include <sched.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "hit_file_sink.h"
#include "search/file_search.h"
#include "source_tree.h"

namespace {

using lum::bench::CTree;

constexpr int kRounds = 5;

using Clock = std::chrono::steady_clock;

CTree& Tree() { return lum::bench::SourceTree2000(); }

// One file of 200 lines of 500 "a" and "cb": every line makes «a*a*a*a*a*b» backtrack
// through all its a's before the match at the "b".
CTree& BacktrackingTree() {
    static CTree tree(1, [](int) {
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += std::string(500, 'a') + "cb\n";
        return text;
    });
    return tree;
}

// Runs grep with the options and the pattern over every file of the tree, output to a file,
// in the C locale (bytes, as lum reads them). Returns its time in seconds.
double RunGrep(const CTree& tree, const std::vector<std::string>& options, const std::string& pattern) {
    std::vector<std::string> words = {"grep"};
    words.insert(words.end(), options.begin(), options.end());
    words.push_back("--");
    words.push_back(pattern);
    for (const std::string& name : tree.Names())
        words.push_back(tree.Path() + "/" + name);
    return lum::bench::RunPeer(words, tree.Output());
}

// lum and grep in turn, kRounds times; lum's times are the benchmark's, grep's the counter.
void CompareWithGrep(benchmark::State& state, const CTree& tree, const lum::FindInFilesRequest& request,
                     const std::vector<std::string>& grepOptions, const std::string& grepPattern) {
    lum::FindInFilesRequest inTree = request;
    inTree.directories = tree.Path();
    inTree.threads = 1;
    std::vector<double> lumTimes, grepTimes;
    long lumHits = 0, grepHits = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            lum::bench::CHitFileSink sink(tree.Output());
            lum::FindInFiles(inTree, sink);
            lumHits = sink.Hits();
        }
        const double lumSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(lumSeconds);
        lumTimes.push_back(lumSeconds);
        grepTimes.push_back(RunGrep(tree, grepOptions, grepPattern));
        grepHits = lum::bench::CountLines(tree.Output());
    }
    if (lumHits != grepHits)
        state.SkipWithError("lum and grep found different numbers of lines");
    state.counters["lum_ms"] = lum::bench::Median(lumTimes) * 1e3;
    state.counters["grep_ms"] = lum::bench::Median(grepTimes) * 1e3;
    state.counters["ratio"] = lum::bench::Median(lumTimes) / lum::bench::Median(grepTimes);
    state.counters["hits"] = static_cast<double>(lumHits);
}

void BM_Literal(benchmark::State& state) {
    CompareWithGrep(state, Tree(), {"NEEDLE_x", "*.c", "", false, false}, {"-F", "-n"}, "NEEDLE_x");
}

void BM_LiteralManyHits(benchmark::State& state) {
    CompareWithGrep(state, Tree(), {"counter_total", "*.c", "", false, false}, {"-F", "-n"}, "counter_total");
}

void BM_IgnoreCase(benchmark::State& state) {
    CompareWithGrep(state, Tree(), {"needle_X", "*.c", "", true, false}, {"-i", "-F", "-n"}, "needle_X");
}

// A needle with a Latin-1 letter in UTF-8: each file's encoding may matter. grep in the C
// locale folds no such letter, but no file holds the needle in either case.
void BM_IgnoreCaseLatin1(benchmark::State& state) {
    CompareWithGrep(state, Tree(), {"caf\xC3\xA9_X", "*.c", "", true, false}, {"-i", "-F", "-n"}, "caf\xC3\xA9_X");
}

void BM_RegexClosure(benchmark::State& state) {
    CompareWithGrep(state, Tree(), {"NEEDLE_x.*7", "*.c", "", false, true}, {"-n", "-E"}, "NEEDLE_x.*7");
}

void BM_RegexIgnoreCase(benchmark::State& state) {
    CompareWithGrep(state, Tree(), {"needle_X.*7", "*.c", "", true, true}, {"-i", "-n", "-E"}, "needle_X.*7");
}

void BM_NestedClosuresOneFile(benchmark::State& state) {
    CompareWithGrep(state, BacktrackingTree(), {"a*a*a*a*a*b", "*.c", "", false, true}, {"-n", "-E"}, "a*a*a*a*a*b");
}

// Makes the trees and warms the page cache so that both programs read from memory.
void BM_Warm(benchmark::State& state) {
    for (auto _ : state) {
        RunGrep(Tree(), {"-c", "-F"}, "no such text anywhere");
        RunGrep(BacktrackingTree(), {"-c", "-F"}, "no such text anywhere");
    }
}

BENCHMARK(BM_Warm)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Literal)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralManyHits)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IgnoreCase)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IgnoreCaseLatin1)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegexClosure)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegexIgnoreCase)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedClosuresOneFile)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // One core for lum and for grep, which inherits the affinity.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
