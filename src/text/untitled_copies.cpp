/*
 * Names and finds the temporary copies kept in the state folder; writing their contents is left to
 * the callers. The process number in a file name ties the two directions together:
 * NewUntitledCopyName puts it in, and OrphanedUntitledCopies reads it back through WriterOf to ask
 * whether that process may still be running. Only the naming path makes the folder, the search
 * merely looks for it.
 */
#include "text/untitled_copies.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/disk_file.h"
#include "platform/platform_paths.h"
#include "platform/sibling_files.h"

namespace lum {
namespace {

constexpr std::string_view kPrefix = "untitled-";
constexpr std::string_view kSuffix = ".txt";

// The writer's process number of a copy's file name; -1 when name is no copy's.
long WriterOf(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix))
        return -1;
    std::string digits(name.substr(kPrefix.size()));
    char* end = nullptr;
    long pid = std::strtol(digits.c_str(), &end, 10);
    // strtol stops at the first byte that is no digit, so "untitled-4711-2.txt" gives 4711 with
    // end on the dash. A name without a number, or without the dash after it, is refused.
    return end != digits.c_str() && *end == '-' && pid > 0 ? pid : -1;
}

}  // namespace

std::string StateFolder() {
    const std::string home = EnvironmentValue("HOME");
    // Without HOME the fallback stays empty instead of naming a folder below the root.
    const std::string base = XdgBaseFolder("XDG_STATE_HOME", home.empty() ? std::string() : home + "/.local/state");
    return base.empty() ? std::string() : base + "/lum";
}

std::string MadeStateFolder() {
    std::string folder = StateFolder();
    if (folder.empty())
        return {};
    // Each step of the path, so that a fresh home gets its .local/state too.
    for (std::string::size_type slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        // The last step is the whole path and alone gets mode 0700. Results of mkdir are ignored,
        // since most steps normally exist already.
        std::string step = folder.substr(0, slash);
        ::mkdir(step.c_str(), slash == std::string::npos ? 0700 : 0755);
        if (slash == std::string::npos)
            break;
    }
    return folder;
}

std::string NewUntitledCopyName() {
    std::string folder = MadeStateFolder();
    if (folder.empty())
        return {};
    static unsigned serial = 0;
    for (;;) {
        std::string name = folder + "/" + std::string(kPrefix) + std::to_string(::getpid()) + "-" +
                           std::to_string(++serial) + std::string(kSuffix);
        struct stat st {};
        // lstat also finds a dangling symbolic link, so such a name counts as taken. An earlier
        // process with the same number may have left copies, hence the check.
        if (::lstat(name.c_str(), &st) != 0)
            return name;
    }
}

std::vector<std::string> OrphanedUntitledCopies() {
    std::vector<std::string> copies;
    std::string folder = StateFolder();
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (dir == nullptr)
        return copies;
    while (const dirent* entry = ::readdir(dir)) {
        long pid = WriterOf(entry->d_name);
        // Foreign files give -1 and are passed over.
        if (pid > 0 && !WriterMayBeRunning(pid))
            copies.push_back(folder + "/" + entry->d_name);
    }
    ::closedir(dir);
    std::sort(copies.begin(), copies.end());
    return copies;
}

}  // namespace lum
