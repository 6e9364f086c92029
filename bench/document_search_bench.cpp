// Searching a 32 MB UTF-8 C source in memory from its start for text it does not hold, so
// every search runs over the whole text: plain and regular expression, with case and
// without, an ASCII needle and one with a Latin-1 letter.

#include <benchmark/benchmark.h>

#include <string>

#include "search/document_search.h"
#include "text/text_buffer.h"
#include "utf8_text.h"

namespace {

constexpr std::size_t kTextSize = 32u << 20;

const lum::TextBuffer& Buffer() {
    static const lum::TextBuffer* buffer = [] {
        auto* b = new lum::TextBuffer;
        b->Assign(lum::bench::MakeUtf8CText(kTextSize));
        b->SetUtf8(true);
        return b;
    }();
    return *buffer;
}

void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Buffer().Length());
}

void BM_PlainFind(benchmark::State& state, const char* text, bool matchCase) {
    const std::string needle = text;
    for (auto _ : state)
        benchmark::DoNotOptimize(lum::FindPlain(Buffer(), 0, needle, matchCase, false, true));
    SetBytes(state);
}

void BM_RegexFind(benchmark::State& state, const char* pattern, bool matchCase) {
    const std::string text = pattern;
    for (auto _ : state)
        benchmark::DoNotOptimize(lum::FindRegexHit(Buffer(), 0, text, matchCase, true).pos);
    SetBytes(state);
}

BENCHMARK_CAPTURE(BM_PlainFind, ascii_match_case, "NEEDLE_x", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainFind, ascii_ignore_case, "needle_X", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainFind, latin1_ignore_case, "caf\xC3\x89_x", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RegexFind, ascii_match_case, "NEEDLE_x.*7", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RegexFind, ascii_ignore_case, "needle_X.*7", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RegexFind, latin1_ignore_case, "caf\xC3\x89_x.*7", false)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
