#pragma once
// The plain way to find the lines find in files reports, against which the fast scanner is
// held (by its tests and its fuzz target): read the whole file in text mode, cut it into
// pieces, test each piece.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "search/line_pieces.h"
#include "text/utf8.h"

namespace lum::test {

// The text a document loaded from raw holds: every byte, CR LF turned into LF.
inline std::string TextModeText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

// Whether find in files reads a file as UTF-8 (no encoding forced): as the loader does,
// when its text is valid UTF-8.
inline bool ReadsAsUtf8(std::string_view raw) { return utf8::IsValid(TextModeText(raw)); }

// The pieces a reader of kPieceLength bytes at most gives, each ending after a line feed.
inline std::vector<std::string> Pieces(const std::string& text) {
    std::vector<std::string> pieces;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = std::min(text.size(), pos + kPieceLength);
        const std::size_t lf = text.find('\n', pos);
        if (lf != std::string::npos && lf < end)
            end = lf + 1;
        pieces.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return pieces;
}

}  // namespace lum::test
