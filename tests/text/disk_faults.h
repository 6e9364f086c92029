#pragma once
// Disk calls that fail or stop the program at a chosen step, for the tests of saving: a
// save stopped anywhere, as kill -9 or a power cut would stop it, and every way the disk
// can refuse.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstddef>
#include <set>
#include <string>

#include "platform/disk_calls.h"

namespace lum::test {

// The names in a folder, hidden ones included.
inline std::set<std::string> FolderNames(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        ::closedir(d);
    }
    return names;
}

// Disk calls that stop the program, as kill -9 or a power cut would, once a number of
// bytes has been written, or at the n-th flush, close, rename, link or reservation.
class StopAt final : public DiskCalls {
public:
    StopAt(std::size_t bytes, int step) : m_bytes(bytes), m_step(step) {}
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (size >= m_bytes) {
            if (m_bytes > 0)
                DiskCalls::Write(fd, data, m_bytes);
            ::_exit(0);
        }
        m_bytes -= size;
        return DiskCalls::Write(fd, data, size);
    }
    int Fsync(int fd) override { return Step() ? DiskCalls::Fsync(fd) : 0; }
    int Close(int fd) override { return Step() ? DiskCalls::Close(fd) : 0; }
    int Rename(const char* from, const char* to) override { return Step() ? DiskCalls::Rename(from, to) : 0; }
    int Link(const char* from, const char* to) override { return Step() ? DiskCalls::Link(from, to) : 0; }
    int Fallocate(int fd, int mode, off_t offset, off_t length) override {
        return Step() ? DiskCalls::Fallocate(fd, mode, offset, length) : 0;
    }

private:
    bool Step() {
        if (--m_step == 0)
            ::_exit(0);
        return true;
    }
    std::size_t m_bytes;
    int m_step;
};

// Disk calls of which one kind fails with an error, after a number of bytes for writes.
class FailAt final : public DiskCalls {
public:
    enum Kind { kWrite, kFsync, kClose, kRename, kLink };
    FailAt(Kind kind, int error, std::size_t afterBytes = 0) : m_kind(kind), m_error(error), m_bytes(afterBytes) {}
    ~FailAt() override { SetDiskCalls(nullptr); }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (m_kind == kWrite && size > m_bytes) {
            if (m_bytes > 0) {
                std::size_t part = m_bytes;
                m_bytes = 0;
                return DiskCalls::Write(fd, data, part);
            }
            errno = m_error;
            return -1;
        }
        if (m_kind == kWrite)
            m_bytes -= size;
        return DiskCalls::Write(fd, data, size);
    }
    int Fsync(int fd) override { return Fail(kFsync) ? -1 : DiskCalls::Fsync(fd); }
    int Close(int fd) override {
        if (m_kind == kClose) {
            DiskCalls::Close(fd);
            errno = m_error;
            return -1;
        }
        return DiskCalls::Close(fd);
    }
    int Rename(const char* from, const char* to) override { return Fail(kRename) ? -1 : DiskCalls::Rename(from, to); }
    int Link(const char* from, const char* to) override { return Fail(kLink) ? -1 : DiskCalls::Link(from, to); }

private:
    bool Fail(Kind kind) {
        if (kind != m_kind)
            return false;
        errno = m_error;
        return true;
    }
    Kind m_kind;
    int m_error;
    std::size_t m_bytes;
};

inline std::string BigText(char fill, std::size_t size) {
    std::string text;
    while (text.size() < size)
        text += std::string(60, fill) + "\n";
    return text;
}

// Disk calls that fail on one file only (known by its inode, whatever name or descriptor
// reaches it), the given number of times: a reservation, a write after some bytes, a
// flush or a close. The copies made beside it are written as usual.
class FailOnFile final : public DiskCalls {
public:
    enum Kind { kFallocate, kWrite, kFsync, kClose };
    FailOnFile(const std::string& path, Kind kind, int error, std::size_t afterBytes, int times)
        : m_kind(kind), m_error(error), m_bytes(afterBytes), m_times(times) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        m_inode = st.st_ino;
    }
    ~FailOnFile() override { SetDiskCalls(nullptr); }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (m_kind != kWrite || !Chosen(fd) || m_times == 0)
            return DiskCalls::Write(fd, data, size);
        if (size <= m_bytes) {
            m_bytes -= size;
            return DiskCalls::Write(fd, data, size);
        }
        if (m_bytes > 0) {
            const std::size_t part = m_bytes;
            m_bytes = 0;
            return DiskCalls::Write(fd, data, part);
        }
        return Fail();
    }
    int Fallocate(int fd, int mode, off_t offset, off_t length) override {
        return m_kind == kFallocate && Chosen(fd) && m_times > 0 ? Fail()
                                                                 : DiskCalls::Fallocate(fd, mode, offset, length);
    }
    int Fsync(int fd) override { return m_kind == kFsync && Chosen(fd) && m_times > 0 ? Fail() : DiskCalls::Fsync(fd); }
    int Close(int fd) override {
        if (m_kind != kClose || !Chosen(fd) || m_times == 0)
            return DiskCalls::Close(fd);
        DiskCalls::Close(fd);
        return Fail();
    }
    // How many of the failures are still to come.
    int Left() const { return m_times; }

private:
    bool Chosen(int fd) const {
        struct stat st {};
        return ::fstat(fd, &st) == 0 && st.st_ino == m_inode;
    }
    int Fail() {
        --m_times;
        errno = m_error;
        return -1;
    }
    Kind m_kind;
    int m_error;
    std::size_t m_bytes;
    int m_times;
    ino_t m_inode = 0;
};

}  // namespace lum::test
