/*
 * A request passes through fixed stages here: the directory and pattern fields are split into
 * lists, the files they select are listed, and only then is their text searched. The choice
 * between searching on the calling thread and sharing the work among threads falls after the
 * listing, because it depends on how many files were found. On the calling thread one line test
 * and one scanner serve the whole list, so the scanner's buffer is reused from file to file. The
 * sink receives names and hits and is asked for cancellation along the way, and the first outcome
 * other than Completed ends the search.
 */
#include "search/file_search.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <thread>

#include "platform/disk_file.h"
#include "search/file_scanner.h"
#include "search/line_test.h"
#include "search/parallel_file_search.h"
#include "search/regex.h"
#include "search/search_file_list.h"
#include "search/text_mode_reader.h"

namespace lum {
namespace {

// A single small read in text mode settles it, so what counts is the text a scan would see and not
// the size of the file.
bool HasText(int fd) {
    char first[2];
    return TextModeReader(fd).Read(first, sizeof first) > 0;
}

std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // Some character is not blank at this point, so the search from the end cannot fail. For "  a
    // b " first is 2 and the last such position is 4, which gives the 3 characters "a b".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The search on the caller's thread, one file after the other.
class FileSearchRun {
public:
    FileSearchRun(const FindInFilesRequest& request, IFileSearchSink& sink)
        : m_sink(sink), m_test(MakeLineTest(request)), m_scanner(m_test) {}

    FileSearchOutcome SearchFiles(const SearchFileList& list);

private:
    FileSearchOutcome SearchFile(int fd, const std::string& shownName);

    IFileSearchSink& m_sink;
    // Declared before m_scanner, which keeps a reference to it: members are constructed in the
    // order of their declaration.
    LineTest m_test;
    FileScanner m_scanner;
};

FileSearchOutcome FileSearchRun::SearchFile(int fd, const std::string& shownName) {
    if (!m_test.IsValid()) {
        // The pattern is found invalid at the first line it would test: a file without
        // text has none, and the search goes on.
        return HasText(fd) ? FileSearchOutcome::InvalidPattern : FileSearchOutcome::Completed;
    }
    const bool finished = m_scanner.Scan(
        fd,
        [&](long line, std::string_view text) {
            // The text is a view into the scanner's buffer, which later reads overwrite, so a sink
            // that wants to keep it needs a copy.
            m_sink.OnHit(FileSearchHit{shownName, line, text});
        },
        [&] { return m_sink.IsCancelled(); });
    // Asked before finished is looked at: Scan returns false for a runaway match as well as for a
    // cancel, and only this tells them apart.
    if (m_scanner.RanAway()) {
        m_sink.OnRunaway(shownName, m_scanner.RunawayLine());
        return FileSearchOutcome::RunawayPattern;
    }
    return finished ? FileSearchOutcome::Completed : FileSearchOutcome::Cancelled;
}

FileSearchOutcome FileSearchRun::SearchFiles(const SearchFileList& list) {
    for (const lum::SearchFile& file : list.files) {
        if (m_sink.IsCancelled())
            return FileSearchOutcome::Cancelled;
        m_sink.OnSearching(file.relative);
        const FileDescriptor fd(OpenSearchFile(file));
        // The name has already been announced by now, so a skipped file can still show up as being
        // searched.
        if (fd.Get() < 0)
            continue;
        // Hits already handed to the sink stay there when a later file ends the search.
        const FileSearchOutcome outcome = SearchFile(fd.Get(), SearchedFileName(file.root->directory, file.relative));
        if (outcome != FileSearchOutcome::Completed)
            return outcome;
    }
    return FileSearchOutcome::Completed;
}

// The cores this program may run on: those of its affinity, which a user or a container
// may have narrowed below the machine's.
unsigned UsableCores() {
    // A cpu_set_t has a fixed size, and the call fails on a machine with more processors than it
    // can hold. The fallback may answer 0 when the number is unknown, hence the lower bound of 1.
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned ThreadsFor(const FindInFilesRequest& request) {
    return request.threads != 0 ? request.threads : UsableCores();
}

}  // namespace

std::vector<std::string> SplitFilePatterns(const std::string& filePatterns) {
    std::vector<std::string> patterns;
    std::size_t pos = 0;
    while ((pos = filePatterns.find_first_not_of(" \t", pos)) != std::string::npos) {
        // After the last pattern the find gives npos, which min turns into the size. In "*.c  *.h"
        // the patterns are cut at 0 to 3 and 5 to 8; the run of blanks yields no empty pattern.
        const std::size_t end = std::min(filePatterns.find_first_of(" \t", pos), filePatterns.size());
        patterns.push_back(filePatterns.substr(pos, end - pos));
        pos = end;
    }
    return patterns;
}

std::vector<std::string> SplitDirectoryList(const std::string& directories) {
    std::vector<std::string> list;
    std::size_t pos = 0;
    // The last item ends at the size, so pos becomes size + 1 and the loop stops. " a b;;c" gives
    // "a b" and "c": blanks inside a name are kept, and the empty item between the semicolons is
    // dropped.
    while (pos <= directories.size()) {
        const std::size_t end = std::min(directories.find(';', pos), directories.size());
        if (std::string item = TrimBlanks(directories.substr(pos, end - pos)); !item.empty())
            list.push_back(std::move(item));
        pos = end + 1;
    }
    return list;
}

std::vector<std::string> ListFilesToSearch(const std::string& directory, const std::string& filePatterns) {
    const FileDescriptor directoryFd(OpenDirectory(directory));
    // A directory that cannot be opened gives the same empty list as one without a matching file.
    if (directoryFd.Get() < 0)
        return {};
    return ListFiles(directoryFd.Get(), SplitFilePatterns(filePatterns));
}

FileSearchOutcome FindInFiles(const FindInFilesRequest& request, IFileSearchSink& sink) {
    std::vector<std::string> directories = SplitDirectoryList(request.directories);
    // Only an entirely empty field stands for the current directory; one made of blanks and
    // semicolons leaves the list without a directory.
    if (request.directories.empty())
        directories.assign(1, std::string());
    SearchFileList list;
    if (!ListSearchFiles(
            directories, SplitFilePatterns(request.filePatterns), request.includeSubfolders, ThreadsFor(request),
            [&sink] { return sink.IsCancelled(); }, list))
        return FileSearchOutcome::Cancelled;
    // More threads than files would have nothing to do: 8 cores and 3 files give 3. An empty list
    // counts as 1, which leads to the search on this thread.
    const auto threads =
        static_cast<unsigned>(std::min<std::size_t>(ThreadsFor(request), std::max<std::size_t>(list.files.size(), 1)));
    // An invalid pattern is told at the first file with text, in order: that stays on
    // this thread, as does a search with one thread.
    if (threads <= 1 || !MakeLineTest(request).IsValid())
        return FileSearchRun(request, sink).SearchFiles(list);
    return SearchFilesInParallel(request, list, threads, sink);
}

}  // namespace lum
