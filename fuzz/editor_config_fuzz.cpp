// An .editorconfig of any bytes: the look-up either names the damaged file and gives no
// properties, or gives properties each set by that very file, and it ends.
// Input: the file's path below the folder on the first line, the .editorconfig after it.

#include <string>

#include "fuzz_support.h"
#include "project/editor_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    const SplitInput input = SplitAtLineFeed(AsText(data, size));
    // root = true first, so that no .editorconfig above the work folder takes part.
    const std::string config = WriteInputFile(".editorconfig", "root = true\n" + std::string(input.rest));
    // The file stays below the folder: no "..", no NUL.
    std::string name(input.head);
    for (char& c : name)
        if (c == '\0')
            c = '_';
    for (std::size_t dots; (dots = name.find("..")) != std::string::npos;)
        name[dots] = '_';
    const lum::EditorConfigProperties properties = lum::LookUpEditorConfig(WorkFolder() + "/" + name);
    if (!properties.problem.empty()) {
        FUZZ_CHECK(properties.Empty());
        return 0;
    }
    for (const auto& value : properties.values)
        if (value)
            FUZZ_CHECK(value->source == config);
    return 0;
}
