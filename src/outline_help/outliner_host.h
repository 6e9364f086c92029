#pragma once
// Which outliner library serves a document, and where to look for it. Section [Outliner]
// of the profile holds one key per extension (without its dot) whose value is the
// library's file name or path.

#include <string>
#include <string_view>
#include <vector>

#include "settings/profile.h"

namespace lum {

inline constexpr const char* kOutlinerSection = "Outliner";

inline constexpr const char* kNoOutlinerMessage = "There is no outliner plug-in specified for this extension.";
inline constexpr const char* kNoOutlineFunctionMessage =
    "The plug-in specified for this extension exports no outline function.";

// The library configured for docPath's extension; empty when there is none (or the file
// has no extension). A profile without the section gets the shipped plug-ins: csketch.so
// for C and C++ sources and headers, plancfg.so for .ini, .cfg and .desktop files.
std::string OutlinerLibraryFor(const Profile& profile, std::string_view docPath);

// The files to try, in order, for a configured library name. A name without "/" is looked
// for in pluginFolder (ending in "/") first, then left to the loader's own search.
std::vector<std::string> OutlinerLibraryCandidates(std::string_view name, std::string_view pluginFolder);

}  // namespace lum
