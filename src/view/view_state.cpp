#include "view/view_state.h"

#include <algorithm>

namespace lum {

// --- the selection ---

SelectionColumns ViewState::SelectionColumnsOnLine(TextPos lineStart, std::int32_t length) const {
    const TextPos s = m_selStart;
    const TextPos e = m_selEnd;
    const TextPos lineEnd = lineStart + length;
    if (s == kNoPos || e == kNoPos)
        return {};
    if (s <= lineStart && lineEnd <= e) {
        if (length == 0 && e == lineStart)
            return {};
        return {0, length - 1, true};
    }
    if (s >= lineStart && lineEnd >= e)
        return {s - lineStart, e - lineStart - 1, false};
    if (s <= lineStart && lineStart <= e && e <= lineEnd)
        return {0, e - lineStart - 1, false};
    if (lineStart <= s && s <= lineEnd && lineEnd <= e)
        return {s - lineStart, length - 1, true};
    return {};
}

void ViewState::ApplyEdgeRule() {
    if (m_caretPos >= m_selEnd || m_selStart < m_caretPos)
        m_selEnd = m_caretPos;
    else
        m_selStart = m_caretPos;
    KeepAnchorInSelection();
}

void ViewState::ApplyInsideRule(TextPos oldCaret) {
    if (m_caretPos < oldCaret) {
        if (m_selStart <= m_caretPos && m_caretPos < m_selEnd)
            m_selEnd = m_caretPos;
        else
            m_selStart = m_caretPos;
    } else {
        if (m_selStart < m_caretPos && m_caretPos >= m_selEnd)
            m_selEnd = m_caretPos;
        else
            m_selStart = m_caretPos;
    }
    KeepAnchorInSelection();
}

void ViewState::KeepAnchorInSelection() {
    // Small steps keep the anchor at one end by themselves; a jump across it must not
    // take the text beyond the anchor along.
    if (m_caretPos < m_dragAnchor && m_selEnd > m_dragAnchor)
        m_selEnd = m_dragAnchor;
    if (m_caretPos > m_dragAnchor && m_selStart < m_dragAnchor)
        m_selStart = m_dragAnchor;
}

// --- bookmarks ---

bool ViewState::IsBookmarked(TextPos lineStart) const {
    return std::find(m_bookmarks.begin(), m_bookmarks.end(), lineStart) != m_bookmarks.end();
}

bool ViewState::ToggleBookmark(TextPos lineStart) {
    if (auto held = std::find(m_bookmarks.begin(), m_bookmarks.end(), lineStart); held != m_bookmarks.end()) {
        *held = kNoPos;
        return true;
    }
    auto free = std::find(m_bookmarks.begin(), m_bookmarks.end(), kNoPos);
    if (free == m_bookmarks.end())
        return false;
    *free = lineStart;
    return true;
}

TextPos ViewState::NextBookmark(TextPos lineStart) const {
    TextPos target = kNoPos;
    for (TextPos mark : m_bookmarks)
        if (mark != kNoPos && mark > lineStart && (target == kNoPos || mark < target))
            target = mark;
    return target;
}

TextPos ViewState::PreviousBookmark(TextPos lineStart) const {
    TextPos target = kNoPos;
    for (TextPos mark : m_bookmarks)
        if (mark != kNoPos && mark < lineStart && mark > target)
            target = mark;
    return target;
}

void ViewState::DropMarksInRange(TextPos from, TextPos to) {
    for (TextPos& mark : m_bookmarks)
        if (mark != kNoPos && from <= mark && mark <= to)
            mark = kNoPos;
}

bool ViewState::DropMarksOffLineStarts(const TextBuffer& text) {
    // A deletion can join a bookmarked line to the one before it; its mark then no longer
    // names a line and is freed, as is a second mark that came to stand on the same line.
    bool dropped = false;
    for (std::size_t i = 0; i < m_bookmarks.size(); ++i) {
        TextPos& mark = m_bookmarks[i];
        if (mark == kNoPos)
            continue;
        const bool lineStart = mark == 0 || (mark > 0 && mark <= text.Length() && text.CharAt(mark - 1) == '\n');
        const auto earlier = m_bookmarks.begin() + static_cast<long>(i);
        if (!lineStart || std::find(m_bookmarks.begin(), earlier, mark) != earlier) {
            mark = kNoPos;
            dropped = true;
        }
    }
    return dropped;
}

ViewState::BlockMarks ViewState::NoteBlockMarks(const TextBuffer& text, TextPos blockStart, std::int32_t lines) const {
    BlockMarks saved;
    auto offsetOf = [&](TextPos p) { return p > blockStart ? text.CountLineBreaks(blockStart, p) : std::int32_t{-1}; };
    saved.marks = m_bookmarks;
    for (std::size_t i = 0; i < m_bookmarks.size(); ++i)
        saved.offsets[i] = m_bookmarks[i] == kNoPos ? -1 : offsetOf(m_bookmarks[i]);
    saved.top = m_topPos;
    saved.topOffset = offsetOf(m_topPos);
    saved.blockStart = blockStart;
    saved.lines = lines;
    return saved;
}

bool ViewState::RestoreBlockMarks(const BlockMarks& saved, const TextBuffer& text, std::int32_t delta) {
    auto moved = [&](TextPos p, std::int32_t offset) {
        if (offset < 0)
            return p;
        return offset < saved.lines ? text.MoveLines(saved.blockStart, offset) : p + delta;
    };
    bool changed = false;
    for (std::size_t i = 0; i < m_bookmarks.size(); ++i) {
        const TextPos mark = saved.marks[i] == kNoPos ? kNoPos : moved(saved.marks[i], saved.offsets[i]);
        changed |= mark != m_bookmarks[i];
        m_bookmarks[i] = mark;
    }
    m_topPos = moved(saved.top, saved.topOffset);
    return changed;
}

// --- following the text ---

TextPos ViewState::MovedByChange(TextPos p, const TextChange& change) {
    if (p <= change.pos)
        return p;
    if (p >= change.pos + change.removed)
        return p + change.Delta();
    return change.pos;
}

bool ViewState::FollowChange(const TextChange& change, const TextBuffer& text, bool placedByCommand) {
    if (change.pos < m_topPos)
        m_topPos = MovedByChange(m_topPos, change);
    m_topPos = text.LineStartOf(std::min(m_topPos, text.Length()));
    if (!placedByCommand) {
        FollowCaret(change, text);
        m_columnBlock.reset();
    }
    m_knownLineBreaks = text.LineBreaks();
    FollowDragSource(change, text);
    return FollowBookmarks(change, text);
}

// A change in front of the caret moves its line by the line feeds it added or removed and
// may change its column; the line count is followed, never recounted, unless the caret
// stood inside the removed bytes, where the line feeds between the two are not known.
void ViewState::FollowCaret(const TextChange& change, const TextBuffer& text) {
    const TextPos pos = change.pos;
    const std::int32_t delta = change.Delta();
    const TextPos oldCaret = m_caretPos;
    m_caretPos = std::min(MovedByChange(m_caretPos, change), text.Length());
    // A selection end at the change's start moves with the bytes inserted there.
    if (m_selStart != kNoPos && m_selEnd != kNoPos) {
        if (pos <= m_selStart)
            m_selStart = std::max(m_selStart + delta, pos);
        if (pos <= m_selEnd)
            m_selEnd = std::max(m_selEnd + delta, pos);
    }
    const std::int32_t lineDelta = text.LineBreaks() - m_knownLineBreaks;
    if (pos >= oldCaret)
        return;
    if (oldCaret < pos + change.removed)
        m_caretLine = text.CountLineBreaks(0, m_caretPos) + 1;
    else
        m_caretLine += lineDelta;
    m_caretCol = text.ColumnOf(m_caretPos);
}

// A mark in front of the change stays, one inside the removed bytes is freed, one right
// behind them stays behind the bytes that took their place, and the rest move with the
// text; a mark that no longer stands at a line start goes.
bool ViewState::FollowBookmarks(const TextChange& change, const TextBuffer& text) {
    bool changed = false;
    bool behind = false;
    for (TextPos& mark : m_bookmarks) {
        if (mark == kNoPos || mark <= change.pos)
            continue;
        behind = true;
        const TextPos moved = mark < change.pos + change.removed ? kNoPos : mark + change.Delta();
        changed |= moved != mark;
        mark = moved;
    }
    // The bytes in front of a mark before the change are the same.
    if (behind && change.removed > 0)
        changed |= DropMarksOffLineStarts(text);
    return changed;
}

// Text inserted at the dragged range's start goes in front of it, at its end behind it.
void ViewState::FollowDragSource(const TextChange& change, const TextBuffer& text) {
    if (!IsDraggingOut() || change.removed == change.inserted)
        return;
    const TextPos pos = change.pos;
    if (change.removed > 0) {
        const TextChange removal{pos, change.removed, 0};
        m_dragSrcStart = MovedByChange(m_dragSrcStart, removal);
        m_dragSrcEnd = MovedByChange(m_dragSrcEnd, removal);
        m_dragSrcCaret = MovedByChange(m_dragSrcCaret, removal);
    }
    const std::int32_t n = change.inserted;
    if (n > 0) {
        if (m_dragSrcStart >= pos)
            m_dragSrcStart += n;
        if (m_dragSrcEnd > pos)
            m_dragSrcEnd += n;
        if (m_dragSrcCaret >= pos) {
            m_dragSrcCaret += n;
            m_dragSrcLine += text.CountLineBreaks(pos, pos + n);
        }
    }
    if (change.removed > 0)
        m_dragSrcLine = text.CountLineBreaks(0, m_dragSrcCaret) + 1;
}

void ViewState::KeepInside(const TextBuffer& text) {
    const TextPos length = text.Length();
    m_caretPos = std::min(m_caretPos, length);
    for (TextPos& mark : m_bookmarks)
        if (mark > length)
            mark = kNoPos;
    m_topPos = text.LineStartOf(std::min(m_topPos, length));
    if (text.LineBreaks() != m_knownLineBreaks) {
        m_caretLine = text.CountLineBreaks(0, m_caretPos) + 1;
        m_caretCol = text.ColumnOf(m_caretPos);
        m_knownLineBreaks = text.LineBreaks();
    }
}

void ViewState::ResetToStart(const TextBuffer& text) {
    m_knownLineBreaks = text.LineBreaks();
    m_topPos = 0;
    m_caretPos = 0;
    m_caretLine = 1;
    m_caretCol = 1;
    ClearSelection();
    ClearBookmarks();
    m_columnBlock.reset();
}

ViewPlace ViewState::PlaceIn(const TextBuffer& text) const {
    ViewPlace place;
    place.caretLine = text.CountLineBreaks(0, std::min(m_caretPos, text.Length())) + 1;
    place.caretColumn = text.ColumnOf(std::min(m_caretPos, text.Length()));
    place.topLine = text.CountLineBreaks(0, std::min(m_topPos, text.Length())) + 1;
    std::vector<TextPos> marks;
    for (const TextPos mark : m_bookmarks)
        if (mark != kNoPos && mark <= text.Length())
            marks.push_back(mark);
    std::sort(marks.begin(), marks.end());
    for (const TextPos mark : marks)
        place.bookmarkLines.push_back(text.CountLineBreaks(0, mark) + 1);
    return place;
}

namespace {

// The start of 1-based line, or of the last line when the text has fewer.
TextPos StartOfLine(const TextBuffer& text, std::int32_t line) {
    return text.MoveLines(0, std::clamp(line, 1, text.LineBreaks() + 1) - 1);
}

}  // namespace

void ViewState::TakePlace(const TextBuffer& text, const ViewPlace& place) {
    ClearSelection();
    m_topPos = StartOfLine(text, place.topLine);
    m_caretPos = StartOfLine(text, place.caretLine);
    text.PositionOfColumn(m_caretPos, std::max(place.caretColumn, 1));
    m_caretPos = text.CharStartOf(std::min(m_caretPos, text.Length()));
    m_knownLineBreaks = text.LineBreaks();
    m_caretLine = text.CountLineBreaks(0, m_caretPos) + 1;
    m_caretCol = text.ColumnOf(m_caretPos);
    ClearBookmarks();
    std::size_t slot = 0;
    for (const std::int32_t line : place.bookmarkLines) {
        const TextPos start = StartOfLine(text, line);
        if (slot < m_bookmarks.size() && !IsBookmarked(start))
            m_bookmarks[slot++] = start;
    }
}

void ViewState::EndDragSource() {
    m_dragSrcStart = m_dragSrcEnd = m_dragSrcCaret = kNoPos;
    m_dragSrcLine = -1;
}

}  // namespace lum
