#include "tools/workset.h"

#include "platform/disk_file.h"
#include "platform/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unordered_set>

namespace lum {
namespace {

constexpr std::string_view kExtension = ".set";

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool ContainsWithoutCase(std::string_view text, std::string_view lowerNeedle) {
    auto it = std::search(text.begin(), text.end(), lowerNeedle.begin(), lowerNeedle.end(),
                          [](char a, char b) { return Lower(a) == b; });
    return it != text.end();
}

// Letters without case first, so the list reads alphabetically; bytes break ties, so two
// names differing only in case keep one fixed order.
bool EntryBefore(std::string_view a, std::string_view b) {
    std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        auto x = static_cast<unsigned char>(Lower(a[i]));
        auto y = static_cast<unsigned char>(Lower(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

bool CanBeEntry(std::string_view path) {
    return !path.empty() && path.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

// Collects lines from the bytes read so far; a line longer than kMaxWorksetLine is
// dropped as it streams past, so a file of one huge line costs no memory. The entries are
// gathered unsorted and handed to the workset once at the end: inserting each at its
// sorted place would move the list's tail for every line.
class LineCollector {
public:
    // False once the entry limit is reached.
    bool Feed(std::string_view bytes) {
        for (char c : bytes) {
            if (c == '\n') {
                if (!EndLine())
                    return false;
            } else if (!m_overlong) {
                m_line += c;
                if (m_line.size() > kMaxWorksetLine + 1) {  // room for a '\r' before '\n'
                    m_overlong = true;
                    m_line.clear();
                }
            }
        }
        return true;
    }

    bool Finish() { return EndLine(); }
    std::vector<std::string> TakeEntries() { return std::move(m_entries); }

private:
    // False when the line would be one entry too many.
    bool EndLine() {
        if (!m_line.empty() && m_line.back() == '\r')
            m_line.pop_back();
        m_overlong = m_overlong || m_line.size() > kMaxWorksetLine;
        bool wanted = !m_overlong && CanBeEntry(m_line) && !m_seen.contains(m_line);
        if (wanted && m_entries.size() >= kMaxWorksetEntries)
            return false;
        if (wanted) {
            m_seen.insert(m_line);
            m_entries.push_back(m_line);
        }
        m_line.clear();
        m_overlong = false;
        return true;
    }

    std::vector<std::string> m_entries;
    std::unordered_set<std::string> m_seen;
    std::string m_line;
    bool m_overlong = false;
};

}  // namespace

std::string WorksetFileName(std::string_view name) {
    std::size_t slash = name.rfind('/');
    std::string_view fileName = slash == std::string_view::npos ? name : name.substr(slash + 1);
    std::string result(name);
    if (!ContainsWithoutCase(fileName, kExtension))
        result += kExtension;
    return result;
}

std::string WorksetEntryPath(std::string_view dir, std::string_view fileName) {
    std::string path(dir);
    if (path.empty() || path.back() != '/')
        path += '/';
    path += fileName;
    return path;
}

bool Workset::Contains(std::string_view path) const {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), path, EntryBefore);
    return it != m_entries.end() && *it == path;
}

bool Workset::Add(std::string_view path) {
    if (!CanBeEntry(path))
        return false;
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), path, EntryBefore);
    if (it != m_entries.end() && *it == path)
        return false;
    m_entries.insert(it, std::string(path));
    return true;
}

void Workset::AddAll(std::vector<std::string> paths) {
    std::erase_if(paths, [](const std::string& path) { return !CanBeEntry(path); });
    paths.insert(paths.end(), std::make_move_iterator(m_entries.begin()), std::make_move_iterator(m_entries.end()));
    std::sort(paths.begin(), paths.end(), EntryBefore);
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    m_entries = std::move(paths);
}

bool Workset::Remove(std::string_view path) {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), path, EntryBefore);
    if (it == m_entries.end() || *it != path)
        return false;
    m_entries.erase(it);
    return true;
}

WorksetReadStatus ReadWorkset(const std::string& path, Workset& workset) {
    workset.Clear();
    // Only a regular file, opened without blocking: a pipe must not stall the program.
    int fd = OpenRegularFileFd(path);
    if (fd < 0)
        return errno == ENOENT ? WorksetReadStatus::Missing : WorksetReadStatus::Unreadable;
    LineCollector lines;
    std::size_t total = 0;
    bool complete = true;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            workset.Clear();
            return WorksetReadStatus::Unreadable;
        }
        if (n == 0)
            break;
        std::size_t size = static_cast<std::size_t>(n);
        bool overflow = size > kMaxWorksetFileBytes - total;
        if (overflow)
            size = kMaxWorksetFileBytes - total;  // the line cut here is dropped below
        total += size;
        if (!lines.Feed(std::string_view(chunk, size)) || overflow) {
            complete = false;
            break;
        }
    }
    ::close(fd);
    if (complete && !lines.Finish())
        complete = false;
    workset.AddAll(lines.TakeEntries());
    return complete ? WorksetReadStatus::Ok : WorksetReadStatus::Truncated;
}

bool WriteWorkset(const std::string& path, const Workset& workset) {
    std::string data;
    for (const std::string& entry : workset.Entries()) {
        data += entry;
        data += '\n';
    }
    return SaveBytesSafely(path, data) == FileError::None;
}

}  // namespace lum
