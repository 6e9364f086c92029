// Loading files into documents, against the least a program can do with a file: read it
// into a page-aligned buffer and look at every byte once. Also the memory a loaded
// document costs beyond the text itself.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "text/lum_doc.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

std::vector<std::string> g_files;  // removed when the run ends

// A file of about size bytes of C lines, written in slices so that the text is never
// held in memory whole.
std::string MakeFile(std::size_t size, const char* eol, const char* name) {
    const std::string slice = lum::bench::MakeCText(4 * kMiB, eol);
    std::string path = lum::bench::WriteTempFile(slice, name);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    for (std::size_t written = slice.size(); written < size; written += slice.size())
        out.write(slice.data(), static_cast<std::streamsize>(slice.size()));
    g_files.push_back(path);
    return path;
}

// As MakeFile, with one line in every nth ending in CR LF and the others in LF alone.
std::string MakeMixedFile(std::size_t size, int nth, const char* name) {
    const std::string lf = lum::bench::MakeCText(4 * kMiB, "\n");
    std::string slice;
    slice.reserve(lf.size() + lf.size() / 20);
    int line = 0;
    for (char c : lf) {
        if (c == '\n' && ++line % nth == 0)
            slice += '\r';
        slice += c;
    }
    std::string path = lum::bench::WriteTempFile(slice, name);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    for (std::size_t written = slice.size(); written < size; written += slice.size())
        out.write(slice.data(), static_cast<std::streamsize>(slice.size()));
    g_files.push_back(path);
    return path;
}

const std::string& MixedFile(int nth) {
    static const std::string tenth = MakeMixedFile(100 * kMiB, 10, "100mb-mixed10.txt");
    static const std::string half = MakeMixedFile(100 * kMiB, 2, "100mb-mixed2.txt");
    return nth == 2 ? half : tenth;
}

const std::string& LfFile() {
    static const std::string path = MakeFile(100 * kMiB, "\n", "100mb-lf.txt");
    return path;
}

const std::string& CrLfFile() {
    static const std::string path = MakeFile(100 * kMiB, "\r\n", "100mb-crlf.txt");
    return path;
}

std::size_t FileSize(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return static_cast<std::size_t>(st.st_size);
}

void OpenDocument(benchmark::State& state, const std::string& path) {
    lum::CLumDoc doc;
    for (auto _ : state) {
        bool loaded = doc.OnOpenDocument(path);
        benchmark::DoNotOptimize(loaded);
        benchmark::DoNotOptimize(doc.Buffer().LineBreaks());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize(path)));
}

// read() into a page-aligned buffer, then one memchr pass over all of it. A fresh buffer
// per load gets the same huge-page advice as a new text block and pays the same page
// faults; a warm buffer, reused from load to load, is the floor no loader can pass.
void PlainRead(benchmark::State& state, const std::string& path, bool warmBuffer) {
    const std::size_t size = FileSize(path);
    const std::size_t rounded = (size + 4095) / 4096 * 4096;
    char* kept = warmBuffer ? static_cast<char*>(std::aligned_alloc(4096, rounded)) : nullptr;
    for (auto _ : state) {
        char* buffer = kept;
        if (buffer == nullptr) {
            buffer = static_cast<char*>(std::aligned_alloc(4096, rounded));
            ::madvise(buffer, rounded, MADV_HUGEPAGE);
        }
        int fd = ::open(path.c_str(), O_RDONLY);
        std::size_t total = 0;
        while (total < size) {
            ssize_t n = ::read(fd, buffer + total, size - total);
            if (n <= 0)
                break;
            total += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(std::memchr(buffer, 26, total));
        benchmark::ClobberMemory();
        if (buffer != kept)
            std::free(buffer);
    }
    std::free(kept);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_OpenDocumentLf(benchmark::State& state) { OpenDocument(state, LfFile()); }
// A file of both kinds: one CR LF line in ten, or every other line (the most marks a file
// can have: half its lines).
void BM_OpenDocumentMixed(benchmark::State& state) { OpenDocument(state, MixedFile(static_cast<int>(state.range(0)))); }
void BM_OpenDocumentCrLf(benchmark::State& state) { OpenDocument(state, CrLfFile()); }
void BM_PlainReadLf(benchmark::State& state) { PlainRead(state, LfFile(), false); }
void BM_PlainReadCrLf(benchmark::State& state) { PlainRead(state, CrLfFile(), false); }
void BM_PlainReadWarmBufferLf(benchmark::State& state) { PlainRead(state, LfFile(), true); }
void BM_PlainReadWarmBufferCrLf(benchmark::State& state) { PlainRead(state, CrLfFile(), true); }

BENCHMARK(BM_PlainReadLf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadWarmBufferLf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDocumentLf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadCrLf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadWarmBufferCrLf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDocumentCrLf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDocumentMixed)->Arg(10)->Arg(2)->Unit(benchmark::kMillisecond);

// Edits at the start of a 100 MB file whose every other line ends in CR LF, each of which
// moves every mark after it: a typed character, and a marked line feed deleted and put
// back by undo.
void BM_EditAtTheStartOfAMixedDocument(benchmark::State& state) {
    lum::CLumDoc doc;
    if (!doc.OnOpenDocument(MixedFile(2))) {
        state.SkipWithError("the mixed file did not load");
        return;
    }
    const lum::TextPos lineFeed = doc.LineEndMarks().Positions().front();
    const bool typing = state.range(0) == 0;
    std::int32_t line = 0;
    for (auto _ : state) {
        if (typing) {
            benchmark::DoNotOptimize(doc.InsertChar(0, 'x', 1));
        } else {
            doc.DeleteChar(lineFeed, 1);
            doc.Undo(line);
        }
    }
    state.counters["marks"] = static_cast<double>(doc.LineEndMarks().Count());
    state.SetLabel(typing ? "typing" : "line feed deleted and undone");
}

BENCHMARK(BM_EditAtTheStartOfAMixedDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Resident memory of a document holding a 500 MB file, beyond the program with an empty
// document, as a multiple of the file size (target: at most 1.05).
void BM_MemoryOf500MbDocument(benchmark::State& state) {
    const std::string path =
        MakeFile(500 * kMiB, state.range(0) ? "\r\n" : "\n", state.range(0) ? "500mb-crlf.txt" : "500mb-lf.txt");
    const double fileSize = static_cast<double>(FileSize(path));
    double ratio = 0;
    for (auto _ : state) {
        lum::CLumDoc doc;
        doc.OnNewDocument();
        const double before = static_cast<double>(lum::bench::ResidentBytes());
        doc.OnOpenDocument(path);
        const double after = static_cast<double>(lum::bench::ResidentBytes());
        ratio = (after - before) / fileSize;
    }
    state.counters["rss_over_file"] = ratio;
    state.counters["file_mb"] = fileSize / kMiB;
    std::remove(path.c_str());
}

BENCHMARK(BM_MemoryOf500MbDocument)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first typed character after loading a 1 GB file, at its end and at its start
// (target: at most 50 ms each). Each round loads the file afresh, untimed.
void BM_FirstInsertCharAfter1GbLoad(benchmark::State& state) {
    static const std::string path = MakeFile(1024 * kMiB, "\n", "1gb-lf.txt");
    const bool atStart = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<lum::CLumDoc>();
        if (!doc->OnOpenDocument(path)) {
            state.SkipWithError("the 1 GB file did not load");
            break;
        }
        const lum::TextPos at = atStart ? 0 : doc->Buffer().Length();
        state.ResumeTiming();
        benchmark::DoNotOptimize(doc->InsertChar(at, 'x', 1));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetLabel(atStart ? "at the start" : "at the end");
}

BENCHMARK(BM_FirstInsertCharAfter1GbLoad)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& path : g_files)
        std::remove(path.c_str());
    return 0;
}
