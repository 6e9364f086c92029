/*
 * Assembles Windows help files byte by byte in memory. HlpWriter collects named internal files;
 * Build wraps each in a 9-byte header, notes its offset, and lists names and offsets in a
 * directory that is itself a B-tree. The title tree and the directory both come from BuildTree,
 * with TreeShape deciding how entries spread over pages. The file header is filled in last, once
 * the directory offset and total size are known.
 */
#include "outline_help/hlp_writer.h"

#include <algorithm>
#include <stdexcept>

namespace lum::test {
namespace {

// Stands in a leaf's link fields where there is no previous or next leaf.
constexpr std::uint16_t kNoPage = 0xFFFF;

std::string InternalFile(const std::string& data) {
    std::string out;
    Put32(out, static_cast<std::uint32_t>(data.size()));  // reserved space
    Put32(out, static_cast<std::uint32_t>(data.size()));  // used space
    out.push_back('\x04');
    return out + data;
}

// Pads to the full page size, because readers find page n at n times that size. A body that does
// not fit throws instead of shifting the pages behind it.
std::string Page(std::string body, std::size_t pageSize) {
    if (body.size() > pageSize)
        throw std::logic_error("page overflow");
    body.resize(pageSize, '\0');
    return body;
}

}  // namespace

// Low byte first, whatever the byte order of the host: 0x293B becomes 3B 29.
void Put16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

// Overwrites bytes that must already exist; the position is not checked.
void Poke16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void Poke32(std::string& bytes, std::size_t at, std::uint32_t value) {
    Poke16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
    Poke16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

// Fills the leaves in the order given, without sorting, then stacks index levels on them until a
// single page is left as the root.
std::string BuildTree(const std::vector<std::string>& leafEntries, std::size_t pageSize, const TreeShape& shape) {
    // Group the entries into leaves.
    std::vector<std::vector<std::string>> leaves(1);
    // The 8 bytes are the leaf's header: free space, entry count, previous page and next page.
    std::size_t used = 8;
    for (const std::string& entry : leafEntries) {
        // With entriesPerLeaf 2, five entries give leaves of 2, 2 and 1. An empty list still
        // yields one empty leaf, so the tree has a root in any case.
        if (leaves.back().size() >= shape.entriesPerLeaf || used + entry.size() > pageSize) {
            leaves.emplace_back();
            used = 8;
        }
        leaves.back().push_back(entry);
        used += entry.size();
    }
    std::size_t leafCount = leaves.size();
    // Reversed, three leaves get pages 2, 1 and 0. The links below go through this mapping too, so
    // following them still visits the entries in order.
    auto leafPage = [&](std::size_t i) {
        return static_cast<std::uint16_t>(shape.reversedLeaves ? leafCount - 1 - i : i);
    };
    std::vector<std::string> pages(leafCount);
    for (std::size_t i = 0; i < leafCount; ++i) {
        std::string body;
        std::string entries;
        for (const std::string& e : leaves[i])
            entries += e;
        Put16(body, static_cast<std::uint16_t>(pageSize - 8 - entries.size()));
        Put16(body, static_cast<std::uint16_t>(leaves[i].size()));
        Put16(body, i == 0 ? kNoPage : leafPage(i - 1));
        Put16(body, i + 1 == leafCount ? kNoPage : leafPage(i + 1));
        pages[leafPage(i)] = Page(body + entries, pageSize);
    }
    // Index levels above the leaves until one page remains.
    std::vector<std::uint16_t> level;
    std::vector<std::string> firstEntries;
    for (std::size_t i = 0; i < leafCount; ++i) {
        level.push_back(leafPage(i));
        firstEntries.push_back(leaves[i].empty() ? std::string() : leaves[i].front());
    }
    std::uint16_t levels = 1;
    while (level.size() > 1) {
        std::vector<std::uint16_t> upper;
        std::vector<std::string> upperFirst;
        // Five leaves with childrenPerIndex 2 give levels of 5, 3, 2 and 1 pages: 11 pages, 4
        // levels, root on page 10. The value must be at least 2, or the loop would not end.
        for (std::size_t start = 0; start < level.size(); start += shape.childrenPerIndex) {
            std::size_t end = std::min(level.size(), start + shape.childrenPerIndex);
            std::string entries;
            for (std::size_t c = start + 1; c < end; ++c) {
                entries += firstEntries[c].substr(0, 8);
                Put16(entries, level[c]);
            }
            std::string body;
            Put16(body, static_cast<std::uint16_t>(pageSize - 6 - entries.size()));
            Put16(body, static_cast<std::uint16_t>(end - start - 1));
            // The first child has no key and sits in the 6-byte page header, which is why the
            // entry count is one less than the number of children.
            Put16(body, level[start]);
            upper.push_back(static_cast<std::uint16_t>(pages.size()));
            upperFirst.push_back(firstEntries[start]);
            pages.push_back(Page(body + entries, pageSize));
        }
        level = upper;
        firstEntries = upperFirst;
        ++levels;
    }
    std::string out;
    Put16(out, 0x293B);
    Put16(out, 0x0002);
    Put16(out, static_cast<std::uint16_t>(pageSize));
    // The explicit length is needed because the literal contains zero bytes and would otherwise
    // end after two characters.
    out += std::string("z4\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, level.front());
    Put16(out, kNoPage);
    Put16(out, static_cast<std::uint16_t>(pages.size()));
    Put16(out, levels);
    Put32(out, static_cast<std::uint32_t>(leafEntries.size()));
    for (const std::string& page : pages)
        out += page;
    return out;
}

std::vector<std::string> TitleEntries(const std::vector<std::string>& titles) {
    std::vector<std::string> entries;
    std::uint32_t topic = 0x100;
    for (const std::string& title : titles) {
        std::string entry;
        // The offset is raised before it is written, so the titles get 0x140, 0x180 and so on, all
        // different and ascending.
        Put32(entry, topic += 0x40);
        entries.push_back(entry + title + '\0');
    }
    return entries;
}

std::string SystemWithHeaderTitle(const std::string& title) {
    std::string data;
    Put16(data, 0x036C);
    Put16(data, 15);
    Put16(data, 1);
    Put32(data, 0x2E000000);
    Put16(data, 0);
    return data + title + '\0';
}

std::string SystemWithRecords(const std::vector<std::pair<std::uint16_t, std::string>>& records) {
    std::string data;
    Put16(data, 0x036C);
    Put16(data, 21);
    Put16(data, 1);
    Put32(data, 0x2E000000);
    Put16(data, 0);
    // Payloads are written as given, with their size in front; a text that needs a terminating
    // zero must bring it along.
    for (const auto& [type, payload] : records) {
        Put16(data, type);
        Put16(data, static_cast<std::uint16_t>(payload.size()));
        data += payload;
    }
    return data;
}

void HlpWriter::AddTitles(const std::vector<std::string>& titles, const TreeShape& shape) {
    AddFile("|TTLBTREE", BuildTree(TitleEntries(titles), kTitlePage, shape));
}

BuiltHelpFile HlpWriter::Build(const TreeShape& directoryShape, bool directoryFirst) const {
    // The map yields the names in sorted order, so the directory is sorted however the files were
    // added. Of two files with one name both are written, but the directory points to the later
    // one.
    auto directoryFor = [&](const std::map<std::string, std::uint32_t>& offsets) {
        std::vector<std::string> entries;
        for (const auto& [name, offset] : offsets) {
            std::string entry = name + '\0';
            Put32(entry, offset);
            entries.push_back(entry);
        }
        return InternalFile(BuildTree(entries, kDirectoryPage, directoryShape));
    };
    BuiltHelpFile built;
    std::uint32_t start = 16;
    // The directory's size is needed before the offsets are known. Offsets take four bytes
    // whatever their value, so a trial directory full of zeros has the right size.
    if (directoryFirst) {
        std::map<std::string, std::uint32_t> placeholders;
        for (const auto& file : m_files)
            placeholders[file.first] = 0;
        start += static_cast<std::uint32_t>(directoryFor(placeholders).size());
    }
    std::string files;
    for (const auto& [name, data] : m_files) {
        // Taken before the file is appended, so the offset points to its internal header and not
        // to its data.
        built.files[name] = start + static_cast<std::uint32_t>(files.size());
        files += InternalFile(data);
    }
    std::string directory = directoryFor(built.files);
    std::string& out = built.bytes;
    out.assign(16, '\0');
    if (directoryFirst) {
        built.directory = 16;
        out += directory + files;
    } else {
        out += files;
        built.directory = static_cast<std::uint32_t>(out.size());
        out += directory;
    }
    Poke32(out, 0, 0x00035F3F);
    Poke32(out, 4, built.directory);
    Poke32(out, 8, 0xFFFFFFFF);
    Poke32(out, 12, static_cast<std::uint32_t>(out.size()));
    return built;
}

}  // namespace lum::test
