// The stretches a save trims: how they follow edits, merge and move.
#include <gtest/gtest.h>

#include <vector>

#include "text/changed_spans.h"

namespace lum {
namespace {

using Span = ChangedSpans::Span;

// The changes go one after another into an empty ChangedSpans, written as position, bytes removed,
// bytes inserted and source. A position counts in the text as the earlier changes left it;
// expected holds half-open stretches in the text after the last change.
struct SpanCase {
    const char* name;
    std::vector<TextChange> changes;
    std::vector<Span> expected;
};

constexpr TextChange::Source kEdit = TextChange::Source::Edit;

// In the replacement case the stretches are {2, 3} and {10, 12} when bytes 1 to 10 go and one byte
// comes in at 1. Changed byte 11 survives and lands at 11 - 10 + 1 = 2, right behind the new byte,
// so one stretch {1, 3} remains.
const SpanCase kCases[] = {
    {"typing_grows_one_stretch", {{5, 0, 1, kEdit}, {6, 0, 1, kEdit}, {7, 0, 1, kEdit}}, {{5, 8}}},
    {"a_deletion_leaves_an_empty_stretch", {{4, 3, 0, kEdit}}, {{4, 4}}},
    {"stretches_apart_stay_apart", {{2, 0, 1, kEdit}, {10, 0, 2, kEdit}}, {{2, 3}, {10, 12}}},
    {"an_insertion_in_front_moves_those_after", {{10, 0, 2, kEdit}, {2, 0, 3, kEdit}}, {{2, 5}, {13, 15}}},
    {"a_deletion_in_front_moves_those_after_back", {{10, 0, 2, kEdit}, {2, 4, 0, kEdit}}, {{2, 2}, {6, 8}}},
    {"a_replacement_over_two_merges_them", {{2, 0, 1, kEdit}, {10, 0, 2, kEdit}, {1, 10, 1, kEdit}}, {{1, 3}}},
    {"touching_at_the_end_merges", {{2, 0, 3, kEdit}, {5, 0, 1, kEdit}}, {{2, 6}}},
    {"touching_at_the_start_merges", {{5, 0, 3, kEdit}, {3, 2, 0, kEdit}}, {{3, 6}}},
    {"deleting_inside_a_stretch_shrinks_it", {{2, 0, 6, kEdit}, {3, 2, 0, kEdit}}, {{2, 6}}},
    {"a_whole_text_forgets_every_stretch", {{2, 0, 6, kEdit}, {0, 8, 20, TextChange::Source::WholeText}}, {}},
    {"an_undo_counts_as_a_change", {{4, 0, 2, TextChange::Source::Undo}}, {{4, 6}}},
};

class ChangedSpansTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(ChangedSpansTest, FollowsTheChanges) {
    ChangedSpans spans;
    for (const TextChange& change : GetParam().changes)
        spans.Follow(change);
    EXPECT_EQ(spans.Spans(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedSpansTest, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

// Against a model that marks every changed byte and every place a deletion left: the
// stretches cover exactly the marks, merged where they touch.
TEST(ChangedSpansModelTest, RandomEditsMatchAByteModel) {
    // The seed is fixed, so a failing round comes back on the next run. The numbers are taken from
    // bit 16 up, because the low bits of such a generator repeat after short periods.
    unsigned seed = 12345;
    auto next = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(bound));
    };
    ChangedSpans spans;
    // For each byte whether it is changed, and for each gap before a byte (and the end)
    // whether a deletion left its mark there.
    std::vector<bool> bytes(200, false);
    // There is one more gap than there are bytes, the last being the end of the text. The edits
    // below must keep it so.
    std::vector<bool> points(201, false);
    for (int round = 0; round < 2000; ++round) {
        const int length = static_cast<int>(bytes.size());
        const int pos = next(length + 1);
        // Cut to what is left after pos; at the end of the text nothing can be removed.
        const int removed = std::min(next(4), length - pos);
        const int inserted = next(4);
        spans.Follow({pos, removed, inserted, kEdit});
        bytes.erase(bytes.begin() + pos, bytes.begin() + pos + removed);
        // Removing bytes joins the gaps around them into one. The gap at pos stands for it and
        // keeps its mark, while the gaps behind the removed bytes go with them.
        points.erase(points.begin() + pos + 1, points.begin() + pos + removed + 1);
        bytes.insert(bytes.begin() + pos, static_cast<std::size_t>(inserted), true);
        points.insert(points.begin() + pos + 1, static_cast<std::size_t>(inserted), false);
        // Inserted bytes carry the mark themselves. Without them the gap is marked, even when
        // removed is 0 too, so an empty change also has to leave a stretch here.
        if (inserted == 0)
            points[static_cast<std::size_t>(pos)] = true;
        for (const Span& span : spans.Spans()) {
            ASSERT_LE(span.start, span.end);
            for (TextPos p = span.start; p < span.end; ++p)
                ASSERT_TRUE(bytes[static_cast<std::size_t>(p)]) << "round " << round << " byte " << p;
        }
        for (std::size_t p = 0; p < bytes.size(); ++p) {
            const bool covered = std::any_of(spans.Spans().begin(), spans.Spans().end(), [p](const Span& span) {
                return span.start <= static_cast<TextPos>(p) && static_cast<TextPos>(p) < span.end;
            });
            ASSERT_EQ(covered, bytes[p]) << "round " << round << " byte " << p;
        }
        for (std::size_t p = 0; p < points.size(); ++p) {
            if (!points[p])
                continue;
            // The end counts here, unlike for bytes: a deletion at 4 may leave the stretch {4, 4},
            // which covers no byte but reaches gap 4.
            const bool reached = std::any_of(spans.Spans().begin(), spans.Spans().end(), [p](const Span& span) {
                return span.start <= static_cast<TextPos>(p) && static_cast<TextPos>(p) <= span.end;
            });
            ASSERT_TRUE(reached) << "round " << round << " deletion at " << p;
        }
    }
}

}  // namespace
}  // namespace lum
