#include "search/search_file_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/disk_file.h"
#include "platform/pseudo_file_system.h"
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

// Calls visit(name, type) for each entry of the directory that is not hidden. The entries
// are read in large runs straight from the descriptor, from its start: an earlier listing
// may have left its reading place at the end (a folder that cannot seek was just opened).
template <class Visit>
void ForEachVisibleEntry(int directoryFd, Visit&& visit) {
    (void)::lseek(directoryFd, 0, SEEK_SET);
    alignas(dirent64) char entries[32 * 1024];
    for (;;) {
        const ssize_t got = ::getdents64(directoryFd, entries, sizeof entries);
        if (got <= 0)
            return;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            if (entry->d_name[0] != '.')
                visit(entry->d_name, entry->d_type);
            at += entry->d_reclen;
        }
    }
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
            const bool folder =
                type == DT_DIR || (::fstatat(directoryFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode));
            if (folder) {
                if (withSubfolders)
                    entries.subfolders.emplace_back(name);
                return;
            }
        }
        const auto matches = std::count_if(patterns.begin(), patterns.end(),
                                           [&](const std::string& pattern) { return NameMatches(pattern, name); });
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

// A folder of the tree as one worker read it. Its subfolders are kept in name order, so
// that once every folder has been read the list is put together depth first, exactly as
// one reader going down the tree would have found it.
struct Folder {
    const SearchRoot* root;
    std::string prefix;              // "sub/folder/" below the root
    std::vector<std::string> files;  // paths below the root, made by the worker that read it
    std::vector<std::unique_ptr<Folder>> subfolders;

    std::size_t CountFiles() const {
        std::size_t count = files.size();
        for (const auto& subfolder : subfolders)
            count += subfolder->CountFiles();
        return count;
    }

    void MoveFilesTo(std::vector<SearchFile>& list) {
        for (std::string& path : files)
            list.push_back({root, std::move(path)});
        for (const auto& subfolder : subfolders)
            subfolder->MoveFilesTo(list);
    }
};

// An open folder is shared by the tasks of its subfolders, which open themselves below it:
// it closes when the last of them has, so that only the folders on the workers' paths
// down the tree are open, however wide a folder is.
using FolderHandle = std::shared_ptr<const FileDescriptor>;

// A folder to read: name below the open parent, or empty for a directory of the list,
// whose parent is then the folder itself.
struct FolderTask {
    Folder* folder;
    FolderHandle parent;
    std::string name;
};

// The folders still to read, taken last first so that the workers go down the tree as one
// reader would and few folders are open at a time.
class FolderQueue {
public:
    // Blocks until there is a folder to read (true) or none will come (false). The caller's
    // thread passes cancelled, which it asks every few milliseconds while it waits.
    bool Take(FolderTask& task, const std::function<bool()>* cancelled = nullptr) {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_stop || (m_tasks.empty() && m_busy == 0))
                return false;
            if (!m_tasks.empty())
                break;
            if (cancelled == nullptr) {
                m_changed.wait(lock);
                continue;
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
            lock.unlock();
            const bool stop = (*cancelled)();
            lock.lock();
            if (stop)
                StopLocked();
        }
        task = std::move(m_tasks.back());
        m_tasks.pop_back();
        ++m_busy;
        return true;
    }

    // Adds folders, the first to be taken first.
    void Add(std::vector<FolderTask>& tasks) {
        std::lock_guard lock(m_mutex);
        AddLocked(tasks);
    }

    // One folder was read: its subfolders join the queue.
    void Finish(std::vector<FolderTask>& subfolders) {
        std::lock_guard lock(m_mutex);
        --m_busy;
        if (m_stop)
            subfolders.clear();
        AddLocked(subfolders);
        if (m_tasks.empty() && m_busy == 0)
            m_changed.notify_all();
    }

    void Stop() {
        std::lock_guard lock(m_mutex);
        StopLocked();
    }

    bool Stopped() {
        std::lock_guard lock(m_mutex);
        return m_stop;
    }

private:
    void AddLocked(std::vector<FolderTask>& tasks) {
        for (auto task = tasks.rbegin(); task != tasks.rend(); ++task) {
            m_tasks.push_back(std::move(*task));
            m_changed.notify_one();
        }
        tasks.clear();
    }

    void StopLocked() {
        m_stop = true;
        m_tasks.clear();
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<FolderTask> m_tasks;
    std::size_t m_busy = 0;  // folders being read, which may add more
    bool m_stop = false;
};

// Reads the folders of the tree on several threads, the caller's among them.
class TreeLister {
public:
    TreeLister(const std::vector<std::string>& patterns, bool includeSubfolders)
        : m_patterns(patterns), m_subfolders(includeSubfolders) {}

    // False when cancelled; then the folders are left half read.
    bool List(std::vector<std::unique_ptr<Folder>>& tops, unsigned threads, const std::function<bool()>& cancelled) {
        std::vector<FolderTask> tasks;
        for (const auto& top : tops)
            // A copy, so that every folder's handle closes what it holds; the root's stays
            // open for the search.
            tasks.push_back({top.get(), std::make_shared<const FileDescriptor>(::dup(top->root->fd)), {}});
        m_queue.Add(tasks);
        std::vector<std::thread> helpers;
        // A search of the listed directories alone has nothing to share out.
        if (m_subfolders) {
            try {
                for (unsigned i = 1; i < threads; ++i)
                    helpers.emplace_back([this] { Work(nullptr); });
            } catch (const std::system_error&) {
                // The system gives no more threads: those made share the folders.
            }
        }
        Work(cancelled ? &cancelled : nullptr);
        for (std::thread& helper : helpers)
            helper.join();
        return !m_queue.Stopped();
    }

private:
    void Work(const std::function<bool()>* cancelled) {
        FolderTask task;
        std::vector<FolderTask> subfolders;
        while (m_queue.Take(task, cancelled)) {
            // The caller's thread asks before every folder it reads, as a reader alone would.
            if (cancelled && (*cancelled)())
                m_queue.Stop();
            else
                Read(task, subfolders);
            m_queue.Finish(subfolders);
        }
    }

    void Read(FolderTask& task, std::vector<FolderTask>& subfolders) {
        FolderHandle self = Open(task);
        task.parent.reset();
        if (!self || self->Get() < 0)
            return;
        Folder& folder = *task.folder;
        DirectoryEntries entries = ReadDirectory(self->Get(), m_patterns, m_subfolders);
        folder.files = std::move(entries.files);
        if (!folder.prefix.empty())
            for (std::string& name : folder.files)
                name.insert(0, folder.prefix);
        for (std::string& name : entries.subfolders) {
            auto subfolder = std::make_unique<Folder>();
            subfolder->root = folder.root;
            subfolder->prefix = folder.prefix + name + "/";
            subfolders.push_back({subfolder.get(), self, std::move(name)});
            folder.subfolders.push_back(std::move(subfolder));
        }
    }

    static FolderHandle Open(const FolderTask& task) {
        if (task.name.empty())
            return task.parent;
        // O_NOFOLLOW: a folder replaced by a link meanwhile is still not followed.
        auto folder = std::make_shared<const FileDescriptor>(
            ::openat(task.parent->Get(), task.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder->Get() < 0 || MountsPseudoFileSystem(task.parent->Get(), folder->Get()))
            return nullptr;
        return folder;
    }

    // Whether folder is a file system of the kernel's own mounted on a folder of parent:
    // /proc below a search of "/" would never end. A folder of the list is searched
    // whatever it lies on, and so are its subfolders on the same file system.
    static bool MountsPseudoFileSystem(int parent, int folder) {
        if (!IsOnPseudoFileSystem(folder))
            return false;
        struct stat above {
        }, self{};
        return ::fstat(parent, &above) != 0 || ::fstat(folder, &self) != 0 || above.st_dev != self.st_dev;
    }

    const std::vector<std::string>& m_patterns;
    bool m_subfolders;
    FolderQueue m_queue;
};

}  // namespace

SearchRoot::~SearchRoot() {
    if (fd >= 0)
        ::close(fd);
}

int OpenSearchFile(const SearchFile& file, std::size_t* size) {
    FileDescriptor fd(-1);
    struct stat st {};
    if (OpenRegularFileAt(file.root->fd, file.relative, fd, st) != FileError::None)
        return -1;
    if (file.root->pseudo)
        ::fcntl(fd.Get(), F_SETFL, O_NONBLOCK);
    if (size)
        *size = static_cast<std::size_t>(st.st_size);
    return fd.Release();
}

std::string SearchedFileName(const std::string& directory, const std::string& name) {
    if (directory.empty())
        return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

int OpenDirectory(const std::string& directory) {
    return ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::vector<std::string> ListFiles(int directoryFd, const std::vector<std::string>& patterns) {
    return ReadDirectory(directoryFd, patterns, false).files;
}

bool ListSearchFiles(const std::vector<std::string>& directories, const std::vector<std::string>& patterns,
                     bool includeSubfolders, unsigned threads, const std::function<bool()>& cancelled,
                     SearchFileList& list) {
    std::vector<std::unique_ptr<Folder>> tops;
    for (const std::string& directory : directories) {
        auto root = std::make_unique<SearchRoot>();
        root->directory = directory;
        root->fd = OpenDirectory(directory);
        if (root->fd < 0)
            continue;
        root->pseudo = IsOnPseudoFileSystem(root->fd);
        tops.push_back(std::make_unique<Folder>());
        tops.back()->root = root.get();
        list.roots.push_back(std::move(root));
    }
    if (!TreeLister(patterns, includeSubfolders).List(tops, std::max(threads, 1u), cancelled))
        return false;
    std::size_t count = 0;
    for (const auto& top : tops)
        count += top->CountFiles();
    list.files.reserve(count);
    for (const auto& top : tops)
        top->MoveFilesTo(list.files);
    return true;
}

}  // namespace lum
