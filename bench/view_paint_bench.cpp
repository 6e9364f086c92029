// One full paint of a 60-row window at the start, middle and end of a 100 MB C source
// without any comment, so that the backward look for a comment would run to the start;
// the view's cache of what it learnt must give the same pixels.

#include "view_bench_support.h"

namespace lum::bench {
namespace {

void BM_FullPaintWithoutComments(benchmark::State& state) {
    BenchDocument& document = CommentFreeDocument();
    CLumView& view = document.AddView();
    const TextBuffer& text = document.Doc().Buffer();
    const std::int32_t lines = text.LineBreaks() + 1;
    const std::int32_t line = state.range(0) == 0 ? 1 : state.range(0) == 1 ? lines / 2 : lines - kWindowRows + 1;
    view.GotoLine(line);
    const double coldStart = ThreadMicros();
    view.viewport()->repaint();
    const double cold = ThreadMicros() - coldStart;
    std::vector<double> samples;
    for (auto _ : state) {
        const double start = ThreadMicros();
        view.viewport()->repaint();
        samples.push_back(ThreadMicros() - start);
    }
    ReportPercentiles(state, samples);
    state.counters["first_paint_us"] = cold;
    // The same pixels with and without what the cache remembers.
    const QImage cached = view.viewport()->grab().toImage();
    view.OnUpdate(nullptr, kHintSavedAs, nullptr);
    const QImage fresh = view.viewport()->grab().toImage();
    state.counters["same_pixels"] = cached == fresh ? 1 : 0;
    document.CloseViews();
}
BENCHMARK(BM_FullPaintWithoutComments)->Arg(0)->Arg(1)->Arg(2)->Iterations(500)->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
}  // namespace lum::bench

LUM_GUI_BENCHMARK_MAIN()
