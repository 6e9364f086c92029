#pragma once
// Reads a file as the document loader does, so that find in files sees the text a document
// shows and numbers its lines alike: a carriage return followed by a line feed becomes a
// line feed, a lone carriage return stays, every other byte (a Ctrl+Z too) is text.

#include <cstddef>

namespace lum {

class TextModeReader {
public:
    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

    // The text ends after limit bytes of the file at the latest.
    explicit TextModeReader(int fd, std::size_t limit = kNoLimit) : m_fd(fd), m_left(limit) {}

    // Reads text into dest[0, room), room at least 2; returns how many bytes it gave, 0 only
    // at the end of the text. A read error ends the text.
    std::size_t Read(char* dest, std::size_t room);
    bool AtEnd() const { return m_end; }

private:
    int m_fd;
    std::size_t m_left;                    // bytes of the file that may still be read
    bool m_pendingCarriageReturn = false;  // the last byte read was a CR; its partner is unread
    bool m_end = false;
};

// Turns every CR LF in text[0, size) into LF in place; returns the new size.
std::size_t CollapseCarriageReturns(char* text, std::size_t size);

}  // namespace lum
