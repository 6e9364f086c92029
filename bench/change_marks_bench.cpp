// The change marks of a file of 10,000 lines in which 500 lines changed (changed, added
// and removed by turns, spread over the file), as the worker computes them after an edit:
// the diff against the index text alone, and with the reading of that text from a real
// repository first (after a checkout or a commit). The target: ≤ 20 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "project/change_marks.h"
#include "project/git_file_base.h"

namespace {

constexpr int kLines = 10000;
constexpr int kChanged = 500;

std::string Committed() {
    std::string text;
    for (int i = 0; i < kLines; ++i)
        text += "    value_" + std::to_string(i) + " = compute(" + std::to_string(i % 97) + ", table[i]);\n";
    return text;
}

// Every twentieth line changed, a line added after it or the line removed, by turns.
std::string Edited(const std::string& committed) {
    std::string text;
    std::size_t pos = 0;
    for (int i = 0; i < kLines; ++i) {
        const std::size_t end = committed.find('\n', pos) + 1;
        const std::string_view line(committed.data() + pos, end - pos);
        pos = end;
        if (i % (kLines / kChanged) != 0) {
            text += line;
            continue;
        }
        switch ((i / (kLines / kChanged)) % 3) {
        case 0: text += "    changed();\n"; break;
        case 1: text += std::string(line) + "    added();\n"; break;
        default: break;  // removed
        }
    }
    return text;
}

void BM_ChangeMarksDiff(benchmark::State& state) {
    const std::string committed = Committed();
    const std::string edited = Edited(committed);
    std::size_t hunks = 0;
    for (auto _ : state) {
        const lum::ChangeMarks marks = lum::ComputeChangeMarks(committed, edited);
        hunks = marks.Hunks().size();
        benchmark::DoNotOptimize(hunks);
    }
    state.counters["hunks"] = static_cast<double>(hunks);
}
BENCHMARK(BM_ChangeMarksDiff)->Unit(benchmark::kMillisecond);

// A repository holding the committed file, made once with the git program.
std::string Repository() {
    static const std::string file = [] {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lum_change_marks_bench";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "big.c", std::ios::binary) << Committed();
        const std::string git = "cd '" + folder.string() +
                                "' && GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 git -c user.name=b "
                                "-c user.email=b@example.invalid ";
        if (std::system((git + "init -q && " + git + "add big.c && " + git + "commit -q -m big").c_str()) != 0)
            return std::string();
        return (folder / "big.c").string();
    }();
    return file;
}

void BM_ChangeMarksWithBaseRead(benchmark::State& state) {
    const std::string path = Repository();
    if (path.empty()) {
        state.SkipWithError("git could not make the repository");
        return;
    }
    const std::string edited = Edited(Committed());
    for (auto _ : state) {
        const lum::GitFileBase base = lum::ReadGitFileBase(path);
        const lum::ChangeMarks marks = lum::ComputeChangeMarks(base.indexText, edited);
        benchmark::DoNotOptimize(marks.Hunks().size());
    }
}
BENCHMARK(BM_ChangeMarksWithBaseRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
