// Page Down 1000 times through a 100 MB C source: the command alone, and with the paint
// it causes.

#include "view_bench_support.h"

namespace lum::bench {
namespace {

void BM_PageDown(benchmark::State& state) {
    const bool paint = state.range(0) != 0;
    BenchDocument& document = CSourceDocument();
    CLumView& view = document.AddView();
    std::vector<double> samples;
    for (auto _ : state) {
        const double start = ThreadMicros();
        Press(&view, Qt::Key_PageDown);
        if (paint)
            QApplication::processEvents();
        samples.push_back(ThreadMicros() - start);
    }
    ReportPercentiles(state, samples);
    state.counters["line"] = view.CaretLine();
    document.CloseViews();
}
BENCHMARK(BM_PageDown)->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace lum::bench

LUM_GUI_BENCHMARK_MAIN()
