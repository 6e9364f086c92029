// Typing into a 100 MB C source: one character with the repaint it causes, at the start,
// the middle and the end; and "/*" typed on line 1 of a source without comments while a
// second view shows the last page, which must come out in comment colours.

#include "view_bench_support.h"

#include "resources/command_ids.h"
#include "settings/app_settings.h"
#include "settings/options.h"

namespace lum::bench {
namespace {

void BM_TypedCharacterWithRepaint(benchmark::State& state) {
    BenchDocument& document = CSourceDocument();
    CLumView& view = document.AddView();
    const TextBuffer& text = document.Doc().Buffer();
    const TextPos where = state.range(0) == 0   ? 0
                          : state.range(0) == 1 ? text.LineStartOf(text.Length() / 2) + 4
                                                : text.Length();
    view.SetCaretAndSelection(where, kNoPos, kNoPos);
    Settle();
    ReportPercentiles(state, TimeTypedCharacters(state, view));
    state.counters["line"] = view.CaretLine();
    document.CloseViews();
}
BENCHMARK(BM_TypedCharacterWithRepaint)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The same in the middle of the text, without (0) and with (1) the line-number gutter and
// the caret's line in its own background, side by side in one run.
void BM_TypedCharacterBesideTheGutter(benchmark::State& state) {
    const bool on = state.range(0) != 0;
    g_options.m_lineNumbers = on;
    g_options.m_highlightCurrentLine = on;
    BenchDocument& document = CSourceDocument();
    CLumView& view = document.AddView();
    const TextBuffer& text = document.Doc().Buffer();
    view.SetCaretAndSelection(text.LineStartOf(text.Length() / 2) + 4, kNoPos, kNoPos);
    Settle();
    ReportPercentiles(state, TimeTypedCharacters(state, view));
    state.counters["gutter_width"] = view.GutterWidth();
    document.CloseViews();
    g_options = COptions();
}
BENCHMARK(BM_TypedCharacterBesideTheGutter)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// True when the view shows comment colours and no keyword colours: what a window shows
// when a comment opened far above it is never closed.
bool ShowsOnlyComments(CLumView& view) {
    const QImage image = view.viewport()->grab().toImage();
    auto near = [](QColor pixel, const Rgb& rgb) {
        return std::abs(pixel.red() - rgb.red) + std::abs(pixel.green() - rgb.green) +
                   std::abs(pixel.blue() - rgb.blue) <
               60;
    };
    const Rgb keyword = g_appSettings.m_colors[kColorCText].rgb;
    const Rgb comment = g_appSettings.m_colors[kColorComment].rgb;
    bool commentSeen = false;
    for (int y = view.LineHeight() / 2; y < image.height(); y += view.LineHeight())
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (near(pixel, keyword))
                return false;
            commentSeen |= near(pixel, comment);
        }
    return commentSeen;
}

void BM_CommentOpenedAboveSecondViewsLastPage(benchmark::State& state) {
    BenchDocument& document = CommentFreeDocument();
    CLumView& top = document.AddView();
    CLumView& bottom = document.AddView();
    Press(&bottom, Qt::Key_End, {}, Qt::ControlModifier);
    top.setFocus();
    Press(&top, Qt::Key_Home, {}, Qt::ControlModifier);
    // The user has been typing on line 1: the buffer's gap already stands there.
    Press(&top, Qt::Key_X, "x");
    Press(&top, Qt::Key_Backspace);
    Settle();
    std::vector<double> samples;
    int correct = 0;
    for (auto _ : state) {
        const double start = ThreadMicros();
        Press(&top, Qt::Key_Slash, "/");
        Press(&top, Qt::Key_Asterisk, "*");
        QApplication::processEvents();
        samples.push_back(ThreadMicros() - start);
        state.PauseTiming();
        correct += ShowsOnlyComments(bottom);
        Press(&top, Qt::Key_Backspace);
        Press(&top, Qt::Key_Backspace);
        QApplication::processEvents();
        correct -= ShowsOnlyComments(bottom);  // the keywords are back
        state.ResumeTiming();
    }
    ReportPercentiles(state, samples);
    state.counters["painted_correctly"] = static_cast<double>(correct) / static_cast<double>(state.iterations());
    document.CloseViews();
}
BENCHMARK(BM_CommentOpenedAboveSecondViewsLastPage)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lum::bench

LUM_GUI_BENCHMARK_MAIN()
