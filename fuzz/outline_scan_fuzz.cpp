// The outliners' scans on any text: the entries come in line order, each names a line of
// the text, and the section scan lists each header line unchanged after its number.

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "plugins/csketch/csketch_scan.h"
#include "plugins/plancfg/plancfg_scan.h"

namespace {

void CheckInLineOrder(const std::vector<lum::outliner::OutlineEntry>& entries, long lines) {
    long previous = 0;
    for (const lum::outliner::OutlineEntry& entry : entries) {
        FUZZ_CHECK(entry.line >= 1 && entry.line <= lines);
        FUZZ_CHECK(entry.line >= previous);
        previous = entry.line;
    }
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        std::size_t lf = text.find('\n');
        lines.push_back(text.substr(0, lf));
        if (lf == std::string_view::npos)
            return lines;
        text.remove_prefix(lf + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    std::string_view text = AsText(data, size);
    text = text.substr(0, text.find('\0'));  // both scans end at a zero byte
    const std::vector<std::string_view> lines = Lines(text);
    const long count = static_cast<long>(lines.size());

    CheckInLineOrder(lum::outliner::ScanFunctionDefinitions(text), count);
    const std::vector<lum::outliner::OutlineEntry> sections = lum::outliner::ScanSectionHeaders(text);
    CheckInLineOrder(sections, count);
    for (const lum::outliner::OutlineEntry& entry : sections) {
        const std::string number = std::to_string(entry.line) + " ";
        FUZZ_CHECK(entry.text.compare(0, number.size(), number) == 0);
        const std::string_view shown = std::string_view(entry.text).substr(number.size());
        const std::string_view line = lines[static_cast<std::size_t>(entry.line - 1)];
        FUZZ_CHECK(!shown.empty() && shown.front() == '[');
        FUZZ_CHECK(shown.size() <= lum::outliner::kMaxIniLineLength);
        FUZZ_CHECK(line.substr(0, shown.size()) == shown);
    }
    return 0;
}
