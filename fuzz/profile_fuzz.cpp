// The profile reader on any file, and one write on top: the written value reads back
// from a fresh reader, the section's other keys keep their values, and a refused write
// leaves the file byte for byte as it was.
// Input: "section<TAB>key<TAB>value" on the first line, the profile's bytes after it.

#include <map>
#include <string>

#include "fuzz_support.h"
#include "settings/ascii_case.h"
#include "settings/profile.h"

namespace {

std::string_view Trimmed(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view NextField(std::string_view& s) {
    std::size_t tab = s.find('\t');
    std::string_view field = s.substr(0, tab);
    s = tab == std::string_view::npos ? std::string_view{} : s.substr(tab + 1);
    return field;
}

std::map<std::string, std::string> Values(const lum::Profile& profile, std::string_view section,
                                          std::string_view except) {
    std::map<std::string, std::string> values;
    for (const std::string& key : profile.KeyNames(section))
        if (!lum::SameAsciiName(key, Trimmed(except)) && !values.count(key))
            values[key] = profile.GetString(section, key);
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    SplitInput input = SplitAtLineFeed(AsText(data, size));
    std::string_view fields = input.head;
    const std::string_view section = NextField(fields);
    const std::string_view key = NextField(fields);
    const std::string_view value = fields;

    const std::string path = WriteInputFile("lum.ini", input.rest);
    lum::Profile profile(path);
    (void)profile.GetInt(section, key, 7);
    const auto othersBefore = Values(profile, section, key);

    if (!profile.WriteString(section, key, value)) {
        FUZZ_CHECK(ReadBack(path) == input.rest);
        return 0;
    }
    lum::Profile fresh(path);
    const std::string_view expected = Trimmed(value.substr(0, value.find_first_of("\r\n")));
    FUZZ_CHECK(fresh.Find(section, key) == std::string(expected));
    FUZZ_CHECK(fresh.HasSection(section));
    FUZZ_CHECK(Values(fresh, section, key) == othersBefore);
    // Writing the same again changes nothing on disk.
    const std::string written = ReadBack(path);
    FUZZ_CHECK(fresh.WriteString(section, key, value));
    FUZZ_CHECK(ReadBack(path) == written);
    return 0;
}
