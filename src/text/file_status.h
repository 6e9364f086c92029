#pragma once
// What the program saw of a file on disk at one moment, and whether two such moments saw
// the same version of the file.

#include <cstdint>
#include <string>

namespace lum {

struct FileStatus {
    bool valid = false;          // false: there was no file to see
    std::int64_t mtime = 0;      // seconds
    std::int64_t mtimeNsec = 0;  // and nanoseconds within that second
    std::int64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;
    std::string fullName;
};

// Fills status with what path is now; false (status untouched) when there is nothing to see.
bool ReadFileStatus(const std::string& path, FileStatus& status);

// Whether a and b saw the same version of a file: the same file (another program that
// writes a new file and renames it over the name leaves another inode, whatever time it
// gives it), of the same size, written last at the same nanosecond. Where neither saw a
// file, nothing changed either.
bool SameFileVersion(const FileStatus& a, const FileStatus& b);

}  // namespace lum
