/*
 * Climbs from a starting folder to its parents until a test accepts one, and falls back on the
 * starting folder when none passes.
 */
#include "project/project_root.h"

#include "platform/disk_file.h"

namespace lum {

bool HoldsGitEntry(const std::string& folder) { return PathExists(folder == "/" ? "/.git" : folder + "/.git"); }

std::string FindProjectRoot(const std::string& start) { return FindFolderAbove(start, HoldsGitEntry); }

std::string FindFolderAbove(const std::string& start, const std::function<bool(const std::string&)>& marks) {
    std::string first = AbsolutePath(start.empty() ? std::string(".") : start);
    while (first.size() > 1 && first.back() == '/')
        first.pop_back();
    for (std::string folder = first;; folder = FolderOf(folder)) {
        if (marks(folder))
            return folder;
        // Tested after marks, so "/" itself is still asked before the climb ends; without this
        // exit a tree with no match would keep the loop running.
        if (folder == "/" || folder == ".")
            return first;
    }
}

std::string ProjectStartFolder(const std::string& documentPath) {
    if (documentPath.empty())
        return AbsolutePath(".");
    return FolderOf(AbsolutePath(documentPath));
}

}  // namespace lum
