#include "platform/kept_copies.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/disk_calls.h"
#include "platform/disk_file.h"
#include "platform/safe_save.h"
#include "platform/sibling_files.h"

namespace lum {
namespace {

constexpr std::string_view kBesidePrefix = ".lum-kept-";
constexpr std::string_view kBesideSuffix = "~";
constexpr std::string_view kSparePrefix = "kept-";

struct KeptName {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long writer = -1;
};

std::string Numbers(const struct stat& status, unsigned serial) {
    return std::to_string(static_cast<unsigned long long>(status.st_dev)) + "-" +
           std::to_string(static_cast<unsigned long long>(status.st_ino)) + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(serial);
}

// Reads "DEV-INO-PID-N" (after prefix, before suffix); false when name is no kept copy's.
bool ParseKeptName(std::string_view name, std::string_view prefix, std::string_view suffix, KeptName& parsed) {
    if (!name.starts_with(prefix) || !name.ends_with(suffix) || name.size() <= prefix.size() + suffix.size())
        return false;
    name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    unsigned long long numbers[4] = {};
    const char* at = name.data();
    const char* end = name.data() + name.size();
    for (int i = 0; i < 4; ++i) {
        auto [next, error] = std::from_chars(at, end, numbers[i]);
        if (error != std::errc() || next == at || (i < 3 && (next == end || *next != '-')) || (i == 3 && next != end))
            return false;
        at = next + 1;
    }
    parsed = {numbers[0], numbers[1], static_cast<long>(numbers[2])};
    return parsed.writer > 0;
}

// Gives the complete copy fresh its name as a kept copy, base + numbers + suffix: a second
// name first, so that no other file is replaced, then the fresh name goes.
FileError NameKept(const std::string& fresh, const std::string& base, std::string_view suffix,
                   const struct stat& status, std::string& name) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = base + Numbers(status, ++serial) + std::string(suffix);
        if (Disk().Link(fresh.c_str(), name.c_str()) == 0) {
            ::unlink(fresh.c_str());
            return FileError::None;
        }
        if (errno != EEXIST)
            break;
    }
    // Without second names (some file systems), a rename: the serial keeps the name new.
    return Disk().Rename(fresh.c_str(), name.c_str()) == 0 ? FileError::None : LastFileError();
}

// The kept copies in folder that match: by inode beside the file, by device and inode in
// the spare folder.
void CollectKept(const std::string& folder, bool beside, const struct stat& status, std::vector<std::string>& found) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        KeptName parsed;
        const bool named = beside ? ParseKeptName(entry->d_name, kBesidePrefix, kBesideSuffix, parsed)
                                  : ParseKeptName(entry->d_name, kSparePrefix, "", parsed);
        if (!named || parsed.inode != static_cast<unsigned long long>(status.st_ino))
            continue;
        if (!beside && parsed.device != static_cast<unsigned long long>(status.st_dev))
            continue;
        if (!WriterMayBeRunning(parsed.writer))
            found.push_back(folder + "/" + entry->d_name);
    }
    ::closedir(dir);
}

// Copies target's bytes into a fresh file in folder (beside target, or the spare folder)
// and names it a kept copy there; on failure nothing stays.
FileError KeepIn(const std::string& folder, bool beside, const std::string& target, const struct stat& status,
                 std::string& name) {
    std::string fresh;
    FileDescriptor fd(CreateSiblingIn(folder, fresh));
    if (fd.Get() < 0)
        return LastFileError();
    // Beside the file it may become the backup: as readable as the file, no more. In the
    // spare folder only its user reads it.
    ::fchmod(fd.Get(), beside ? status.st_mode & 0666 : 0600);
    FileError error = WriteFlushClose(fd, [&](int out) { return CopyBytesInto(target, out); });
    if (error == FileError::None)
        error = NameKept(fresh, folder + "/" + std::string(beside ? kBesidePrefix : kSparePrefix),
                         beside ? kBesideSuffix : "", status, name);
    if (error != FileError::None) {
        const int cause = errno;
        ::unlink(fresh.c_str());
        errno = cause;
        return error;
    }
    SyncFolderOf(name);
    return FileError::None;
}

}  // namespace

FileError KeepOldBytes(const std::string& target, const struct stat& status,
                       const std::function<std::string()>& spareFolder, KeptCopy& kept) {
    // Written under a fresh name and named a kept copy only when complete, so that a copy
    // cut short by a crash is never offered: it is a leftover like any other. A folder
    // that takes no new file, or has no room for the copy, leaves it to the spare folder.
    FileError error = KeepIn(FolderOf(target), true, target, status, kept.path);
    if (error == FileError::None)
        return error;
    const int cause = errno;
    kept.besideFailure = error;
    const std::string spare = spareFolder ? spareFolder() : std::string();
    if (!spare.empty() && KeepIn(spare, false, target, status, kept.path) == FileError::None)
        return FileError::None;
    kept.path.clear();
    errno = cause;
    return error;
}

void DropKeptCopy(const std::string& kept) {
    if (::unlink(kept.c_str()) == 0)
        SyncFolderOf(kept);
}

std::vector<std::string> KeptCopiesOf(const std::string& path, const std::string& spareFolder) {
    std::vector<std::string> found;
    const std::string target = LinkTarget(path);
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return found;
    CollectKept(FolderOf(target), true, status, found);
    if (!spareFolder.empty())
        CollectKept(spareFolder, false, status, found);
    return found;
}

FileError PutBackKeptCopy(const std::string& path, const std::string& kept) {
    SafeSave request;
    request.path = path;
    // The copy is the safe place of what is written; the damaged bytes are not worth keeping.
    request.contentCopy = kept;
    request.keepOld = false;
    FileError error = SaveFileSafely(request, [&](int fd) { return CopyBytesInto(kept, fd); });
    if (error == FileError::None)
        DropKeptCopy(kept);
    return error;
}

bool SameBytes(const std::string& first, const std::string& second) {
    FileDescriptor a(-1), b(-1);
    struct stat sa {
    }, sb{};
    if (OpenRegularFile(first, a, sa) != FileError::None || OpenRegularFile(second, b, sb) != FileError::None ||
        sa.st_size != sb.st_size)
        return false;
    std::vector<char> left(256 * 1024), right(256 * 1024);
    for (;;) {
        const ssize_t n = ::read(a.Get(), left.data(), left.size());
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        std::size_t got = 0;
        while (got < static_cast<std::size_t>(n)) {
            const ssize_t m = ::read(b.Get(), right.data() + got, static_cast<std::size_t>(n) - got);
            if (m <= 0)
                return false;
            got += static_cast<std::size_t>(m);
        }
        if (std::memcmp(left.data(), right.data(), got) != 0)
            return false;
    }
}

}  // namespace lum
