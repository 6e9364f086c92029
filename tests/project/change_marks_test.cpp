// The marks of each line and the block behind a mark, and putting a block back.
#include <gtest/gtest.h>

#include "project/change_marks.h"

namespace lum {
namespace {

struct MarkCase {
    const char* name;
    std::string_view base;
    std::string_view text;
    std::vector<LineChange> marks;  // of lines 1, 2, ...
};

using L = LineChange;

// A block is marked as a whole: where "b" became "B" and "B2", both lines count as changed and
// neither as added. Removed lines are gone from the text, so the line after them carries their
// mark.
const MarkCase kMarks[] = {
    {"same", "a\nb\n", "a\nb\n", {L::None, L::None}},
    {"added", "a\nc\n", "a\nb\nb2\nc\n", {L::None, L::Added, L::Added, L::None}},
    {"changed", "a\nb\nc\n", "a\nB\nc\n", {L::None, L::Changed, L::None}},
    {"changed_and_grown", "a\nb\nc\n", "a\nB\nB2\nc\n", {L::None, L::Changed, L::Changed, L::None}},
    {"removed_between", "a\nb\nc\n", "a\nc\n", {L::None, L::RemovedAbove, L::None}},
    {"removed_at_the_top", "a\nb\nc\n", "b\nc\n", {L::RemovedAbove, L::None}},
    {"removed_at_the_end", "a\nb\nc\n", "a\n", {L::None, L::RemovedAbove}},
};

class ChangeMarksTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(ChangeMarksTest, MarksEachLine) {
    const ChangeMarks marks = ComputeChangeMarks(GetParam().base, GetParam().text);
    for (std::size_t i = 0; i < GetParam().marks.size(); ++i) {
        const auto line = static_cast<std::int32_t>(i + 1);
        EXPECT_EQ(marks.At(line), GetParam().marks[i]) << "line " << line;
        // The two lookups must agree: a line has a block exactly where it has a mark.
        EXPECT_EQ(marks.BlockAt(line) != nullptr, GetParam().marks[i] != L::None) << "line " << line;
    }
    EXPECT_EQ(marks.At(0), L::None);
    EXPECT_EQ(marks.At(1000), L::None);
}

INSTANTIATE_TEST_SUITE_P(Texts, ChangeMarksTest, ::testing::ValuesIn(kMarks),
                         [](const auto& c) { return std::string(c.param.name); });

// The position and length count bytes of the text the edit was computed from, so an edit fits only
// that text. Position 2, length 2 and committed "b\n" turn "a\nB\nc\n" into "a\nb\nc\n".
std::string Reverted(std::string text, const RevertEdit& edit) {
    return text.replace(static_cast<std::size_t>(edit.pos), static_cast<std::size_t>(edit.length), edit.committed);
}

struct RevertCase {
    const char* name;
    std::string_view base;
    std::string_view text;
    std::int32_t line;  // the marked line whose block goes back
    std::string_view reverted;
};

const RevertCase kReverts[] = {
    {"added_lines_go", "a\nc\n", "a\nb\nc\n", 2, "a\nc\n"},
    {"changed_line_comes_back", "a\nb\nc\n", "a\nB\nc\n", 2, "a\nb\nc\n"},
    {"removed_lines_come_back", "a\nb\nc\nd\n", "a\nd\n", 2, "a\nb\nc\nd\n"},
    {"removed_at_the_top_come_back", "a\nb\n", "b\n", 1, "a\nb\n"},
    {"removed_at_the_end_come_back", "a\nb\n", "a\n", 2, "a\nb\n"},
    {"only_the_chosen_block", "a\nb\nc\nd\ne\n", "A\nb\nc\nd\nE\n", 5, "A\nb\nc\nd\ne\n"},
    {"final_line_feed", "a\nb", "a\nB\n", 2, "a\nb"},
    {"everything_was_new", "", "a\nb\n", 1, ""},
};

class RevertTest : public ::testing::TestWithParam<RevertCase> {};

TEST_P(RevertTest, PutsTheBlockBack) {
    const RevertCase& c = GetParam();
    const ChangeMarks marks = ComputeChangeMarks(c.base, c.text);
    const DiffHunk* block = marks.BlockAt(c.line);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Reverted(std::string(c.text), RevertOf(*block, c.base, c.text)), c.reverted);
}

INSTANTIATE_TEST_SUITE_P(Texts, RevertTest, ::testing::ValuesIn(kReverts),
                         [](const auto& c) { return std::string(c.param.name); });

// Putting back every block, one after the other from the first marked line, ends at the
// committed text whatever the edits were.
TEST(RevertAllTest, RevertingEveryBlockGivesTheBase) {
    // A fixed seed gives the same edits on every run, so a failing round can be repeated.
    unsigned seed = 99;
    auto next = [&seed](std::size_t bound) {
        seed = seed * 1103515245u + 12345u;
        // The bound must not be 0, hence the check for an empty text below.
        return static_cast<std::size_t>((seed >> 16) % bound);
    };
    std::string base;
    // Only nine different lines fill the sixty, so the diff meets many equal lines it could pair
    // up in more than one way.
    for (int i = 0; i < 60; ++i)
        base += "line " + std::to_string(i % 9) + "\n";
    for (int round = 0; round < 50; ++round) {
        std::string text = base;
        for (int edit = 0; edit < 6; ++edit) {
            // Goes back to the start of a line. Without an earlier line feed rfind gives npos, and
            // adding 1 wraps it to 0, the start of the text.
            const std::size_t at = text.empty() ? 0 : text.rfind('\n', next(text.size())) + 1;
            const std::size_t end = std::min(text.size(), text.find('\n', at) + 1);
            if (next(2) == 0)
                text.insert(at, "new " + std::to_string(next(5)) + "\n");
            else
                text.erase(at, end - at);
        }
        // Each pass computes the marks anew, since putting a block back moves all that follows it.
        // The bound turns a revert that makes no progress into a failed comparison instead of an
        // endless loop.
        for (int guard = 0; guard < 100; ++guard) {
            const ChangeMarks marks = ComputeChangeMarks(base, text);
            if (marks.Empty())
                break;
            const DiffHunk& first = marks.Hunks().front();
            text = Reverted(text, RevertOf(first, base, text));
        }
        EXPECT_EQ(text, base) << "round " << round;
    }
}

}  // namespace
}  // namespace lum
