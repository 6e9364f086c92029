#pragma once
// Find in files: searches a text or a regular expression in every file of one or more
// directories (and, when asked, their subfolders) that matches a list of file patterns, and
// reports each hit line. The files are searched on a pool of worker threads; the caller's
// thread hands the hits to a sink in the order of the files, and asks it when to stop.

#include <string>
#include <vector>

#include "search/file_search_request.h"

namespace lum {

// Searches every directory of the list in order, and in each the files ListFilesToSearch
// gives, then with m_includeSubfolders each subfolder in name order, depth first (hidden
// folders and links to folders left out); a hit names its file by its path below the
// directory of the list. Files that cannot be opened or are not regular files are skipped silently, as are
// directories that cannot be opened. The current directory is never changed: a relative
// directory of the list names a folder of the current directory. An invalid regular
// expression ends the search at the first file with text, with InvalidPattern and no
// message: the command that asked reports it.
FileSearchOutcome FindInFiles(const FindInFilesRequest& request, IFileSearchSink& sink);

// The names of the files of directory ("" for the current one) that the patterns select:
// regular files (links followed), not hidden (names beginning with "."), once for every
// pattern a name matches, sorted by name without regard to ASCII case, then by bytes.
std::vector<std::string> ListFilesToSearch(const std::string& directory, const std::string& filePatterns);

// The file patterns one by one: the list split at blanks and tabs.
std::vector<std::string> SplitFilePatterns(const std::string& filePatterns);
// The directories of a directory list: split at ";", blanks around each trimmed, empty
// ones dropped.
std::vector<std::string> SplitDirectoryList(const std::string& directories);

}  // namespace lum
