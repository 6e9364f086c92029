#pragma once
// What every reading of a repository with libgit2 shares: the library held for the time of
// the reading, owning handles that free libgit2's objects, and the text of its last error.
// Only the project folder's sources include this header (and with it git2.h).

#include <git2.h>

#include <memory>
#include <string>

namespace lum::git {

// libgit2 counts its users; each reading holds it for its own time, from any thread.
class Library {
public:
    Library() { git_libgit2_init(); }
    ~Library() { git_libgit2_shutdown(); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* object) const { Free(object); }
};

using Repository = std::unique_ptr<git_repository, Freer<git_repository, git_repository_free>>;
using Index = std::unique_ptr<git_index, Freer<git_index, git_index_free>>;
using Blob = std::unique_ptr<git_blob, Freer<git_blob, git_blob_free>>;
using Reference = std::unique_ptr<git_reference, Freer<git_reference, git_reference_free>>;

inline std::string LastError(const char* step) {
    const git_error* error = git_error_last();
    return std::string(step) + ": " + (error && error->message ? error->message : "unknown error");
}

}  // namespace lum::git
