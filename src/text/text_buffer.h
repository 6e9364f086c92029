#pragma once
// The text of one document: one block of bytes with one movable gap (Hansen's gap
// buffer). Lines end with a single line feed; the last line may end at the end of the text.
//
// Invariants (CheckInvariants tests them):
//  1. Text bytes [0, gapPos) lie at block offsets [0, gapPos), text bytes [gapPos, length)
//     at [gapPos + gapSize, length + gapSize); the byte at length + gapSize is zero.
//  2. Every gap byte is zero.
//  3. The block never holds fewer than 512 bytes.
//  4. Position p maps to offset p when p < gapPos (or there is no gap), else p + gapSize.
//  And the line-feed count always equals the number of line feeds in the text, and while
//  MayHoldSlashStar() is false no "/" stands right before a "*".
//
// Queries never move the gap: they scan the bytes before and after it in place, so that a
// look at the text costs nothing in memory moves. Only edits move the gap, and only
// across the bytes between its old and its new place. The block keeps some slack beyond the
// text so that a growing gap does not reallocate on every edit.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/line_marks.h"
#include "text/text_pos.h"
#include "text/utf8.h"

namespace lum {

class TextBuffer {
public:
    static constexpr std::int32_t kMinBlock = 512;
    static constexpr std::int32_t kTypingGap = 512;
    static constexpr std::int32_t kMaxSpareGap = 1 << 20;

    TextBuffer();
    ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    std::int32_t Length() const { return m_length; }
    std::int32_t GapPos() const { return m_gapPos; }
    std::int32_t GapSize() const { return m_gapSize; }
    std::int32_t LineBreaks() const { return m_lineBreaks; }
    std::size_t BlockSize() const { return m_blockSize; }
    // False only when the text surely holds no "/" followed by "*": learnt when the text
    // is loaded or assigned, and true again once an edit may have made one. A view that
    // looks back for the start of a block comment need not look at all while it is false.
    bool MayHoldSlashStar() const { return m_maySlashStar; }

    // Empties the text and goes back to a zeroed block of kMinBlock bytes.
    void Reset();
    // Takes over text as the whole contents (no gap). Returns false, text unchanged, when
    // memory runs out.
    bool Assign(std::string_view text);

    // --- storage ---
    // Makes sure a gap of at least size zero bytes sits at p. False (and no change) when
    // the block cannot grow; the edit that asked reports it.
    bool OpenGap(TextPos p, std::int32_t size);
    // Removes the gap so that the text is contiguous (and the block shrinks to fit).
    void CloseGap();
    // The whole text as one contiguous run ending in a zero (the gap moves after it);
    // valid until the next edit.
    const char* ContiguousText();

    // How the text groups into characters: a byte each, or UTF-8 sequences. Columns,
    // word steps and the character steps below follow it; the bytes never change.
    void SetUtf8(bool utf8) {
        if (utf8 != m_utf8)
            m_columnMarks.Clear();
        m_utf8 = utf8;
    }
    bool IsUtf8() const { return m_utf8; }
    // The columns from one tab stop to the next: the document's own (from its project's
    // settings), or with none (0) the global TabLength. Columns follow it at once.
    void SetTabLength(int tabLength) { m_tabLength = tabLength > 0 ? std::min(tabLength, 32) : 0; }
    int TabLength() const;

    // --- queries; positions outside 0..length are never passed (checked builds assert it) ---
    // The character that starts at p (p < length).
    utf8::Char CharInfoAt(TextPos p) const;
    // The start of the next character (p < length) and of the previous one (p > 0).
    TextPos NextCharPos(TextPos p) const;
    TextPos PrevCharPos(TextPos p) const;
    // p itself unless p lies inside a UTF-8 sequence; then the sequence's start.
    TextPos CharStartOf(TextPos p) const;
    // Whether the character holding the byte at p is a word character.
    bool IsWordCharAt(TextPos p) const;
    unsigned char CharAt(TextPos p) const;
    TextPos LineStartOf(TextPos p) const;
    TextPos LineEndOf(TextPos p) const;
    TextPos MoveLines(TextPos p, std::int32_t count) const;
    std::int32_t CountLineBreaks(TextPos from, TextPos to) const;
    // Display columns are 1-based; a tab advances to the next multiple of the tab length.
    // Columns are 32-bit so that lines of megabytes keep exact columns. Along a long line
    // the column every 32 KB is remembered (line_marks.h), so that asking again on that
    // line walks no more than that.
    std::int32_t ColumnOf(TextPos p) const;
    std::int32_t PositionOfColumn(TextPos& p, std::int32_t column) const;
    TextPos GetLineText(TextPos p, std::string& line) const;
    std::string GetText(TextPos from, TextPos to) const;
    // [from, to) with every line feed written as CR LF, for the clipboard. Nothing when
    // the copy cannot be made (the caller reports it).
    std::optional<std::string> ExportText(TextPos from, TextPos to) const;
    static bool IsWordChar(unsigned char ch);
    void WordBounds(TextPos p, TextPos& start, TextPos& end) const;
    TextPos PrevWordStart(TextPos p) const;
    TextPos NextWordStart(TextPos p) const;
    // The matching bracket, or -1.
    TextPos FindMatchingBrace(TextPos p, unsigned char bracket, bool forward) const;

    // First / last position in [from, to) holding ch, or -1.
    TextPos FindForward(TextPos from, TextPos to, unsigned char ch) const;
    TextPos FindBackward(TextPos from, TextPos to, unsigned char ch) const;
    // Calls visit(data, size) for the one or two contiguous runs that hold [from, to).
    template <class Visit>
    void ForEachRun(TextPos from, TextPos to, Visit&& visit) const;

    // --- the raw edits of the edit primitives; they keep every invariant ---
    // Stores ch at p through the gap, opening a kTypingGap gap unless one already sits
    // at p. False (no change) when memory runs out.
    bool InsertByte(TextPos p, unsigned char ch);
    // Inserts bytes at p through a gap of at least their size; with dropCarriageReturns
    // every CR is left out. Returns the bytes inserted, or -1 when memory runs out.
    std::int32_t InsertBytes(TextPos p, std::string_view bytes, bool dropCarriageReturns);
    // Replaces the byte at p (p < length).
    void SetByte(TextPos p, unsigned char ch);
    // Turns [p, p + n) into gap.
    void RemoveBytes(TextPos p, std::int32_t n);

    // Loading writes the file straight into the block: BeginLoad gives room for capacity
    // text bytes, the loader fills them and EndLoad fixes the length. The block holds
    // spare room beyond the text, which EndLoad makes the gap at the end of the text, so
    // that the first edit moves only the bytes between there and its place.
    // GrowLoad makes room for more when a file turns out longer than announced (the
    // bytes so far stay); it gives null when memory runs out.
    char* BeginLoad(std::int32_t capacity);
    char* GrowLoad(std::int32_t capacity);
    void EndLoad(std::int32_t length, std::int32_t lineBreaks);

    // --- the edits made: each is numbered and the last kKeptEdits are kept, so that
    // whoever remembers facts about the text can bring them up to date by the edits
    // made since, or learns that it must forget them ---
    using Edit = TextEdit;
    static constexpr std::size_t kKeptEdits = 64;
    // The number of edits made so far; loading or assigning a text counts as replacing
    // all of it.
    std::uint64_t EditCount() const { return m_editCount; }
    // Edit number n (0 for the first), or nothing when it is no longer kept.
    std::optional<Edit> EditAt(std::uint64_t n) const;

    // Checked builds assert this after every edit.
    bool CheckInvariants() const;
    bool IsPosition(TextPos p) const { return p >= 0 && p <= m_length; }

private:
    std::size_t Offset(TextPos p) const {
        return static_cast<std::size_t>(m_gapSize > 0 && p >= m_gapPos ? p + m_gapSize : p);
    }
    // Copies the bytes [from, to) (at most 8, clipped to the text) to out; gives the count.
    std::size_t CopyWindow(TextPos from, TextPos to, char* out) const;
    // The column at to, counting on from column at from on the line at lineStart; calls
    // mark(position, column) at the first character start past each kLineMarkStride bytes.
    template <class Mark>
    std::int64_t CountColumns(TextPos lineStart, TextPos from, std::int64_t column, TextPos to, Mark&& mark) const;
    // LineStartOf, without looking back along the line whose columns are remembered.
    TextPos KnownLineStartOf(TextPos p) const;
    static std::size_t LoadSpareRoom(std::int32_t capacity);
    bool Reserve(std::size_t bytes);
    void MoveGapTo(TextPos p);
    void ShrinkToFit();
    void NoteEdit(TextPos pos, std::int32_t removed, std::int32_t inserted);

    char* m_block = nullptr;
    std::size_t m_blockSize = 0;  // bytes allocated, at least kMinBlock
    std::int32_t m_length = 0;
    std::int32_t m_gapPos = 0;
    std::int32_t m_gapSize = 0;
    std::int32_t m_lineBreaks = 0;
    bool m_utf8 = false;
    int m_tabLength = 0;
    bool m_maySlashStar = false;
    std::array<Edit, kKeptEdits> m_edits{};
    std::uint64_t m_editCount = 0;
    mutable ColumnMarks m_columnMarks;
};

template <class Visit>
void TextBuffer::ForEachRun(TextPos from, TextPos to, Visit&& visit) const {
    if (from >= to)
        return;
    if (m_gapSize == 0 || to <= m_gapPos) {
        visit(m_block + from, static_cast<std::size_t>(to - from));
    } else if (from >= m_gapPos) {
        visit(m_block + from + m_gapSize, static_cast<std::size_t>(to - from));
    } else {
        visit(m_block + from, static_cast<std::size_t>(m_gapPos - from));
        visit(m_block + m_gapPos + m_gapSize, static_cast<std::size_t>(to - m_gapPos));
    }
}

// Counts the bytes equal to ch in [data, data + size) at memory speed.
std::size_t CountByte(const char* data, std::size_t size, unsigned char ch);

}  // namespace lum
