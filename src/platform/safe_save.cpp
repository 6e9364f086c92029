#include "platform/safe_save.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "platform/disk_calls.h"
#include "platform/disk_file.h"

namespace lum {
namespace {

constexpr std::string_view kSiblingMark = ".lum-";

std::string NameOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Names of fresh files beside a target: hidden, and telling whose they are.
std::string SiblingName(const std::string& target, int attempt) {
    static unsigned serial = 0;
    return FolderOf(target) + "/." + NameOf(target) + std::string(kSiblingMark) + std::to_string(::getpid()) +
           "-" + std::to_string(++serial) + "-" + std::to_string(attempt) + "~";
}

// A save that was stopped (a crash, kill -9) leaves its fresh file, or the second name it
// gave the old file for the backup, beside the target. Such a second name would make the
// file look as if it had several names, and the next save would write it in place: the
// leftovers of programs that have ended go before anything is decided.
void RemoveStaleSiblings(const std::string& target) {
    const std::string prefix = "." + NameOf(target) + std::string(kSiblingMark);
    const std::string folder = FolderOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (!name.starts_with(prefix) || !name.ends_with("~"))
            continue;
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name + prefix.size(), &end, 10);
        if (end != nullptr && *end == '-' && pid > 0 && ProcessHasEnded(pid))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// A new file beside target, created exclusively; -1 with errno set when none can be made.
int CreateSibling(const std::string& target, std::string& sibling) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        sibling = SiblingName(target, attempt);
        int fd = Disk().Create(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A second name for target beside backup; empty when the file system has no hard links.
std::string LinkBeside(const std::string& target, const std::string& backup) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = SiblingName(backup, attempt);
        if (Disk().Link(target.c_str(), name.c_str()) == 0)
            return name;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

void CopyExtendedAttributes(const std::string& from, int to) {
    ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
    if (size <= 0)
        return;
    std::vector<char> names(static_cast<std::size_t>(size));
    size = ::listxattr(from.c_str(), names.data(), names.size());
    for (ssize_t i = 0; i < size; i += static_cast<ssize_t>(std::char_traits<char>::length(names.data() + i)) + 1) {
        const char* name = names.data() + i;
        ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
        if (length < 0)
            continue;
        std::vector<char> value(static_cast<std::size_t>(length));
        length = ::getxattr(from.c_str(), name, value.data(), value.size());
        // Attributes the file system or the user may not set are left behind.
        if (length >= 0)
            ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(length), 0);
    }
}

// Gives the fresh file what the old one had: owner and group first (changing them drops
// the set-id bits), then the permission bits and the extended attributes.
void TakeOverIdentity(int fd, const std::string& old, const struct stat* oldStatus, int mode) {
    if (oldStatus != nullptr) {
        if (oldStatus->st_uid != ::geteuid() || oldStatus->st_gid != ::getegid()) {
            if (::fchown(fd, oldStatus->st_uid, oldStatus->st_gid) != 0 &&
                ::fchown(fd, static_cast<uid_t>(-1), oldStatus->st_gid) != 0) {
                // Not permitted: the file becomes the saver's own, as any new file would.
            }
        }
        CopyExtendedAttributes(old, fd);
    }
    if (mode >= 0)
        ::fchmod(fd, static_cast<mode_t>(mode));
    else if (oldStatus != nullptr)
        ::fchmod(fd, oldStatus->st_mode & 07777);
}

// Writes the content into fd, flushes and closes it (fd is given up either way).
FileError FillAndClose(FileDescriptor& fd, const ContentWriter& write) {
    FileError error = write(fd.Get());
    if (error == FileError::None && !SyncFile(fd.Get()))
        error = LastFileError();
    // A close may be the first to report a failed write (network file systems).
    if (Disk().Close(fd.Release()) != 0 && error == FileError::None)
        error = LastFileError();
    return error;
}

// The old content stays reachable under the backup name: a second name when the file
// system has them, else a copy. Empty when neither could be made.
std::string PrepareBackup(const std::string& target, const std::string& backup, FileError& error) {
    std::string name = LinkBeside(target, backup);
    if (!name.empty())
        return name;
    FileDescriptor copy(CreateSibling(backup, name));
    if (copy.Get() < 0) {
        error = LastFileError();
        return {};
    }
    error = FillAndClose(copy, [&](int fd) { return CopyBytesInto(target, fd); });
    if (error != FileError::None) {
        ::unlink(name.c_str());
        return {};
    }
    return name;
}

FileError WriteInPlace(const SafeSave& request, const std::string& target, const struct stat& old,
                       const ContentWriter& write, std::string* safeCopyWritten) {
    // Opened first, so that a file that cannot be written leaves no copies behind.
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat now {};
    if (fd.Get() < 0)
        return LastFileError();
    if (::fstat(fd.Get(), &now) != 0 || !S_ISREG(now.st_mode))
        return FileError::NotRegular;
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    FileError error = FileError::AccessDenied;
    std::vector<std::string> copyPaths = request.safeCopyPaths;
    if (request.lastSafeCopyPath)
        if (std::string lastCopy = request.lastSafeCopyPath(); !lastCopy.empty())
            copyPaths.push_back(lastCopy);
    for (const std::string& copyPath : copyPaths) {
        SafeSave copy;
        copy.path = copyPath;
        copy.mode = static_cast<int>(old.st_mode & 0666);
        error = SaveFileSafely(copy, write);
        if (error == FileError::None) {
            if (safeCopyWritten)
                *safeCopyWritten = copyPath;
            break;
        }
    }
    if (error != FileError::None)
        return error;
    if (!request.backupPath.empty())
        if (FileError backup = CopyFileBytes(target, request.backupPath); backup != FileError::None)
            return backup;
    // Written over from the start and cut at the new end, so that the file is never
    // emptied before the new content is in it.
    return FillAndClose(fd, [&](int out) {
        FileError written = write(out);
        if (written != FileError::None)
            return written;
        off_t end = ::lseek(out, 0, SEEK_CUR);
        return end >= 0 && ::ftruncate(out, end) == 0 ? FileError::None : LastFileError();
    });
}

// The cause as errno too, for callers that report by errno.
FileError FailWith(int error) {
    errno = error;
    return FileErrorFromErrno(error);
}

}  // namespace

std::string LinkTarget(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string next(PATH_MAX, '\0');
        ssize_t size = ::readlink(current.c_str(), next.data(), next.size());
        if (size < 0)
            return current;
        next.resize(static_cast<std::size_t>(size));
        if (next.empty() || next.front() != '/')
            next = FolderOf(current) + "/" + next;
        current = next;
    }
    return current;
}

FileError SaveFileSafely(const SafeSave& request, const ContentWriter& write, std::string* safeCopyWritten) {
    const std::string target = LinkTarget(request.path);
    RemoveStaleSiblings(target);
    if (!request.backupPath.empty())
        RemoveStaleSiblings(request.backupPath);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return LastFileError();
    if (exists && !S_ISREG(old.st_mode))
        return FailWith(S_ISDIR(old.st_mode) ? EISDIR : ENODEV);
    // A file its user may not write stays as it is, although its folder would take the
    // replacement: the read-only mark is the user's word.
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return LastFileError();
    struct stat folder {};
    if (::stat(FolderOf(target).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        errno = ENOENT;
        return FileError::FolderMissing;
    }
    const bool mayWriteInPlace = !request.safeCopyPaths.empty() || static_cast<bool>(request.lastSafeCopyPath);
    if (exists && old.st_nlink > 1 && mayWriteInPlace)
        return WriteInPlace(request, target, old, write, safeCopyWritten);

    std::string temp;
    FileDescriptor fd(CreateSibling(target, temp));
    if (fd.Get() < 0) {
        // The folder is there (looked at above) and takes no new file: a read-only folder,
        // or one of the system's (/proc, /sys) where only existing files can be written.
        if (errno == ENOENT)
            errno = EACCES;
        if ((errno == EACCES || errno == EPERM) && exists && mayWriteInPlace)
            return WriteInPlace(request, target, old, write, safeCopyWritten);
        return LastFileError();
    }
    TakeOverIdentity(fd.Get(), target, exists ? &old : nullptr, request.mode);
    FileError error = FillAndClose(fd, write);
    std::string backup;
    if (error == FileError::None && exists && !request.backupPath.empty())
        backup = PrepareBackup(target, request.backupPath, error);
    // The one step that changes what the name holds.
    if (error == FileError::None && Disk().Rename(temp.c_str(), target.c_str()) != 0)
        error = LastFileError();
    if (error != FileError::None) {
        const int cause = errno;
        ::unlink(temp.c_str());
        if (!backup.empty())
            ::unlink(backup.c_str());
        errno = cause;  // the failure's, not the clean-up's
        return error;
    }
    // The new text is saved; a backup that cannot take its name leaves the older one.
    if (!backup.empty() && Disk().Rename(backup.c_str(), request.backupPath.c_str()) != 0)
        ::unlink(backup.c_str());
    SyncFolderOf(target);
    if (!backup.empty() && FolderOf(request.backupPath) != FolderOf(target))
        SyncFolderOf(request.backupPath);
    return FileError::None;
}

FileError SaveBytesSafely(const std::string& path, std::string_view bytes, int mode) {
    SafeSave request;
    request.path = path;
    request.mode = mode;
    return SaveFileSafely(request, [&](int fd) {
        return WriteFully(fd, bytes.data(), bytes.size()) ? FileError::None : LastFileError();
    });
}

}  // namespace lum
