/*
 * Opens, reads, writes and renames files, turning failures into a FileError or into false with
 * errno set. Reading runs through one path: OpenRegularFileAt admits regular files alone,
 * ReadPieces hands their bytes on in chunks, and a callback either collects them or writes them to
 * a descriptor. Writes, flushes and renames go through Disk(). Because causes travel in errno, it
 * has to be read before another call can overwrite it.
 */
#include "platform/disk_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/disk_calls.h"
#include "platform/safe_save.h"

namespace lum {

std::string AbsolutePath(const std::string& path) {
    if (path.empty())
        return path;
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error)
        return path;
    std::filesystem::path clean;
    // An empty last part stands for a trailing slash, so that goes too: "/a/./b/" becomes "/a/b".
    for (const std::filesystem::path& part : full)
        if (part != "." && !part.empty())
            clean /= part;
    return clean.string();
}

bool WriteFully(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = Disk().Write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write of nothing sets no errno and could repeat forever, so it ends here with a cause
        // the caller can read.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        // If 4 of 10 bytes were taken, the next round offers the remaining 6 from data + 4.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

FileDescriptor::~FileDescriptor() {
    if (m_fd >= 0)
        ::close(m_fd);
}

// fd must not be the descriptor already held, since that one is closed first.
void FileDescriptor::Reset(int fd) {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

FileError OpenRegularFileAt(int folderFd, const std::string& path, FileDescriptor& fd, struct stat& st) {
    fd.Reset(::openat(folderFd, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0)
        return LastFileError();
    if (::fstat(fd.Get(), &st) != 0) {
        // The cause is taken before Reset, whose close may change errno.
        const FileError error = LastFileError();
        fd.Reset(-1);
        return error;
    }
    if (!S_ISREG(st.st_mode)) {
        fd.Reset(-1);
        return S_ISDIR(st.st_mode) ? FileError::IsFolder : FileError::NotRegular;
    }
    // Of the status flags only O_NONBLOCK was set by the open: clearing them all clears it
    // with one call (a search opens many small files).
    ::fcntl(fd.Get(), F_SETFL, 0);
    return FileError::None;
}

FileError OpenRegularFile(const std::string& path, FileDescriptor& fd, struct stat& st) {
    return OpenRegularFileAt(AT_FDCWD, path, fd, st);
}

int OpenRegularFileFd(const std::string& path) {
    FileDescriptor fd(-1);
    struct stat st {};
    // On failure fd already holds -1, so its destructor closes nothing and errno reaches the
    // caller intact.
    switch (OpenRegularFile(path, fd, st)) {
    case FileError::None: return fd.Release();
    case FileError::NotRegular: errno = ENODEV; return -1;
    case FileError::IsFolder: errno = EISDIR; return -1;
    default: return -1;  // errno is the open's
    }
}

namespace {

// Hands every piece of the regular file path to take, in order, until take says stop
// (false: it has set errno).
template <typename Take>
FileError ReadPieces(const std::string& path, Take take) {
    FileDescriptor fd(-1);
    struct stat st {};
    if (FileError error = OpenRegularFile(path, fd, st); error != FileError::None)
        return error;
    std::vector<char> chunk(256 * 1024);
    for (;;) {
        ssize_t n = ::read(fd.Get(), chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return LastFileError();
        if (n == 0)
            return FileError::None;
        if (!take(chunk.data(), static_cast<std::size_t>(n)))
            return LastFileError();
    }
}

}  // namespace

// When a read fails midway, bytes keeps the pieces that arrived before it.
FileError ReadRegularFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    return ReadPieces(path, [&](const char* data, std::size_t size) {
        bytes.append(data, size);
        return true;
    });
}

bool SyncFile(int fd) { return Disk().Fsync(fd) == 0 || errno == EINVAL || errno == EROFS; }

// "/home/a.txt" gives "/home"; "/a.txt" gives "/", where cutting at the slash would leave an empty
// name.
std::string FolderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncFolderOf(const std::string& path) {
    FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0)
        Disk().Fsync(folder.Get());
}

bool ProcessHasEnded(long pid) {
    // Signal 0 delivers nothing and only tests for the process. EPERM means that it runs under
    // another user, so ESRCH alone counts as ended.
    return pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

FileError RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return FileError::None;
    return LastFileError();
}

FileError RenameFile(const std::string& from, const std::string& to) {
    return Disk().Rename(from.c_str(), to.c_str()) == 0 ? FileError::None : LastFileError();
}

// Bytes go in at the current offset of out, which stays open and unflushed; a failure can leave
// part of them written.
FileError CopyBytesInto(const std::string& from, int out) {
    return ReadPieces(from, [out](const char* data, std::size_t size) { return WriteFully(out, data, size); });
}

FileError CopyFileBytes(const std::string& from, const std::string& to) {
    SafeSave request;
    request.path = to;
    // from is opened only once SaveFileSafely calls the writer, so a missing source is reported as
    // the writer's error.
    return SaveFileSafely(request, [&](int fd) { return CopyBytesInto(from, fd); });
}

}  // namespace lum
