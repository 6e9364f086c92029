// Replace all of the Perl pattern (\w+)_(\d+) by $2_$1 in a 100 MB document of C-like lines
// with about a million matches, against sed -E with the same substitution (its ERE writes
// \d as [0-9]) on the same text as a file, in the same run. lum's time is the Replace all
// itself, through the document's edit primitives and their undo records; sed's is its whole
// run, reading the file and writing the result. The two results must be the same bytes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "search/document_search.h"
#include "text/lum_doc.h"

namespace {

constexpr std::size_t kTextBytes = 100u << 20;
constexpr int kRounds = 3;

using Clock = std::chrono::steady_clock;

// C-like lines; one word in four or so has an underscore and digits behind it.
const std::string& Text() {
    static const std::string text = [] {
        static const char* const kWords[] = {
            "int",    "static",    "const",  "char",         "*buffer",   "=",       "return",  "if",
            "(count", ">",         "0)",     "for",          "(i",        "<",       "length;", "++i)",
            "{",      "}",         "value",  "+=",           "table[i];", "struct",  "node",    "->next",
            "NULL;",  "size_t",    "offset", "memcpy(dest,", "src,",      "n);",     "while",   "item_12",
            "buf_3",  "lua_State", "x_1_2",  "luaH_get",     "slot_40;",  "(reg_7)",
        };
        std::mt19937 random(7);
        std::string out;
        out.reserve(kTextBytes + 256);
        while (out.size() < kTextBytes) {
            out.append(random() % 4 * 4, ' ');
            const int words = 2 + static_cast<int>(random() % 9);
            for (int i = 0; i < words; ++i) {
                out += kWords[random() % std::size(kWords)];
                out += i + 1 < words ? " " : "\n";
            }
        }
        return out;
    }();
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_PerlReplaceAllVsSed(benchmark::State& state) {
    if (!lum::bench::HavePeer("sed")) {
        state.SkipWithError("sed is not installed");
        return;
    }
    const std::string input = lum::bench::WriteTempFile(Text(), "replace-in.c");
    const std::string output = input + ".out";
    lum::ReplaceAllRequest request{"(\\w+)_(\\d+)", "$2_$1", {}, {}, {}};
    request.options.regex = true;
    request.options.matchCase = true;
    request.options.syntax = lum::RegexSyntax::Perl;
    std::vector<double> lumTimes, sedTimes;
    long replaced = 0;
    bool same = true;
    for (auto _ : state) {
        lum::CLumDoc doc;
        doc.SetEncoding(lum::TextEncoding::Utf8);
        doc.Buffer().Assign(Text());
        const auto start = Clock::now();
        const lum::ReplaceAllResult result = lum::ReplaceAll(doc, request);
        const double lumSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(lumSeconds);
        lumTimes.push_back(lumSeconds);
        replaced = result.count;
        sedTimes.push_back(lum::bench::RunPeer({"sed", "-E", "s/(\\w+)_([0-9]+)/\\2_\\1/g", input}, output));
        same = same && ReadFile(output) == doc.Buffer().GetText(0, doc.Buffer().Length());
    }
    if (!same)
        state.SkipWithError("lum and sed gave different texts");
    const double lumMs = lum::bench::Median(lumTimes) * 1e3, sedMs = lum::bench::Median(sedTimes) * 1e3;
    state.counters["lum_ms"] = lumMs;
    state.counters["sed_ms"] = sedMs;
    state.counters["ratio"] = lumMs / sedMs;
    state.counters["replaced"] = static_cast<double>(replaced);
    std::remove(input.c_str());
    std::remove(output.c_str());
}

BENCHMARK(BM_PerlReplaceAllVsSed)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
