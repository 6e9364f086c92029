// Colours by grammar: a typed character with its repaint in a 1 MB Python file and a 1 MB
// Makefile, coloured and plain in the same run; and the first parse of a 10 MB Python
// file on the worker, beside loading it plain: its time, the memory tree-sitter holds and
// the longest the event loop waited meanwhile.

#include <chrono>

#include "view_bench_support.h"

#include "settings/app_settings.h"
#include "syntax/doc_coloring.h"
#include "syntax/parse_budget.h"

namespace lum::bench {
namespace {

constexpr const char* kPythonBlock = R"(class Counter:
    """Counts what it is given."""

    LIMIT = 0x1F

    def count(self, items, start=0):
        total = start
        for item in items:
            if item is not None and len(item) > 2:
                total += int(item[1:], 16) * 3
        return f"{total} items", True

)";

constexpr const char* kMakeBlock = R"(# Objects of one part.
CFLAGS += -O2 -Wall
part_OBJS := $(patsubst %.c,%.o,$(wildcard part/*.c))

part.a: $(part_OBJS)
	$(AR) rcs $@ $^

ifeq ($(DEBUG),1)
CFLAGS += -g
endif

)";

std::string Repeated(const char* block, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 1024);
    while (text.size() < bytes)
        text += block;
    return text;
}

// Processes events until the view's colours are in (false after 60 s).
bool AwaitColours(CLumView& view) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (view.TreeColoring() != nullptr && !view.TreeColoring()->Settled()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Sample {
    const char* path;
    const char* block;
};
constexpr Sample kSamples[] = {{"/tmp/lum-bench.py", kPythonBlock}, {"/tmp/Makefile", kMakeBlock}};

// Arguments: the sample (0 Python, 1 Makefile) and whether colouring is on.
void BM_TypedCharacterWithRepaint(benchmark::State& state) {
    const Sample& sample = kSamples[state.range(0)];
    const bool coloured = state.range(1) != 0;
    g_appSettings.m_colorMode = coloured;
    BenchDocument document(Repeated(sample.block, 1u << 20));
    document.Doc().SetPathName(sample.path);
    CLumView& view = document.AddView();
    if (coloured && (view.TreeColoring() == nullptr || !AwaitColours(view))) {
        state.SkipWithError("the colours did not come");
        return;
    }
    const TextBuffer& text = document.Doc().Buffer();
    view.SetCaretAndSelection(text.LineStartOf(text.Length() / 2) + 4, kNoPos, kNoPos);
    Settle();
    ReportPercentiles(state, TimeTypedCharacters(state, view));
    state.counters["coloured"] = view.TreeColoring() != nullptr;
    document.CloseViews();
    g_appSettings.m_colorMode = true;
}
BENCHMARK(BM_TypedCharacterWithRepaint)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

double MillisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_FirstParseOf10MBPython(benchmark::State& state) {
    const std::string text = Repeated(kPythonBlock, 10u << 20);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            CLumDoc plain;
            plain.Buffer().Assign(text);
            state.counters["plain_load_ms"] = MillisSince(start);
        }
        const std::int64_t before = TreeSitterBytes();
        BenchDocument document(text);
        document.Doc().SetPathName("/tmp/lum-bench.py");
        start = std::chrono::steady_clock::now();
        CLumView& view = document.AddView();
        state.counters["view_shown_ms"] = MillisSince(start);
        // The loop goes round while the worker parses; its longest round is the longest
        // the user's keys would wait.
        double longest = 0;
        while (view.TreeColoring() != nullptr && !view.TreeColoring()->Settled()) {
            const auto round = std::chrono::steady_clock::now();
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            longest = std::max(longest, MillisSince(round));
        }
        state.counters["first_parse_ms"] = MillisSince(start);
        state.counters["longest_stall_ms"] = longest;
        state.counters["tree_MB"] = static_cast<double>(TreeSitterBytes() - before) / (1 << 20);
        state.counters["coloured"] =
            view.TreeColoring() != nullptr && view.TreeColoring()->State() == ColoringState::Coloured;
        document.CloseViews();
    }
}
BENCHMARK(BM_FirstParseOf10MBPython)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lum::bench

LUM_GUI_BENCHMARK_MAIN()
