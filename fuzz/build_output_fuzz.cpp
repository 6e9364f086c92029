// A tool's output of any bytes, in pieces of any size: the kept lines stay within the
// limit, every message's file name lies within its line and can be resolved to paths, the
// walk through the messages visits them in order, and a column of any line becomes an
// offset within it.

#include <string>

#include "fuzz_support.h"
#include "tools/build_output.h"
#include "tools/gcc_diagnostics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    std::string_view bytes = AsText(data, size);
    lum::BuildOutput output(lum::kSmallestOutputLimit);
    output.Start("/tool");
    // The first byte chooses the size of the pieces, as a pipe would cut them.
    const std::size_t piece = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes.front()) % 64;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        output.Append(bytes.substr(at, piece));
        FUZZ_CHECK(output.KeptBytes() <= output.LimitBytes());
    }
    output.Finish();
    FUZZ_CHECK(output.KeptBytes() <= output.LimitBytes());
    std::optional<lum::OutputLineId> last;
    for (const lum::OutputMessage* m = output.NextMessage(std::nullopt); m; m = output.NextMessage(m->id)) {
        FUZZ_CHECK(!last || m->id > *last);
        last = m->id;
        const lum::OutputLine* line = output.Line(m->id);
        FUZZ_CHECK(line != nullptr);
        FUZZ_CHECK(m->place.fileStart + m->place.fileLength <= line->text.size());
        FUZZ_CHECK(!output.FileOf(*m).empty());
        FUZZ_CHECK(!output.CandidatePaths(*m).empty());
        FUZZ_CHECK(lum::ByteOffsetOfColumn(line->text, m->place.column, m->place.unit) <= line->text.size());
    }
    lum::ReadGccJsonDiagnostics(bytes);
    return 0;
}
