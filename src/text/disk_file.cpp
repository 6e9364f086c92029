/*
 * Wraps system file calls so that a failure comes back as a FileError or as a plain false. The
 * causes come from errno, so LastError has to run before another call can change it. CopyFileBytes
 * ties the pieces together: two FileDescriptor objects close its files on early returns, and each
 * chunk read goes through WriteFully, whose errno it then reports.
 */
#include "text/disk_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lum {
namespace {

FileError LastError() {
    FileError error = FileErrorFromErrno(errno);
    // Called only after a failure, so None must not get out: callers would take it for success.
    return error == FileError::None ? FileError::Other : error;
}

}  // namespace

std::string AbsolutePath(const std::string& path) {
    if (path.empty())
        return path;
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error)
        return path;
    std::filesystem::path clean;
    // A trailing slash yields an empty last part, so "/a/./b//c/" becomes "/a/b/c".
    for (const std::filesystem::path& part : full)
        if (part != "." && !part.empty())
            clean /= part;
    return clean.string();
}

bool WriteFully(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

FileDescriptor::~FileDescriptor() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

FileError RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return FileError::None;
    return LastError();
}

FileError RenameFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? FileError::None : LastError();
}

FileError CreateEmptyFile(const std::string& path, mode_t mode) {
    // O_EXCL makes an existing path fail instead of being reused; 0600 keeps the file private
    // until fchmod sets the wanted bits.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.Get() < 0)
        return LastError();
    // The umask must not widen or narrow what the caller chose.
    if (::fchmod(fd.Get(), mode) != 0)
        return LastError();
    return FileError::None;
}

FileError CopyFileBytes(const std::string& from, const std::string& to) {
    FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0)
        return LastError();
    FileDescriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (out.Get() < 0)
        return LastError();
    std::vector<char> chunk(256 * 1024);
    for (;;) {
        ssize_t n = ::read(in.Get(), chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return LastError();
        if (n == 0)
            break;
        if (!WriteFully(out.Get(), chunk.data(), static_cast<std::size_t>(n)))
            return LastError();
    }
    // EINVAL and EROFS mean that the target does not support syncing, which does not spoil the
    // copy.
    if (::fsync(out.Get()) != 0 && errno != EINVAL && errno != EROFS)
        return LastError();
    // Closed by hand because close can still report a write error, which the destructor would
    // drop. Release comes first, so the descriptor is not closed twice.
    if (::close(out.Release()) != 0)
        return LastError();
    return FileError::None;
}

}  // namespace lum
