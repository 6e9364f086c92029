// Cutting the requests a later start hands over from the bytes of its connection: the
// longest request the reader takes (1 MB) arriving in pieces of 16 bytes to 64 KiB, and a
// stream of short requests. Each byte is looked at once, so the rate stays the same for
// every piece size (a reader that joined and searched the whole buffer at each piece took
// 260 s for 400 MB).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/request_reader.h"

namespace {

void BM_LongestRequestInPieces(benchmark::State& state) {
    const std::size_t pieceSize = static_cast<std::size_t>(state.range(0));
    const std::string request = std::string(lum::RequestReader::kMaxRequestBytes, 'x') + '\0';
    for (auto _ : state) {
        lum::RequestReader reader;
        std::vector<std::string> requests;
        for (std::size_t at = 0; at < request.size(); at += pieceSize)
            reader.Take(std::string_view(request).substr(at, pieceSize), requests);
        benchmark::DoNotOptimize(requests.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.size()));
}
BENCHMARK(BM_LongestRequestInPieces)->Arg(16)->Arg(4096)->Arg(65536);

void BM_ShortRequests(benchmark::State& state) {
    std::string stream;
    while (stream.size() < (std::size_t{8} << 20))
        stream += std::string("open(/home/user/src/file.c)") + '\0';
    for (auto _ : state) {
        lum::RequestReader reader;
        std::vector<std::string> requests;
        for (std::size_t at = 0; at < stream.size(); at += 65536)
            reader.Take(std::string_view(stream).substr(at, 65536), requests);
        benchmark::DoNotOptimize(requests.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ShortRequests);

}  // namespace

BENCHMARK_MAIN();
