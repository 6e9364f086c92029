// A tip file of any bytes and any stored position: every tip comes from one line of the
// file, the stored position always lies inside the file, and a file with a tip never
// gives an empty one.
// Input: the stored position ([Tips] LastPos) on the first line, the tip file after it.

#include <string>

#include "frame/tips.h"
#include "fuzz_support.h"
#include "settings/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    SplitInput input = SplitAtLineFeed(AsText(data, size));
    const std::string tips = WriteInputFile("lum.tip", input.rest);
    const std::string ini = WriteInputFile("tips.ini", "[Tips]\nLastPos=" + std::string(input.head) + "\n");
    lum::Profile profile(ini);

    // A tip is a line without its line end, with '|' shown as a line break.
    std::string shown(input.rest);
    for (char& c : shown)
        if (c == '|')
            c = '\n';
    bool hasTip = false;
    for (std::size_t start = 0; start < input.rest.size() && !hasTip;) {
        std::size_t lf = input.rest.find('\n', start);
        std::size_t end = lf == std::string_view::npos ? input.rest.size() : lf;
        hasTip = end > start && !(end == start + 1 && input.rest[start] == '\r' && lf != std::string_view::npos);
        start = end + 1;
    }
    for (int i = 0; i < 4; ++i) {
        std::string tip;
        FUZZ_CHECK(lum::ReadNextTip(tips, profile, tip));
        FUZZ_CHECK(tip.size() <= lum::kMaxTipLength);
        FUZZ_CHECK(tip.empty() != hasTip);
        FUZZ_CHECK(shown.find(tip) != std::string::npos);
        const int next = profile.GetInt(lum::kTipsSection, "LastPos", -1);
        FUZZ_CHECK(next >= 0 && static_cast<std::size_t>(next) <= input.rest.size());
    }
    return 0;
}
