#pragma once
// Searches one open file for the lines that pass a line test. The text is read in large
// blocks (a whole file when it is not huge) and searched as a whole for candidates; only
// the pieces that hold a candidate are cut out, numbered from offsets and tested. The hits
// are exactly those of reading the file piece by piece and testing every piece.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "search/line_pieces.h"
#include "search/line_test.h"

namespace lum {

class FileScanner {
public:
    // Called for each hit piece, in order, with its line number and its text.
    using HitFn = std::function<void(long line, std::string_view text)>;
    // Asked now and then; true stops the scan.
    using CancelFn = std::function<bool()>;

    static constexpr std::size_t kDefaultBlockBytes = std::size_t{8} << 20;

    // blockBytes bounds the memory a file takes (tests make it small to cross block ends).
    explicit FileScanner(const LineTest& test, std::size_t blockBytes = kDefaultBlockBytes);

    static constexpr std::size_t kUnknownSize = static_cast<std::size_t>(-1);

    // What a file may hold beyond the size it states: the files of the kernel's own file
    // systems state nothing or a page and some never end, and a file that grows while it
    // is searched is searched as it was and this much more.
    static constexpr std::size_t kBytesPastSize = std::size_t{64} << 10;

    // Reads fd to its end, or through kBytesPastSize bytes past its size (text mode, see
    // TextModeReader). False when cancelled. size is the file's size when the caller
    // already knows it, which spares asking the system.
    bool Scan(int fd, const HitFn& onHit, const CancelFn& cancelled, std::size_t size = kUnknownSize);

private:
    void Reserve(std::size_t bytes, std::size_t keep);
    std::size_t Fill(class TextModeReader& reader, std::size_t have, std::size_t want, const CancelFn& cancelled,
                     bool& stop);
    std::size_t SearchBlock(std::size_t size, bool atEnd, std::size_t from, const HitFn& onHit,
                            const CancelFn& cancelled, bool& stop);
    bool ReadsAsUtf8();

    const LineTest& m_test;
    std::size_t m_blockBytes;
    std::unique_ptr<char[]> m_buffer;  // left uninitialised: filled by reads only
    std::size_t m_capacity = 0;
    PieceCursor m_cursor;
    // How the file being scanned reads, found out at the first candidate line the line test
    // needs it for: from the buffer when that holds the whole text, else by a pass of its
    // own over the file (a file bigger than a block is read twice then).
    int m_fd = -1;
    std::size_t m_readLimit = static_cast<std::size_t>(-1);  // bytes of the file it may read
    std::string_view m_wholeText;
    bool m_wholeTextKnown = false;
    bool m_encodingKnown = false;
    bool m_utf8 = false;
};

}  // namespace lum
