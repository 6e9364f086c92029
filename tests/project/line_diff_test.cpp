// The hunks of a line diff, by hand for the shapes a change can take and against what
// `git diff` itself prints for the same two texts.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "project/line_diff.h"
#include "support/git_repository.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

// Two texts and the hunks between them. A hunk's numbers stand in the order of git's header: first
// line and line count in the old text, then the same for the new one.
struct DiffCase {
    const char* name;
    // A string_view and not a C string, because one case has a NUL byte in its text and must give
    // its length.
    std::string_view before;
    std::string_view after;
    std::vector<DiffHunk> hunks;
};

const DiffCase kCases[] = {
    {"same", "a\nb\n", "a\nb\n", {}},
    {"line_added_in_the_middle", "a\nc\n", "a\nb\nc\n", {{1, 0, 2, 1}}},
    {"line_added_at_the_top", "b\n", "a\nb\n", {{0, 0, 1, 1}}},
    {"line_changed", "a\nb\nc\n", "a\nB\nc\n", {{2, 1, 2, 1}}},
    {"lines_removed", "a\nb\nc\nd\n", "a\nd\n", {{2, 2, 1, 0}}},
    {"first_line_removed", "a\nb\n", "b\n", {{1, 1, 0, 0}}},
    {"everything_removed", "a\nb\n", "", {{1, 2, 0, 0}}},
    {"new_file_text", "", "a\nb\n", {{0, 0, 1, 2}}},
    {"final_line_feed_added", "a\nb", "a\nb\n", {{2, 1, 2, 1}}},
    {"two_blocks_apart", "a\nb\nc\nd\ne\n", "A\nb\nc\nd\nE\n", {{1, 1, 1, 1}, {5, 1, 5, 1}}},
    {"nul_bytes_are_text", std::string_view("a\n\0\nc\n", 6), std::string_view("a\n\0\nC\n", 6), {{3, 1, 3, 1}}},
};

class LineDiffTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(LineDiffTest, FindsTheHunks) { EXPECT_EQ(DiffLines(GetParam().before, GetParam().after), GetParam().hunks); }

INSTANTIATE_TEST_SUITE_P(Texts, LineDiffTest, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

// The hunk headers "@@ -a,b +c,d @@" of `git diff -U0`.
std::vector<DiffHunk> HunksGitPrints(const std::string& diff) {
    std::vector<DiffHunk> hunks;
    // With multiline set, "^" matches at the start of each line. Lines of file text cannot pass
    // for a header, since the diff puts "+" or "-" before them.
    const std::regex header(R"(^@@ -(\d+)(?:,(\d+))? \+(\d+)(?:,(\d+))? @@)", std::regex::multiline);
    for (auto it = std::sregex_iterator(diff.begin(), diff.end(), header); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // Git leaves out a count of 1: "@@ -5 +5 @@" means {5, 1, 5, 1}, so a group that did not
        // match reads as 1.
        auto number = [&](int i) { return m[i].matched ? std::stoi(m[i].str()) : 1; };
        hunks.push_back({number(1), number(2), number(3), number(4)});
    }
    return hunks;
}

// Blocks of lines that move and repeat, where a diff has choices to make: the hunks must
// be those git chooses.
TEST(LineDiffGitTest, TheHunksAreThoseGitDiffPrints) {
    test::TempDir dir;
    const std::string repo = dir.File("r");
    std::string before;
    for (int i = 0; i < 300; ++i)
        before += (i % 7 == 0   ? std::string("}\n")
                   : i % 5 == 0 ? std::string("\n")
                                : "line " + std::to_string(i % 40) + "\n");
    test::WriteFileBytes(repo + "/f.c", before);
    ASSERT_TRUE(test::RunGit(repo, "init -q"));
    // Staged once and never again, so the index holds before in each round, and `git diff`
    // compares that with the file just written.
    ASSERT_TRUE(test::RunGit(repo, "add f.c"));
    unsigned seed = 7;
    // A small generator with a fixed seed, so each run makes the same edits. The low bits of such
    // a generator repeat after few steps, which is why the upper ones are used. bound must not be
    // 0.
    auto next = [&seed](std::size_t bound) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::size_t>((seed >> 16) % bound);
    };
    for (int round = 0; round < 12; ++round) {
        std::string after = before;
        for (int edit = 0; edit < 8; ++edit) {
            // Goes back from a random place to the start of a line. In the first line rfind finds
            // nothing and gives npos, and npos + 1 wraps to 0, the start of the text.
            const std::size_t at = after.rfind('\n', next(after.size())) + 1;
            const std::size_t end = std::min(after.size(), after.find('\n', at) + 1);
            switch (next(3)) {
            case 0: after.insert(at, "}\n\nadded " + std::to_string(round) + "\n"); break;
            case 1: after.erase(at, end - at); break;
            default: after.replace(at, end - at, "line " + std::to_string(next(40)) + "\n"); break;
            }
        }
        test::WriteFileBytes(repo + "/f.c", after);
        const std::string diff = test::GitOutput(repo, "diff -U0 --no-color f.c");
        // An empty diff of texts that differ means git gave no answer; without this stop the round
        // would blame DiffLines for it.
        ASSERT_FALSE(diff.empty() && before != after);
        EXPECT_EQ(DiffLines(before, after), HunksGitPrints(diff)) << "round " << round;
    }
}

}  // namespace
}  // namespace lum
