#pragma once
// The lines that find in files reports are the pieces a 512-byte line reader gives: at
// most 511 bytes each, ending after the first line feed within that length (the line feed
// stays with its piece). Every piece counts as one line, so a line of 1,200 bytes is three.
// Pieces and their numbers are worked out from offsets in a buffer of text, so that the
// text can be searched as a whole and only the pieces around candidates looked at.

#include <cstddef>

namespace lum {

inline constexpr std::size_t kPieceLength = 511;

// A position in a buffer of text that is always the start of a piece, with the piece's
// line number. The buffer holds text from the cursor's piece on; it may end before the
// end of the text (more is read later) unless it is marked as holding the end.
class PieceCursor {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Starts at the first piece of a text, line 1.
    void Reset() {
        m_start = 0;
        m_line = 1;
    }
    // The buffer now holds text [0, size); atEnd when the text ends there.
    void Attach(const char* text, std::size_t size, bool atEnd) {
        m_text = text;
        m_size = size;
        m_atEnd = atEnd;
    }

    std::size_t Start() const { return m_start; }
    long Line() const { return m_line; }
    // End of the cursor's piece (one past its last byte), or npos while the buffer does not
    // hold all of it yet. At the end of the text the piece may be empty (end == start).
    std::size_t End() const;
    // Moves to the piece that starts at end (the cursor piece's End()).
    void MoveTo(std::size_t end) {
        m_start = end;
        ++m_line;
    }
    // Moves over whole pieces while they end at or before target; stops early at a piece
    // the buffer does not hold entirely.
    void AdvanceTo(std::size_t target);
    // The buffer's text from offset on was moved to its start.
    void Rebase(std::size_t offset) { m_start -= offset; }

private:
    void SkipShortLines(std::size_t target);

    const char* m_text = nullptr;
    std::size_t m_size = 0;
    bool m_atEnd = false;
    std::size_t m_start = 0;
    long m_line = 1;
};

}  // namespace lum
