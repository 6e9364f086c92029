// Loading a 100 MB UTF-8 source: once with its encoding found from the bytes (the
// validity check included) and once with Windows-1252 forced, so no check runs. Both in
// the same run, so that the ratio compares like with like.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "settings/options.h"
#include "text/lum_doc.h"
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
void BM_LoadSameBytesAsWindows1252(benchmark::State& state) { Load(state, "windows-1252"); }

BENCHMARK(BM_LoadSameBytesAsWindows1252)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LoadUtf8Detected)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(Utf8File().c_str());
    return 0;
}
