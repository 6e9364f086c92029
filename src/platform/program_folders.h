#pragma once
// Where the program finds what ships with it: the plug-in folder (lib/lum/ beside the
// installed bin/, or the build folder) and the data folder (share/lum/, or the source
// tree's data/ when run from the build).

#include <string>

namespace lum {

// Both end with "/".
std::string PluginFolder();
std::string DataFolder();

}  // namespace lum
