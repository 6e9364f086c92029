#pragma once
// What a file's change marks are measured against: its text as the index of its work
// tree holds it (what `git diff` compares the file with), and the branch checked out
// there, read with libgit2. Nothing here writes to the repository.

#include <string>

namespace lum {

enum class GitFileState {
    NoRepository,  // no work tree around the file: none, a bare or a damaged repository
    Untracked,     // in a work tree whose index does not list the file
    Tracked,
};

struct GitFileBase {
    GitFileState state = GitFileState::NoRepository;
    std::string indexText;  // the file's text in the index, every CR LF a line feed
    std::string branch;     // the branch checked out, or the short id of a detached HEAD
    std::string gitDir;     // the repository's folder (".git" of the work tree), without a final "/"
};

// Keeps libgit2 set up while it lives. A thread that reads repositories again and again
// holds one for its whole life: what libgit2 keeps for the thread (its last error) then
// goes when the thread ends, instead of staying behind once another thread shuts the
// library down.
class GitThreadScope {
public:
    GitThreadScope();
    ~GitThreadScope();
    GitThreadScope(const GitThreadScope&) = delete;
    GitThreadScope& operator=(const GitThreadScope&) = delete;
};

// The base of the file at path (absolute). Any failure of the repository gives
// NoRepository, without a word: the file then simply has no marks.
GitFileBase ReadGitFileBase(const std::string& path);

}  // namespace lum
