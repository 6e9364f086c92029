// Tool command lines and print headers of any text, with date and time patterns from a
// system profile of any bytes: expansions stay within their buffer.
// Input: the text to expand on the first line, the system profile after it.

#include <string>

#include "fuzz_support.h"
#include "settings/profile.h"
#include "tools/date_time_pattern.h"
#include "tools/placeholders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    SplitInput input = SplitAtLineFeed(AsText(data, size));
    lum::Profile system(WriteInputFile("win.ini", input.rest));
    lum::PlaceholderFacts facts;
    facts.hasView = true;
    facts.documentPath = "/home/someone/src/main.c";
    facts.caretLine = 12;
    facts.caretCol = 3;
    facts.workset = "/home/someone/all.set";
    facts.currentDir = "/home/someone";
    facts.fileTime = 1700000000;
    facts.now = 1700003600;
    const std::string tool = lum::ExpandForTool(input.head, facts);
    FUZZ_CHECK(tool.size() < lum::kExpandBufferSize);
    const std::string print = lum::ExpandForPrint(input.head, facts, 7, system);
    FUZZ_CHECK(print.size() < lum::kExpandBufferSize);
    const lum::DateTimePatterns patterns = lum::ReadDateTimePatterns(system);
    (void)lum::FormatLocalTime(patterns.date + std::string(input.head), facts.now);
    (void)lum::FormatLocalTime(patterns.time, facts.now);
    return 0;
}
