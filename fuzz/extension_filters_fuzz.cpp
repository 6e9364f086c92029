// The open dialog's file types from a profile of any bytes: the list is never empty, the
// built-in list stands exactly when no pair was taken, every pair taken is a value of the
// section (description before its first ";", the whole patterns after it) and all of them
// fit the block of the list.

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "settings/extension_filters.h"
#include "settings/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    const std::string path = WriteInputFile("lum.ini", AsText(data, size));
    const lum::Profile profile(path);
    std::vector<lum::FileFilter> filters;
    const int taken = lum::LoadExtensionFilters(profile, filters);
    FUZZ_CHECK(!filters.empty());
    if (taken == 0) {
        FUZZ_CHECK(filters == lum::BuiltInFileFilters());
        return 0;
    }
    FUZZ_CHECK(static_cast<std::size_t>(taken) == filters.size());
    std::size_t block = 1;  // the list's closing zero
    for (std::size_t i = 0; i < filters.size(); ++i) {
        const lum::FileFilter& filter = filters[i];
        const std::string value = profile.GetString("Extensions", std::to_string(i + 1));
        FUZZ_CHECK(filter.description.find(';') == std::string::npos);
        const std::string entry = filter.description + ";" + filter.mask;
        // The mask is the value's, or its first whole patterns when the value did not fit.
        FUZZ_CHECK(value.compare(0, entry.size(), entry) == 0);
        FUZZ_CHECK(entry.size() == value.size() || value[entry.size()] == ';');
        block += entry.size() + 1;
    }
    FUZZ_CHECK(block <= static_cast<std::size_t>(lum::kFilterBufferSize));
    return 0;
}
