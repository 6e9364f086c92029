#pragma once
// What the loader learns of a file's line ends while it converts the file chunk by chunk:
// how many line ends were CR LF and how many a lone LF, and, for a file with both, which
// line feeds of the text had the less common kind (the marks of line_end_map.h). A file of
// one kind costs a count per chunk; only a chunk that holds both kinds is looked at line
// by line, in the bytes as they were read.

#include <cstdint>
#include <string_view>
#include <vector>

#include "text/text_pos.h"

namespace lum {

// How the line ends of a text were written in its file.
struct FileLineEnds {
    bool crlf = false;            // most line ends were CR LF (a tie goes to CR LF)
    std::vector<TextPos> others;  // ascending: the line feeds whose line end was the other kind
};

class LineEndCensus {
public:
    // A chunk of the file became the text [from, to): lineFeeds line feeds, crlfs of them
    // from a CR LF. A CR that ends the chunk and may yet pair with the next chunk's LF
    // belongs to the next chunk, as does a line feed that pairs with the CR before from.
    // True when the chunk holds both kinds: AddMixedChunk must then be given its bytes.
    bool AddChunk(TextPos from, TextPos to, std::int64_t lineFeeds, std::int64_t crlfs);
    // The bytes of a chunk as read. start: where the text stood when the chunk came (its
    // first byte's place had nothing been dropped); crBefore: the chunk follows a CR that
    // ended the chunk before. False when the bytes do not give the counts AddChunk had
    // (the file changed between two reads of it).
    bool AddMixedChunk(std::string_view raw, TextPos start, bool crBefore);
    // The line ends of the whole text, read in text (the converted text, contiguous).
    FileLineEnds Finish(const char* text);

private:
    enum Kind : std::uint8_t { kLf = 0, kCrLf = 1, kBoth = 2 };
    // Chunks of one kind (neighbours of the same kind joined), or one chunk of both kinds,
    // whose line feeds of the kind it had fewer of are listed in m_listed[first, last).
    struct Run {
        TextPos from;
        TextPos to;
        Kind kind;
        Kind listedKind;
        std::size_t first;
        std::size_t last;
    };

    std::int64_t m_count[2] = {0, 0};
    std::vector<Run> m_runs;
    std::vector<TextPos> m_listed;
    // The chunk AddChunk found to hold both kinds, waiting for its bytes.
    Run m_mixed{};
    std::int64_t m_mixedCount[2] = {0, 0};
};

}  // namespace lum
