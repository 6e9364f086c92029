#pragma once
// Shared pieces of the view benchmarks: a QApplication on the offscreen platform, a
// 100 MB C source with its views, CPU time per operation and its percentiles.

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "text/lum_doc.h"
#include "view/lum_view.h"

namespace lum::bench {

inline constexpr std::size_t kBigText = 100u << 20;
inline constexpr int kWindowRows = 60;

// CPU time of the calling thread in microseconds.
inline double ThreadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The text with every comment marker blanked out, so that a backward comment scan
// finds nothing and runs to the start.
inline std::string WithoutComments(std::string text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if ((text[i] == '/' && text[i + 1] == '*') || (text[i] == '*' && text[i + 1] == '/'))
            text[i] = text[i + 1] = ' ';
    }
    return text;
}

inline void Settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

inline void Press(QWidget* target, Qt::Key key, const QString& text = {}, Qt::KeyboardModifiers mods = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

// One document of a generated C source with views of 60 rows.
class BenchDocument {
public:
    explicit BenchDocument(const std::string& text) {
        m_doc.Buffer().Assign(text);
        m_doc.SetPathName("/tmp/lum-bench.c");
    }
    CLumDoc& Doc() { return m_doc; }

    CLumView& AddView() {
        m_views.push_back(std::make_unique<CLumView>(m_doc));
        CLumView& view = *m_views.back();
        view.OnInitialUpdate();
        view.resize(640, 400);
        view.show();
        Settle();
        const int frame = view.height() - view.viewport()->height();
        view.resize(640, kWindowRows * view.LineHeight() + frame);
        view.activateWindow();
        view.setFocus();
        Settle();
        return view;
    }
    void CloseViews() { m_views.clear(); }

private:
    CLumDoc m_doc;
    std::vector<std::unique_ptr<CLumView>> m_views;
};

// The generated 100 MB C source, made once per program.
inline BenchDocument& CSourceDocument() {
    static BenchDocument document(MakeCText(kBigText));
    return document;
}

// The same without comments: a "/*" typed on line 1 turns every later line into comment,
// and nothing between stops the look back for it.
inline BenchDocument& CommentFreeDocument() {
    static BenchDocument document(WithoutComments(MakeCText(kBigText)));
    return document;
}

// Median, 99th percentile and maximum of the samples, as counters in microseconds.
inline void ReportPercentiles(benchmark::State& state, std::vector<double> samples) {
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    auto at = [&samples](double q) {
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * static_cast<double>(samples.size())))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = samples.back();
}

// Times one full repaint of the view per round and reports the percentiles.
inline void TimeFullRepaints(benchmark::State& state, CLumView& view) {
    std::vector<double> samples;
    for (auto _ : state) {
        const double start = ThreadMicros();
        view.viewport()->repaint();
        samples.push_back(ThreadMicros() - start);
    }
    ReportPercentiles(state, samples);
}

// Times one typed "x" with the repaint it causes per round.
inline std::vector<double> TimeTypedCharacters(benchmark::State& state, CLumView& view) {
    std::vector<double> samples;
    for (auto _ : state) {
        const double start = ThreadMicros();
        Press(&view, Qt::Key_X, "x");
        QApplication::processEvents();
        samples.push_back(ThreadMicros() - start);
    }
    return samples;
}

inline int RunGuiBenchmarks(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace lum::bench

#define LUM_GUI_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return lum::bench::RunGuiBenchmarks(argc, argv); }
