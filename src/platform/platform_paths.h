#pragma once
// Where this platform keeps what the program reads and writes outside the documents.

#include <string>
#include <vector>

namespace lum {

// LUM_INI when set, else $XDG_CONFIG_HOME/lum/LUM.INI (default ~/.config/lum/LUM.INI).
std::string ProfilePath();
// The folder an XDG base-directory variable (XDG_CONFIG_HOME, XDG_DATA_HOME ...) names, or
// fallback when it is unset, empty or relative: only absolute paths count.
std::string XdgBaseFolder(const char* variable, const std::string& fallback);
// LUM_WIN_INI when set, else WIN.INI beside the program's profile.
std::string SystemProfilePath();
// TEMP, else TMPDIR, else /tmp; never empty, never ends with "/" (except "/").
std::string TempDirectory();
// Splits a search list at ";" and ":", dropping empty items.
std::vector<std::string> SplitPathList(const std::string& list);
// INCLUDE split as above; /usr/local/include and /usr/include when INCLUDE is unset.
std::vector<std::string> IncludeDirectories();
// PATH split as above.
std::vector<std::string> PathDirectories();
// The first executable regular file called name in the PATH directories (name itself when it
// holds a "/"), or an empty string.
std::string FindProgramOnPath(const std::string& name);
// The value of an environment variable, empty when unset.
std::string EnvironmentValue(const char* name);

}  // namespace lum
