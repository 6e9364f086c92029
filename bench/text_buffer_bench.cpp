// What typing and moving ask of the buffer on a 100 MB text, each measured beside the
// memory operation it should cost no more than.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "bench_support.h"
#include "text/lum_doc.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kTextSize = 100u * 1024 * 1024;

const std::string& Text() {
    static const std::string text = lum::bench::MakeCText(kTextSize);
    return text;
}

void Load(lum::CLumDoc& doc) { doc.Buffer().Assign(Text()); }

double Percentile(std::vector<double> samples, double q) {
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))];
}

// Milliseconds per round of the 100 rounds each iteration runs.
void ReportPerRound(benchmark::State& state, Clock::time_point start) {
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.counters["per_round_ms"] = ms / (100.0 * static_cast<double>(state.iterations()));
}

// A Down key (MoveLines by one, PositionOfColumn) and one typed character there, 1000
// times, from the middle or from near the end of the text.
void BM_DownThenType(benchmark::State& state) {
    const bool nearEnd = state.range(0) != 0;
    std::vector<double> rounds;
    for (auto _ : state) {
        state.PauseTiming();
        lum::CLumDoc doc;
        Load(doc);
        lum::TextBuffer& buffer = doc.Buffer();
        lum::TextPos p = buffer.LineStartOf(nearEnd ? buffer.Length() - 1000 * 45 : buffer.Length() / 2);
        rounds.clear();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            auto start = Clock::now();
            p = buffer.MoveLines(p, 1);
            buffer.PositionOfColumn(p, 12);
            doc.InsertChar(p, 'x', 1);
            rounds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    state.counters["median_us"] = Percentile(rounds, 0.5);
    state.counters["p99_us"] = Percentile(rounds, 0.99);
}
BENCHMARK(BM_DownThenType)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// One character typed at the end, then one at the start: the gap crosses the whole text
// twice per round. The reference moves the whole text twice with memmove.
void BM_TypeAtEndThenStart(benchmark::State& state) {
    lum::CLumDoc doc;
    Load(doc);
    auto start = Clock::now();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            doc.InsertChar(doc.Buffer().Length(), 'x', 1);
            doc.InsertChar(0, 'y', 1);
        }
    }
    ReportPerRound(state, start);
}
BENCHMARK(BM_TypeAtEndThenStart)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TwoMemmovesReference(benchmark::State& state) {
    std::vector<char> block(Text().size() + 1024);
    std::memcpy(block.data(), Text().data(), Text().size());
    auto start = Clock::now();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            std::memmove(block.data() + 512, block.data(), Text().size());
            std::memmove(block.data(), block.data() + 512, Text().size());
            benchmark::DoNotOptimize(block.data());
        }
    }
    ReportPerRound(state, start);
}
BENCHMARK(BM_TwoMemmovesReference)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CountLineBreaks(benchmark::State& state) {
    lum::CLumDoc doc;
    Load(doc);
    doc.InsertChar(doc.Buffer().Length() / 3, 'x', 1);  // a gap in the middle
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.Buffer().CountLineBreaks(0, doc.Buffer().Length()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * doc.Buffer().Length());
}
BENCHMARK(BM_CountLineBreaks)->Unit(benchmark::kMillisecond);

void BM_MemchrFindingNothingReference(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memchr(text.data(), 1, text.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_MemchrFindingNothingReference)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
