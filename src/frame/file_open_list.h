#pragma once
// What the file-open window lists: one collapsible group per entry of the extension list,
// and under an opened group the files of the directory that match its masks. The list is
// taken when a group opens and is not watched afterwards.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_chooser.h"

namespace lum {

struct FileEntry {
    std::string name;  // without the directory
    bool readOnly = false;

    bool operator==(const FileEntry&) const = default;
};

struct FileGroup {
    std::string description;
    std::string masks;  // ';'-separated patterns
    bool expanded = false;
    std::vector<FileEntry> entries;
};

// One row of the window: file is -1 on the group's own row.
struct FileRow {
    int group = 0;
    int file = -1;

    bool IsGroup() const { return file < 0; }
    bool operator==(const FileRow&) const = default;
};

// The ordinary files of dir (names that do not begin with ".") matching any of the
// ';'-separated masks, each once, sorted without regard to case.
std::vector<FileEntry> ListMatchingFiles(const std::string& dir, const std::string& masks);

// dir and name with one "/" between them.
std::string JoinPath(const std::string& dir, const std::string& name);

class FileOpenList {
public:
    // Forgets every group and makes a closed one per filter, for dir.
    void Refresh(const std::string& dir, const std::vector<FileFilter>& filters);

    const std::string& Directory() const { return m_directory; }
    const std::vector<FileGroup>& Groups() const { return m_groups; }
    const std::vector<FileRow>& Rows() const { return m_rows; }

    // Opens a closed group or closes an open one; false when row is not a group row.
    bool ToggleGroup(std::size_t row);
    // Lists an open group's files again, so that its rows match the directory.
    void Relist(int group);

    // The group row at or above row.
    std::size_t GroupRowOf(std::size_t row) const;
    const FileEntry* EntryOf(std::size_t row) const;
    // The full name of a file row; none for a group row or a row out of range.
    std::optional<std::string> PathOf(std::size_t row) const;
    // What the row shows: the group's description or the file name.
    std::string TextOf(std::size_t row) const;

private:
    void Expand(FileGroup& group);
    void RebuildRows();

    std::string m_directory;
    std::vector<FileGroup> m_groups;
    std::vector<FileRow> m_rows;
};

// --- the File Properties dialog's texts ---

// A path longer than 30 characters as its first 3, "..." and its last 26.
std::string ShortenedPath(const std::string& path);
// "%H:%M,%S  %d.%m.%Y" in local time.
std::string FormatModified(std::time_t time);
std::string FormatSize(std::uintmax_t size);

struct FileProperties {
    std::string name;  // shortened
    std::string modified;
    std::string size;
};
// The texts for path, or none when its status cannot be read.
std::optional<FileProperties> ReadFileProperties(const std::string& path);

// The question asked before deleting the given names.
std::string DeleteQuestion(const std::vector<std::string>& names);

}  // namespace lum
