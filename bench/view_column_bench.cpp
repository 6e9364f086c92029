// Typing into a rectangular selection of no width over twenty lines of a 100 MB C source:
// one character put on every line with the repaint it causes, at the start, the middle
// and the end of the text, beside one character typed at a single caret there
// (view_typing_bench). The block's lines are counted from the caret's line, so the place
// in the text should not show in the figures.

#include "view_bench_support.h"

#include "resources/command_ids.h"

namespace lum::bench {
namespace {

constexpr int kBlockLines = 20;

void BM_TypedCharacterOnTwentyLines(benchmark::State& state) {
    BenchDocument& document = CSourceDocument();
    CLumView& view = document.AddView();
    const TextBuffer& text = document.Doc().Buffer();
    const TextPos where = state.range(0) == 0   ? 0
                          : state.range(0) == 1 ? text.LineStartOf(text.Length() / 2)
                                                : text.MoveLines(text.LineStartOf(text.Length()), -kBlockLines);
    view.SetCaretAndSelection(where, kNoPos, kNoPos);
    for (int i = 1; i < kBlockLines; ++i)
        view.OnCommand(cmd::kColumnDown);
    Settle();
    ReportPercentiles(state, TimeTypedCharacters(state, view));
    state.counters["line"] = view.CaretLine();
    document.CloseViews();
}
BENCHMARK(BM_TypedCharacterOnTwentyLines)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
}  // namespace lum::bench

LUM_GUI_BENCHMARK_MAIN()
