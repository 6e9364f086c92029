// One full paint of a 60-row window at the start, middle and end of a 100 MB C source
// without any comment, so that the backward look for a comment would run to the start
// (target: at most 1 ms, the first paint included), and of the same source with a comment
// every 1000 lines (target: first paint at most 5 ms); the view's cache of what it learnt
// must give the same pixels. The first paint of many fresh views, and after many jumps
// across the text, give the spread of first paints (the jumps themselves not timed).

#include "view_bench_support.h"

namespace lum::bench {
namespace {

// The comment-free source with "/* ... */" on every 1000th line.
BenchDocument& RareCommentDocument() {
    static BenchDocument document([] {
        const std::string plain = WithoutComments(MakeCText(kBigText));
        std::string text;
        text.reserve(plain.size() + plain.size() / 1000);
        long line = 0;
        for (std::size_t from = 0; from < plain.size();) {
            const std::size_t end = std::min(plain.find('\n', from), plain.size() - 1) + 1;
            if (++line % 1000 == 0)
                text += "/* the next thousand lines */\n";
            text.append(plain, from, end - from);
            from = end;
        }
        return text;
    }());
    return document;
}

// The line the benchmark's argument names: 0 the start, 1 the middle, 2 the last window.
std::int32_t LineOfArgument(const benchmark::State& state, const TextBuffer& text) {
    const std::int32_t lines = text.LineBreaks() + 1;
    return state.range(0) == 0 ? 1 : state.range(0) == 1 ? lines / 2 : lines - kWindowRows + 1;
}

void FullPaint(benchmark::State& state, BenchDocument& document) {
    CLumView& view = document.AddView();
    view.GotoLine(LineOfArgument(state, document.Doc().Buffer()));
    const double coldStart = ThreadMicros();
    view.viewport()->repaint();
    const double cold = ThreadMicros() - coldStart;
    TimeFullRepaints(state, view);
    state.counters["first_paint_us"] = cold;
    // The same pixels with and without what the cache remembers.
    const QImage cached = view.viewport()->grab().toImage();
    view.OnUpdate(nullptr, kHintSavedAs, nullptr);
    const QImage fresh = view.viewport()->grab().toImage();
    state.counters["same_pixels"] = cached == fresh ? 1 : 0;
    document.CloseViews();
}

// The first paint of a fresh view at the place the argument names, once per round: the
// spread of the single figure above.
void BM_FirstPaintOfAFreshView(benchmark::State& state) {
    BenchDocument& document = CommentFreeDocument();
    std::vector<double> samples;
    for (auto _ : state) {
        CLumView& view = document.AddView();
        view.GotoLine(LineOfArgument(state, document.Doc().Buffer()));
        const double start = ThreadMicros();
        view.viewport()->repaint();
        samples.push_back(ThreadMicros() - start);
        document.CloseViews();
    }
    ReportPercentiles(state, samples);
}

// The first paint after each of many jumps across the whole comment-free text, in an
// order that lands far from the place before; the jump itself is not timed.
void BM_FirstPaintAfterAJump(benchmark::State& state) {
    BenchDocument& document = CommentFreeDocument();
    CLumView& view = document.AddView();
    const std::int32_t lines = document.Doc().Buffer().LineBreaks() + 1;
    constexpr int kPlaces = 101;
    std::vector<double> samples;
    int jump = 0;
    for (auto _ : state) {
        const int place = (++jump * 37) % kPlaces;
        view.GotoLine(
            1 + static_cast<std::int32_t>(static_cast<std::int64_t>(lines - kWindowRows) * place / (kPlaces - 1)));
        const double start = ThreadMicros();
        view.viewport()->repaint();
        samples.push_back(ThreadMicros() - start);
    }
    ReportPercentiles(state, samples);
    document.CloseViews();
}
void BM_FullPaintWithoutComments(benchmark::State& state) { FullPaint(state, CommentFreeDocument()); }
void BM_FullPaintWithACommentEvery1000Lines(benchmark::State& state) { FullPaint(state, RareCommentDocument()); }

BENCHMARK(BM_FullPaintWithACommentEvery1000Lines)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_FullPaintWithoutComments)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_FirstPaintOfAFreshView)->Arg(0)->Arg(1)->Arg(2)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintAfterAJump)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lum::bench

LUM_GUI_BENCHMARK_MAIN()
