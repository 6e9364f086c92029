#pragma once
// Reading a Windows help file (.HLP) for the help lookup: its internal directory, the
// title tree "|TTLBTREE" and the help title in "|SYSTEM".
//
// Every number is little-endian. The file header at offset 0 holds the magic 0x00035F3F
// and the offset of the internal directory. Each internal file starts with a 9-byte header
// (reserved space, used space, flags). The directory and the title tree are B-trees: a
// 38-byte tree header follows the internal file header, then the pages (1024 bytes for the
// directory, 2048 for the title tree). An index page starts with its free bytes, entry
// count and first child; a leaf page with its free bytes, entry count, previous and next
// page (0xFFFF: none). Directory leaf entries are a zero-terminated name and a 32-bit
// offset; title leaf entries a 32-bit topic offset and a zero-terminated title.
//
// The file is outside input: every read is checked against the file's size, every entry
// against its page, the descent is limited in depth and each leaf page is visited at most
// once, so a damaged file yields "not found", never a read outside it or an endless walk.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lum {

inline constexpr const char* kHelpCannotOpen = "can't open file";
inline constexpr const char* kHelpNoTitleTree = "Can't locate |TTLBTREE file";

// The help title is kept in a buffer of 255 bytes: at most 254 bytes of it are used.
inline constexpr std::size_t kMaxHelpTitleLength = 254;

// Whether title mentions word as the lookup counts it: the first occurrence of word
// (letter case significant) counts at the very start of title, and elsewhere when the
// character before it is not a letter or digit and the character after it is not one
// either or word ends the title.
bool TitleMentionsWord(std::string_view title, std::string_view word);

class HelpFile {
public:
    enum class OpenStatus { Ok, CannotOpen, NotHelpFile };

    HelpFile() = default;
    ~HelpFile();
    HelpFile(const HelpFile&) = delete;
    HelpFile& operator=(const HelpFile&) = delete;

    OpenStatus Open(const std::string& path);
    void Close();

    // The offset of the internal file named exactly name, from the directory.
    std::optional<std::uint32_t> FindInternalFile(std::string_view name) const;
    // Hands the non-empty topic titles of the title tree at treeOffset to visit, in tree
    // order, until visit returns false. Returns whether visit stopped the walk.
    bool VisitTopicTitles(std::uint32_t treeOffset, const std::function<bool(std::string_view)>& visit) const;
    // The help title from "|SYSTEM"; empty when there is none.
    std::string ReadHelpTitle() const;

private:
    struct Tree {
        std::uint64_t pagesStart = 0;
        std::size_t pageSize = 0;
        std::uint16_t rootPage = 0;
        std::uint16_t levels = 0;
    };

    bool ReadAt(std::uint64_t offset, void* out, std::size_t size) const;
    // Up to size bytes from offset, fewer at the end of the file.
    std::vector<std::uint8_t> ReadUpTo(std::uint64_t offset, std::size_t size) const;
    std::optional<std::uint16_t> Read16(std::uint64_t offset) const;
    std::optional<std::uint32_t> Read32(std::uint64_t offset) const;

    std::optional<Tree> ReadTree(std::uint32_t internalFile, std::size_t pageSize) const;
    std::optional<std::uint16_t> FirstLeaf(const Tree& tree) const;
    // Hands each leaf page's entry area and entry count to visit, from the leftmost
    // leaf along the next-page links, until visit returns false.
    bool WalkLeaves(const Tree& tree,
                    const std::function<bool(std::string_view entries, std::uint16_t count)>& visit) const;
    std::string ReadSystemRecordsTitle(std::uint64_t data, std::uint32_t usedSpace) const;

    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::uint32_t m_directory = 0;
};

// What the help index window shows for a help file: its help title and the topic titles
// that mention the word, in tree order.
struct HelpIndex {
    enum class Status { Ok, CannotOpen, NotHelpFile, NoTitleTree };
    Status status = Status::Ok;
    std::string helpTitle;
    std::vector<std::string> topics;
};

// Reads the index without showing anything; the caller reports a status other than Ok
// (HelpIndexProblem gives the text).
HelpIndex ReadHelpIndex(const std::string& name, std::string_view word);
std::string HelpIndexProblem(HelpIndex::Status status);

// Whether the help file name has a topic title that mentions word; title receives the
// file's help title then. Nothing is shown: status (when given) receives why a file could
// not be searched (CannotOpen, NotHelpFile, NoTitleTree), or Ok; the caller reports it.
bool HelpFileMentions(const std::string& name, std::string_view word, std::string& title,
                      HelpIndex::Status* status = nullptr);

}  // namespace lum
