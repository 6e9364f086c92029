#include "project/git_index.h"

#include <git2.h>

#include <memory>

namespace lum {
namespace {

// libgit2 counts its users; each reading holds it for its own time, from any thread.
class GitLibrary {
public:
    GitLibrary() { git_libgit2_init(); }
    ~GitLibrary() { git_libgit2_shutdown(); }
    GitLibrary(const GitLibrary&) = delete;
    GitLibrary& operator=(const GitLibrary&) = delete;
};

struct RepositoryFree {
    void operator()(git_repository* repository) const { git_repository_free(repository); }
};
struct IndexFree {
    void operator()(git_index* index) const { git_index_free(index); }
};

std::string LastGitError(const char* step) {
    const git_error* error = git_error_last();
    return std::string(step) + ": " + (error && error->message ? error->message : "unknown error");
}

bool IsListedFile(const git_index_entry& entry) {
    return entry.mode != GIT_FILEMODE_COMMIT && entry.mode != GIT_FILEMODE_TREE;
}

}  // namespace

bool ReadGitIndexPaths(const std::string& root, std::vector<std::string>& paths, std::string& problem) {
    paths.clear();
    GitLibrary library;
    git_repository* opened = nullptr;
    if (git_repository_open_ext(&opened, root.c_str(), GIT_REPOSITORY_OPEN_NO_SEARCH, nullptr) != 0) {
        problem = LastGitError("opening the repository");
        return false;
    }
    std::unique_ptr<git_repository, RepositoryFree> repository(opened);
    if (git_repository_is_bare(repository.get())) {
        problem = "the repository is bare";
        return false;
    }
    git_index* read = nullptr;
    if (git_repository_index(&read, repository.get()) != 0) {
        problem = LastGitError("reading the index");
        return false;
    }
    std::unique_ptr<git_index, IndexFree> index(read);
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
