/*
 * Fills the caller's buffer straight from a file descriptor and drops the CR of each CR LF in
 * place, holding back a final CR so that a pair split between two reads is still joined.
 */
#include "search/text_mode_reader.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lum {

std::size_t CollapseCarriageReturns(char* text, std::size_t size) {
    char* cr = static_cast<char*>(std::memchr(text, '\r', size));
    if (!cr)
        return size;
    const char* end = text + size;
    char* out = cr;
    for (const char* in = cr; in < end; ++in) {
        // Looks one byte ahead, so CR CR LF loses only its second CR and becomes CR LF.
        if (*in == '\r' && in + 1 < end && in[1] == '\n')
            continue;
        *out++ = *in;
    }
    return static_cast<std::size_t>(out - text);
}

std::size_t TextModeReader::Read(char* dest, std::size_t room) {
    while (!m_end) {
        std::size_t have = 0;
        if (m_pendingCarriageReturn) {
            dest[have++] = '\r';
            m_pendingCarriageReturn = false;
        }
        ssize_t n = 0;
        // After a CR is put back, a room of 1 would leave nothing to read and end the text early.
        if (const std::size_t want = std::min(room - have, m_left); want > 0) {
            do
                n = ::read(m_fd, dest + have, want);
            while (n < 0 && errno == EINTR);
        }
        if (n <= 0) {
            m_end = true;  // a carriage return that ends the file stays
            return have;
        }
        m_left -= static_cast<std::size_t>(n);
        std::size_t raw = have + static_cast<std::size_t>(n);
        if (dest[raw - 1] == '\r') {
            m_pendingCarriageReturn = true;  // whether it pairs with a line feed is not known yet
            --raw;
        }
        // A read of a lone CR leaves size 0, which the caller would take for the end, so the loop
        // reads on.
        if (const std::size_t size = CollapseCarriageReturns(dest, raw); size > 0 || m_end)
            return size;
    }
    return 0;
}

}  // namespace lum
