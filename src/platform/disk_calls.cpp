/*
 * Each default method passes its arguments straight to one system or library call and returns the
 * result as it came, errno included and without retries, while callers go through a global pointer
 * to the set in use.
 */
#include "platform/disk_calls.h"

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

namespace lum {
namespace {

DiskCalls g_systemCalls;
DiskCalls* g_calls = &g_systemCalls;

}  // namespace

int DiskCalls::Create(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t DiskCalls::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int DiskCalls::Fsync(int fd) { return ::fsync(fd); }
int DiskCalls::Close(int fd) { return ::close(fd); }
int DiskCalls::Rename(const char* from, const char* to) { return std::rename(from, to); }
int DiskCalls::Link(const char* from, const char* to) { return ::link(from, to); }
int DiskCalls::Fallocate(int fd, int mode, off_t offset, off_t length) { return ::fallocate(fd, mode, offset, length); }

DiskCalls& Disk() { return *g_calls; }

// The pointer is swapped without a lock, and the object must outlive its use.
void SetDiskCalls(DiskCalls* calls) { g_calls = calls ? calls : &g_systemCalls; }

}  // namespace lum
