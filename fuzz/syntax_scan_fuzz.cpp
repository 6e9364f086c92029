// The syntax scanner on any text: the runs of a line are never empty and join to give the
// line back, and the cheap block comment state agrees with the full scan on every line.

#include <string>
#include <vector>

#include "display/syntax_scanner.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    std::string_view text = AsText(data, size);
    bool inComment = false;
    bool cheapInComment = false;
    std::vector<lum::SyntaxRun> runs;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        const std::string_view line = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view{} : text.substr(lf + 1);

        lum::ScanLine(line, inComment, runs);
        cheapInComment = lum::BlockCommentAfterLine(line, cheapInComment);
        FUZZ_CHECK(inComment == cheapInComment);
        std::size_t at = 0;
        for (const lum::SyntaxRun& run : runs) {
            FUZZ_CHECK(run.length > 0);
            FUZZ_CHECK(run.start == at);
            at += run.length;
        }
        FUZZ_CHECK(at == line.size());
    }
    return 0;
}
