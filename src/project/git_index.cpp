/*
 * Opens the repository at exactly the given root, refuses a bare one, and walks its index in order
 * to copy out the path of each file entry, with libgit2's last error as the reason when a step
 * fails.
 */
#include "project/git_index.h"

#include "project/git_handles.h"

namespace lum {
namespace {

// A commit entry is a submodule, which has no file content to open.
bool IsListedFile(const git_index_entry& entry) {
    return entry.mode != GIT_FILEMODE_COMMIT && entry.mode != GIT_FILEMODE_TREE;
}

}  // namespace

bool ReadGitIndexPaths(const std::string& root, std::vector<std::string>& paths, std::string& problem) {
    paths.clear();
    // Declared before the handles so that it goes last: they must be freed while libgit2 is still
    // set up.
    git::Library library;
    git_repository* opened = nullptr;
    if (git_repository_open_ext(&opened, root.c_str(), GIT_REPOSITORY_OPEN_NO_SEARCH, nullptr) != 0) {
        problem = git::LastError("opening the repository");
        return false;
    }
    git::Repository repository(opened);
    if (git_repository_is_bare(repository.get())) {
        problem = "the repository is bare";
        return false;
    }
    git_index* read = nullptr;
    if (git_repository_index(&read, repository.get()) != 0) {
        problem = git::LastError("reading the index");
        return false;
    }
    git::Index index(read);
    const std::size_t count = git_index_entrycount(index.get());
    paths.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const git_index_entry* entry = git_index_get_byindex(index.get(), i);
        if (!entry || !entry->path || !IsListedFile(*entry))
            continue;
        // The stages of a conflicted file follow each other.
        if (!paths.empty() && paths.back() == entry->path)
            continue;
        paths.emplace_back(entry->path);
    }
    return true;
}

}  // namespace lum
