#pragma once
// The files a find in files visits, in the order their hits are listed: for each directory
// of the list its selected files by name, then, with subfolders, each subfolder in name
// order, depth first. Hidden folders are skipped and links to folders are not followed,
// so that a tree with a loop is listed once.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lum {

// One directory of the list, kept open while its files are searched.
struct SearchRoot {
    std::string directory;  // as the list gives it; "" for the current directory
    int fd = -1;
    // It lies on a file system of the kernel's own, whose files are read without waiting
    // (/proc/kmsg would wait for the next message of the kernel).
    bool pseudo = false;

    SearchRoot() = default;
    SearchRoot(const SearchRoot&) = delete;
    SearchRoot& operator=(const SearchRoot&) = delete;
    ~SearchRoot();
};

// A file to search: its directory of the list and its path below it.
struct SearchFile {
    const SearchRoot* root;
    std::string relative;  // "name", or "sub/folder/name" below the root
};

struct SearchFileList {
    std::vector<std::unique_ptr<SearchRoot>> roots;  // directories that could be opened
    std::vector<SearchFile> files;
};

// Lists the files of directories the patterns select (see ListFilesToSearch). With
// subfolders, the folders are read on up to threads threads, the caller's among them; the
// list is the same for any number. cancelled is asked on the caller's thread only, before
// every folder it reads and every few milliseconds while it waits on the others; true
// ends the listing early and the result says so.
bool ListSearchFiles(const std::vector<std::string>& directories, const std::vector<std::string>& patterns,
                     bool includeSubfolders, unsigned threads, const std::function<bool()>& cancelled,
                     SearchFileList& list);

// The names of the files of directoryFd that the patterns select: regular files (links
// followed), not hidden, once for every pattern a name matches, sorted by name without
// regard to ASCII case, then by bytes.
std::vector<std::string> ListFiles(int directoryFd, const std::vector<std::string>& patterns);

// Opens a file of the list for the search: only a regular file, and without waiting on
// it (nor, below a root on a file system of the kernel's, on its reads). -1 when it cannot
// be opened or is no regular file; else size, when given, gets the file's size.
int OpenSearchFile(const SearchFile& file, std::size_t* size = nullptr);

// The name a file is searched and listed under: name alone without a directory, else the
// directory, "/" (unless it ends with one) and the name.
std::string SearchedFileName(const std::string& directory, const std::string& name);

// Opens a directory for listing ("" for the current one); -1 when it cannot be opened.
int OpenDirectory(const std::string& directory);

}  // namespace lum
