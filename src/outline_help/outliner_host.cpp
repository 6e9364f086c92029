#include "outline_help/outliner_host.h"

#include "outline_help/help_lookup.h"
#include "settings/ascii_case.h"

namespace lum {
namespace {

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
    if (text.size() < tail.size())
        return false;
    return SameAsciiName(text.substr(text.size() - tail.size()), tail);
}

// Profiles written for the original program name the libraries "CSKETCH.DLL" and
// "PLANCFG.DLL"; here they are csketch.so and plancfg.so. A name ending in ".DLL" (any
// case) therefore stands for the shared object of its file name in lower case.
std::string SharedObjectName(std::string_view name) {
    if (!EndsWithNoCase(name, ".dll"))
        return std::string(name);
    name.remove_suffix(4);
    const std::size_t slash = name.rfind('/');
    const std::size_t fileStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::string mapped(name);
    for (std::size_t i = fileStart; i < mapped.size(); ++i)
        mapped[i] = LowerAscii(mapped[i]);
    return mapped + ".so";
}

struct DefaultOutliner {
    const char* extension;
    const char* library;
};

// The plug-ins that ship with the program, for a profile that names none.
constexpr DefaultOutliner kDefaultOutliners[] = {
    {"c", "csketch.so"},   {"cpp", "csketch.so"}, {"cc", "csketch.so"},  {"cxx", "csketch.so"},     {"h", "csketch.so"},
    {"hpp", "csketch.so"}, {"ini", "plancfg.so"}, {"cfg", "plancfg.so"}, {"desktop", "plancfg.so"},
};

std::string DefaultOutlinerFor(std::string_view extension) {
    for (const DefaultOutliner& entry : kDefaultOutliners)
        if (SameAsciiName(extension, entry.extension))
            return entry.library;
    return {};
}

}  // namespace

std::string OutlinerLibraryFor(const Profile& profile, std::string_view docPath) {
    const std::string extension = DocumentExtension(docPath);
    if (extension.empty())
        return {};
    // A section of the person's, once there, is used as it stands, even when it leaves an
    // extension out.
    if (!profile.HasSection(kOutlinerSection))
        return DefaultOutlinerFor(extension);
    return profile.GetString(kOutlinerSection, extension, "");
}

std::vector<std::string> OutlinerLibraryCandidates(std::string_view name, std::string_view pluginFolder) {
    if (name.empty())
        return {};
    const std::string file = SharedObjectName(name);
    if (file.find('/') != std::string::npos)
        return {file};
    std::vector<std::string> candidates;
    if (!pluginFolder.empty())
        candidates.push_back(std::string(pluginFolder) + file);
    candidates.push_back(file);
    return candidates;
}

}  // namespace lum
