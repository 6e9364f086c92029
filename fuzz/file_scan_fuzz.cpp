// Find in files on a file of any bytes with any search text: the hits, scanned in small
// blocks and whole, are exactly the pieces of the text-mode text that pass the line test,
// with their line numbers.
// Input: one mode byte (bit 0 ignore case, bit 1 regular expression), the search text up to
// the first line feed, the file's bytes after it.

#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "search/file_scanner.h"
#include "search/line_pieces.h"
#include "support/find_in_files_reference.h"

namespace {

using Hits = std::vector<std::pair<long, std::string>>;

// Tests every piece of the text-mode text, read as UTF-8 when it is valid; each piece is one
// line.
Hits Reference(std::string_view raw, const lum::LineTest& test) {
    Hits hits;
    long line = 0;
    const bool utf8 = lum::test::ReadsAsUtf8(raw);
    for (const std::string& piece : lum::test::Pieces(lum::test::TextModeText(raw))) {
        ++line;
        if (test.Passes(piece, utf8))
            hits.emplace_back(line, piece);
    }
    return hits;
}

Hits Scan(const std::string& path, const lum::LineTest& test, std::size_t blockBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    FUZZ_CHECK(fd >= 0);
    Hits hits;
    lum::FileScanner scanner(test, blockBytes);
    const bool finished = scanner.Scan(
        fd, [&](long line, std::string_view text) { hits.emplace_back(line, std::string(text)); },
        [] { return false; });
    ::close(fd);
    FUZZ_CHECK(finished);
    return hits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    if (size == 0)
        return 0;
    const unsigned mode = data[0];
    SplitInput input = SplitAtLineFeed(AsText(data + 1, size - 1));
    const lum::LineTest test(input.head, (mode & 1) != 0, (mode & 2) != 0);
    if (!test.IsValid() || input.head.empty())
        return 0;
    const std::string path = WriteInputFile("scan.txt", input.rest);
    const Hits expected = Reference(input.rest, test);
    FUZZ_CHECK(Scan(path, test, 4 * lum::kPieceLength) == expected);  // the smallest block
    FUZZ_CHECK(Scan(path, test, lum::FileScanner::kDefaultBlockBytes) == expected);
    return 0;
}
