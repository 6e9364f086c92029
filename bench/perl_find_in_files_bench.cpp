// Find in files with Perl-syntax patterns (a group and an alternation) over 2000 generated C
// files of about 100 KB (200 MB in one directory), against GNU grep -rnP and ripgrep -n over
// the same tree in the same run. lum on one thread is held against grep, which has one;
// lum on every core against ripgrep on every core, and on one against ripgrep on one. All
// write their hit lines to a file. Each benchmark reports the median times and their ratio;
// the hit counts must agree.

#include <benchmark/benchmark.h>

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

struct Peer {
    const char* name;                // the counter's prefix
    std::vector<std::string> words;  // before the pattern and the folder
};

// lum with threads (0: every core) and the peer in turn, kRounds times.
void Compare(benchmark::State& state, const std::string& pattern, unsigned threads, const Peer& peer) {
    if (!lum::bench::HavePeer(peer.words[0])) {
        state.SkipWithError("the peer is not installed (make bench installs it)");
        return;
    }
    lum::FindInFilesRequest request{pattern, "*.c", Tree().Path(), false, true};
    request.syntax = lum::RegexSyntax::Perl;
    request.threads = threads;
    std::vector<std::string> words = peer.words;
    words.insert(words.end(), {"--", pattern, Tree().Path()});
    std::vector<double> lumTimes, peerTimes;
    long lumHits = 0, peerHits = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            lum::bench::CHitFileSink sink(Tree().Output());
            lum::FindInFiles(request, sink);
            lumHits = sink.Hits();
        }
        const double lumSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(lumSeconds);
        lumTimes.push_back(lumSeconds);
        peerTimes.push_back(lum::bench::RunPeer(words, Tree().Output()));
        peerHits = lum::bench::CountLines(Tree().Output());
    }
    if (lumHits != peerHits)
        state.SkipWithError("lum and its peer found different numbers of lines");
    const double lumMs = lum::bench::Median(lumTimes) * 1e3, peerMs = lum::bench::Median(peerTimes) * 1e3;
    state.counters["lum_ms"] = lumMs;
    state.counters[std::string(peer.name) + "_ms"] = peerMs;
    state.counters["ratio"] = lumMs / peerMs;
    state.counters["hits"] = static_cast<double>(lumHits);
}

// A rare literal in front: NEEDLE_x lines, one in 20000.
const std::string kRare = "NEEDLE_(x|y) (marks|here)";
// Two first letters, one of them frequent in C ("c"): NEEDLE_x and counter_total lines.
const std::string kTwoWords = "(NEEDLE|counter)_(x|total)";

const Peer kGrep{"grep", {"grep", "-rnP"}};
const Peer kRipgrep{"rg", {"rg", "-n"}};
const Peer kRipgrepOneThread{"rg", {"rg", "-n", "-j1"}};

void BM_PerlRareOneThreadVsGrep(benchmark::State& state) { Compare(state, kRare, 1, kGrep); }
void BM_PerlRareAllCoresVsRipgrep(benchmark::State& state) { Compare(state, kRare, 0, kRipgrep); }
void BM_PerlRareOneThreadVsRipgrepOneThread(benchmark::State& state) { Compare(state, kRare, 1, kRipgrepOneThread); }
void BM_PerlTwoWordsOneThreadVsGrep(benchmark::State& state) { Compare(state, kTwoWords, 1, kGrep); }
void BM_PerlTwoWordsAllCoresVsRipgrep(benchmark::State& state) { Compare(state, kTwoWords, 0, kRipgrep); }
void BM_PerlTwoWordsOneThreadVsRipgrepOneThread(benchmark::State& state) {
    Compare(state, kTwoWords, 1, kRipgrepOneThread);
}

// Makes the tree and warms the page cache so that every program reads from memory.
void BM_Warm(benchmark::State& state) {
    for (auto _ : state)
        lum::bench::RunPeer({"grep", "-rcF", "--", "no such text anywhere", Tree().Path()}, Tree().Output());
}

BENCHMARK(BM_Warm)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerlRareOneThreadVsGrep)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerlRareAllCoresVsRipgrep)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerlRareOneThreadVsRipgrepOneThread)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerlTwoWordsOneThreadVsGrep)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerlTwoWordsAllCoresVsRipgrep)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerlTwoWordsOneThreadVsRipgrepOneThread)
    ->Iterations(kRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
