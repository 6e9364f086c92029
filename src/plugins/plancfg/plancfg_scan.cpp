/*
 * Walks the text once through views into it, copying only the header lines into entries.
 */
#include "plugins/plancfg/plancfg_scan.h"

#include <string>

namespace lum::outliner {

std::vector<OutlineEntry> ScanSectionHeaders(std::string_view text, ScanStop* stop) {
    text = text.substr(0, text.find('\0'));
    std::vector<OutlineEntry> entries;
    long lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // Counted before the check, so the first line is 1.
        if (StopAtLine(stop, ++lineNumber))
            break;
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        // Cut before the search: a "]" beyond the first 511 bytes does not make the line a header.
        std::string_view line = text.substr(start, end - start).substr(0, kMaxIniLineLength);
        if (!line.empty() && line.front() == '[' && line.find(']') != std::string_view::npos)
            entries.push_back({lineNumber, std::to_string(lineNumber) + ' ' + std::string(line)});
        start = end + 1;
    }
    return entries;
}

}  // namespace lum::outliner
