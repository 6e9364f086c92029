// What a typed "}" and a line break after "{" cost on a large C source: the look up for
// the "{" (a scan of up to kBraceSearchLines lines in reading order) and the look back
// for an open comment. Each is one key press and should stay well inside a frame (16 ms).

#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "display/comment_scan.h"
#include "display/smart_indent.h"
#include "text/text_buffer.h"

namespace {

// 100 MB of C with a "}" typed as the first thing on a new last line.
lum::TextBuffer& CloseTyped() {
    static lum::TextBuffer text;
    if (text.Length() == 0)
        text.Assign(lum::bench::MakeCText(100u << 20) + "\n    }");
    return text;
}

void BM_OpeningBraceOfTypedClose(benchmark::State& state) {
    lum::TextBuffer& text = CloseTyped();
    const lum::TextPos close = text.Length() - 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(lum::OpeningBraceOf(text, close, lum::Language::C));
}
BENCHMARK(BM_OpeningBraceOfTypedClose)->Unit(benchmark::kMillisecond);

// The comment state at the start of the last line, looked for back to the nearest marker.
void BM_CommentStateAtTheLastLine(benchmark::State& state) {
    lum::TextBuffer& text = CloseTyped();
    const lum::TextPos lastLine = text.LineStartOf(text.Length());
    for (auto _ : state)
        benchmark::DoNotOptimize(lum::ScanBlockCommentBefore(text, lastLine));
}
BENCHMARK(BM_CommentStateAtTheLastLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
