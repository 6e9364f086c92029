// Commands that change many places of the text at once, with a second view of the same
// document showing the end of the text: indenting a run of lines (Alt+Right, then
// Alt+Left to take it back) and changing the case of a selection of 1 MB (upper, then
// lower). Every view and the painter's comment cache follow each change.

#include "view_bench_support.h"

#include "resources/command_ids.h"

namespace lum::bench {
namespace {

BenchDocument& TenMegabyteDocument() {
    static BenchDocument document(MakeCText(10u << 20));
    return document;
}

void BM_IndentLinesWithTwoViews(benchmark::State& state) {
    BenchDocument& document = TenMegabyteDocument();
    CLumView& editing = document.AddView();
    CLumView& other = document.AddView();
    Press(&other, Qt::Key_End, {}, Qt::ControlModifier);
    const TextBuffer& text = document.Doc().Buffer();
    const auto lines = static_cast<std::int32_t>(state.range(0));
    const TextPos end = text.MoveLines(0, lines);
    editing.setFocus();
    Settle();
    std::vector<double> samples;
    for (auto _ : state) {
        editing.SetCaretAndSelection(0, 0, end);
        const double start = ThreadMicros();
        editing.OnCommand(cmd::kIndent);
        QApplication::processEvents();
        samples.push_back(ThreadMicros() - start);
        state.PauseTiming();
        editing.SetCaretAndSelection(0, 0, text.MoveLines(0, lines));
        editing.OnCommand(cmd::kUnindent);
        QApplication::processEvents();
        document.Doc().ClearUndoHistory();
        state.ResumeTiming();
    }
    ReportPercentiles(state, samples);
    document.CloseViews();
}
BENCHMARK(BM_IndentLinesWithTwoViews)
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ChangeCaseOfAMegabyteWithTwoViews(benchmark::State& state) {
    BenchDocument& document = TenMegabyteDocument();
    CLumView& editing = document.AddView();
    CLumView& other = document.AddView();
    Press(&other, Qt::Key_End, {}, Qt::ControlModifier);
    editing.setFocus();
    Settle();
    std::vector<double> samples;
    bool upper = true;
    for (auto _ : state) {
        editing.SetCaretAndSelection(0, 0, 1 << 20);
        const double start = ThreadMicros();
        editing.OnCommand(upper ? cmd::kUppercase : cmd::kLowercase);
        QApplication::processEvents();
        samples.push_back(ThreadMicros() - start);
        upper = !upper;
    }
    ReportPercentiles(state, samples);
    document.Doc().ClearUndoHistory();
    document.CloseViews();
}
BENCHMARK(BM_ChangeCaseOfAMegabyteWithTwoViews)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lum::bench

LUM_GUI_BENCHMARK_MAIN()
