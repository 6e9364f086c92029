/*
 * Lists a project's files from its git index, or by walking its folders when there is no index to
 * use. The walk takes one folder at a time: its rules are pushed, its files are tested and handed
 * to the Batcher, its subfolders are entered, and the rules are popped. Batcher passes paths on in
 * groups and stops at the limit; the last, partly filled group needs a Flush at the end.
 * Subfolders are opened relative to their open parent, so one descriptor stays open for each level
 * of depth.
 */
#include "project/project_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

#include "platform/disk_file.h"
#include "platform/pseudo_file_system.h"
#include "project/git_index.h"
#include "project/ignore_rules.h"
#include "project/project_root.h"

namespace lum {
namespace {

// The first batch is small so that a window shows files at once; later ones are larger so
// that handing them over costs little.
constexpr std::size_t kFirstBatch = 512;
constexpr std::size_t kBatch = 8192;

// O_NOFOLLOW makes the open fail if a folder was replaced by a link after its name was read, which
// could lead out of the tree. List drops the flag for the root, which may itself be a link.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

// Collects paths and hands them over in batches, up to kMaxProjectFiles in all.
class Batcher {
public:
    explicit Batcher(const PathBatchReceiver& deliver) : m_deliver(deliver) {}

    // False, and the listing cut, when it is full already.
    bool Add(std::string path) {
        // Only a path past the limit sets m_cut: a listing of exactly kMaxProjectFiles paths is
        // complete.
        if (m_count == kMaxProjectFiles) {
            m_cut = true;
            return false;
        }
        m_batch.push_back(std::move(path));
        ++m_count;
        if (m_batch.size() >= (m_delivered ? kBatch : kFirstBatch))
            Flush();
        return true;
    }
    void Flush() {
        if (m_batch.empty())
            return;
        m_deliver(m_batch);
        // The receiver may have moved the paths out; clearing makes the batch empty again either
        // way.
        m_batch.clear();
        m_delivered = true;
    }
    bool Cut() const { return m_cut; }

private:
    const PathBatchReceiver& m_deliver;
    PathBatch m_batch;
    std::size_t m_count = 0;
    bool m_delivered = false;
    bool m_cut = false;
};

struct FolderEntries {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

// Sorts an entry of folderFd: a regular file, or a link to one, is a file; a folder that
// is not hidden is a folder; everything else (links to folders, devices, pipes) is left.
// A ".git" entry is never listed, whatever it is.
void SortEntry(int folderFd, const char* name, unsigned char type, FolderEntries& entries) {
    struct stat st {};
    // Some file systems give no type with the name. The lookup doesn't follow links, so that a
    // link to a folder is seen as a link and left out.
    if (type == DT_UNKNOWN) {
        if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
    }
    if (type == DT_DIR) {
        if (name[0] != '.')
            entries.folders.emplace_back(name);
    } else if (type == DT_REG || (type == DT_LNK && ::fstatat(folderFd, name, &st, 0) == 0 && S_ISREG(st.st_mode))) {
        entries.files.emplace_back(name);
    }
}

FolderEntries ReadFolder(int folderFd) {
    FolderEntries entries;
    // closedir closes the descriptor its stream was made from, while the caller still needs
    // folderFd to open what is inside, so the stream gets a duplicate. Both share one read
    // position, so a folder is read once for each time it is opened.
    const int own = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    DIR* dir = own < 0 ? nullptr : ::fdopendir(own);
    if (!dir) {
        if (own >= 0)
            ::close(own);
        return entries;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && name != ".git")
            SortEntry(folderFd, entry->d_name, entry->d_type, entries);
    }
    ::closedir(dir);
    std::sort(entries.files.begin(), entries.files.end());
    std::sort(entries.folders.begin(), entries.folders.end());
    return entries;
}

// A missing or unopenable file gives no rules; a read that fails midway leaves the text read until
// then.
std::string ReadIgnoreFile(int folderFd) {
    FileDescriptor fd(-1);
    struct stat st {};
    std::string text;
    if (OpenRegularFileAt(folderFd, ".gitignore", fd, st) != FileError::None)
        return text;
    char chunk[8192];
    for (ssize_t got; (got = ::read(fd.Get(), chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

class TreeLister {
public:
    TreeLister(const PathBatchReceiver& deliver, const std::atomic<bool>& stop) : m_batcher(deliver), m_stop(stop) {}

    ProjectFileListing List(const std::string& root) {
        FileDescriptor fd(::open(root.c_str(), kFolderFlags & ~O_NOFOLLOW));
        if (fd.Get() >= 0)
            ListFolder(fd.Get(), {});
        m_batcher.Flush();
        ProjectFileListing listing;
        listing.cut = m_batcher.Cut();
        listing.stopped = m_stop.load();
        return listing;
    }

private:
    // The folder open as folderFd, at prefix ("" for the root, else "sub/") below the root.
    void ListFolder(int folderFd, const std::string& prefix) {
        if (m_stop.load() || m_batcher.Cut())
            return;
        const FolderEntries entries = ReadFolder(folderFd);
        // This search needs the names sorted, as ReadFolder leaves them.
        const bool hasRules = std::binary_search(entries.files.begin(), entries.files.end(), ".gitignore");
        if (hasRules)
            m_rules.Push(ReadIgnoreFile(folderFd), prefix);
        for (const std::string& name : entries.files) {
            std::string path = prefix + name;
            // The path is moved only after it was tested. A full batcher ends the loop with break,
            // not return, so that the rules pushed above are still popped.
            if (!m_rules.IsIgnored(path, false) && !m_batcher.Add(std::move(path)))
                break;
        }
        for (const std::string& name : entries.folders) {
            const std::string path = prefix + name;
            if (m_rules.IsIgnored(path, true))
                continue;
            FileDescriptor sub(::openat(folderFd, name.c_str(), kFolderFlags));
            if (sub.Get() >= 0 && !IsOnPseudoFileSystem(sub.Get()))
                ListFolder(sub.Get(), path + "/");
        }
        if (hasRules)
            m_rules.Pop();
    }

    Batcher m_batcher;
    const std::atomic<bool>& m_stop;
    IgnoreRules m_rules;
};

}  // namespace

ProjectFileListing ListFolderTree(const std::string& root, const PathBatchReceiver& deliver,
                                  const std::atomic<bool>& stop) {
    return TreeLister(deliver, stop).List(root);
}

ProjectFileListing ListProjectFiles(const std::string& root, const PathBatchReceiver& deliver,
                                    const std::atomic<bool>& stop) {
    std::string problem;
    if (HoldsGitEntry(root)) {
        std::vector<std::string> paths;
        // A repository that tracks nothing reads without a problem but gives no paths, so the
        // folder tree is listed and problem stays empty.
        if (ReadGitIndexPaths(root, paths, problem) && !paths.empty()) {
            Batcher batcher(deliver);
            for (std::string& path : paths)
                if (!batcher.Add(std::move(path)))
                    break;
            batcher.Flush();
            ProjectFileListing listing;
            listing.source = ProjectFileSource::GitIndex;
            listing.cut = batcher.Cut();
            return listing;
        }
    }
    ProjectFileListing listing = ListFolderTree(root, deliver, stop);
    listing.gitProblem = std::move(problem);
    return listing;
}

}  // namespace lum
