#pragma once
// The files of a project, for picking one by name: the git index when the project root
// holds a readable work tree that tracks anything, otherwise the folder tree below the
// root with hidden folders and the paths its ".gitignore" files leave out (see
// ignore_rules.h) left out. Listing is meant for a worker thread: paths arrive in batches
// as they are found, and a stop flag ends it early.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lum {

enum class ProjectFileSource { GitIndex, FolderTree };

struct ProjectFileListing {
    ProjectFileSource source = ProjectFileSource::FolderTree;
    // Why the root's repository could not be listed, when it holds a ".git" entry and the
    // tree was listed instead; empty otherwise (also for a repository that tracks nothing).
    std::string gitProblem;
    bool cut = false;      // the listing ended at kMaxProjectFiles
    bool stopped = false;  // the stop flag ended it
};

// A listing stops here: a folder tree as large as a whole system would fill memory
// before the person could type a name.
inline constexpr std::size_t kMaxProjectFiles = 500000;

// Paths relative to the root ("src/util/strbuf.c"); the receiver may move them out.
using PathBatch = std::vector<std::string>;
using PathBatchReceiver = std::function<void(PathBatch& batch)>;

// Lists the project at root (an absolute folder), handing every path to deliver once,
// in batches, on the calling thread. stop is looked at between folders.
ProjectFileListing ListProjectFiles(const std::string& root, const PathBatchReceiver& deliver,
                                    const std::atomic<bool>& stop);

// The folder tree alone: the files of each folder in byte order of their names, then its
// subfolders the same way. Hidden files are listed (but never a ".git" entry); hidden
// folders, links to folders and folders of the kernel's own file systems (proc, sysfs and
// the like) are not entered.
ProjectFileListing ListFolderTree(const std::string& root, const PathBatchReceiver& deliver,
                                  const std::atomic<bool>& stop);

}  // namespace lum
