#pragma once
// The project a file belongs to, for listing its files: the nearest folder at or above a
// starting folder that holds a ".git" entry (a repository's folder, or the file a linked
// work tree or a submodule has in its place), else the starting folder itself.

#include <functional>
#include <string>

namespace lum {

// The nearest folder at or above start (made absolute) for which marks holds, else start.
std::string FindFolderAbove(const std::string& start, const std::function<bool(const std::string&)>& marks);

// The project root for the folder start (absolute, without a final "/" except for "/").
std::string FindProjectRoot(const std::string& start);

// Whether folder holds a ".git" entry of any kind.
bool HoldsGitEntry(const std::string& folder);

// The folder to start from: that of the document's path when it has one, else the current
// folder.
std::string ProjectStartFolder(const std::string& documentPath);

}  // namespace lum
