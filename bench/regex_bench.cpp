// The regular-expression engine on single lines: the document search compiles and matches
// line by line, find in files matches a compiled pattern on candidate pieces, and nested
// closures must not make the backtracking explode.

#include <benchmark/benchmark.h>

#include <string>

#include "search/regex.h"

namespace {

void BM_MatchLineNestedClosures(benchmark::State& state) {
    const lum::CompiledPattern pattern("a*a*a*a*a*b");
    const std::string line(static_cast<std::size_t>(state.range(0)), 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(lum::MatchLine(line, pattern.Chain(), false));
}
BENCHMARK(BM_MatchLineNestedClosures)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_MatchLineWildcardChain(benchmark::State& state) {
    const lum::CompiledPattern pattern(".*a.*b.*c.*d");
    std::string line;
    while (line.size() < static_cast<std::size_t>(state.range(0)))
        line += "abcabcabx ";
    for (auto _ : state)
        benchmark::DoNotOptimize(lum::MatchLine(line, pattern.Chain(), false));
}
BENCHMARK(BM_MatchLineWildcardChain)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Compile, match and free per line, as a search through a document does it.
void BM_RegexFindPerLine(benchmark::State& state) {
    const std::string lines[] = {
        "    for (int i = 0; i < count; ++i) {",
        "        total += values[i] * weight;",
        "static int parse_line(char *line)",
        "        printf(\"%d items\\n\", total);",
    };
    std::size_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(lum::RegexFind("[a-z_]+\\(char", lines[n++ % 4]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegexFindPerLine);

}  // namespace
BENCHMARK_MAIN();
