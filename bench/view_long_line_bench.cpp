// A text of one single line, 1 MB or 100 MB long: End, Home, Ctrl+End and a character
// typed at the line's end, each with the repaint it causes. Three kinds of line: base64
// letters in a plain text file; the same with a tab and a character of several bytes
// every few dozen bytes; and the letters in a C source, whose view colours syntax.
// Each key is timed from a caret at the other end of the line, so that every sample
// scrolls the whole width of the line.

#include "view_bench_support.h"

namespace lum::bench {
namespace {

enum LineKind { kLetters, kTabsAndUtf8, kCSource };

std::string MakeLongLine(std::size_t size, LineKind kind) {
    static constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string line;
    line.reserve(size + 8);
    std::uint32_t seed = 12345;
    while (line.size() < size) {
        seed = seed * 1103515245u + 12345u;
        const std::uint32_t pick = seed >> 16;
        if (kind == kTabsAndUtf8 && pick % 47 == 0)
            line += '\t';
        else if (kind == kTabsAndUtf8 && pick % 53 == 0)
            line += pick % 2 == 0 ? "\xC3\xA9" : "\xE4\xB8\xAD";  // é and a wide CJK character
        else
            line += kBase64[pick % 64];
    }
    return line;
}

// One document at a time: the 100 MB ones are big.
BenchDocument& LongLineDocument(std::size_t size, LineKind kind) {
    static std::unique_ptr<BenchDocument> document;
    static std::size_t madeSize = 0;
    static int madeKind = -1;
    if (!document || madeSize != size || madeKind != kind) {
        document.reset();
        document = std::make_unique<BenchDocument>(MakeLongLine(size, kind));
        document->Doc().SetPathName(kind == kCSource ? "/tmp/lum-long-line.c" : "/tmp/lum-long-line.txt");
        // As a file of these bytes loads: they are valid UTF-8.
        document->Doc().SetEncoding(TextEncoding::Utf8);
        madeSize = size;
        madeKind = kind;
    }
    return *document;
}

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
};

// Times key presses (with their repaint), each after an untimed press of back.
void TimeKey(benchmark::State& state, Key key, Key back) {
    BenchDocument& document =
        LongLineDocument(static_cast<std::size_t>(state.range(0)) << 20, static_cast<LineKind>(state.range(1)));
    CLumView& view = document.AddView();
    std::vector<double> samples;
    for (auto _ : state) {
        Press(&view, back.key, {}, back.mods);
        QApplication::processEvents();
        const double start = ThreadMicros();
        Press(&view, key.key, {}, key.mods);
        QApplication::processEvents();
        samples.push_back(ThreadMicros() - start);
    }
    state.counters["first_us"] = samples.empty() ? 0 : samples.front();
    ReportPercentiles(state, samples);
    state.counters["column"] = view.CaretColumn();
    document.CloseViews();
}

void BM_End(benchmark::State& state) { TimeKey(state, {Qt::Key_End, {}}, {Qt::Key_Home, {}}); }
void BM_Home(benchmark::State& state) { TimeKey(state, {Qt::Key_Home, {}}, {Qt::Key_End, {}}); }
void BM_CtrlEnd(benchmark::State& state) {
    TimeKey(state, {Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier});
}

void BM_TypedAtLineEnd(benchmark::State& state) {
    BenchDocument& document =
        LongLineDocument(static_cast<std::size_t>(state.range(0)) << 20, static_cast<LineKind>(state.range(1)));
    CLumView& view = document.AddView();
    Press(&view, Qt::Key_End);
    QApplication::processEvents();
    const std::vector<double> samples = TimeTypedCharacters(state, view);
    state.counters["first_us"] = samples.empty() ? 0 : samples.front();
    ReportPercentiles(state, samples);
    state.counters["column"] = view.CaretColumn();
    // The next benchmark starts from the line as it was made.
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(state.iterations()); ++i)
        Press(&view, Qt::Key_Backspace);
    document.CloseViews();
}

void LongLineArgs(benchmark::internal::Benchmark* bench) {
    for (int megabytes : {1, 100})
        for (int kind : {kLetters, kTabsAndUtf8, kCSource})
            bench->Args({megabytes, kind});
    bench->ArgNames({"MB", "kind"})->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_End)->Apply(LongLineArgs);
BENCHMARK(BM_Home)->Apply(LongLineArgs);
BENCHMARK(BM_CtrlEnd)->Apply(LongLineArgs);
BENCHMARK(BM_TypedAtLineEnd)->Apply(LongLineArgs);

}  // namespace
}  // namespace lum::bench

LUM_GUI_BENCHMARK_MAIN()
