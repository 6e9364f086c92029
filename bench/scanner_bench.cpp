// Scanning speed over a large C source, line by line, as the painter and a per-line
// comment-state cache would do it.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "display/syntax_scanner.h"

namespace {

// Built on the first call and then shared by both benchmarks, so they scan the same 104,857,600
// bytes or slightly more.
const std::string& CText() {
    static const std::string text = lum::bench::MakeCText(100u << 20);
    return text;
}

// Calls scan(line) for every line of text, without the line feeds.
template <typename Scan>
void ForEachLine(const std::string& text, Scan&& scan) {
    const char* at = text.data();
    const char* const end = at + text.size();
    // A final line feed yields no extra empty line: "a\nb\n" gives a and b. Without one, the rest
    // up to end is the last line, and stepping past end stops the loop.
    while (at < end) {
        const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        const char* lineEnd = found ? static_cast<const char*>(found) : end;
        scan(std::string_view(at, static_cast<std::size_t>(lineEnd - at)));
        at = lineEnd + 1;
    }
}

void BM_ScanLine(benchmark::State& state) {
    const std::string& text = CText();
    std::vector<lum::SyntaxRun> runs;
    std::size_t runCount = 0;
    for (auto _ : state) {
        // Each pass starts outside a comment, then the flag carries from line to line, so lines
        // must be scanned in order.
        bool inComment = false;
        ForEachLine(text, [&](std::string_view line) {
            lum::ScanLine(line, inComment, runs);
            // Summing the run counts gives the scan a result that is used, so it cannot be
            // optimized away.
            runCount += runs.size();
        });
        benchmark::DoNotOptimize(inComment);
    }
    benchmark::DoNotOptimize(runCount);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ScanLine)->Unit(benchmark::kMillisecond);

void BM_BlockCommentAfterLine(benchmark::State& state) {
    const std::string& text = CText();
    for (auto _ : state) {
        bool inComment = false;
        // Here the state travels through the return value, and no runs are collected.
        ForEachLine(text, [&](std::string_view line) { inComment = lum::BlockCommentAfterLine(line, inComment); });
        benchmark::DoNotOptimize(inComment);
    }
    // The byte count includes the line feeds, although the scanned views leave them out.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BlockCommentAfterLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
