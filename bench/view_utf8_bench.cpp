// A 100 MB UTF-8 source with about one character in eight outside ASCII: a typed
// character with its repaint at the start, the middle and the end; a full paint of 60
// rows; Down and a typed character.

#include "utf8_text.h"
#include "view_bench_support.h"

namespace lum::bench {
namespace {

BenchDocument& Utf8Document() {
    static BenchDocument document(MakeUtf8CText(kBigText));
    document.Doc().SetEncoding(TextEncoding::Utf8);
    return document;
}

TextPos Where(const TextBuffer& text, std::int64_t place) {
    return place == 0 ? 0 : place == 1 ? text.LineStartOf(text.Length() / 2) + 4 : text.Length();
}

void BM_Utf8TypedCharacterWithRepaint(benchmark::State& state) {
    BenchDocument& document = Utf8Document();
    CLumView& view = document.AddView();
    view.SetCaretAndSelection(Where(document.Doc().Buffer(), state.range(0)), kNoPos, kNoPos);
    Settle();
    const QString typed = QString::fromUtf8("\xC3\xA9");
    std::vector<double> samples;
    for (auto _ : state) {
        const double start = ThreadMicros();
        Press(&view, Qt::Key_unknown, typed);
        QApplication::processEvents();
        samples.push_back(ThreadMicros() - start);
    }
    ReportPercentiles(state, samples);
    document.CloseViews();
}
BENCHMARK(BM_Utf8TypedCharacterWithRepaint)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_Utf8FullPaint(benchmark::State& state) {
    BenchDocument& document = Utf8Document();
    CLumView& view = document.AddView();
    const std::int32_t lines = document.Doc().Buffer().LineBreaks() + 1;
    view.GotoLine(state.range(0) == 0 ? 1 : state.range(0) == 1 ? lines / 2 : lines - kWindowRows + 1);
    view.viewport()->repaint();
    TimeFullRepaints(state, view);
    document.CloseViews();
}
BENCHMARK(BM_Utf8FullPaint)->Arg(0)->Arg(1)->Arg(2)->Iterations(500)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Arg 0: the caret moves down inside the window (put back on its top row, untimed, before
// it would reach the last); Arg 1: the caret is on the last row, so every Down also scrolls
// the window a line, which moves the window's pixels in the backing store.
void BM_Utf8DownAndType(benchmark::State& state) {
    BenchDocument& document = Utf8Document();
    CLumView& view = document.AddView();
    const bool scrolls = state.range(0) == 1;
    const TextPos start = Where(document.Doc().Buffer(), 1);
    view.SetCaretAndSelection(start, kNoPos, kNoPos);
    Settle();
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        const std::int32_t row = (view.CaretY() / view.LineHeight());
        if (!scrolls && row >= kWindowRows - 2)
            view.GotoLine(view.CaretLine() + 1);
        QApplication::processEvents();
        state.ResumeTiming();
        const double begin = ThreadMicros();
        Press(&view, Qt::Key_Down);
        Press(&view, Qt::Key_X, "x");
        samples.push_back(ThreadMicros() - begin);
    }
    ReportPercentiles(state, samples);
    document.CloseViews();
}
BENCHMARK(BM_Utf8DownAndType)->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace lum::bench

LUM_GUI_BENCHMARK_MAIN()
