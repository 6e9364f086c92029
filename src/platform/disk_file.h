#pragma once
// Small file-system steps of loading and saving, each reporting its cause of failure.

#include <sys/stat.h>
#include <sys/types.h>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/file_error.h"

namespace lum {

// Owns one open file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }
    void Reset(int fd);

private:
    int m_fd;
};

// path made absolute against the current directory, with "." steps and doubled slashes
// dropped. ".." stays: after a symbolic link it need not mean the folder above.
std::string AbsolutePath(const std::string& path);

// Writes all of [data, data + size), going on after interrupted and partial writes.
bool WriteFully(int fd, const char* data, std::size_t size);

// Opens path for reading without ever blocking in open() (a FIFO waits there for a
// writer) and only when it is a regular file: NotRegular or IsFolder otherwise. The
// descriptor reads blocking as usual afterwards; st receives the file's status.
FileError OpenRegularFile(const std::string& path, FileDescriptor& fd, struct stat& st);
// The same for a path below the open folder folderFd (AT_FDCWD: the current directory).
FileError OpenRegularFileAt(int folderFd, const std::string& path, FileDescriptor& fd, struct stat& st);
// The same for callers that only want a descriptor: -1 with errno set on failure (ENODEV
// for a file that is not a regular one, EISDIR for a folder).
int OpenRegularFileFd(const std::string& path);

// Reads every byte of the regular file path into bytes (emptied first).
FileError ReadRegularFile(const std::string& path, std::string& bytes);

// Flushes a file's data, where the file system can: file systems that cannot fsync (a
// pipe's EINVAL, a read-only mount's EROFS) count as flushed.
bool SyncFile(int fd);
// Flushes the folder that holds path, so that a rename in it lasts; errors are ignored.
void SyncFolderOf(const std::string& path);
// The folder part of path ("." when it has none).
std::string FolderOf(const std::string& path);

// Whether no process of this number runs any more (never this program's own).
bool ProcessHasEnded(long pid);

// Whether anything (a dangling link too) exists under path.
bool PathExists(const std::string& path);
// Removes path; a path that does not exist is no failure.
FileError RemoveFile(const std::string& path);
FileError RenameFile(const std::string& from, const std::string& to);
// Safely replaces to (see safe_save.h) with the bytes of the regular file from.
FileError CopyFileBytes(const std::string& from, const std::string& to);
// Writes the bytes of the regular file from into fd.
FileError CopyBytesInto(const std::string& from, int fd);

}  // namespace lum
