#pragma once
// Find in files: searches a text or a regular expression in every file of one or more
// directories (and, when asked, their subfolders) that matches a list of file patterns, and
// reports each hit line. The files are searched on a pool of worker threads; the caller's
// thread hands the hits to a sink in the order of the files, and asks it when to stop.

#include <optional>
#include <string>
#include <vector>

#include "search/search_hits.h"
#include "text/text_encoding.h"

namespace lum {

struct FindInFilesRequest {
    std::string m_searchText;
    std::string m_filePatterns;     // file patterns separated by blanks, matched with fnmatch
    std::string m_directories;  // separated by ";"; empty: the current directory, bare names
    bool m_ignoreCase = false;
    bool m_regularExpression = false;
    bool m_includeSubfolders = false;
    unsigned m_threads = 0;  // worker threads; 0: one per core the program may use
    // The encoding every file reads in when the profile forces one; else each file's bytes
    // decide, as when a document is loaded.
    std::optional<TextEncoding> m_encoding = std::nullopt;
};

class IFileSearchSink {
public:
    virtual ~IFileSearchSink() = default;
    // Before a file's hits are given, with its path below its directory of the list.
    virtual void OnSearching(const std::string& name) { (void)name; }
    // One hit, in the order of the search.
    virtual void OnHit(const FileSearchHit& hit) = 0;
    // Asked before every file and now and then (every few milliseconds) while the search
    // waits on its workers; true ends the search.
    virtual bool IsCancelled() { return false; }
};

enum class FileSearchOutcome {
    Completed,
    Cancelled,
    InvalidPattern,  // the engine has shown its message; the search ended at the first line
};

// Searches every directory of the list in order, and in each the files ListFilesToSearch
// gives, then with m_includeSubfolders each subfolder in name order, depth first (hidden
// folders and links to folders left out); a hit names its file by its path below the
// directory of the list. Files that cannot be opened or are not regular files are skipped silently, as are
// directories that cannot be opened. The current directory is never changed: a relative
// directory of the list names a folder of the current directory.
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
// The name a file is searched and listed under: name alone without a directory, else the
// directory, "/" (unless it ends with one) and the name.
std::string SearchedFileName(const std::string& directory, const std::string& name);

}  // namespace lum
