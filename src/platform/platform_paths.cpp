/*
 * Finds the program's settings files, temporary folder and search folders from environment
 * variables, and looks up programs on the search path. The variables are read again on each call
 * and nothing is cached, so a change to the environment shows at the next call. SystemProfilePath
 * builds on ProfilePath: moving the profile moves both files unless LUM_WIN_INI names its own.
 */
#include "platform/platform_paths.h"

#include "platform/split_list.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

namespace lum {

// Unset and empty look alike to the callers; one that must tell them apart has to call getenv
// itself.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string ProfilePath() {
    std::string explicitPath = EnvironmentValue("LUM_INI");
    if (!explicitPath.empty())
        return explicitPath;
    return XdgBaseFolder("XDG_CONFIG_HOME", EnvironmentValue("HOME") + "/.config") + "/lum/LUM.INI";
}

// A relative value counts as unset: "conf" gives the fallback, as an empty one does.
std::string XdgBaseFolder(const char* variable, const std::string& fallback) {
    std::string folder = EnvironmentValue(variable);
    return folder.starts_with('/') ? folder : fallback;
}

std::string SystemProfilePath() {
    std::string explicitPath = EnvironmentValue("LUM_WIN_INI");
    if (!explicitPath.empty())
        return explicitPath;
    std::string profile = ProfilePath();
    std::string::size_type slash = profile.rfind('/');
    // The slash stays with the folder: "/a/LUM.INI" gives "/a/WIN.INI", and a bare "my.ini" gives
    // "WIN.INI" in the current folder.
    std::string dir = slash == std::string::npos ? std::string() : profile.substr(0, slash + 1);
    return dir + "WIN.INI";
}

// The result is never empty, and ends in a slash only when it is "/": "/tmp//" becomes "/tmp".
std::string TempDirectory() {
    std::string dir = EnvironmentValue("TEMP");
    if (dir.empty())
        dir = EnvironmentValue("TMPDIR");
    if (dir.empty())
        dir = "/tmp";
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

std::vector<std::string> SplitPathList(const std::string& list) { return SplitList(list, ";:"); }

std::vector<std::string> IncludeDirectories() {
    if (std::getenv("INCLUDE") == nullptr)
        return {"/usr/local/include", "/usr/include"};
    return SplitPathList(EnvironmentValue("INCLUDE"));
}

std::vector<std::string> PathDirectories() { return SplitPathList(EnvironmentValue("PATH")); }

namespace {

// Folders have execute permission too, so the check for a regular file keeps them out.
bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

// A name with a slash is tried as it stands, not searched for; otherwise the first folder with a
// match wins.
std::string FindProgramOnPath(const std::string& name) {
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return IsExecutableFile(name) ? name : std::string();
    for (const std::string& dir : PathDirectories()) {
        std::string candidate = dir + (dir.back() == '/' ? "" : "/") + name;
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return {};
}

}  // namespace lum
