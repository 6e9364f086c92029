#pragma once
// Writes small Windows help files for the tests: the file header, internal files, the
// internal directory and a title tree as B-trees with as many levels and leaf pages as a
// test asks for, and "|SYSTEM" in either of its forms.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lum::test {

void Put16(std::string& out, std::uint16_t value);
void Put32(std::string& out, std::uint32_t value);
void Poke16(std::string& bytes, std::size_t at, std::uint16_t value);
void Poke32(std::string& bytes, std::size_t at, std::uint32_t value);

struct TreeShape {
    std::size_t entriesPerLeaf = 1000;  // a leaf also ends when its page is full
    std::size_t childrenPerIndex = 1000;
    bool reversedLeaves = false;  // leaf pages numbered last to first, to test the links
};

// A B-tree's bytes after its internal file header: tree header and pages. Leaf entries
// are given whole; the root is the last page.
std::string BuildTree(const std::vector<std::string>& leafEntries, std::size_t pageSize, const TreeShape& shape);

// The entries of a title tree's leaves: topic offset and zero-terminated title.
std::vector<std::string> TitleEntries(const std::vector<std::string>& titles);

// "|SYSTEM" data: header of minor version 15 followed by the zero-terminated title.
std::string SystemWithHeaderTitle(const std::string& title);
// "|SYSTEM" data of minor version 21: header and records (type, data).
std::string SystemWithRecords(const std::vector<std::pair<std::uint16_t, std::string>>& records);

struct BuiltHelpFile {
    std::string bytes;
    std::uint32_t directory = 0;                 // offset of the directory
    std::map<std::string, std::uint32_t> files;  // offsets of the internal files
};

class HlpWriter {
public:
    void AddFile(const std::string& name, const std::string& data) { m_files.emplace_back(name, data); }
    void AddTitles(const std::vector<std::string>& titles, const TreeShape& shape = {});
    void AddSystem(const std::string& data) { AddFile("|SYSTEM", data); }
    // The internal files in the order they were added; the directory at the end, or
    // right after the file header.
    BuiltHelpFile Build(const TreeShape& directoryShape = {}, bool directoryFirst = false) const;

private:
    std::vector<std::pair<std::string, std::string>> m_files;
};

inline constexpr std::size_t kInternalHeader = 9;
inline constexpr std::size_t kTreeHeader = 38;
inline constexpr std::size_t kDirectoryPage = 1024;
inline constexpr std::size_t kTitlePage = 2048;

}  // namespace lum::test
