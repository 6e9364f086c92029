// Find in files over 2000 generated C files of about 100 KB (200 MB in one directory),
// and over one file that makes the backtracking matcher work hard, against GNU grep over
// the same files in the same run. Both run on one core, both write
// their hit lines to a file. Each benchmark reports lum's and grep's median times and their
// ratio; the hit counts of both must agree.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/platform_paths.h"
#include "search/file_search.h"

extern char** environ;

namespace {

constexpr int kFiles = 2000;
constexpr std::size_t kFileBytes = 100 * 1024;
constexpr int kRareEvery = 20000;      // lines per rare literal
constexpr int kFrequentEvery = 1000;   // lines per frequent literal
constexpr int kRounds = 5;

using Clock = std::chrono::steady_clock;

// Source-like lines of varying length and content.
class CSourceGenerator {
public:
    std::string Line() {
        static const char* const kWords[] = {
            "int", "static", "const", "char", "*buffer", "=", "return", "if", "(count", ">", "0)",
            "for", "(i", "<", "length;", "++i)", "{", "}", "value", "+=", "table[i];", "struct",
            "node", "->next", "NULL;", "/*", "comment", "*/", "printf(\"%d\\n\",", "total);",
            "size_t", "offset", "memcpy(dest,", "src,", "n);", "while", "(p", "!=", "end)",
        };
        std::string line(m_random() % 4 * 4, ' ');
        const int words = 2 + static_cast<int>(m_random() % 9);
        for (int i = 0; i < words; ++i) {
            line += kWords[m_random() % std::size(kWords)];
            line += ' ';
        }
        ++m_lines;
        if (m_random() % kRareEvery == 0)
            line += m_random() % 2 ? "NEEDLE_x marks 7 spots" : "NEEDLE_x here";
        if (m_random() % kFrequentEvery == 0)
            line += "counter_total";
        line += '\n';
        return line;
    }

private:
    std::mt19937 m_random{2024};
    long m_lines = 0;
};

// A generated folder of files, removed at exit.
class CTree {
public:
    // files names and texts: makeText(index) gives the text of file index.
    template <typename MakeText>
    CTree(int files, MakeText makeText) {
        std::string pattern = lum::TempDirectory() + "/lum-fif-bench-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
        for (int f = 0; f < files; ++f) {
            char name[32];
            std::snprintf(name, sizeof name, "file%04d.c", f);
            const std::string text = makeText(f);
            FILE* out = std::fopen((m_path + "/" + name).c_str(), "wb");
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
            m_names.push_back(name);
        }
        m_output = m_path + ".out";
    }
    ~CTree() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        std::filesystem::remove(m_output, ignored);
    }

    const std::string& Path() const { return m_path; }
    const std::vector<std::string>& Names() const { return m_names; }
    const std::string& Output() const { return m_output; }

private:
    std::string m_path;
    std::string m_output;
    std::vector<std::string> m_names;
};

// 2000 source files of about 100 KB.
CTree& Tree() {
    static CSourceGenerator generator;
    static CTree tree(kFiles, [](int) {
        std::string text;
        text.reserve(kFileBytes + 128);
        while (text.size() < kFileBytes)
            text += generator.Line();
        return text;
    });
    return tree;
}

// One file of 200 lines of 500 "a" and "cb": every line makes «a*a*a*a*a*b» backtrack
// through all its a's before the match at the "b".
CTree& BacktrackingTree() {
    static CTree tree(1, [](int) {
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += std::string(500, 'a') + "cb\n";
        return text;
    });
    return tree;
}

// Writes every hit line to a file, as grep writes its output.
class CFileSink final : public lum::IFileSearchSink {
public:
    explicit CFileSink(const std::string& path) : m_out(std::fopen(path.c_str(), "wb")) {
        std::setvbuf(m_out, nullptr, _IOFBF, 1 << 16);
    }
    ~CFileSink() override { std::fclose(m_out); }

    void OnHit(const lum::FileSearchHit& hit) override {
        m_line = lum::FormatHitLine(hit);
        std::fwrite(m_line.data(), 1, m_line.size(), m_out);
        ++m_hits;
    }
    long Hits() const { return m_hits; }

private:
    FILE* m_out;
    std::string m_line;
    long m_hits = 0;
};

long CountLines(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    long lines = 0;
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        lines += std::count(buffer, buffer + n, '\n');
    std::fclose(in);
    return lines;
}

// Runs grep with the options and the pattern over every file of the tree, output to a file,
// in the C locale (bytes, as lum reads them). Returns its time in seconds.
double RunGrep(const CTree& tree, const std::vector<std::string>& options, const std::string& pattern) {
    std::vector<std::string> words = {"grep"};
    words.insert(words.end(), options.begin(), options.end());
    words.push_back("--");
    words.push_back(pattern);
    for (const std::string& name : tree.Names())
        words.push_back(tree.Path() + "/" + name);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"LC_ALL=C", "PATH=/usr/bin:/bin"};
    std::vector<char*> envp = {env[0].data(), env[1].data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, tree.Output().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// lum and grep in turn, kRounds times; lum's times are the benchmark's, grep's the counter.
void CompareWithGrep(benchmark::State& state, const CTree& tree, const lum::FindInFilesRequest& request,
                     const std::vector<std::string>& grepOptions, const std::string& grepPattern) {
    lum::FindInFilesRequest inTree = request;
    inTree.m_directories = tree.Path();
    std::vector<double> lumTimes, grepTimes;
    long lumHits = 0, grepHits = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            CFileSink sink(tree.Output());
            lum::FindInFiles(inTree, sink);
            lumHits = sink.Hits();
        }
        const double lumSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(lumSeconds);
        lumTimes.push_back(lumSeconds);
        grepTimes.push_back(RunGrep(tree, grepOptions, grepPattern));
        grepHits = CountLines(tree.Output());
    }
    if (lumHits != grepHits)
        state.SkipWithError("lum and grep found different numbers of lines");
    state.counters["lum_ms"] = Median(lumTimes) * 1e3;
    state.counters["grep_ms"] = Median(grepTimes) * 1e3;
    state.counters["ratio"] = Median(lumTimes) / Median(grepTimes);
    state.counters["hits"] = static_cast<double>(lumHits);
}

void BM_Literal(benchmark::State& state) {
    CompareWithGrep(state, Tree(), {"NEEDLE_x", "*.c", "", false, false}, {"-F", "-n"}, "NEEDLE_x");
}

void BM_LiteralManyHits(benchmark::State& state) {
    CompareWithGrep(state, Tree(), {"counter_total", "*.c", "", false, false}, {"-F", "-n"}, "counter_total");
}

void BM_IgnoreCase(benchmark::State& state) {
    CompareWithGrep(state, Tree(), {"needle_X", "*.c", "", true, false}, {"-i", "-F", "-n"}, "needle_X");
}

void BM_RegexClosure(benchmark::State& state) {
    CompareWithGrep(state, Tree(), {"NEEDLE_x.*7", "*.c", "", false, true}, {"-n", "-E"}, "NEEDLE_x.*7");
}

void BM_RegexIgnoreCase(benchmark::State& state) {
    CompareWithGrep(state, Tree(), {"needle_X.*7", "*.c", "", true, true}, {"-i", "-n", "-E"}, "needle_X.*7");
}

void BM_NestedClosuresOneFile(benchmark::State& state) {
    CompareWithGrep(state, BacktrackingTree(), {"a*a*a*a*a*b", "*.c", "", false, true}, {"-n", "-E"},
                    "a*a*a*a*a*b");
}

// Makes the trees and warms the page cache so that both programs read from memory.
void BM_Warm(benchmark::State& state) {
    for (auto _ : state) {
        RunGrep(Tree(), {"-c", "-F"}, "no such text anywhere");
        RunGrep(BacktrackingTree(), {"-c", "-F"}, "no such text anywhere");
    }
}

BENCHMARK(BM_Warm)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Literal)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralManyHits)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IgnoreCase)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegexClosure)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegexIgnoreCase)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedClosuresOneFile)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // One core for lum and for grep, which inherits the affinity.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
