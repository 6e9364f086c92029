// A view's place in lines: taken from the state and put back into a text that may have
// changed, every part kept inside it.

#include <gtest/gtest.h>

#include "support/view_place_print.h"

#include "text/text_buffer.h"
#include "view/view_state.h"

namespace lum {
namespace {

std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST(ViewPlaceStateTest, APlaceTakenIsThePlaceGiven) {
    TextBuffer text;
    ASSERT_TRUE(text.Assign(Lines(50)));
    ViewState state;
    state.TakePlace(text, {30, 4, 21, {40, 3, 10}});
    EXPECT_EQ(state.m_caretLine, 30);
    EXPECT_EQ(state.m_caretCol, 4);
    EXPECT_EQ(state.m_caretPos, text.MoveLines(0, 29) + 3);
    EXPECT_EQ(state.m_topPos, text.MoveLines(0, 20));
    EXPECT_EQ(state.PlaceIn(text), (ViewPlace{30, 4, 21, {3, 10, 40}}));  // bookmarks in line order
}

TEST(ViewPlaceStateTest, BookmarksBeyondTheViewsSlotsAreLeftOut) {
    TextBuffer text;
    ASSERT_TRUE(text.Assign(Lines(30)));
    ViewPlace place;
    for (std::int32_t line = 1; line <= 20; ++line)
        place.bookmarkLines.push_back(line);
    ViewState state;
    state.TakePlace(text, place);
    // Slots fill in the order given, so the first kBookmarkCount lines survive; the 20 lines
    // offered must not be fewer than the slots, or this resize would pad the expectation with
    // zeros.
    place.bookmarkLines.resize(ViewState::kBookmarkCount);
    EXPECT_EQ(state.PlaceIn(text), place);
}

struct ClampCase {
    const char* name;
    ViewPlace given;
    ViewPlace kept;
};

TEST(ViewPlaceStateTest, APlaceOutsideTheTextIsKeptInside) {
    // Ten lines of "line N" and the empty line after the last line feed.
    const ClampCase cases[] = {
        {"CaretLinePastTheEnd", {40, 3, 1, {}}, {11, 1, 1, {}}},
        {"ColumnPastTheLineEnd", {2, 60, 1, {}}, {2, 7, 1, {}}},
        {"TopPastTheEnd", {1, 1, 99, {}}, {1, 1, 11, {}}},
        {"BookmarksPastTheEndBecomeOne", {1, 1, 1, {2, 30, 40}}, {1, 1, 1, {2, 11}}},
        {"BookmarksOnOneLineAreOne", {1, 1, 1, {3, 3, 12, 13}}, {1, 1, 1, {3, 11}}},
    };
    TextBuffer text;
    ASSERT_TRUE(text.Assign(Lines(10)));
    for (const ClampCase& c : cases) {
        ViewState state;
        // A selection is set beforehand so that the HasSelection check proves TakePlace drops it.
        state.m_selStart = 0;
        state.m_selEnd = 3;
        state.TakePlace(text, c.given);
        EXPECT_EQ(state.PlaceIn(text), c.kept) << c.name;
        EXPECT_FALSE(state.HasSelection()) << c.name;
        EXPECT_LE(state.m_caretPos, text.Length()) << c.name;
    }
}

TEST(ViewPlaceStateTest, AnEmptyTextPutsEverythingAtItsStart) {
    TextBuffer text;
    ViewState state;
    state.TakePlace(text, {5, 5, 5, {5}});
    EXPECT_EQ(state.m_caretPos, 0);
    EXPECT_EQ(state.m_topPos, 0);
    EXPECT_EQ(state.PlaceIn(text), (ViewPlace{1, 1, 1, {1}}));
}

}  // namespace
}  // namespace lum
