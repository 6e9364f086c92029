// Long lines wrapped at the window's edge in a 100 MB C source whose lines were joined by
// fours, so that most lines take several rows: Page Down 1000 times with the paint it
// causes, and Ctrl+End (from the start each time) with its paint.

#include "view_bench_support.h"

namespace lum::bench {
namespace {

BenchDocument& JoinedLinesDocument() {
    static BenchDocument document([] {
        std::string text = MakeCText(kBigText);
        int lineFeeds = 0;
        for (char& c : text)
            if (c == '\n' && ++lineFeeds % 4 != 0)
                c = ' ';
        return text;
    }());
    return document;
}

CLumView& WrappedView() {
    CLumView& view = JoinedLinesDocument().AddView();
    view.SetWrapping(true);
    Settle();
    return view;
}

void BM_WrappedPageDown(benchmark::State& state) {
    CLumView& view = WrappedView();
    std::vector<double> samples;
    for (auto _ : state) {
        const double start = ThreadMicros();
        Press(&view, Qt::Key_PageDown);
        QApplication::processEvents();
        samples.push_back(ThreadMicros() - start);
    }
    ReportPercentiles(state, samples);
    state.counters["line"] = view.CaretLine();
    JoinedLinesDocument().CloseViews();
}
BENCHMARK(BM_WrappedPageDown)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WrappedTextEnd(benchmark::State& state) {
    CLumView& view = WrappedView();
    std::vector<double> samples;
    for (auto _ : state) {
        Press(&view, Qt::Key_Home, {}, Qt::ControlModifier);
        QApplication::processEvents();
        const double start = ThreadMicros();
        Press(&view, Qt::Key_End, {}, Qt::ControlModifier);
        QApplication::processEvents();
        samples.push_back(ThreadMicros() - start);
    }
    ReportPercentiles(state, samples);
    state.counters["line"] = view.CaretLine();
    JoinedLinesDocument().CloseViews();
}
BENCHMARK(BM_WrappedTextEnd)->Iterations(20)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace lum::bench

LUM_GUI_BENCHMARK_MAIN()
