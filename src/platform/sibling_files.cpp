/*
 * Makes files whose names carry the number of the process that created them, and clears a folder
 * of those whose process is gone. Creation goes from CreateSibling through CreateSiblingIn to
 * FreshSiblingName; cleaning reads the number back with SiblingWriter and lets WriterMayBeRunning
 * decide. A change to the name pattern must be made in FreshSiblingName and SiblingWriter alike.
 */
#include "platform/sibling_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

#include "platform/disk_calls.h"
#include "platform/disk_file.h"

namespace lum {
namespace {

constexpr std::string_view kPrefix = ".lum-";
constexpr std::string_view kSuffix = "~";
// The installed program's file name: another build of it may be saving beside this one.
constexpr std::string_view kProgramName = "lum";

// The file name of the program pid runs, without the mark of a program file replaced
// since it started; empty when it cannot be read.
std::string ProgramNameOf(long pid) {
    std::string link = "/proc/" + std::to_string(pid) + "/exe";
    std::string target(4096, '\0');
    // readlink writes no ending zero, so its result sets the length; a failure leaves the text
    // empty.
    ssize_t size = ::readlink(link.c_str(), target.data(), target.size());
    target.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    constexpr std::string_view kReplaced = " (deleted)";
    if (std::string_view(target).ends_with(kReplaced))
        target.resize(target.size() - kReplaced.size());
    return target.substr(target.rfind('/') + 1);
}

// Digits, then end: what follows a sibling's "-".
bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string FreshSiblingName(const std::string& folder) {
    static unsigned serial = 0;
    return folder + "/" + std::string(kPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++serial) +
           std::string(kSuffix);
}

int CreateSibling(const std::string& target, std::string& sibling) {
    return CreateSiblingIn(FolderOf(target), sibling);
}

int CreateSiblingIn(const std::string& folder, std::string& sibling) {
    // A name can exist already when an ended process had the same number, since each process
    // counts from 1. Only EEXIST leads to another name; other errors return at once with errno
    // kept.
    for (int attempt = 0; attempt < 100; ++attempt) {
        sibling = FreshSiblingName(folder);
        int fd = Disk().Create(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

long SiblingWriter(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix))
        return -1;
    // For ".lum-812-3~", 11 - 5 - 1 leaves the 5 characters "812-3"; the dash is at 3 and the
    // result is 812.
    name = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    const std::string_view::size_type dash = name.find('-');
    if (dash == std::string_view::npos || !AllDigits(name.substr(0, dash)) || !AllDigits(name.substr(dash + 1)))
        return -1;
    const long pid = std::strtol(std::string(name.substr(0, dash)).c_str(), nullptr, 10);
    return pid > 0 ? pid : -1;
}

bool WriterMayBeRunning(long pid) {
    if (pid == ::getpid())
        return true;
    if (ProcessHasEnded(pid))
        return false;
    const std::string program = ProgramNameOf(pid);
    // An unreadable name counts as running, so in doubt the file stays; a reused number that now
    // runs some other program does not.
    return program.empty() || program == ProgramNameOf(::getpid()) || program == kProgramName;
}

void RemoveLeftoverSiblings(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const long pid = SiblingWriter(entry->d_name);
        // Unlinking through the open folder's descriptor keeps to the folder being read, even if
        // its path changes meanwhile.
        if (pid > 0 && !WriterMayBeRunning(pid))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace lum
