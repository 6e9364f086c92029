// A .gitignore of any bytes against any path: the rules answer the same each time, a
// final "*" leaves out every path and a final "!*" lets every path in again, whatever
// came before.
// Input: the path on the first line, the .gitignore after it.

#include <string>

#include "fuzz_support.h"
#include "project/ignore_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    const SplitInput input = SplitAtLineFeed(AsText(data, size));
    const std::string_view path = input.head;
    for (bool folder : {false, true}) {
        lum::IgnoreRules rules;
        rules.Push(input.rest, "");
        const bool ignored = rules.IsIgnored(path, folder);
        FUZZ_CHECK(rules.IsIgnored(path, folder) == ignored);
        rules.Push("*\n", "");
        FUZZ_CHECK(rules.IsIgnored(path, folder));
        rules.Push("!*\n", "");
        FUZZ_CHECK(!rules.IsIgnored(path, folder));
    }
    return 0;
}
