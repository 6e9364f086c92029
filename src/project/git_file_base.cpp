#include "project/git_file_base.h"

#include <filesystem>
#include <optional>
#include <string_view>

#include "project/git_handles.h"

namespace lum {
namespace {

std::string WithoutFinalSlash(std::string path) {
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Line ends as the document holds them: a CR LF is one line feed.
std::string AsDocumentText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] != '\r' || i + 1 >= bytes.size() || bytes[i + 1] != '\n')
            text += bytes[i];
    return text;
}

// The branch HEAD names, even one without a commit yet; a detached HEAD's short id.
// Nothing when HEAD is damaged, where git itself sees no repository.
std::optional<std::string> BranchOf(git_repository* repository) {
    git_reference* found = nullptr;
    if (git_reference_lookup(&found, repository, "HEAD") != 0)
        return std::nullopt;
    git::Reference head(found);
    if (git_reference_type(head.get()) == GIT_REFERENCE_SYMBOLIC) {
        const std::string_view target = git_reference_symbolic_target(head.get());
        // git takes a HEAD that names no reference for no repository at all.
        if (!target.starts_with("refs/"))
            return std::nullopt;
        constexpr std::string_view kHeads = "refs/heads/";
        return std::string(target.starts_with(kHeads) ? target.substr(kHeads.size()) : target);
    }
    const git_oid* id = git_reference_target(head.get());
    if (id == nullptr)
        return std::nullopt;
    char shortId[8] = {};
    git_oid_tostr(shortId, sizeof shortId, id);
    return shortId;
}

// The path relative to the work tree, or empty when the file lies outside it. Both sides
// with their links resolved, as libgit2 gives the work tree.
std::string RelativeToWorkTree(const std::string& path, const char* workTree) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, error);
    const std::filesystem::path root = std::filesystem::weakly_canonical(workTree, error);
    if (error)
        return {};
    const std::filesystem::path relative = file.lexically_relative(root);
    if (relative.empty() || *relative.begin() == ".." || *relative.begin() == ".git")
        return {};
    return relative.generic_string();
}

}  // namespace

GitThreadScope::GitThreadScope() { git_libgit2_init(); }

GitThreadScope::~GitThreadScope() { git_libgit2_shutdown(); }

GitFileBase ReadGitFileBase(const std::string& path) {
    GitFileBase base;
    git::Library library;
    git_repository* opened = nullptr;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (git_repository_open_ext(&opened, folder.c_str(), 0, nullptr) != 0)
        return base;
    git::Repository repository(opened);
    const char* workTree = git_repository_workdir(repository.get());
    if (git_repository_is_bare(repository.get()) || workTree == nullptr)
        return base;
    const std::string relative = RelativeToWorkTree(path, workTree);
    git_index* read = nullptr;
    if (relative.empty() || git_repository_index(&read, repository.get()) != 0)
        return base;
    git::Index index(read);
    std::optional<std::string> branch = BranchOf(repository.get());
    if (!branch)
        return base;
    base.gitDir = WithoutFinalSlash(git_repository_path(repository.get()));
    base.branch = std::move(*branch);
    base.state = GitFileState::Untracked;
    const git_index_entry* entry = git_index_get_bypath(index.get(), relative.c_str(), 0);
    if (entry == nullptr || entry->mode == GIT_FILEMODE_COMMIT)
        return base;
    git_blob* found = nullptr;
    if (git_blob_lookup(&found, repository.get(), &entry->id) != 0) {
        // An index that names a blob the repository lacks is a damaged repository.
        return GitFileBase{};
    }
    git::Blob blob(found);
    base.indexText = AsDocumentText(std::string_view(static_cast<const char*>(git_blob_rawcontent(blob.get())),
                                                     static_cast<std::size_t>(git_blob_rawsize(blob.get()))));
    base.state = GitFileState::Tracked;
    return base;
}

}  // namespace lum
