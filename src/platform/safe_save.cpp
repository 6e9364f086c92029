#include "platform/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk_calls.h"
#include "platform/disk_file.h"
#include "platform/kept_copies.h"
#include "platform/sibling_files.h"

namespace lum {
namespace {

// A second name for target beside backup; empty when the file system has no hard links.
std::string LinkBeside(const std::string& target, const std::string& backup) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = FreshSiblingName(FolderOf(backup));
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

// Backup failures that are about the place, not about the room or the disk: the folder
// takes no new file, or the backup's name is longer than the file system allows. The file
// is saved without a backup then, and the caller says so.
bool BackupPlaceRefused(FileError cause) {
    return cause == FileError::AccessDenied || cause == FileError::ReadOnly || cause == FileError::BadName;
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
    error = WriteFlushClose(copy, [&](int fd) { return CopyBytesInto(target, fd); });
    if (error != FileError::None) {
        ::unlink(name.c_str());
        return {};
    }
    return name;
}

// The new content, safe in a file of its own before a write in place: the content copy
// given, or the first place for a safe copy that takes it.
FileError SecureNewContent(const SafeSave& request, const struct stat& old, const ContentWriter& write,
                           std::string& content, SaveNotes& notes) {
    if (!request.contentCopy.empty()) {
        content = request.contentCopy;
        return FileError::None;
    }
    FileError error = FileError::AccessDenied;
    auto tryCopy = [&](const std::string& copyPath) {
        SafeSave copy;
        copy.path = copyPath;
        copy.mode = static_cast<int>(old.st_mode & 0666);
        error = SaveFileSafely(copy, write);
        if (error == FileError::None) {
            content = copyPath;
            notes.safeCopyWritten = copyPath;
        }
        return error == FileError::None;
    };
    for (const std::string& copyPath : request.safeCopyPaths)
        if (tryCopy(copyPath))
            return error;
    if (request.lastSafeCopyPath)
        if (std::string lastCopy = request.lastSafeCopyPath(); !lastCopy.empty())
            tryCopy(lastCopy);
    return error;
}

// Reserves the disk blocks a write in place will fill, so that a full disk refuses it
// before the first byte changes. File systems that reserve nothing (EOPNOTSUPP) leave it
// to the write, which puts the old bytes back when it fails.
FileError ReserveRoom(int fd, off_t length) {
    if (length <= 0 || Disk().Fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) == 0)
        return FileError::None;
    if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)
        return LastFileError();
    return FileError::None;
}

// Writes the bytes of source into fd from its start, cuts the file where they end and
// flushes it; the file is never emptied before the new content is in it.
FileError OverwriteWith(int fd, const std::string& source) {
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return LastFileError();
    if (FileError error = CopyBytesInto(source, fd); error != FileError::None)
        return error;
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(fd, end) != 0 || !SyncFile(fd))
        return LastFileError();
    return FileError::None;
}

// After a failed write in place: the kept old bytes go back into the file and the copy
// goes. When they cannot, the copy stays for the next open, and the notes name it.
void PutBackOldBytes(const std::string& target, const KeptCopy& kept, SaveNotes& notes) {
    if (kept.path.empty())
        return;
    const int cause = errno;
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    FileError error = fd.Get() < 0 ? LastFileError() : OverwriteWith(fd.Get(), kept.path);
    if (error == FileError::None && Disk().Close(fd.Release()) != 0)
        error = LastFileError();
    if (error == FileError::None)
        DropKeptCopy(kept.path);
    else
        notes.keptCopy = kept.path;
    errno = cause;  // the failure's, not the clean-up's
}

// The file is saved; the old bytes kept during the write become the backup when one is
// asked for (renamed when they lie in the backup's folder, else copied), else they go.
void FinishKeptCopy(const SafeSave& request, const KeptCopy& kept, SaveNotes& notes) {
    if (kept.path.empty())
        return;
    if (request.backupPath.empty()) {
        DropKeptCopy(kept.path);
        return;
    }
    if (FolderOf(kept.path) == FolderOf(request.backupPath)) {
        if (Disk().Rename(kept.path.c_str(), request.backupPath.c_str()) == 0) {
            SyncFolderOf(request.backupPath);
            return;
        }
        notes.backupFailure = LastFileError();
    } else {
        notes.backupFailure = CopyFileBytes(kept.path, request.backupPath);
    }
    DropKeptCopy(kept.path);
}

FileError WriteInPlace(const SafeSave& request, const std::string& target, const ContentWriter& write,
                       SaveNotes& notes) {
    // Opened first, so that a file that cannot be written leaves no copies behind.
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat old {};
    if (fd.Get() < 0)
        return LastFileError();
    if (::fstat(fd.Get(), &old) != 0 || !S_ISREG(old.st_mode))
        return FileError::NotRegular;
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    std::string content;
    if (FileError error = SecureNewContent(request, old, write, content, notes); error != FileError::None)
        return error;
    struct stat fresh {};
    if (::stat(content.c_str(), &fresh) != 0)
        return LastFileError();
    KeptCopy kept;
    if (request.keepOld)
        if (FileError error = KeepOldBytes(target, old, request.spareFolder, kept); error != FileError::None)
            return error;
    FileError error = ReserveRoom(fd.Get(), std::max(old.st_size, fresh.st_size));
    if (error != FileError::None) {
        // Not a byte has changed.
        const int cause = errno;
        if (!kept.path.empty())
            DropKeptCopy(kept.path);
        errno = cause;
        return error;
    }
    error = OverwriteWith(fd.Get(), content);
    // A close may be the first to report a failed write (network file systems).
    if (error == FileError::None && Disk().Close(fd.Release()) != 0)
        error = LastFileError();
    if (error != FileError::None) {
        fd.Reset(-1);
        PutBackOldBytes(target, kept, notes);
        return error;
    }
    FinishKeptCopy(request, kept, notes);
    return FileError::None;
}

// The cause as errno too, for callers that report by errno.
FileError FailWith(int error) {
    errno = error;
    return FileErrorFromErrno(error);
}

// Replaces target by the fresh file temp (open as fd, its content complete when written
// is empty, else filled by write): identity, flush, backup, the rename.
FileError ReplaceBySibling(const SafeSave& request, const std::string& target, const struct stat* old,
                           FileDescriptor& fd, const std::string& temp, const ContentWriter& write, SaveNotes& notes) {
    TakeOverIdentity(fd.Get(), target, old, request.mode);
    FileError error = WriteFlushClose(fd, write);
    std::string backup;
    if (error == FileError::None && old != nullptr && !request.backupPath.empty()) {
        backup = PrepareBackup(target, request.backupPath, error);
        if (error != FileError::None && BackupPlaceRefused(error)) {
            notes.backupFailure = error;
            error = FileError::None;
        }
    }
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
    if (!backup.empty() && Disk().Rename(backup.c_str(), request.backupPath.c_str()) != 0) {
        notes.backupFailure = LastFileError();
        ::unlink(backup.c_str());
    }
    SyncFolderOf(target);
    if (!backup.empty() && FolderOf(request.backupPath) != FolderOf(target))
        SyncFolderOf(request.backupPath);
    return FileError::None;
}

// The one way every save goes; written names a complete sibling of target to put in place
// (empty: write fills a fresh one).
FileError Save(const SafeSave& request, const ContentWriter& write, const std::string& written, SaveNotes& notes) {
    const std::string target = LinkTarget(request.path);
    // A stopped save's second name for the old file would make the file look as if it had
    // several names, and this save would write it in place: the leftovers of programs that
    // have ended go before anything is decided.
    RemoveLeftoverSiblings(FolderOf(target));
    if (!request.backupPath.empty() && FolderOf(request.backupPath) != FolderOf(target))
        RemoveLeftoverSiblings(FolderOf(request.backupPath));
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
    const bool mayWriteInPlace =
        !request.safeCopyPaths.empty() || static_cast<bool>(request.lastSafeCopyPath) || !request.contentCopy.empty();
    if (exists && old.st_nlink > 1 && mayWriteInPlace)
        return WriteInPlace(request, target, write, notes);

    std::string temp = written;
    FileDescriptor fd(written.empty() ? CreateSibling(target, temp)
                                      : ::open(written.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        // The folder is there (looked at above) and takes no new file: a read-only folder,
        // or one of the system's (/proc, /sys) where only existing files can be written.
        if (errno == ENOENT)
            errno = EACCES;
        if ((errno == EACCES || errno == EPERM) && exists && mayWriteInPlace)
            return WriteInPlace(request, target, write, notes);
        return LastFileError();
    }
    const ContentWriter complete = [](int) { return FileError::None; };
    return ReplaceBySibling(request, target, exists ? &old : nullptr, fd, temp, written.empty() ? write : complete,
                            notes);
}

}  // namespace

FileError WriteFlushClose(FileDescriptor& fd, const ContentWriter& write) {
    FileError error = write(fd.Get());
    if (error == FileError::None && !SyncFile(fd.Get()))
        error = LastFileError();
    // A close may be the first to report a failed write (network file systems).
    if (Disk().Close(fd.Release()) != 0 && error == FileError::None)
        error = LastFileError();
    return error;
}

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

FileError SaveFileSafely(const SafeSave& request, const ContentWriter& write, SaveNotes* notes) {
    SaveNotes unused;
    return Save(request, write, {}, notes ? *notes : unused);
}

FileError ReplaceWithFile(const SafeSave& request, const std::string& written) {
    SafeSave replace = request;
    // Written in place, the file reads the content from there.
    replace.contentCopy = written;
    const ContentWriter copy = [&](int fd) { return CopyBytesInto(written, fd); };
    SaveNotes notes;
    // A rename cannot cross into the folder of a file a link leads to elsewhere.
    const bool besideTarget = FolderOf(written) == FolderOf(LinkTarget(request.path));
    FileError error = Save(replace, copy, besideTarget ? written : std::string(), notes);
    const int cause = errno;
    ::unlink(written.c_str());
    errno = cause;
    return error;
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
