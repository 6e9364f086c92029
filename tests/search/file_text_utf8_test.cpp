#include "search/file_text_utf8.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <string>

#include "support/temp_dir.h"

namespace lum {
namespace {

using namespace std::string_literals;

constexpr std::size_t kMegabyte = std::size_t{1} << 20;  // the pass reads this much at once

bool FileIsUtf8(const std::string& bytes) {
    test::TempDir dir;
    const std::string path = dir.File("text.txt");
    test::WriteFileBytes(path, bytes);
    const int fd = ::open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    const bool utf8 = FileTextIsUtf8(fd);
    ::close(fd);
    return utf8;
}

// Characters of two to four bytes cut by the pass's reads at every place, a Ctrl+Z (a byte
// like any other, read on past), and bytes that make the text no UTF-8.
TEST(FileTextUtf8Test, ReadsTheTextAsTheLoaderWouldWhereverItsReadsCutIt) {
    const std::string characters[] = {"\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80"};
    for (const std::string& ch : characters) {
        for (std::size_t before = kMegabyte - ch.size(); before <= kMegabyte; ++before) {
            const std::string lead(before, 'a');
            EXPECT_TRUE(FileIsUtf8(lead + ch + "z")) << ch.size() << " bytes at " << before;
            EXPECT_TRUE(FileIsUtf8(lead + ch)) << ch.size() << " bytes ending the file at " << before;
            // The character without its last byte, then ASCII: invalid however it is cut.
            EXPECT_FALSE(FileIsUtf8(lead + ch.substr(0, ch.size() - 1) + "z")) << ch.size() << " at " << before;
            EXPECT_FALSE(FileIsUtf8(lead + ch.substr(0, ch.size() - 1))) << ch.size() << " at the end, " << before;
        }
    }
    struct Case {
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"", true},
        {"plain ASCII\r\n", true},
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9",
         true},
        {"caf\xE9", false},
        {"caf\xC3\xA9\x1A\xC3\xA9 after a Ctrl+Z", true},
        {"caf\xC3\xA9\x1A\xE9 after a Ctrl+Z", false},
        {std::string(kMegabyte, 'a') + "\x1A\xE9", false},
        {std::string(kMegabyte + 7, 'a') + "\xE9", false},
        {std::string(kMegabyte - 2, 'a') + "\x80\x80\x80\x80"
                                           "a",
         false},
        {"\xED\xA0\x80", false},  // a surrogate's form
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileIsUtf8(c.bytes), c.utf8) << c.bytes.substr(0, 20) << " of " << c.bytes.size();
}

TEST(FileTextUtf8Test, LeavesTheFileOffsetAlone) {
    test::TempDir dir;
    const std::string path = dir.File("text.txt");
    test::WriteFileBytes(path, "caf\xC3\xA9\n");
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::lseek(fd, 3, SEEK_SET), 3);
    EXPECT_TRUE(FileTextIsUtf8(fd));
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 3);
    ::close(fd);
}

}  // namespace
}  // namespace lum
