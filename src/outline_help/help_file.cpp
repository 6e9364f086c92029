/*
 * Looks up words in the topic titles of a help file and reads the file's own title. HelpFile holds
 * the descriptor and the size, and its reads go through ReadAt, which checks both. On top of that,
 * ReadTree takes the tree header, FirstLeaf goes down to the leftmost leaf, and WalkLeaves hands
 * over one leaf after another, whose entries an EntryReader splits. HelpFileMentions and
 * ReadHelpIndex share the same path: open the file, find the title tree through the directory,
 * visit the topic titles, then read the help title. The other reads need a successful Open first.
 */
#include "outline_help/help_file.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/disk_file.h"

namespace lum {
namespace {

constexpr std::uint32_t kHelpMagic = 0x00035F3F;
constexpr std::size_t kInternalHeaderSize = 9;  // reserved space, used space, flags
constexpr std::size_t kTreeHeaderSize = 38;
constexpr std::size_t kRootPageField = 26;  // offsets within the tree header
constexpr std::size_t kLevelsField = 32;
constexpr std::size_t kDirectoryPageSize = 1024;
constexpr std::size_t kTitlePageSize = 2048;
constexpr std::size_t kIndexFirstChildField = 4;
constexpr std::size_t kLeafCountField = 2;
constexpr std::size_t kLeafNextField = 6;
constexpr std::size_t kLeafHeaderSize = 8;
constexpr std::uint16_t kNoPage = 0xFFFF;
// Page numbers are 16 bits wide, so a B-tree of real pages is never deeper than this;
// a deeper level count marks a damaged file.
constexpr std::uint16_t kMaxTreeLevels = 17;

constexpr std::size_t kSystemHeaderSize = 12;  // magic, minor, major, date, flags
constexpr std::uint16_t kTitleAtHeaderVersion = 15;
constexpr std::size_t kHeaderTitleLimit = 32;
constexpr std::uint16_t kSystemTitleRecord = 1;

// The bytes are made unsigned first, because a negative char would spread its sign bits over the
// result: 3F 5F gives 0x5F3F. The caller makes sure that at + 1 lies within bytes.
std::uint16_t Get16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

std::uint32_t Get32(std::string_view bytes, std::size_t at) {
    // The low half comes first: 3F 5F 03 00 gives 0x5F3F | (0x0003 << 16) = 0x00035F3F.
    return static_cast<std::uint32_t>(Get16(bytes, at)) | (static_cast<std::uint32_t>(Get16(bytes, at + 2)) << 16);
}

// The letters and digits of the ANSI character set (Windows-1252).
bool IsAnsiAlnum(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    switch (c) {
    case 0x83:
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA: return true;
    // From 0xC0 upwards all characters are letters except the multiplication sign 0xD7 and the
    // division sign 0xF7.
    default: return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}

// Without a zero byte, find returns npos and substr keeps all the bytes.
std::string_view UpToZero(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

std::string CutTitle(std::string_view title) { return std::string(title.substr(0, kMaxHelpTitleLength)); }

// Reads one entry after another from a leaf page's entry area; an entry that does not
// fit the page ends the page.
class EntryReader {
public:
    explicit EntryReader(std::string_view bytes) : m_bytes(bytes) {}

    std::optional<std::string_view> String() {
        std::size_t zero = m_bytes.find('\0', m_at);
        // A string without its terminator fails and leaves the position where it was.
        if (zero == std::string_view::npos)
            return std::nullopt;
        std::string_view s = m_bytes.substr(m_at, zero - m_at);
        m_at = zero + 1;
        return s;
    }
    std::optional<std::uint32_t> Number32() {
        // m_at never passes the end of m_bytes, since it moves only over bytes already found
        // there, so this subtraction cannot wrap.
        if (m_bytes.size() - m_at < 4)
            return std::nullopt;
        std::uint32_t value = Get32(m_bytes, m_at);
        m_at += 4;
        return value;
    }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

// The view borrows the vector's memory and is valid only while the vector lives unchanged.
std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

bool TitleMentionsWord(std::string_view title, std::string_view word) {
    if (title.empty() || word.empty())
        return false;
    std::size_t at = title.find(word);
    if (at == std::string_view::npos)
        return false;
    // At the start of the title the character after the word is not looked at: "print" counts in
    // "printf function".
    if (at == 0)
        return true;
    if (IsAnsiAlnum(static_cast<unsigned char>(title[at - 1])))
        return false;
    // For "open" in "The open call", at is 4 and after is 8, where a space follows, so it counts.
    // The size test comes first and keeps title[after] within the title.
    std::size_t after = at + word.size();
    return after == title.size() || !IsAnsiAlnum(static_cast<unsigned char>(title[after]));
}

HelpFile::~HelpFile() { Close(); }

// May be called repeatedly: -1 marks that no file is open, and ReadAt then refuses every read.
void HelpFile::Close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

HelpFile::OpenStatus HelpFile::Open(const std::string& path) {
    Close();
    // A named pipe configured as a help file must not stall the open.
    FileDescriptor fd(-1);
    struct stat st {};
    if (OpenRegularFile(path, fd, st) != FileError::None)
        return OpenStatus::CannotOpen;
    // The descriptor now belongs to this object. It and the size must both be set before the reads
    // below, because ReadAt checks against them.
    m_fd = fd.Release();
    m_size = static_cast<std::uint64_t>(st.st_size);
    std::optional<std::uint32_t> magic = Read32(0);
    std::optional<std::uint32_t> directory = Read32(4);
    // A file too short for these eight bytes fails one of the reads and is reported as no help
    // file.
    if (!magic || *magic != kHelpMagic || !directory) {
        Close();
        return OpenStatus::NotHelpFile;
    }
    m_directory = *directory;
    return OpenStatus::Ok;
}

bool HelpFile::ReadAt(std::uint64_t offset, void* out, std::size_t size) const {
    // Comparing with the remaining bytes avoids offset + size, which could overflow; the offset
    // test must come first so that the subtraction cannot wrap. With a size of 100, reading 4
    // bytes at 98 fails because 4 > 2.
    if (m_fd < 0 || offset > m_size || size > m_size - offset)
        return false;
    auto* bytes = static_cast<std::uint8_t*>(out);
    while (size > 0) {
        // pread may deliver fewer bytes than asked for, so the loop goes on with the rest. A
        // result of 0 means the file ended earlier than its recorded size, and the whole read
        // fails. The file position is not used, so reads do not depend on each other.
        ssize_t n = ::pread(m_fd, bytes, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

std::vector<std::uint8_t> HelpFile::ReadUpTo(std::uint64_t offset, std::size_t size) const {
    if (offset >= m_size)
        return {};
    // A 2048-byte page with only 500 bytes left in the file is returned as 500 bytes. Callers
    // therefore check the size they got.
    if (size > m_size - offset)
        size = static_cast<std::size_t>(m_size - offset);
    std::vector<std::uint8_t> bytes(size);
    if (!ReadAt(offset, bytes.data(), size))
        return {};
    return bytes;
}

std::optional<std::uint16_t> HelpFile::Read16(std::uint64_t offset) const {
    char bytes[2];
    if (!ReadAt(offset, bytes, sizeof bytes))
        return std::nullopt;
    return Get16({bytes, sizeof bytes}, 0);
}

std::optional<std::uint32_t> HelpFile::Read32(std::uint64_t offset) const {
    char bytes[4];
    if (!ReadAt(offset, bytes, sizeof bytes))
        return std::nullopt;
    return Get32({bytes, sizeof bytes}, 0);
}

std::optional<HelpFile::Tree> HelpFile::ReadTree(std::uint32_t internalFile, std::size_t pageSize) const {
    // The sum is made in 64 bits; in 32 bits an offset near the upper limit would wrap round to
    // the start of the file.
    std::uint64_t header = std::uint64_t{internalFile} + kInternalHeaderSize;
    char bytes[kTreeHeaderSize];
    if (!ReadAt(header, bytes, sizeof bytes))
        return std::nullopt;
    std::string_view view(bytes, sizeof bytes);
    Tree tree;
    // For an internal file at offset 16, the tree header lies at 16 + 9 = 25 and the pages start
    // at 25 + 38 = 63.
    tree.pagesStart = header + kTreeHeaderSize;
    tree.pageSize = pageSize;
    tree.rootPage = Get16(view, kRootPageField);
    tree.levels = Get16(view, kLevelsField);
    if (tree.levels > kMaxTreeLevels || tree.rootPage == kNoPage)
        return std::nullopt;
    return tree;
}

std::optional<std::uint16_t> HelpFile::FirstLeaf(const Tree& tree) const {
    std::uint16_t page = tree.rootPage;
    // With one level the root is itself the leaf and the loop does not run; with three levels it
    // follows two first-child links.
    for (std::uint16_t level = 1; level < tree.levels; ++level) {
        std::optional<std::uint16_t> child =
            Read16(tree.pagesStart + std::uint64_t{page} * tree.pageSize + kIndexFirstChildField);
        if (!child || *child == kNoPage)
            return std::nullopt;
        page = *child;
    }
    return page;
}

bool HelpFile::WalkLeaves(const Tree& tree, const std::function<bool(std::string_view, std::uint16_t)>& visit) const {
    std::optional<std::uint16_t> first = FirstLeaf(tree);
    if (!first)
        return false;
    // There is one flag for each 16-bit page number, so every link can index it. A link back to a
    // visited page ends the walk.
    std::vector<bool> visited(std::size_t{kNoPage} + 1, false);
    for (std::uint16_t page = *first; page != kNoPage && !visited[page];) {
        visited[page] = true;
        // The buffer lives for one round of the loop, so visit must copy whatever it wants to keep
        // of the view it gets.
        std::vector<std::uint8_t> bytes =
            ReadUpTo(tree.pagesStart + std::uint64_t{page} * tree.pageSize, tree.pageSize);
        if (bytes.size() < kLeafHeaderSize)
            return false;
        std::string_view view = AsText(bytes);
        // True is returned only when visit asked to stop. The end of the chain, a repeated page
        // and an unreadable page all give false.
        if (!visit(view.substr(kLeafHeaderSize), Get16(view, kLeafCountField)))
            return true;
        page = Get16(view, kLeafNextField);
    }
    return false;
}

std::optional<std::uint32_t> HelpFile::FindInternalFile(std::string_view name) const {
    std::optional<Tree> tree = ReadTree(m_directory, kDirectoryPageSize);
    if (!tree)
        return std::nullopt;
    std::optional<std::uint32_t> found;
    // Scans the leaves from left to right instead of descending by name, so the result does not
    // depend on how the index pages order their keys.
    WalkLeaves(*tree, [&](std::string_view entries, std::uint16_t count) {
        EntryReader reader(entries);
        for (std::uint16_t i = 0; i < count; ++i) {
            std::optional<std::string_view> entryName = reader.String();
            std::optional<std::uint32_t> offset = reader.Number32();
            // An entry that does not fit ends this page only; the walk goes on with the next leaf.
            if (!entryName || !offset)
                break;
            if (*entryName == name) {
                found = *offset;
                return false;
            }
        }
        return true;
    });
    return found;
}

bool HelpFile::VisitTopicTitles(std::uint32_t treeOffset, const std::function<bool(std::string_view)>& visit) const {
    std::optional<Tree> tree = ReadTree(treeOffset, kTitlePageSize);
    if (!tree)
        return false;
    return WalkLeaves(*tree, [&](std::string_view entries, std::uint16_t count) {
        EntryReader reader(entries);
        for (std::uint16_t i = 0; i < count; ++i) {
            // The number stands before the string here, the reverse of a directory entry, and the
            // two reads must keep that order.
            std::optional<std::uint32_t> topic = reader.Number32();
            std::optional<std::string_view> title = reader.String();
            if (!topic || !title)
                break;
            // A false from visit travels through WalkLeaves and comes out of this method as true.
            if (!title->empty() && !visit(*title))
                return false;
        }
        return true;
    });
}

std::string HelpFile::ReadHelpTitle() const {
    std::optional<std::uint32_t> system = FindInternalFile("|SYSTEM");
    if (!system)
        return {};
    // The used space follows the 4-byte reserved space in the internal file header.
    std::optional<std::uint32_t> usedSpace = Read32(std::uint64_t{*system} + 4);
    std::uint64_t data = std::uint64_t{*system} + kInternalHeaderSize;
    std::optional<std::uint16_t> minor = Read16(data + 2);
    if (!usedSpace || !minor)
        return {};
    // Only this minor version has its title directly behind the system header; for all others the
    // title is looked for in records.
    if (*minor != kTitleAtHeaderVersion)
        return ReadSystemRecordsTitle(data, *usedSpace);
    std::vector<std::uint8_t> bytes = ReadUpTo(data + kSystemHeaderSize, kHeaderTitleLimit);
    std::string_view title = UpToZero(AsText(bytes));
    // Reading stops after a line feed; the line feed itself is no part of the title.
    return CutTitle(title.substr(0, title.find('\n')));
}

// The data of the last title record; records run while they start below the used space.
std::string HelpFile::ReadSystemRecordsTitle(std::uint64_t data, std::uint32_t usedSpace) const {
    std::string title;
    // at counts from data, so the 12-byte system header is included in both at and usedSpace. A
    // record at 12 with 10 data bytes is followed by the next one at 12 + 4 + 10 = 26.
    for (std::uint64_t at = kSystemHeaderSize; at < usedSpace;) {
        std::optional<std::uint16_t> type = Read16(data + at);
        std::optional<std::uint16_t> size = Read16(data + at + 2);
        // A record that reaches past the used space ends the scan, and a title found before it is
        // kept.
        if (!type || !size || at + 4 + *size > usedSpace)
            break;
        if (*type == kSystemTitleRecord) {
            std::vector<std::uint8_t> bytes = ReadUpTo(data + at + 4, *size);
            if (bytes.size() < *size)
                break;
            title = CutTitle(UpToZero(AsText(bytes)));
        }
        at += 4 + std::uint64_t{*size};
    }
    return title;
}

namespace {

// Opens name and finds its title tree, the first steps of every lookup in a help file.
HelpIndex::Status OpenTitleTree(HelpFile& file, const std::string& name, std::uint32_t& titleTree) {
    switch (file.Open(name)) {
    case HelpFile::OpenStatus::CannotOpen: return HelpIndex::Status::CannotOpen;
    case HelpFile::OpenStatus::NotHelpFile: return HelpIndex::Status::NotHelpFile;
    case HelpFile::OpenStatus::Ok: break;
    }
    std::optional<std::uint32_t> found = file.FindInternalFile("|TTLBTREE");
    if (!found)
        return HelpIndex::Status::NoTitleTree;
    // titleTree is written only on success; callers must check the status before using it.
    titleTree = *found;
    return HelpIndex::Status::Ok;
}

}  // namespace

bool HelpFileMentions(const std::string& name, std::string_view word, std::string& title, HelpIndex::Status* status) {
    HelpFile file;
    std::uint32_t titleTree = 0;
    const HelpIndex::Status opened = OpenTitleTree(file, name, titleTree);
    // The status tells whether the file could be searched, not whether the word was found: a
    // searched file without a match gives Ok and a false result.
    if (status)
        *status = opened;
    if (opened != HelpIndex::Status::Ok)
        return false;
    // The visitor returns false at the first match, which stops the walk and makes
    // VisitTopicTitles return true. Later titles are not read.
    bool found =
        file.VisitTopicTitles(titleTree, [&](std::string_view topic) { return !TitleMentionsWord(topic, word); });
    if (!found)
        return false;
    title = file.ReadHelpTitle();
    return true;
}

HelpIndex ReadHelpIndex(const std::string& name, std::string_view word) {
    HelpIndex index;
    HelpFile file;
    std::uint32_t titleTree = 0;
    index.status = OpenTitleTree(file, name, titleTree);
    if (index.status != HelpIndex::Status::Ok)
        return index;
    // The visitor never stops the walk, so the result says nothing and is ignored. Matching titles
    // are copied into the index because the views end with their page buffer.
    file.VisitTopicTitles(titleTree, [&](std::string_view topic) {
        if (TitleMentionsWord(topic, word))
            index.topics.emplace_back(topic);
        return true;
    });
    index.helpTitle = file.ReadHelpTitle();
    return index;
}

std::string HelpIndexProblem(HelpIndex::Status status) {
    switch (status) {
    case HelpIndex::Status::Ok: return {};
    case HelpIndex::Status::CannotOpen: return kHelpCannotOpen;
    case HelpIndex::Status::NotHelpFile: return "This is not a Windows help file.";
    case HelpIndex::Status::NoTitleTree: return kHelpNoTitleTree;
    }
    // Reached only for a value outside the enumeration.
    return {};
}

}  // namespace lum
