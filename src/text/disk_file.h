#pragma once
// Small file-system steps of loading and saving, each reporting its cause of failure.

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <utility>

#include "text/text_file.h"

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

private:
    int m_fd;
};

// path made absolute against the current directory, with "." steps and doubled slashes
// dropped. ".." stays: after a symbolic link it need not mean the folder above.
std::string AbsolutePath(const std::string& path);

// Writes all of [data, data + size), going on after interrupted and partial writes.
bool WriteFully(int fd, const char* data, std::size_t size);

// Whether anything (a dangling link too) exists under path.
bool PathExists(const std::string& path);
// Removes path; a path that does not exist is no failure.
FileError RemoveFile(const std::string& path);
FileError RenameFile(const std::string& from, const std::string& to);
// Creates path, which must not exist yet, empty and with exactly the permission bits mode.
FileError CreateEmptyFile(const std::string& path, mode_t mode);
// Writes the bytes of from into to (created or truncated, written through a link), and
// makes sure they reached the disk.
FileError CopyFileBytes(const std::string& from, const std::string& to);

}  // namespace lum
