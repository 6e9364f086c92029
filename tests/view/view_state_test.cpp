// The view's state without a window: how the caret, its line and column, the selection,
// the top line, the bookmarks and the dragged range follow a change of the text, and the
// bookmark rules. The text is changed on a bare buffer and the change told to the state,
// as the document tells its views.

#include <gtest/gtest.h>

#include <random>

#include "view/view_state.h"

namespace lum {
namespace {

// The buffer's bytes [pos, pos + removed) give way to inserted.
TextChange Change(TextBuffer& text, TextPos pos, std::int32_t removed, std::string_view inserted) {
    if (removed > 0)
        text.RemoveBytes(pos, removed);
    if (!inserted.empty())
        text.InsertBytes(pos, inserted, false);
    return {pos, removed, static_cast<std::int32_t>(inserted.size())};
}

// A buffer holding bytes (TextBuffer is neither copied nor moved).
struct Text {
    explicit Text(std::string_view bytes) { EXPECT_TRUE(buffer.Assign(bytes)); }
    TextBuffer buffer;
};

// A state on text with the caret at caret, its line and column right, and marks on the
// given line starts.
ViewState StateOn(const TextBuffer& text, TextPos caret, const std::vector<TextPos>& marks = {}) {
    ViewState state;
    state.m_caretPos = caret;
    state.m_caretLine = text.CountLineBreaks(0, caret) + 1;
    state.m_caretCol = text.ColumnOf(caret);
    state.m_knownLineBreaks = text.LineBreaks();
    std::size_t slot = 0;
    for (TextPos mark : marks)
        state.m_bookmarks[slot++] = mark;
    return state;
}

std::vector<TextPos> MarksOf(const ViewState& state) {
    std::vector<TextPos> marks;
    for (TextPos mark : state.m_bookmarks)
        if (mark != kNoPos)
            marks.push_back(mark);
    std::sort(marks.begin(), marks.end());
    return marks;
}

struct FollowCase {
    const char* name;
    const char* text;
    TextPos caret;
    std::vector<TextPos> marks;
    TextPos pos;
    std::int32_t removed;
    const char* inserted;
    TextPos caretAfter;
    std::vector<TextPos> marksAfter;
};

const FollowCase kFollowCases[] = {
    // "ab\ncd\nef\n": lines start at 0, 3 and 6.
    {"typing in front moves what stands behind", "ab\ncd\nef\n", 4, {3, 6}, 1, 0, "xy", 6, {5, 8}},
    {"typing at the caret leaves it", "ab\ncd\nef\n", 4, {3}, 4, 0, "x", 4, {3}},
    {"a line feed typed in front moves the line", "ab\ncd\nef\n", 4, {3, 6}, 0, 0, "\n", 5, {4, 7}},
    {"a mark at the change's start stays", "ab\ncd\nef\n", 8, {3}, 3, 1, "", 7, {3}},
    {"a deletion swallowing the caret puts it at its start", "ab\ncd\nef\n", 4, {}, 2, 4, "", 2, {}},
    {"the marks inside a deletion go", "ab\ncd\nef\ngh\n", 10, {3, 6, 9}, 2, 5, "", 5, {4}},
    {"a line joined to the one above loses its mark", "ab\ncd\nef\n", 7, {3, 6}, 5, 1, "", 6, {3}},
    {"whole lines deleted: the line behind them takes their start", "ab\ncd\nef\n", 7, {6}, 3, 3, "", 4, {3}},
    {"two marks meeting on one line leave one", "ab\ncd\nef\n", 0, {3, 6}, 3, 3, "", 0, {3}},
    {"a line feed replaced frees the mark behind it", "ab\ncd\nef\n", 0, {3}, 2, 1, "x", 0, {}},
    {"a replacement keeps what stands behind it behind it", "ab\ncd\nef\n", 5, {6}, 3, 2, "wxyz", 7, {8}},
};

TEST(ViewStateTest, MarksFollowEachChangeOfTheText) {
    for (const FollowCase& c : kFollowCases) {
        Text held(c.text);
        TextBuffer& text = held.buffer;
        ViewState state = StateOn(text, c.caret, c.marks);
        const TextChange change = Change(text, c.pos, c.removed, c.inserted);
        state.FollowChange(change, text, false);
        EXPECT_EQ(state.m_caretPos, c.caretAfter) << c.name;
        EXPECT_EQ(state.m_caretLine, text.CountLineBreaks(0, state.m_caretPos) + 1) << c.name;
        EXPECT_EQ(state.m_caretCol, text.ColumnOf(state.m_caretPos)) << c.name;
        EXPECT_EQ(MarksOf(state), c.marksAfter) << c.name;
    }
}

TEST(ViewStateTest, TheTopLineStaysOnItsLine) {
    Text held("ab\ncd\nef\ngh\n");
    TextBuffer& text = held.buffer;
    ViewState state = StateOn(text, 0);
    state.m_topPos = 6;
    state.FollowChange(Change(text, 0, 0, "xyz"), text, false);
    EXPECT_EQ(state.m_topPos, 9);
    // The top line's own line feed in front of it goes: the top goes to the joined line.
    state.FollowChange(Change(text, 8, 1, ""), text, false);
    EXPECT_EQ(state.m_topPos, 6);
    // Its lines deleted from above: the top goes to the start of the deletion's line.
    state.FollowChange(Change(text, 1, 8, ""), text, false);
    EXPECT_EQ(state.m_topPos, 0);
}

// An end of the selection at the change's start moves with the bytes inserted there; the
// caret does not.
TEST(ViewStateTest, TheSelectionFollowsAndAnInsertionAtItsEndsPushesThem) {
    Text held("0123456789");
    TextBuffer& text = held.buffer;
    ViewState state = StateOn(text, 6);
    state.m_selStart = 2;
    state.m_selEnd = 6;
    state.FollowChange(Change(text, 2, 0, "ab"), text, false);
    EXPECT_EQ(state.m_selStart, 4);
    EXPECT_EQ(state.m_selEnd, 8);
    EXPECT_EQ(state.m_caretPos, 8);
    state.FollowChange(Change(text, 8, 0, "c"), text, false);
    EXPECT_EQ(state.m_selEnd, 9);
    EXPECT_EQ(state.m_caretPos, 8);
    state.FollowChange(Change(text, 3, 4, ""), text, false);
    EXPECT_EQ(state.m_selStart, 3);
    EXPECT_EQ(state.m_selEnd, 5);
}

// The view whose command made the change places its caret and selection itself; its top
// line and bookmarks follow as in every other view.
TEST(ViewStateTest, ACommandsOwnCaretAndSelectionStayWhereTheCommandLeftThem) {
    Text held("ab\ncd\nef\n");
    TextBuffer& text = held.buffer;
    ViewState state = StateOn(text, 5, {6});
    state.m_selStart = 3;
    state.m_selEnd = 5;
    state.m_topPos = 3;
    state.FollowChange(Change(text, 0, 0, "x\n"), text, true);
    EXPECT_EQ(state.m_caretPos, 5);
    EXPECT_EQ(state.m_caretLine, 2);
    EXPECT_EQ(state.m_selStart, 3);
    EXPECT_EQ(state.m_selEnd, 5);
    EXPECT_EQ(state.m_topPos, 5);
    EXPECT_EQ(MarksOf(state), std::vector<TextPos>{8});
    EXPECT_EQ(state.m_knownLineBreaks, text.LineBreaks());
}

TEST(ViewStateTest, TheDraggedRangeGrowsOnlyInsideItself) {
    Text held("0123456789");
    TextBuffer& text = held.buffer;
    ViewState state = StateOn(text, 0);
    state.m_dragSrcStart = 3;
    state.m_dragSrcEnd = 6;
    state.m_dragSrcCaret = 6;
    state.m_dragSrcLine = 1;
    // At the range's start the text goes in front of it, at its end behind it.
    state.FollowChange(Change(text, 3, 0, "ab"), text, false);
    EXPECT_EQ(state.m_dragSrcStart, 5);
    EXPECT_EQ(state.m_dragSrcEnd, 8);
    state.FollowChange(Change(text, 8, 0, "\n"), text, false);
    EXPECT_EQ(state.m_dragSrcEnd, 8);
    EXPECT_EQ(state.m_dragSrcCaret, 9);
    EXPECT_EQ(state.m_dragSrcLine, 2);
    state.FollowChange(Change(text, 0, 6, ""), text, false);
    EXPECT_EQ(state.m_dragSrcStart, 0);
    EXPECT_EQ(state.m_dragSrcEnd, 2);
    EXPECT_EQ(state.m_dragSrcLine, 2);
    state.EndDragSource();
    EXPECT_FALSE(state.IsDraggingOut());
}

TEST(ViewStateTest, BookmarksToggleAndAreFoundInTextOrder) {
    ViewState state;
    EXPECT_TRUE(state.ToggleBookmark(30));
    EXPECT_TRUE(state.ToggleBookmark(10));
    EXPECT_TRUE(state.ToggleBookmark(20));
    EXPECT_EQ(state.NextBookmark(10), 20);
    EXPECT_EQ(state.NextBookmark(30), kNoPos);
    EXPECT_EQ(state.PreviousBookmark(30), 20);
    EXPECT_EQ(state.PreviousBookmark(10), kNoPos);
    EXPECT_TRUE(state.ToggleBookmark(20));
    EXPECT_FALSE(state.IsBookmarked(20));
    for (TextPos line = 100; state.ToggleBookmark(line); line += 10) {}
    EXPECT_EQ(MarksOf(state).size(), static_cast<std::size_t>(ViewState::kBookmarkCount));
    EXPECT_FALSE(state.ToggleBookmark(5)) << "every slot is taken";
    EXPECT_FALSE(state.IsBookmarked(5));
    state.DropMarksInRange(10, 100);
    EXPECT_FALSE(state.IsBookmarked(10));
    EXPECT_FALSE(state.IsBookmarked(100));
    EXPECT_TRUE(state.IsBookmarked(30) == false && state.IsBookmarked(110));
}

TEST(ViewStateTest, BlockMarksKeepTheirLinesThroughARewrite) {
    Text held("    a\n    b\n    c\nd\n");
    TextBuffer& text = held.buffer;
    ViewState state = StateOn(text, 0, {6, 12, 18});
    state.m_topPos = 6;
    const ViewState::BlockMarks saved = state.NoteBlockMarks(text, 0, 3);
    // The block rewritten as two changes that say nothing of its lines.
    state.FollowChange(Change(text, 0, 18, ""), text, false);
    state.FollowChange(Change(text, 0, 0, "\ta\n\tb\n\tc\n"), text, false);
    EXPECT_TRUE(state.RestoreBlockMarks(saved, text, -9));
    EXPECT_EQ(MarksOf(state), (std::vector<TextPos>{3, 6, 9}));
    EXPECT_EQ(state.m_topPos, 3);
}

TEST(ViewStateTest, KeepInsideBringsEveryPositionIntoAShorterText) {
    Text held("ab\ncd\nef\ngh\n");
    TextBuffer& text = held.buffer;
    ViewState state = StateOn(text, 10, {3, 9});
    state.m_topPos = 9;
    ASSERT_TRUE(text.Assign("ab\ncd"));
    state.KeepInside(text);
    EXPECT_EQ(state.m_caretPos, 5);
    EXPECT_EQ(state.m_caretLine, 2);
    EXPECT_EQ(state.m_topPos, 3);
    EXPECT_EQ(MarksOf(state), std::vector<TextPos>{3});
}

// However the text changes, and whichever view made the change, every mark stays a line
// start of the text, no two alike, the top line a line start and the caret inside the
// text with its line and column right.
TEST(ViewStateTest, EveryMarkStaysValidThroughRandomChanges) {
    std::mt19937 random(7);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(std::max(n, 1))); };
    Text held("one\ntwo\n\nfour\nfive\n\n\nend");
    TextBuffer& text = held.buffer;
    ViewState state = StateOn(text, 0);
    const char* pieces[] = {"x", "\n", "ab\ncd\n", "\n\n", ""};
    for (int step = 0; step < 2000; ++step) {
        const TextPos length = text.Length();
        if (step % 5 == 0) {
            const TextPos at = text.LineStartOf(pick(length + 1));
            state.ToggleBookmark(at);
            state.m_caretPos = pick(length + 1);
            state.m_caretLine = text.CountLineBreaks(0, state.m_caretPos) + 1;
            state.m_caretCol = text.ColumnOf(state.m_caretPos);
            state.m_topPos = text.LineStartOf(pick(length + 1));
        }
        const TextPos pos = pick(length + 1);
        const std::int32_t removed = pick(std::min(length - pos, 8) + 1);
        state.FollowChange(Change(text, pos, removed, pieces[pick(5)]), text, false);
        ASSERT_LE(state.m_caretPos, text.Length()) << step;
        ASSERT_EQ(state.m_caretLine, text.CountLineBreaks(0, state.m_caretPos) + 1) << step;
        ASSERT_EQ(state.m_caretCol, text.ColumnOf(state.m_caretPos)) << step;
        ASSERT_EQ(state.m_topPos, text.LineStartOf(state.m_topPos)) << step;
        const std::vector<TextPos> marks = MarksOf(state);
        for (std::size_t i = 0; i < marks.size(); ++i) {
            ASSERT_LE(marks[i], text.Length()) << step;
            ASSERT_EQ(marks[i], text.LineStartOf(marks[i])) << step;
            if (i > 0) {
                ASSERT_NE(marks[i], marks[i - 1]) << step;
            }
        }
    }
}

}  // namespace
}  // namespace lum
