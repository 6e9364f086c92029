// The Tools section of a profile of any bytes: every entry read stays within its field
// limits, formats to a value that reads back as the same entry, and a table saved and
// loaded again is the same table.

#include <string>

#include "fuzz_support.h"
#include "settings/profile.h"
#include "tools/tool_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    const std::string_view bytes = AsText(data, size);
    const lum::ToolEntry parsed = lum::ParseToolValue(bytes);
    FUZZ_CHECK(lum::ParseToolValue(lum::FormatToolValue(parsed)) == parsed);

    const std::string path = WriteInputFile("tools.ini", bytes);
    lum::Profile profile(path);
    lum::ToolTable table;
    lum::LoadTools(table, profile);
    for (const lum::ToolEntry& entry : table) {
        FUZZ_CHECK(entry.menuText.size() <= lum::kToolMenuTextMax);
        FUZZ_CHECK(entry.commandLine.size() <= lum::kToolFieldMax);
        FUZZ_CHECK(entry.arguments.size() <= lum::kToolFieldMax);
        FUZZ_CHECK(entry.initialDir.size() <= lum::kToolFieldMax);
        FUZZ_CHECK(lum::ParseToolValue(lum::FormatToolValue(entry)) == entry);
    }
    lum::Profile saved(WriteInputFile("saved.ini", ""));
    FUZZ_CHECK(lum::SaveTools(table, saved));
    lum::ToolTable again;
    lum::LoadTools(again, saved);
    FUZZ_CHECK(again == table);
    return 0;
}
