#include "text/file_status.h"

#include <sys/stat.h>

namespace lum {

bool ReadFileStatus(const std::string& path, FileStatus& status) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    status.valid = true;
    status.mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    status.mtimeNsec = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    status.size = static_cast<std::int64_t>(st.st_size);
    status.device = static_cast<std::uint64_t>(st.st_dev);
    status.inode = static_cast<std::uint64_t>(st.st_ino);
    status.mode = static_cast<std::uint32_t>(st.st_mode);
    status.fullName = path;
    return true;
}

// The mode is left out: a file made read-only by another program still holds the text the
// document was loaded from.
bool SameFileVersion(const FileStatus& a, const FileStatus& b) {
    if (!a.valid || !b.valid)
        return a.valid == b.valid;
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.mtime == b.mtime &&
           a.mtimeNsec == b.mtimeNsec;
}

}  // namespace lum
