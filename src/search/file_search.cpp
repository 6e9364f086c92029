#include "search/file_search.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include "search/ansi_case.h"
#include "search/file_scanner.h"
#include "search/line_test.h"
#include "search/pattern_report.h"
#include "search/regex.h"
#include "search/text_mode_reader.h"

namespace lum {
namespace {

// Closes a file descriptor when it goes.
class CFileHandle {
public:
    explicit CFileHandle(int fd) : m_fd(fd) {}
    ~CFileHandle() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// The order of a sorted list: letters compare without case, ties by bytes.
bool ListedBefore(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = kAsciiLower[static_cast<unsigned char>(a[i])];
        const auto y = kAsciiLower[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

int OpenDirectory(const std::string& directory) {
    return ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// "*.*" names every file, as it did where names always had an extension: also Makefile
// and README, which the pattern read literally would miss.
bool NameMatches(const std::string& pattern, const char* name) {
    return pattern == "*.*" || ::fnmatch(pattern.c_str(), name, 0) == 0;
}

std::vector<std::string> ListFiles(int directoryFd, const std::vector<std::string>& patterns) {
    std::vector<std::string> names;
    const int listFd = ::dup(directoryFd);
    if (listFd < 0)
        return names;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.')
            continue;
        const auto matches = std::count_if(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
            return NameMatches(pattern, name);
        });
        struct stat st {};
        if (matches == 0 || ::fstatat(directoryFd, name, &st, 0) != 0 || !S_ISREG(st.st_mode))
            continue;
        names.insert(names.end(), static_cast<std::size_t>(matches), name);
    }
    ::closedir(dir);
    std::stable_sort(names.begin(), names.end(), ListedBefore);
    return names;
}

// Opens a file of the list for the search: only a regular file, and without waiting on it.
int OpenForSearch(int directoryFd, const std::string& name) {
    const int fd = ::openat(directoryFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool HasText(int fd) {
    char first[2];
    return CTextModeReader(fd).Read(first, sizeof first) > 0;
}

std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One search: the line test, the scanner and the sink, over the files of one directory.
class CFileSearchRun {
public:
    CFileSearchRun(const FindInFilesRequest& request, IFileSearchSink& sink)
        : m_sink(sink),
          m_test(request.m_searchText, request.m_ignoreCase, request.m_regularExpression),
          m_scanner(m_test) {}

    FileSearchOutcome SearchDirectory(const std::string& directory, const std::vector<std::string>& patterns);

private:
    FileSearchOutcome SearchFile(int fd, const std::string& shownName);

    IFileSearchSink& m_sink;
    CLineTest m_test;
    CFileScanner m_scanner;
};

FileSearchOutcome CFileSearchRun::SearchFile(int fd, const std::string& shownName) {
    if (!m_test.IsValid()) {
        // The pattern is found invalid at the first line tested, which shows the message.
        if (!HasText(fd))
            return FileSearchOutcome::Completed;
        ReportInvalidPattern();
        return FileSearchOutcome::InvalidPattern;
    }
    const bool finished = m_scanner.Scan(
        fd, [&](long line, std::string_view text) { m_sink.OnHit(FileSearchHit{shownName, line, text}); },
        [&] { return m_sink.IsCancelled(); });
    return finished ? FileSearchOutcome::Completed : FileSearchOutcome::Cancelled;
}

FileSearchOutcome CFileSearchRun::SearchDirectory(const std::string& directory,
                                                  const std::vector<std::string>& patterns) {
    const CFileHandle directoryFd(OpenDirectory(directory));
    if (directoryFd.Get() < 0)
        return FileSearchOutcome::Completed;
    for (const std::string& name : ListFiles(directoryFd.Get(), patterns)) {
        if (m_sink.IsCancelled())
            return FileSearchOutcome::Cancelled;
        m_sink.OnSearching(name);
        const CFileHandle fd(OpenForSearch(directoryFd.Get(), name));
        if (fd.Get() < 0)
            continue;
        const FileSearchOutcome outcome = SearchFile(fd.Get(), SearchedFileName(directory, name));
        if (outcome != FileSearchOutcome::Completed)
            return outcome;
    }
    return FileSearchOutcome::Completed;
}

}  // namespace

std::vector<std::string> SplitFileSpec(const std::string& fileSpec) {
    std::vector<std::string> patterns;
    std::size_t pos = 0;
    while ((pos = fileSpec.find_first_not_of(" \t", pos)) != std::string::npos) {
        const std::size_t end = std::min(fileSpec.find_first_of(" \t", pos), fileSpec.size());
        patterns.push_back(fileSpec.substr(pos, end - pos));
        pos = end;
    }
    return patterns;
}

std::vector<std::string> SplitDirectoryList(const std::string& directories) {
    std::vector<std::string> list;
    std::size_t pos = 0;
    while (pos <= directories.size()) {
        const std::size_t end = std::min(directories.find(';', pos), directories.size());
        if (std::string item = TrimBlanks(directories.substr(pos, end - pos)); !item.empty())
            list.push_back(std::move(item));
        pos = end + 1;
    }
    return list;
}

std::string SearchedFileName(const std::string& directory, const std::string& name) {
    if (directory.empty())
        return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

std::vector<std::string> ListFilesToSearch(const std::string& directory, const std::string& fileSpec) {
    const CFileHandle directoryFd(OpenDirectory(directory));
    if (directoryFd.Get() < 0)
        return {};
    return ListFiles(directoryFd.Get(), SplitFileSpec(fileSpec));
}

FileSearchOutcome FindInFiles(const FindInFilesRequest& request, IFileSearchSink& sink) {
    const std::vector<std::string> patterns = SplitFileSpec(request.m_fileSpec);
    std::vector<std::string> directories = SplitDirectoryList(request.m_directories);
    if (request.m_directories.empty())
        directories.assign(1, std::string());
    CFileSearchRun run(request, sink);
    for (const std::string& directory : directories) {
        const FileSearchOutcome outcome = run.SearchDirectory(directory, patterns);
        if (outcome != FileSearchOutcome::Completed)
            return outcome;
    }
    return FileSearchOutcome::Completed;
}

}  // namespace lum
