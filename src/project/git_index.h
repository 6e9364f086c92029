#pragma once
// The files a git repository tracks, as its index lists them (what `git ls-files` shows),
// read with libgit2. Nothing here writes to the repository.

#include <string>
#include <vector>

namespace lum {

// The paths (relative to root, "/" between components, in the index's order, each once
// however many merge stages it has) of the files the index of the work tree at root
// lists; submodules are left out. False, with the reason in problem, when root is no
// readable work tree: no repository, a bare one, a damaged one or a damaged index.
bool ReadGitIndexPaths(const std::string& root, std::vector<std::string>& paths, std::string& problem);

}  // namespace lum
