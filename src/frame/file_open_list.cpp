/*
 * Turns a directory and a set of filters into the flat rows a list window shows, and makes the
 * texts for file properties and delete prompts. FileOpenList holds the data twice: m_groups owns
 * the file entries, while m_rows holds only indices into them. Each change to the groups therefore
 * ends in RebuildRows, and row numbers taken before it may mean something else afterwards. Row
 * queries go through EntryOf, which resolves a row to its entry; the free functions keep no state.
 */
#include "frame/file_open_list.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>

namespace lum {
namespace {

// Cuts at each ';' and trims blanks, so "*.c; *.h;" gives "*.c" and "*.h": the empty piece after
// the last ';' is dropped.
std::vector<std::string> SplitMasks(const std::string& masks) {
    std::vector<std::string> patterns;
    std::size_t start = 0;
    // With end set to size(), start becomes size() + 1, which ends the loop after the last piece.
    while (start <= masks.size()) {
        std::size_t end = masks.find(';', start);
        if (end == std::string::npos)
            end = masks.size();
        std::string pattern = masks.substr(start, end - start);
        const auto first = pattern.find_first_not_of(" \t");
        const auto last = pattern.find_last_not_of(" \t");
        if (first != std::string::npos)
            patterns.push_back(pattern.substr(first, last - first + 1));
        start = end + 1;
    }
    return patterns;
}

// The order of a sorted list box: letters compare without case, ties go by the bytes.
bool SortsBefore(const std::string& a, const std::string& b) {
    // tolower is undefined for negative values, which a plain char above 127 can have, hence the
    // cast.
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [&](char x, char y) { return lower(x) < lower(y); });
    const bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                      [&](char x, char y) { return lower(x) < lower(y); });
    // "README" and "Readme" are equal without case, so the bytes decide and "README" comes first.
    // Only identical names compare equal, which keeps the sorted order fixed.
    return less || (!greater && a < b);
}

// With no patterns this is false, so blank masks list nothing. Flags of 0 make the match
// case-sensitive.
bool MatchesAny(const std::vector<std::string>& patterns, const char* name) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& pattern) { return ::fnmatch(pattern.c_str(), name, 0) == 0; });
}

}  // namespace

std::vector<FileEntry> ListMatchingFiles(const std::string& dir, const std::string& masks) {
    std::vector<FileEntry> entries;
    const std::vector<std::string> patterns = SplitMasks(masks);
    // An empty dir reads the current directory; JoinPath then leaves the names bare, so stat and
    // access look in the same place.
    DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!listing)
        return entries;
    while (const dirent* item = ::readdir(listing)) {
        const char* name = item->d_name;
        if (name[0] == '.' || !MatchesAny(patterns, name))
            continue;
        const std::string path = JoinPath(dir, name);
        struct stat status {};
        // stat follows symbolic links: a link to a regular file is listed, a dangling one is
        // skipped.
        if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        // Any failure of the write check marks the entry read-only.
        entries.push_back({name, ::access(path.c_str(), W_OK) != 0});
    }
    ::closedir(listing);
    std::sort(entries.begin(), entries.end(),
              [](const FileEntry& a, const FileEntry& b) { return SortsBefore(a.name, b.name); });
    return entries;
}

// "/a" and "b" give "/a/b", "/" and "b" give "/b", and an empty dir gives just "b".
std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Groups keep the order of the filters, so a group's index is also its filter's index. No
// directory is read until a group is expanded.
void FileOpenList::Refresh(const std::string& dir, const std::vector<FileFilter>& filters) {
    m_directory = dir;
    m_groups.clear();
    for (const FileFilter& filter : filters)
        m_groups.push_back({filter.description, filter.mask, false, {}});
    RebuildRows();
}

bool FileOpenList::ToggleGroup(std::size_t row) {
    if (row >= m_rows.size() || !m_rows[row].IsGroup())
        return false;
    // The reference stays valid through Expand and RebuildRows, since neither resizes m_groups.
    FileGroup& group = m_groups[static_cast<std::size_t>(m_rows[row].group)];
    if (group.expanded) {
        group.expanded = false;
        // RebuildRows goes by entries, not by the expanded flag, so closing must empty them.
        // Reopening reads the directory again.
        group.entries.clear();
    } else {
        Expand(group);
    }
    RebuildRows();
    return true;
}

// Takes an index into m_groups, not a row. Expand sets the flag too, so a closed group ends up
// open.
void FileOpenList::Relist(int group) {
    if (group < 0 || static_cast<std::size_t>(group) >= m_groups.size())
        return;
    Expand(m_groups[static_cast<std::size_t>(group)]);
    RebuildRows();
}

// Leaves m_rows stale; the caller must call RebuildRows next.
void FileOpenList::Expand(FileGroup& group) {
    group.entries = ListMatchingFiles(m_directory, group.masks);
    group.expanded = true;
}

// An open group with two files followed by a closed one gives {0,-1}, {0,0}, {0,1}, {1,-1}.
void FileOpenList::RebuildRows() {
    m_rows.clear();
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        const int group = static_cast<int>(g);
        m_rows.push_back({group, -1});
        for (std::size_t f = 0; f < m_groups[g].entries.size(); ++f)
            m_rows.push_back({group, static_cast<int>(f)});
    }
}

// A row past the end counts as the last one. The walk up stops at the latest at row 0, which is a
// group row; an empty list gives 0, though no such row exists.
std::size_t FileOpenList::GroupRowOf(std::size_t row) const {
    row = std::min(row, m_rows.empty() ? 0 : m_rows.size() - 1);
    while (row > 0 && !m_rows[row].IsGroup())
        --row;
    return row;
}

// The pointer leads into the group's entries and lasts only until that group is closed or listed
// again, or Refresh runs.
const FileEntry* FileOpenList::EntryOf(std::size_t row) const {
    if (row >= m_rows.size() || m_rows[row].IsGroup())
        return nullptr;
    const FileRow& r = m_rows[row];
    return &m_groups[static_cast<std::size_t>(r.group)].entries[static_cast<std::size_t>(r.file)];
}

std::optional<std::string> FileOpenList::PathOf(std::size_t row) const {
    const FileEntry* entry = EntryOf(row);
    if (!entry)
        return std::nullopt;
    return JoinPath(m_directory, entry->name);
}

std::string FileOpenList::TextOf(std::size_t row) const {
    if (const FileEntry* entry = EntryOf(row))
        return entry->name;
    // EntryOf returns null both for group rows and for rows out of range, so the range is checked
    // before m_rows is indexed.
    if (row >= m_rows.size())
        return {};
    return m_groups[static_cast<std::size_t>(m_rows[row].group)].description;
}

std::string ShortenedPath(const std::string& path) {
    if (path.size() <= 30)
        return path;
    // The result has 3 + 3 + 26 = 32 characters; a path of 40 loses the 11 after its first 3.
    return path.substr(0, 3) + "..." + path.substr(path.size() - 26);
}

std::string FormatModified(std::time_t time) {
    std::tm local{};
    // A time that cannot be expressed as a calendar date gives an empty text.
    if (!::localtime_r(&time, &local))
        return {};
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, "%H:%M,%S  %d.%m.%Y", &local);
    return std::string(text, length);
}

std::string FormatSize(std::uintmax_t size) { return std::to_string(size) + " bytes"; }

std::optional<FileProperties> ReadFileProperties(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileProperties{ShortenedPath(path), FormatModified(status.st_mtime),
                          FormatSize(static_cast<std::uintmax_t>(status.st_size))};
}

// A single name is spelled out; otherwise only the count appears, as in "Delete the 3 selected
// files?".
std::string DeleteQuestion(const std::vector<std::string>& names) {
    if (names.size() == 1)
        return "Delete the file " + names.front() + "?";
    return "Delete the " + std::to_string(names.size()) + " selected files?";
}

}  // namespace lum
