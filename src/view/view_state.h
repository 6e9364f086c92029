#pragma once
// What one view holds of its document's text, without the window: the top line, the caret
// with its line and column, the selection, the bookmarks, the text being dragged out, the
// last search's match and the view's switches; and the rules that keep these in step with
// the text: how each follows a change the document announces, how the bookmarks are
// found and freed, how a drag with the mouse grows the selection, which part of a line
// the selection covers. Part of the core library: no Qt, tested on its own.
//
// Every position is a TextPos into the view's document, 0 up to the text length; the
// selection is [m_selStart, m_selEnd) with both -1 for none; lines and columns count
// from 1. The widget (view/lum_view.h) holds one ViewState and shows it.

#include <array>
#include <cstdint>
#include <optional>

#include "text/text_buffer.h"
#include "text/text_change.h"
#include "text/view_place.h"
#include "view/column_block.h"

namespace lum {

// The part of one line the selection covers, for the painter: first and last selected
// character (inclusive, 0-based, -1 for none) and whether the highlight runs on to the
// right edge of the window.
struct SelectionColumns {
    std::int32_t first = -1;
    std::int32_t last = -1;
    bool runOn = false;
};

class ViewState {
public:
    static constexpr int kBookmarkCount = 16;

    ViewState() { m_bookmarks.fill(kNoPos); }

    // --- the selection ---
    bool HasSelection() const { return m_selStart >= 0 && m_selEnd >= 0 && m_selStart != m_selEnd; }
    void ClearSelection() { m_selStart = m_selEnd = kNoPos; }
    // The part of the line starting at lineStart (length bytes without its line feed) that
    // the selection covers.
    SelectionColumns SelectionColumnsOnLine(TextPos lineStart, std::int32_t length) const;

    // --- a drag selection with the mouse, anchored at m_dragAnchor ---
    // At the window's edge the selection grows or shrinks at the end the caret stands at.
    void ApplyEdgeRule();
    // Inside the window the caret's direction from oldCaret decides which end moves.
    void ApplyInsideRule(TextPos oldCaret);

    // --- bookmarks: line starts, in no order, kNoPos for a free slot ---
    bool IsBookmarked(TextPos lineStart) const;
    // Sets or frees the mark of the line starting at lineStart; false when every slot is
    // taken and nothing changed.
    bool ToggleBookmark(TextPos lineStart);
    void ClearBookmarks() { m_bookmarks.fill(kNoPos); }
    // The nearest mark after (before) the line starting at lineStart, kNoPos when none.
    TextPos NextBookmark(TextPos lineStart) const;
    TextPos PreviousBookmark(TextPos lineStart) const;
    // Frees every mark b with from <= b <= to.
    void DropMarksInRange(TextPos from, TextPos to);
    // Frees every mark that is no longer a line start of text, or stands where an earlier
    // slot's mark stands; true when one was freed.
    bool DropMarksOffLineStarts(const TextBuffer& text);

    // The lines of the bookmarks and of the top line inside a block whose lines are
    // rewritten without changing their number (blanks and tabs): each is found again by
    // its distance in lines from the block's start, whatever the changes in between did.
    struct BlockMarks {
        std::array<TextPos, kBookmarkCount> marks{};
        std::array<std::int32_t, kBookmarkCount> offsets{};
        TextPos top = 0;
        std::int32_t topOffset = -1;
        TextPos blockStart = 0;
        std::int32_t lines = 0;
    };
    BlockMarks NoteBlockMarks(const TextBuffer& text, TextPos blockStart, std::int32_t lines) const;
    // After the block changed by delta bytes in all: true when a bookmark moved.
    bool RestoreBlockMarks(const BlockMarks& saved, const TextBuffer& text, std::int32_t delta);

    // --- following the text ---
    // Where a change moves position p: unmoved in front of it (and at its start), moved
    // by the change's size behind it, to its start from inside the removed bytes.
    static TextPos MovedByChange(TextPos p, const TextChange& change);
    // Moves the top line, the bookmarks and the text dragged out with one change of text
    // (the text after it), and the caret, its line and column and the selection too
    // unless placedByCommand: the view's own command places those itself. True when a
    // bookmark moved or was freed.
    bool FollowChange(const TextChange& change, const TextBuffer& text, bool placedByCommand);
    // After the text changed without saying where: every position is brought inside it,
    // the caret's line counted again when the number of lines changed.
    void KeepInside(const TextBuffer& text);
    // A text was loaded: the start of it, nothing selected, every bookmark free.
    void ResetToStart(const TextBuffer& text);

    // --- the place kept across a reload or a restart (text/view_place.h) ---
    ViewPlace PlaceIn(const TextBuffer& text) const;
    // The caret, the top line and the bookmarks go to the lines place names, each kept
    // inside text (a line past the end is the last line, a column past the line's end its
    // end; bookmarks that land on one line are one); nothing stays selected.
    void TakePlace(const TextBuffer& text, const ViewPlace& place);

    // --- the text being dragged out of this view ---
    bool IsDraggingOut() const { return m_dragSrcStart != kNoPos; }
    void EndDragSource();

    // --- the state; the names are the ones every part of the view uses ---
    TextPos m_topPos = 0;  // always a line start
    TextPos m_caretPos = 0;
    std::int32_t m_caretLine = 1;
    std::int32_t m_caretCol = 1;
    // The document's line feeds as this view last saw them: a change in front of the caret
    // moves the caret's line by the difference.
    std::int32_t m_knownLineBreaks = 0;
    TextPos m_selStart = kNoPos;
    TextPos m_selEnd = kNoPos;
    // Set while a Shift movement or a mouse drag moves the caret: the selection stays.
    bool m_extendSelection = false;
    // Where the last click put the caret, and where a drag selection is anchored.
    TextPos m_mouseAnchor = 0;
    TextPos m_dragAnchor = 0;
    bool m_mouseCaptured = false;
    bool m_overwrite = false;
    std::array<TextPos, kBookmarkCount> m_bookmarks;
    bool m_showHidden = false;
    bool m_syntaxColor = false;

    // While the selection is dragged out: its range, and the caret and its line when the
    // drag began (-1 while idle). They follow the changes a drop makes meanwhile.
    TextPos m_dragSrcStart = kNoPos;
    TextPos m_dragSrcEnd = kNoPos;
    TextPos m_dragSrcCaret = kNoPos;
    std::int32_t m_dragSrcLine = -1;

    // Where the last search of this view found its match; -1 when it found nothing or no
    // search was made since a dialog was opened.
    TextPos m_lastFound = kNoPos;
    // A replacement has just put the caret behind the match, so the next search starts
    // at the caret itself.
    bool m_caretPastMatch = false;
    // The last match consumed nothing; its selection is the one character after it.
    bool m_lastMatchEmpty = false;

    // A rectangular selection in place of the stream one (view/column_block.h); it ends
    // when the text changes in another view, and a mouse drag with Alt is making it.
    std::optional<ColumnBlock> m_columnBlock;
    bool m_columnMouse = false;
    // The block is being dragged out; a move within the document clears it, having
    // removed the block itself.
    bool m_columnDragOut = false;

private:
    void KeepAnchorInSelection();
    void FollowCaret(const TextChange& change, const TextBuffer& text);
    bool FollowBookmarks(const TextChange& change, const TextBuffer& text);
    void FollowDragSource(const TextChange& change, const TextBuffer& text);
};

}  // namespace lum
