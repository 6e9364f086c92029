// How fast a tool's output is read: 100 MB of what make and gcc print for a failing
// build, appended in the pieces a pipe gives (64 KB), split into lines, each read for a
// place, kept up to the output limit. On one core. Target: at least 100 MB/s.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "bench_support.h"
#include "tools/build_output.h"

namespace {

constexpr std::size_t kOutputBytes = std::size_t{100} << 20;
constexpr std::size_t kPipeChunk = 64 << 10;

const std::string& Output() {
    static const std::string output = lum::bench::MakeCompilerOutput(kOutputBytes);
    return output;
}

void BM_ReadCompilerOutput(benchmark::State& state) {
    const std::string& bytes = Output();
    std::size_t messages = 0;
    std::size_t kept = 0;
    for (auto _ : state) {
        lum::BuildOutput output;
        output.Start("/home/user/project");
        for (std::size_t at = 0; at < bytes.size(); at += kPipeChunk)
            output.Append(std::string_view(bytes).substr(at, kPipeChunk));
        output.Finish();
        messages = output.MessageCount();
        kept = output.KeptBytes();
        benchmark::DoNotOptimize(messages);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    state.counters["kept_MB"] = static_cast<double>(kept) / (1 << 20);
    state.counters["messages_kept"] = static_cast<double>(messages);
}
BENCHMARK(BM_ReadCompilerOutput)->Unit(benchmark::kMillisecond)->MinTime(2);

// Reading the lines alone, without keeping them: the recogniser's own speed.
void BM_RecogniseLines(benchmark::State& state) {
    const std::string_view bytes = Output();
    std::size_t places = 0;
    for (auto _ : state) {
        lum::BuildLineReader reader;
        places = 0;
        for (std::size_t at = 0; at < bytes.size();) {
            std::size_t end = bytes.find('\n', at);
            if (end == std::string_view::npos)
                end = bytes.size();
            places += reader.Read(bytes.substr(at, end - at)).place.has_value();
            at = end + 1;
        }
        benchmark::DoNotOptimize(places);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    state.counters["places"] = static_cast<double>(places);
}
BENCHMARK(BM_RecogniseLines)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
