#pragma once
// The system calls by which written files reach the disk. Everything the program writes
// goes through them, so that tests can make any step fail (a full disk, an I/O error at
// fsync or close, a refused rename, a folder that takes no new file, a reservation of
// room the disk has not got) or stop the program midway, as a crash would.

#include <sys/types.h>
#include <cstddef>

namespace lum {

class DiskCalls {
public:
    virtual ~DiskCalls() = default;
    // Makes a new file (open with O_CREAT | O_EXCL).
    virtual int Create(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Link(const char* from, const char* to);
    // Reserves disk blocks for a range of the file (fallocate).
    virtual int Fallocate(int fd, int mode, off_t offset, off_t length);
};

// The calls in use.
DiskCalls& Disk();
// Puts calls in use; nullptr goes back to the system's own. The caller keeps ownership.
void SetDiskCalls(DiskCalls* calls);

}  // namespace lum
