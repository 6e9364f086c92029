// Reading a workset file of n entries in shuffled order, up to the most a workset holds:
// the time per entry stays about the same as n grows a hundredfold (n log n, where adding
// each entry at its sorted place would cost n squared).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "tools/workset.h"

namespace {

std::string ShuffledEntries(std::size_t count) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back("/home/pat/src/project/module" + std::to_string(i % 97) + "/file" + std::to_string(i) + ".c");
    std::shuffle(lines.begin(), lines.end(), std::mt19937(7));
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

void ReadWorksetFile(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const std::string name = "bench-" + std::to_string(count) + ".set";
    const std::string path = lum::bench::WriteTempFile(ShuffledEntries(count), name.c_str());
    lum::Workset workset;
    for (auto _ : state) {
        const lum::WorksetReadStatus status = lum::ReadWorkset(path, workset);
        benchmark::DoNotOptimize(status);
        if (workset.Count() != count)
            state.SkipWithError("entries lost");
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    state.SetComplexityN(static_cast<std::int64_t>(count));
}

}  // namespace

BENCHMARK(ReadWorksetFile)
    ->RangeMultiplier(10)
    ->Range(1000, lum::kMaxWorksetEntries)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

BENCHMARK_MAIN();
