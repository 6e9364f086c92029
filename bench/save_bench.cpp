// Saving a 100 MB document the safe way (a fresh file beside it, flushed, renamed over the
// old one, the folder flushed; with and without a backup), against the same bytes put
// down by a plain write + fsync + rename into a fresh file in the same run. The safe path
// may cost at most 1.2 times the plain one.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "settings/options.h"
#include "text/lum_doc.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

struct Fixture {
    std::string text = lum::bench::MakeCText(100 * kMiB, "\n");
    std::string path = lum::bench::WriteTempFile(text, "save-100mb.txt");
    lum::CLumDoc doc;
    Fixture() { doc.OnOpenDocument(path); }
    ~Fixture() {
        std::remove(path.c_str());
        std::remove((path.substr(0, path.rfind('.')) + ".BAK").c_str());
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_PlainWriteFsyncRename(benchmark::State& state) {
    Fixture& f = Shared();
    const std::string fresh = f.path + ".plain";
    for (auto _ : state) {
        int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const char* data = f.text.data();
        std::size_t left = f.text.size();
        while (left > 0) {
            ssize_t n = ::write(fd, data, left);
            if (n <= 0)
                break;
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        ::fsync(fd);
        ::close(fd);
        std::rename(fresh.c_str(), f.path.c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
}

void BM_SafeSave(benchmark::State& state) {
    Fixture& f = Shared();
    lum::g_options.m_backup = state.range(0) != 0;
    for (auto _ : state) {
        f.doc.SetModifiedFlag();
        bool saved = f.doc.OnSaveDocument(f.path);
        benchmark::DoNotOptimize(saved);
    }
    lum::g_options.m_backup = false;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
}

// The same text with every other line ending in CR LF: the most line ends of the other kind
// a file can have.
void BM_SafeSaveMixed(benchmark::State& state) {
    static const std::string text = [] {
        std::string lf = lum::bench::MakeCText(100 * kMiB, "\n");
        std::string mixed;
        mixed.reserve(lf.size() + lf.size() / 60);
        bool odd = false;
        for (char c : lf) {
            if (c == '\n' && (odd = !odd))
                mixed += '\r';
            mixed += c;
        }
        return mixed;
    }();
    const std::string path = lum::bench::WriteTempFile(text, "save-100mb-mixed.txt");
    lum::g_options.m_backup = false;
    {
        lum::CLumDoc doc;
        doc.OnOpenDocument(path);
        for (auto _ : state) {
            doc.SetModifiedFlag();
            bool saved = doc.OnSaveDocument(path);
            benchmark::DoNotOptimize(saved);
        }
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_PlainWriteFsyncRename)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SafeSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SafeSaveMixed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWriteFsyncRename)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
