#pragma once
// The line ends a file had, line by line. The buffer holds every line end as a single line
// feed, and most files use one kind of line end throughout: the document's UNIX flag says
// which, and this map stays empty. A file with both kinds keeps the rest here: the sorted
// positions of the line feeds whose line end is the other kind (CR LF in a file of LF lines,
// a lone LF in a file of CR LF lines), so that a save writes every line the person did not
// touch exactly as it was loaded.
//
// The map follows every edit (OnEdit): the line feeds an edit removes lose their mark, the
// marks after it move with the text, and a new line feed has none, so it takes the usual line
// end. An undo record remembers the marks of the line feeds its deletion took out, and
// undoing the deletion puts them back.
//
// The positions after the last edit carry a pending shift (the way a line index with a lazy
// step does), so that edits going forward through the text, as Replace All makes them, cost
// only the marks between one edit and the next instead of all the marks after each.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "text/text_pos.h"

namespace lum {

class TextBuffer;
struct UndoRecord;

// What a document's line ends are, as the status bar and Document Properties show it.
enum class LineEnds { Lf, CrLf, Mixed };

// "LF", "CR LF" or "Mixed".
std::string_view LineEndsName(LineEnds kind);

class LineEndMap {
public:
    bool Empty() const { return m_marks.empty(); }
    std::size_t Count() const { return m_marks.size(); }
    // The marked line feeds, ascending.
    std::span<const TextPos> Positions() const;
    bool IsMarked(TextPos p) const;

    // Drops every mark: from now on every line end is the usual one. The marks that undo
    // records remember are dropped too (an undo puts none of them back).
    void Clear();
    // Takes positions (ascending, each on a line feed) as the marks of a freshly loaded text.
    void Assign(std::vector<TextPos> positions);

    // Follows an edit that replaced the removed bytes at pos by inserted new bytes.
    void OnEdit(TextPos pos, std::int32_t removed, std::int32_t inserted);
    // Keeps in a deletion's undo record which of the line feeds it removes are marked;
    // records of other kinds are left alone.
    void Remember(UndoRecord& record) const;
    // After record's deletion was undone (its bytes inserted again at its position): marks
    // again the line feeds it remembered, where the text holds them.
    void PutBack(const UndoRecord& record, const TextBuffer& buffer);

    // Every mark ascending, once, on a line feed of buffer. Tests call it after every edit.
    bool FitsText(const TextBuffer& buffer) const;

private:
    TextPos At(std::size_t index) const { return index < m_step ? m_marks[index] : m_marks[index] + m_stepShift; }
    std::size_t LowerBound(TextPos p) const;
    // Makes the pending shift start at index: the marks before it hold their true places.
    void MoveStepTo(std::size_t index);
    // Applies the pending shift to every mark (the positions are true positions again).
    void Settle() const;

    // Marks from m_step on lie m_stepShift bytes later than stored.
    mutable std::vector<TextPos> m_marks;
    mutable std::size_t m_step = 0;
    mutable std::int32_t m_stepShift = 0;
    // Counts the times every mark was dropped, so that a record's remembered marks of an
    // earlier text or line-end kind are not put back.
    std::uint32_t m_generation = 0;
};

}  // namespace lum
