#include "platform/instance_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/disk_file.h"
#include "platform/platform_paths.h"

namespace lum {
namespace {

bool IsPrivateFolder(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// The runtime folder is the session's: it is used as it is, or not at all.
bool IsPrivateRuntimeFolder(const std::string& folder) {
    struct stat info {};
    return !folder.empty() && folder.front() == '/' && ::lstat(folder.c_str(), &info) == 0 && IsPrivateFolder(info);
}

// A folder of the program's own: made when missing; when the user owns it, its mode is
// made 0700. Looked at through a descriptor opened without following a link, so that the
// folder checked is the folder changed.
bool MakePrivateFolder(const std::string& folder) {
    if (folder.empty() || folder.front() != '/')
        return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::fchmod(fd.Get(), 0700) != 0)
        return false;
    return true;
}

std::string TemporaryCandidate() {
    std::string temp = TempDirectory();
    if (temp.front() != '/')
        temp = "/tmp";
    return (temp == "/" ? "" : temp) + "/lum-" + std::to_string(::getuid());
}

// The user's state folder, whose parents are made as for any of the user's files.
std::string StateCandidate() {
    std::string base = EnvironmentValue("XDG_STATE_HOME");
    if (base.empty() || base.front() != '/') {
        const std::string home = EnvironmentValue("HOME");
        if (home.empty() || home.front() != '/')
            return {};
        ::mkdir((home + "/.local").c_str(), 0755);
        base = home + "/.local/state";
    }
    ::mkdir(base.c_str(), 0700);
    return base + "/lum";
}

}  // namespace

std::string InstanceFolder() {
    if (std::string runtime = EnvironmentValue("XDG_RUNTIME_DIR"); IsPrivateRuntimeFolder(runtime))
        return runtime;
    if (std::string temporary = TemporaryCandidate(); MakePrivateFolder(temporary))
        return temporary;
    if (std::string state = StateCandidate(); MakePrivateFolder(state))
        return state;
    return {};
}

}  // namespace lum
