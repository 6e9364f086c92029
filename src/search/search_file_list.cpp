#include "search/search_file_list.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include "search/ansi_case.h"

namespace lum {
namespace {

// The order of a sorted list: letters compare without case, ties by bytes.
bool ListedBefore(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = kAsciiLower[static_cast<unsigned char>(a[i])];
        const auto y = kAsciiLower[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// "*.*" names every file, as it did where names always had an extension: also Makefile
// and README, which the pattern read literally would miss.
bool NameMatches(const std::string& pattern, const char* name) {
    return pattern == "*.*" || ::fnmatch(pattern.c_str(), name, 0) == 0;
}

// Calls visit(name, type) for each entry of the directory that is not hidden.
template <class Visit>
void ForEachVisibleEntry(int directoryFd, Visit&& visit) {
    const int listFd = ::dup(directoryFd);
    if (listFd < 0)
        return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    // The copy shares its reading place with directoryFd, which an earlier listing left
    // at the end.
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.')
            visit(entry->d_name, entry->d_type);
    }
    ::closedir(dir);
}

// What one directory gives: the selected files (once for every pattern a name matches)
// and, when asked, its subfolders, each sorted; one reading of the directory for both.
struct DirectoryEntries {
    std::vector<std::string> files;
    std::vector<std::string> subfolders;
};

DirectoryEntries ReadDirectory(int directoryFd, const std::vector<std::string>& patterns, bool withSubfolders) {
    DirectoryEntries entries;
    ForEachVisibleEntry(directoryFd, [&](const char* name, unsigned char type) {
        if (type == DT_DIR || type == DT_UNKNOWN) {
            // Links to folders are not subfolders: only the entry itself is looked at.
            struct stat st {};
            const bool folder = type == DT_DIR ||
                                (::fstatat(directoryFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode));
            if (folder) {
                if (withSubfolders)
                    entries.subfolders.emplace_back(name);
                return;
            }
        }
        const auto matches = std::count_if(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
            return NameMatches(pattern, name);
        });
        if (matches == 0)
            return;
        // A regular file needs no further look; links and unknown types are followed.
        if (type != DT_REG) {
            struct stat st {};
            if (::fstatat(directoryFd, name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                return;
        }
        entries.files.insert(entries.files.end(), static_cast<std::size_t>(matches), name);
    });
    std::stable_sort(entries.files.begin(), entries.files.end(), ListedBefore);
    std::sort(entries.subfolders.begin(), entries.subfolders.end(), ListedBefore);
    return entries;
}

class CTreeLister {
public:
    CTreeLister(const std::vector<std::string>& patterns, bool includeSubfolders,
                const std::function<bool()>& cancelled, SearchFileList& list)
        : m_patterns(patterns), m_subfolders(includeSubfolders), m_cancelled(cancelled), m_list(list) {}

    // False when cancelled.
    bool List(const SearchRoot& root, int directoryFd, const std::string& prefix) {
        if (m_cancelled && m_cancelled())
            return false;
        DirectoryEntries entries = ReadDirectory(directoryFd, m_patterns, m_subfolders);
        for (const std::string& name : entries.files)
            m_list.m_files.push_back({&root, prefix + name});
        for (const std::string& name : entries.subfolders) {
            // O_NOFOLLOW: a folder replaced by a link meanwhile is still not followed.
            const int sub = ::openat(directoryFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0)
                continue;
            const bool completed = List(root, sub, prefix + name + "/");
            ::close(sub);
            if (!completed)
                return false;
        }
        return true;
    }

private:
    const std::vector<std::string>& m_patterns;
    bool m_subfolders;
    const std::function<bool()>& m_cancelled;
    SearchFileList& m_list;
};

}  // namespace

SearchRoot::~SearchRoot() {
    if (m_fd >= 0)
        ::close(m_fd);
}

int OpenSearchFile(const SearchFile& file, std::size_t* size) {
    const int fd = ::openat(file.m_root->m_fd, file.m_relative.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (size)
        *size = static_cast<std::size_t>(st.st_size);
    return fd;
}

int OpenDirectory(const std::string& directory) {
    return ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::vector<std::string> ListFiles(int directoryFd, const std::vector<std::string>& patterns) {
    return ReadDirectory(directoryFd, patterns, false).files;
}

bool ListSearchFiles(const std::vector<std::string>& directories, const std::vector<std::string>& patterns,
                     bool includeSubfolders, const std::function<bool()>& cancelled, SearchFileList& list) {
    CTreeLister lister(patterns, includeSubfolders, cancelled, list);
    for (const std::string& directory : directories) {
        auto root = std::make_unique<SearchRoot>();
        root->m_directory = directory;
        root->m_fd = OpenDirectory(directory);
        if (root->m_fd < 0)
            continue;
        const SearchRoot& kept = *root;
        list.m_roots.push_back(std::move(root));
        if (!lister.List(kept, kept.m_fd, std::string()))
            return false;
    }
    return true;
}

}  // namespace lum
