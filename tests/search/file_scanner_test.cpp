#include "search/file_scanner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "search/ansi_case.h"
#include "support/find_in_files_reference.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

using test::Pieces;
using test::TextModeText;

using Hits = std::vector<std::pair<long, std::string>>;

// The plain test the slow way: both texts folded whole, the search text a string of whole
// characters.
bool PlainPasses(const std::string& piece, const std::string& searchText, bool ignoreCase, bool utf8) {
    if (ignoreCase && utf8)
        return FoldUtf8Text(piece).find(FoldUtf8Text(searchText)) != std::string::npos;
    const FoldTable& fold = ignoreCase ? kAnsiUpper : kNoFold;
    return FoldText(piece, fold).find(FoldText(searchText, fold)) != std::string::npos;
}

class FileScannerTest : public ::testing::Test {
protected:
    Hits Scan(const std::string& raw, const LineTest& test, std::size_t blockBytes) {
        const std::string path = dir.File("scan.txt");
        test::WriteFileBytes(path, raw);
        const int fd = ::open(path.c_str(), O_RDONLY);
        EXPECT_GE(fd, 0);
        Hits hits;
        FileScanner scanner(test, blockBytes);
        EXPECT_TRUE(scanner.Scan(
            fd, [&](long line, std::string_view text) { hits.emplace_back(line, text); }, [] { return false; }));
        ::close(fd);
        return hits;
    }

    test::TempDir dir;
};

// Random files with long lines, CR LF, lone CRs, NULs, UTF-8 letters and now and then a
// Ctrl+Z (read on past, as the loader does), in every other set of rounds made no valid UTF-8 by a Latin-1 byte, scanned in
// small blocks (where a pass of its own finds the encoding) and whole, against testing
// every piece of the text-mode text in the encoding of the whole.
TEST_F(FileScannerTest, FindsTheSameHitsAsTestingEveryPiece) {
    std::mt19937 random(42);
    const std::string words[] = {
        "needle", "NeEdLe", "x",   "\n",       "\r\n",     "\r",           std::string(1, '\0'), "n",
        "eedle",  "  ",     "caf", "\xC3\xA9", "\xC3\x89", "\xE6\x97\xA5", "\xE6\x97\x85",       "n\xE9"};
    struct Mode {
        const char* text;
        bool ignoreCase;
        bool regex;
    } modes[] = {
        {"needle", false, false},      {"needle", true, false},      {"n\xC9", true, false},
        {"ne+dle", false, true},       {"NEE.*e", true, true},       {"^x", false, true},
        {"[ny]e", false, true},        {"e$", false, true},          {"caf\xC3\x89", true, false},
        {"\xE6\x97\xA5", true, false}, {"[\xC3\xA9]x", false, true}, {"\xC3\x89.\xC3\xA9", true, true},
        {"^.*f", false, true},         {"c.*$", true, true},         {"^.*\xA5", false, true},
        {"f.x", false, true},
    };
    for (int round = 0; round < 300; ++round) {
        std::string raw;
        const int parts = static_cast<int>(random() % 400);
        const bool latin1 = (round / std::size(modes)) % 2 != 0;
        const std::size_t wordCount = std::size(words) - (latin1 ? 0 : 1);
        for (int i = 0; i < parts; ++i) {
            if (random() % 40 == 0)
                raw += std::string(300 + random() % 1500, 'x');
            raw += words[random() % wordCount];
        }
        if (random() % 10 == 0)
            raw.insert(random() % (raw.size() + 1), 1, '\x1A');
        const Mode& mode = modes[round % std::size(modes)];
        const LineTest test(mode.text, mode.ignoreCase, mode.regex);
        Hits expected;
        long line = 0;
        const bool utf8 = test::ReadsAsUtf8(raw);
        for (const std::string& piece : Pieces(TextModeText(raw))) {
            ++line;
            if (mode.regex ? test.Passes(piece, utf8) : PlainPasses(piece, mode.text, mode.ignoreCase, utf8))
                expected.emplace_back(line, piece);
        }
        EXPECT_EQ(Scan(raw, test, 2048), expected) << "round " << round;
        EXPECT_EQ(Scan(raw, test, FileScanner::kDefaultBlockBytes), expected) << "round " << round;
    }
}

// A file of megabytes, read whole as one block, still asks whether to stop between its
// reads: a cancelled search does not wait for the whole file (nor report its hit).
TEST_F(FileScannerTest, ACancelIsSeenWhileABigFileIsRead) {
    const std::string path = dir.File("big.txt");
    test::WriteFileBytes(path, std::string(3u << 20, 'x') + "\nneedle\n");
    const LineTest test("needle", false, false);
    for (int askedBeforeStop : {0, 1, 2}) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        int asked = 0;
        long hits = 0;
        FileScanner scanner(test);
        EXPECT_FALSE(scanner.Scan(
            fd, [&](long, std::string_view) { ++hits; }, [&] { return asked++ >= askedBeforeStop; }));
        EXPECT_EQ(hits, 0) << askedBeforeStop;
        EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), off_t{askedBeforeStop + 1} << 20) << askedBeforeStop;
        ::close(fd);
    }
}

// /proc/self/pagemap states a size of nothing and gives eight bytes for every page of the
// address space, hundreds of gigabytes: read to its end, the scan would not finish today.
// Each megabyte read asks whether to stop; the scan must end on its own long before.
TEST_F(FileScannerTest, AFileWithoutARealEndIsReadNoFurtherThanItsSizeAndABlock) {
    const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        GTEST_SKIP() << "no /proc/self/pagemap here";
    const LineTest test("needle", false, false);
    FileScanner scanner(test);
    int asked = 0;
    EXPECT_TRUE(scanner.Scan(
        fd, [](long, std::string_view) {}, [&] { return ++asked > 16; }))
        << "still reading after " << asked << " MB";
    EXPECT_LE(::lseek(fd, 0, SEEK_CUR), off_t{1} << 20);
    ::close(fd);
    // An ordinary file is read to its last byte, in one block or in many.
    const std::string raw = std::string(300000, 'x') + "\nneedle";
    const Hits whole = Scan(raw, test, FileScanner::kDefaultBlockBytes);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].second, "needle");
    EXPECT_EQ(Scan(raw, test, 4096), whole);
}

// Lines just shorter and longer than a piece, after enough short lines for the fast line
// count to run into them.
TEST_F(FileScannerTest, CountsLinesAroundThePieceLengthExactly) {
    for (std::size_t length = 505; length <= 515; ++length) {
        std::string raw;
        for (int i = 0; i < 40; ++i)
            raw += "short line\n";
        raw += std::string(length, 'y') + "\n";
        for (int i = 0; i < 40; ++i)
            raw += "short\n";
        raw += "needle\n";
        const long expected = 40 + (length + 1 > 511 ? 2 : 1) + 40 + 1;
        const Hits hits = Scan(raw, LineTest("needle", false, false), FileScanner::kDefaultBlockBytes);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].first, expected) << "line of " << length;
    }
}

TEST_F(FileScannerTest, NumbersPiecesOfLongLinesAsLines) {
    // 1,200 bytes and a line feed are three pieces: a hit in the third is line 2 + 2.
    const std::string raw = "first\n" + std::string(1100, 'a') + "needle" + std::string(94, 'b') + "\nlast needle";
    const Hits hits = Scan(raw, LineTest("needle", false, false), FileScanner::kDefaultBlockBytes);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].first, 4);
    EXPECT_EQ(hits[0].second, std::string(78, 'a') + "needle" + std::string(94, 'b') + "\n");
    EXPECT_EQ(hits[1], (std::pair<long, std::string>{5, "last needle"}));
}

TEST_F(FileScannerTest, CancelStopsTheScan) {
    std::string raw;
    for (int i = 0; i < 5000; ++i)
        raw += "needle\n";
    const std::string path = dir.File("many.txt");
    test::WriteFileBytes(path, raw);
    const int fd = ::open(path.c_str(), O_RDONLY);
    const LineTest test("needle", false, false);
    FileScanner scanner(test);
    int hits = 0;
    EXPECT_FALSE(scanner.Scan(
        fd, [&](long, std::string_view) { ++hits; }, [] { return true; }));
    ::close(fd);
    EXPECT_LT(hits, 5000);
}

}  // namespace
}  // namespace lum
