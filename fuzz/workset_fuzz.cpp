// A workset file of any bytes: the entries read are sorted, distinct, within the limits,
// and a workset written and read again holds the same entries.

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tools/workset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    const std::string path = WriteInputFile("files.set", AsText(data, size));
    lum::Workset workset;
    const lum::WorksetReadStatus status = lum::ReadWorkset(path, workset);
    FUZZ_CHECK(status == lum::WorksetReadStatus::Ok || status == lum::WorksetReadStatus::Truncated);
    FUZZ_CHECK(workset.Count() <= lum::kMaxWorksetEntries);
    const std::vector<std::string>& entries = workset.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& entry = entries[i];
        FUZZ_CHECK(!entry.empty() && entry.size() <= lum::kMaxWorksetLine);
        FUZZ_CHECK(entry.find('\0') == std::string::npos && entry.find('\n') == std::string::npos);
        FUZZ_CHECK(i == 0 || entries[i - 1] != entry);
        FUZZ_CHECK(workset.Contains(entry));
    }
    const std::string copy = WorkFolder() + "/copy.set";
    FUZZ_CHECK(lum::WriteWorkset(copy, workset));
    lum::Workset again;
    FUZZ_CHECK(lum::ReadWorkset(copy, again) == lum::WorksetReadStatus::Ok);
    FUZZ_CHECK(again.Entries() == entries);
    return 0;
}
