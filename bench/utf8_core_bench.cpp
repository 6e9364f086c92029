// A 100 MB UTF-8 source in the core. Loading it: once with its encoding found from the
// bytes (the validity check included) and once with Windows-1252 forced, so no check runs,
// both in the same run so that the ratio compares like with like; the check alone in
// memory. And a Down key with a typed character, as in a UTF-8 document.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "settings/options.h"
#include "text/lum_doc.h"
#include "text/utf8.h"
#include "utf8_text.h"

namespace {

const std::string& Utf8File() {
    static const std::string path = lum::bench::WriteTempFile(lum::bench::MakeUtf8CText(100u << 20), "100mb-utf8.c");
    return path;
}

void Load(benchmark::State& state, const char* encoding) {
    const std::string& path = Utf8File();
    lum::g_options.m_encoding = encoding;
    lum::CLumDoc doc;
    for (auto _ : state) {
        bool loaded = doc.OnOpenDocument(path);
        benchmark::DoNotOptimize(loaded);
    }
    struct stat st {};
    ::stat(path.c_str(), &st);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * st.st_size);
    state.counters["utf8"] = doc.Encoding() == lum::TextEncoding::Utf8 ? 1 : 0;
    lum::g_options.m_encoding = "auto";
}

void BM_LoadUtf8Detected(benchmark::State& state) { Load(state, "auto"); }

// The validity check alone on the same bytes in memory, beside one memchr pass over them:
// what the check adds to a load, without the disk and the page faults.
void BM_Utf8ValidityAlone(benchmark::State& state) {
    static const std::string text = lum::bench::MakeUtf8CText(100u << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(lum::utf8::IsValid(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
void BM_MemchrPassAlone(benchmark::State& state) {
    static const std::string text = lum::bench::MakeUtf8CText(100u << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memchr(text.data(), 26, text.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
void BM_LoadSameBytesAsWindows1252(benchmark::State& state) { Load(state, "windows-1252"); }

// Down (MoveLines by one, PositionOfColumn through the line's characters) and "é" typed
// there, 1000 times from the middle of the text.
void BM_Utf8DownThenType(benchmark::State& state) {
    std::vector<double> rounds;
    for (auto _ : state) {
        state.PauseTiming();
        lum::g_options.m_encoding = "auto";
        lum::CLumDoc doc;
        doc.OnOpenDocument(Utf8File());
        lum::TextBuffer& buffer = doc.Buffer();
        lum::TextPos p = buffer.LineStartOf(buffer.Length() / 2);
        rounds.clear();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            const auto start = std::chrono::steady_clock::now();
            p = buffer.MoveLines(p, 1);
            buffer.PositionOfColumn(p, 12);
            doc.InsertVerbatim(p, "\xC3\xA9", 1);
            rounds.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(rounds.begin(), rounds.end());
    state.counters["median_us"] = rounds[rounds.size() / 2];
    state.counters["p99_us"] = rounds[rounds.size() * 99 / 100];
}

BENCHMARK(BM_LoadSameBytesAsWindows1252)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LoadUtf8Detected)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Utf8ValidityAlone)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MemchrPassAlone)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Utf8DownThenType)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(Utf8File().c_str());
    return 0;
}
