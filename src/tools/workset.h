#pragma once
// Worksets: named lists of files kept in text files, one full path per line.
//
// The entries are kept sorted (letters compared without case, then byte for byte, so the
// order is stable) and without duplicates. Paths compare exactly and keep their case:
// another case names another file here.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lum {

inline constexpr const char* kWorksetErrorCaption = "Error";
inline constexpr const char* kWorksetAccessMessage = "Cannot access file list";
inline constexpr const char* kWorksetCreateMessage = "Cannot open file";
// Reading stops after this many entries or this many bytes of file, so that a wrong file
// chosen by mistake cannot exhaust memory.
inline constexpr std::size_t kMaxWorksetEntries = 100000;
inline constexpr std::size_t kMaxWorksetFileBytes = 32u << 20;
// No path is longer than this; a longer line is not a file name and is skipped.
inline constexpr std::size_t kMaxWorksetLine = 4096;

// The file name a new workset is saved under: name as given, with ".set" appended unless
// its file name part (after the last '/') already contains ".set" in any letter case.
std::string WorksetFileName(std::string_view name);

// The entry for fileName in folder dir: dir, a '/' unless it ends with one, fileName.
std::string WorksetEntryPath(std::string_view dir, std::string_view fileName);

class Workset {
public:
    const std::vector<std::string>& Entries() const { return m_entries; }
    std::size_t Count() const { return m_entries.size(); }
    bool Contains(std::string_view path) const;
    // Adds path at its sorted place. False, changing nothing, when exactly that path is
    // already present or when it cannot be a line of a workset file (empty, or holding a
    // line break or a zero byte).
    bool Add(std::string_view path);
    // Adds every path that can be an entry, at once: sorting the whole list costs
    // n log n where adding one by one would cost n squared.
    void AddAll(std::vector<std::string> paths);
    bool Remove(std::string_view path);
    void Clear() { m_entries.clear(); }

private:
    std::vector<std::string> m_entries;
};

enum class WorksetReadStatus {
    Ok,
    Missing,     // no such file: an empty workset, which saving will create
    Unreadable,  // the file exists but cannot be read; saving over it would lose it
    Truncated,   // only the first entries were read (limits above)
};

// Replaces the workset's entries with the lines of the file at path. A line is the text
// up to its line feed, without a carriage return before it; the last line needs no line
// feed. Empty lines, overlong lines and lines holding a zero byte are skipped, and so is
// a repeated entry. After Missing or Unreadable the workset is empty.
WorksetReadStatus ReadWorkset(const std::string& path, Workset& workset);

// Writes every entry followed by a line feed. The file is replaced at once (a new file
// renamed over the old one), so a failed write leaves the old file as it was. False when
// the file cannot be created.
bool WriteWorkset(const std::string& path, const Workset& workset);

}  // namespace lum
