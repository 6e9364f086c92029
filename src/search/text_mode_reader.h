#pragma once
// Reads a file the way the C runtime's text mode does, so that find in files numbers lines
// as the document loader does: a carriage return followed by a line feed becomes a line
// feed, a lone carriage return stays, and the first Ctrl+Z (26) ends the text.

#include <cstddef>

namespace lum {

class CTextModeReader {
public:
    explicit CTextModeReader(int fd) : m_fd(fd) {}

    // Reads text into dest[0, room), room at least 2; returns how many bytes it gave, 0 only
    // at the end of the text. A read error ends the text.
    std::size_t Read(char* dest, std::size_t room);
    bool AtEnd() const { return m_end; }

private:
    int m_fd;
    bool m_pendingCarriageReturn = false;  // the last byte read was a CR; its partner is unread
    bool m_end = false;
};

// Turns every CR LF in text[0, size) into LF in place; returns the new size.
std::size_t CollapseCarriageReturns(char* text, std::size_t size);

}  // namespace lum
