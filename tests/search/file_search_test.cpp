#include "search/file_search.h"
#include "platform/disk_file.h"
#include "platform/pseudo_file_system.h"
#include "search/search_file_list.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/ordinary_user.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

using namespace std::string_literals;
using test::WriteFileBytes;

// getcwd returns null when it fails, for example when the path does not fit the buffer; the result
// is then an empty string.
std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

// The current directory belongs to the whole process, so a test that moved it and did not go back
// would change what relative paths mean in the tests after it. Scopes may nest: each object goes
// back to the directory it found, and reverse destruction order unwinds them correctly.
class ScopedCurrentDirectory {
public:
    // The old directory is read in the initializer list, before chdir in the body replaces it.
    // EXPECT is used because a fatal ASSERT contains a return statement that a constructor cannot
    // take.
    explicit ScopedCurrentDirectory(const std::string& path) : m_old(CurrentDirectory()) {
        EXPECT_EQ(::chdir(path.c_str()), 0);
    }
    ~ScopedCurrentDirectory() { (void)::chdir(m_old.c_str()); }

private:
    std::string m_old;
};

// Records what the search reports; cancels once cancelAfter files were started.
class RecordingSink final : public IFileSearchSink {
public:
    // The vectors have no lock, so the tests on many threads also rely on the search calling its
    // sink from one thread at a time.
    void OnSearching(const std::string& name) override { searched.push_back(name); }
    // Storing the formatted line lets one string comparison cover the file name, the line number,
    // the text and whether a line end was kept.
    void OnHit(const FileSearchHit& hit) override { hits.push_back(FormatHitLine(hit)); }
    // The sign is tested first, so the default of -1 never cancels, while 0 cancels at the first
    // question, before a file is announced. With 2, the answer turns true as soon as the second
    // name has been pushed.
    bool IsCancelled() override { return cancelAfter >= 0 && static_cast<int>(searched.size()) >= cancelAfter; }

    std::vector<std::string> searched;
    std::vector<std::string> hits;
    int cancelAfter = -1;
};

// These two values must leave the needle whole inside one piece of 511 bytes: 2,000,000 % 511 is
// 457, and 457 + 6 = 463 still fits. A remainder above 505 would split the word over two pieces,
// and HugeLineHit would no longer describe the result.
constexpr std::size_t kHugeLine = 3'000'000;
constexpr std::size_t kNeedleInHugeLine = 2'000'000;

// A folder of sources beside everything a search must live through: hidden files, a FIFO,
// a dangling link, a folder named like a source, a file nobody may read, a binary file
// with NUL bytes and a Ctrl+Z (an ordinary byte, as when the file is opened), CR LF lines,
// a line of megabytes.
class FindInFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
        WriteFileBytes(src + "/main.c", "int main()\n{\n    return needle;\n}\n");
        // The last line has no line end, and its expected hit has none either.
        WriteFileBytes(src + "/b.c", "needle one\nnothing\nneedle two");
        WriteFileBytes(src + "/B.h", "header needle\n");
        WriteFileBytes(src + "/notes.txt", "needle in text\n");
        WriteFileBytes(src + "/.hidden.c", "needle hidden\n");
        // The s suffix makes this a std::string of the full length. As a plain literal it would
        // end at the first NUL, and the needle would never reach the file.
        WriteFileBytes(src + "/binary.c", "\x01\x02\0\0needle\0tail\nzz\x1Aneedle after a Ctrl+Z\n"s);
        WriteFileBytes(src + "/crlf.c", "a\r\nb needle\r\nc\r\n");
        std::string huge(kHugeLine, 'h');
        huge.replace(kNeedleInHugeLine, 6, "needle");
        // The short first line makes the long one start at number 2, which HugeLineHit counts
        // from.
        WriteFileBytes(src + "/long.c", "x\n" + huge + "\n");
        // Opening a FIFO for reading normally waits for a writer. None ever comes here, so a
        // search that opened this entry like a regular file would hang instead of failing.
        ASSERT_EQ(::mkfifo((src + "/fifo.c").c_str(), 0644), 0);
        ASSERT_EQ(::symlink("/nonexistent/target.c", (src + "/dangling.c").c_str()), 0);
        ASSERT_EQ(::symlink("main.c", (src + "/link.c").c_str()), 0);
        ASSERT_EQ(::mkdir((src + "/dir.c").c_str(), 0755), 0);
        // Matches the pattern *.c, but lies one level down, so a search without subfolders must
        // not report it.
        WriteFileBytes(src + "/dir.c/inner.c", "needle inside\n");
        WriteFileBytes(src + "/unreadable.c", "needle locked\n");
        // The mode is taken away only after the content is written, since an ordinary user could
        // not open the file for writing afterwards.
        ASSERT_EQ(::chmod((src + "/unreadable.c").c_str(), 0), 0);
    }

    // What the huge line gives: the piece that holds the needle, numbered after line 1.
    static std::string HugeLineHit(const std::string& name) {
        // Every piece of an overlong line takes a line number of its own. The needle falls into
        // piece 2,000,000 / 511 = 3913, counted from 0, so the hit carries number 2 + 3913 = 3915.
        // The text is 511 bytes with the needle at offset 457, and no newline follows because the
        // line goes on in the next piece.
        const std::size_t piece = kNeedleInHugeLine / 511;
        std::string text(511, 'h');
        text.replace(kNeedleInHugeLine % 511, 6, "needle");
        return name + ": " + std::to_string(2 + piece) + " " + text;
    }

    // The hits come in file name order, and within a file in line order. The entry with NUL bytes
    // needs its s suffix, or the expected text would stop at the first NUL. In crlf.c the CR is
    // gone from the hit and only the newline remains.
    std::vector<std::string> ExpectedPlainHits(const std::string& prefix) const {
        std::vector<std::string> hits = {
            prefix + "b.c: 1 needle one\n",
            prefix + "b.c: 3 needle two",
            prefix + "binary.c: 1 \x01\x02\0\0needle\0tail\n"s,
            prefix + "binary.c: 2 zz\x1Aneedle after a Ctrl+Z\n",
            prefix + "crlf.c: 2 b needle\n",
            prefix + "link.c: 3     return needle;\n",
            HugeLineHit(prefix + "long.c"),
            prefix + "main.c: 3     return needle;\n",
        };
        return hits;
    }

    // Must stay declared before src, whose initializer calls dir.File; members are initialized in
    // the order of declaration.
    test::TempDir dir;
    std::string src = dir.File("src");
};

TEST_F(FindInFilesTest, ListsHitLinesOfTheSelectedFilesInOrder) {
    // The superuser can read a file of mode 0, and unreadable.c would then add a hit that the
    // expected list does not have.
    test::OrdinaryUser user(dir.Path());
    RecordingSink sink;
    const FindInFilesRequest request{"needle", "*.c", src, false, false};
    EXPECT_EQ(FindInFiles(request, sink), FileSearchOutcome::Completed);
    EXPECT_EQ(sink.hits, ExpectedPlainHits(src + "/"));
    // The sink is given names without their directory, unlike the hits. unreadable.c is announced
    // although it yields nothing, while the hidden file, the FIFO, the dangling link and the
    // folder are not announced at all.
    std::vector<std::string> searched = {"b.c", "binary.c", "crlf.c", "link.c", "long.c", "main.c", "unreadable.c"};
    EXPECT_EQ(sink.searched, searched);
}

TEST_F(FindInFilesTest, WithoutDirectoryTheCurrentOneIsSearchedUnderBareNames) {
    test::OrdinaryUser user(dir.Path());
    ScopedCurrentDirectory inSource(src);
    RecordingSink sink;
    EXPECT_EQ(FindInFiles({"needle", "*.c", "", false, false}, sink), FileSearchOutcome::Completed);
    EXPECT_EQ(sink.hits, ExpectedPlainHits(""));
}

TEST_F(FindInFilesTest, ListingFollowsTheFilePatterns) {
    std::vector<std::string> expected = {"b.c",    "b.c",       "B.h",          "binary.c",    "binary.c", "crlf.c",
                                         "crlf.c", "link.c",    "link.c",       "long.c",      "long.c",   "main.c",
                                         "main.c", "notes.txt", "unreadable.c", "unreadable.c"};
    // A file that two patterns select is listed twice.
    EXPECT_EQ(ListFilesToSearch(src, "*.c  *.*"), expected);
    RecordingSink sink;
    EXPECT_EQ(FindInFiles({"needle one", "*.c *.*", src, false, false}, sink), FileSearchOutcome::Completed);
    EXPECT_EQ(sink.hits, std::vector<std::string>(2, src + "/b.c: 1 needle one\n"));
    // Patterns are case-sensitive.
    EXPECT_EQ(ListFilesToSearch(src, "*.C *.H"), std::vector<std::string>{});
    EXPECT_EQ(ListFilesToSearch(src, "?.h"), std::vector<std::string>{"B.h"});
    EXPECT_EQ(ListFilesToSearch(dir.File("missing"), "*.c"), std::vector<std::string>{});
}

TEST_F(FindInFilesTest, AllFilesMeansAlsoTheNamesWithoutADot) {
    const std::string plain = dir.File("plain");
    std::filesystem::create_directories(plain);
    for (const char* name : {"Makefile", "README", "a.c"})
        WriteFileBytes(plain + "/" + name, "x\n");
    EXPECT_EQ(ListFilesToSearch(plain, "*.*"), (std::vector<std::string>{"a.c", "Makefile", "README"}));
}

TEST_F(FindInFilesTest, EveryDirectoryOfTheListIsSearchedInTurn) {
    ASSERT_EQ(::mkdir(dir.File("inc").c_str(), 0755), 0);
    WriteFileBytes(dir.File("inc/defs.c"), "#define NEEDLE needle\n");
    ScopedCurrentDirectory inRoot(dir.Path());
    const std::string before = CurrentDirectory();
    RecordingSink sink;
    // The list holds the awkward forms together: a leading space, a missing directory, a trailing
    // slash and an empty last entry. The missing one is passed over and the outcome is still
    // Completed. Hits keep the directories as relative paths, with one slash between folder and
    // name.
    EXPECT_EQ(FindInFiles({"needle", "main.c defs.c", " src; missing;inc/;", false, false}, sink),
              FileSearchOutcome::Completed);
    EXPECT_EQ(sink.hits, (std::vector<std::string>{"src/main.c: 3     return needle;\n",
                                                   "inc/defs.c: 1 #define NEEDLE needle\n"}));
    // Searching relative directories must not leave the process in another current directory.
    EXPECT_EQ(CurrentDirectory(), before);
}

TEST_F(FindInFilesTest, IgnoreCaseFollowsTheAnsiSetForTextAndAsciiForPatterns) {
    WriteFileBytes(src + "/accent.c", "Caf\xC9 CR\xC8ME\ncaf\xE9\n");
    struct Case {
        const char* text;
        bool regex;
        std::vector<std::string> hits;
    } cases[] = {
        {"caf\xE9", false, {"accent.c: 1 Caf\xC9 CR\xC8ME\n", "accent.c: 2 caf\xE9\n"}},
        {"cr\xE8me", false, {"accent.c: 1 Caf\xC9 CR\xC8ME\n"}},
        {"CAF\xE9", true, {"accent.c: 2 caf\xE9\n"}},
        {"^C[A-Z]*\xC9", true, {"accent.c: 1 Caf\xC9 CR\xC8ME\n"}},
    };
    ScopedCurrentDirectory inSource(src);
    for (const Case& c : cases) {
        RecordingSink sink;
        EXPECT_EQ(FindInFiles({c.text, "accent.c", "", true, c.regex}, sink), FileSearchOutcome::Completed);
        EXPECT_EQ(sink.hits, c.hits) << c.text;
    }
}

// Each file reads as the loader reads it: UTF-8 when its text is valid UTF-8, else in the
// code page, unless the profile forces an encoding. In UTF-8 files ignoring case folds the
// Latin-1 letters too, and "." and classes take whole characters; code-page files keep the
// byte rules. long.c is bigger than the scanner holds at once: its encoding comes from a
// pass of its own, and its Latin-1 byte lies beyond the first block.
TEST_F(FindInFilesTest, EachFileReadsInItsOwnEncoding) {
    const std::string words = "caf\xC3\xA9 CAF\xC3\x89 \xE6\x97\xA5\n";
    WriteFileBytes(src + "/utf8.txt", words + "\xE6\x97\x85\n");
    WriteFileBytes(src + "/latin.txt", words + "\xE9\n");
    WriteFileBytes(src + "/long.txt", words + std::string(9'000'000, 'x') + "\n\xE9\n");
    const std::optional<TextEncoding> kAuto;
    struct Case {
        const char* text;
        bool ignoreCase, regex;
        std::optional<TextEncoding> forced;
        std::vector<std::string> hits;
    } cases[] = {
        {"CAF\xC3\x89 caf", true, false, kAuto, {"utf8.txt: 1 " + words}},
        {"\xC3\xA9 caf\xC3\xA9", true, false, kAuto, {"utf8.txt: 1 " + words}},
        {"\xE6\x97\xA5", true, false, kAuto, {"latin.txt: 1 " + words, "long.txt: 1 " + words, "utf8.txt: 1 " + words}},
        {"\xC3\xA9 caf\xC3\xA9", true, true, kAuto, {"utf8.txt: 1 " + words}},
        {"caf.$", false, true, kAuto, {}},
        {"^caf. ", false, true, kAuto, {"utf8.txt: 1 " + words}},
        {"^[\xC3\xA9]", false, true, kAuto, {}},
        {"caf[\xC3\x89] ", true, true, kAuto, {"utf8.txt: 1 " + words}},
        {"^.$", false, true, kAuto, {"latin.txt: 2 \xE9\n", "long.txt: 17615 \xE9\n", "utf8.txt: 2 \xE6\x97\x85\n"}},
        {"^...$", false, true, kAuto, {}},
        {"^...$", false, true, TextEncoding::Ansi, {"utf8.txt: 2 \xE6\x97\x85\n"}},
        {"\xC3\xA9 caf\xC3\xA9",
         true,
         false,
         TextEncoding::Utf8,
         {"latin.txt: 1 " + words, "long.txt: 1 " + words, "utf8.txt: 1 " + words}},
        {"\xC3\xA9 caf\xC3\xA9", true, false, TextEncoding::Ansi, {}},
    };
    ScopedCurrentDirectory inSource(src);
    for (const Case& c : cases) {
        FindInFilesRequest request{c.text, "*.txt", "", c.ignoreCase, c.regex};
        request.encoding = c.forced;
        for (unsigned threads : {1u, 3u}) {
            request.threads = threads;
            RecordingSink sink;
            EXPECT_EQ(FindInFiles(request, sink), FileSearchOutcome::Completed);
            EXPECT_EQ(sink.hits, c.hits) << c.text << " on " << threads << " threads";
        }
    }
}

TEST_F(FindInFilesTest, RegularExpressionsTestEveryPiece) {
    RecordingSink sink;
    EXPECT_EQ(FindInFiles({"^n.*e [ot]", "b.c", src, false, true}, sink), FileSearchOutcome::Completed);
    EXPECT_EQ(sink.hits, (std::vector<std::string>{src + "/b.c: 1 needle one\n", src + "/b.c: 3 needle two"}));
    RecordingSink anything;
    // x* matches the empty string, so every line is a hit. Three hits for three lines also show
    // that the final line end does not open a fourth, empty line.
    EXPECT_EQ(FindInFiles({"x*", "crlf.c", src, false, true}, anything), FileSearchOutcome::Completed);
    EXPECT_EQ(anything.hits.size(), 3u);
}

TEST_F(FindInFilesTest, InvalidPatternStopsTheSearchAndShowsNothing) {
    test::RecordingUi ui;
    RecordingSink sink;
    EXPECT_EQ(FindInFiles({"a$b", "*.c", src, false, true}, sink), FileSearchOutcome::InvalidPattern);
    EXPECT_TRUE(sink.hits.empty());
    EXPECT_EQ(sink.searched, std::vector<std::string>{"b.c"});
    EXPECT_TRUE(ui.messages.empty()) << "the command that asked reports it";
    // Files without a line test nothing, so the pattern is never found wrong.
    WriteFileBytes(dir.File("empty.c"), "");
    EXPECT_EQ(FindInFiles({"a$b", "empty.c", dir.Path(), false, true}, sink), FileSearchOutcome::Completed);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FindInFilesTest, CancelEndsTheSearchBeforeTheNextFile) {
    RecordingSink sink;
    sink.cancelAfter = 2;
    EXPECT_EQ(FindInFiles({"needle", "*.c", src, false, false}, sink), FileSearchOutcome::Cancelled);
    EXPECT_EQ(sink.searched, (std::vector<std::string>{"b.c", "binary.c"}));
    // b.c and binary.c have two hits each. Cancelling at the second name still lets the file just
    // announced deliver its hits.
    EXPECT_EQ(sink.hits.size(), 4u);
}

TEST_F(FindInFilesTest, EveryThreadCountGivesTheHitsOfOneFileAfterTheOther) {
    // More files than the workers may run ahead, with hits of every size.
    const std::string many = dir.File("many");
    ASSERT_EQ(::mkdir(many.c_str(), 0755), 0);
    for (int f = 0; f < 300; ++f) {
        std::string text;
        for (int line = 0; line < f % 7; ++line)
            text += "needle " + std::to_string(f) + "." + std::to_string(line) + "\n";
        WriteFileBytes(many + "/f" + std::to_string(1000 + f) + ".c", text + "tail\n");
    }
    for (const std::string& directory : {src, many}) {
        FindInFilesRequest request{"needle", "*.c", directory, false, false};
        request.threads = 1;
        RecordingSink one;
        EXPECT_EQ(FindInFiles(request, one), FileSearchOutcome::Completed);
        for (unsigned threads : {2u, 3u, 16u}) {
            request.threads = threads;
            RecordingSink sink;
            EXPECT_EQ(FindInFiles(request, sink), FileSearchOutcome::Completed);
            EXPECT_EQ(sink.hits, one.hits) << directory << " " << threads;
            EXPECT_EQ(sink.searched, one.searched) << directory << " " << threads;
        }
    }
}

TEST_F(FindInFilesTest, CancelOnManyThreadsGivesNoHitBeyondTheFileItIsAskedAt) {
    FindInFilesRequest request{"needle", "*.c", src, false, false};
    request.threads = 4;
    RecordingSink sink;
    sink.cancelAfter = 3;
    EXPECT_EQ(FindInFiles(request, sink), FileSearchOutcome::Cancelled);
    EXPECT_EQ(sink.searched, (std::vector<std::string>{"b.c", "binary.c", "crlf.c"}));
    // The file being announced may still give its hits; none comes from a later one.
    const std::vector<std::string> all = ExpectedPlainHits(src + "/");
    ASSERT_GE(sink.hits.size(), 4u);
    ASSERT_LE(sink.hits.size(), 5u);
    EXPECT_EQ(sink.hits, std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(sink.hits.size())));
}

// A tree with files at every level, a hidden folder, a link back to the top and a link to
// a folder elsewhere.
class FindInSubfoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Parents stand before their children, because mkdir creates only the last component of a
        // path.
        for (const char* folder : {"top", "top/B", "top/B/deep", "top/c", "top/.git", "top/a.d", "outside"})
            ASSERT_EQ(::mkdir(dir.File(folder).c_str(), 0755), 0);
        WriteFileBytes(dir.File("top/z.c"), "needle z\n");
        WriteFileBytes(dir.File("top/a.c"), "needle a\n");
        WriteFileBytes(dir.File("top/B/x.c"), "needle x\n");
        WriteFileBytes(dir.File("top/B/deep/y.c"), "needle y\n");
        WriteFileBytes(dir.File("top/c/w.c"), "needle w\n");
        WriteFileBytes(dir.File("top/a.d/v.c"), "needle v\n");
        WriteFileBytes(dir.File("top/.git/h.c"), "needle hidden\n");
        WriteFileBytes(dir.File("outside/o.c"), "needle outside\n");
        // Following this link would enter top again from inside itself without end.
        ASSERT_EQ(::symlink(dir.File("top").c_str(), dir.File("top/B/loop").c_str()), 0);
        ASSERT_EQ(::symlink(dir.File("outside").c_str(), dir.File("top/linked").c_str()), 0);
        ASSERT_EQ(::symlink("../z.c", dir.File("top/c/zlink.c").c_str()), 0);
    }

    std::vector<std::string> Hits(const std::string& directories, bool subfolders, unsigned threads) {
        FindInFilesRequest request{"needle", "*.c", directories, false, false};
        request.includeSubfolders = subfolders;
        request.threads = threads;
        RecordingSink sink;
        EXPECT_EQ(FindInFiles(request, sink), FileSearchOutcome::Completed);
        return sink.hits;
    }

    test::TempDir dir;
};

TEST_F(FindInSubfoldersTest, FilesComeFirstThenEachSubfolderInNameOrderDepthFirst) {
    const std::string top = dir.File("top");
    const std::vector<std::string> expected = {
        top + "/a.c: 1 needle a\n",       top + "/z.c: 1 needle z\n",        top + "/a.d/v.c: 1 needle v\n",
        top + "/B/x.c: 1 needle x\n",     top + "/B/deep/y.c: 1 needle y\n", top + "/c/w.c: 1 needle w\n",
        top + "/c/zlink.c: 1 needle z\n",  // a link to a file is followed
    };
    for (unsigned threads : {1u, 4u})
        EXPECT_EQ(Hits(top, true, threads), expected) << threads;
    EXPECT_EQ(Hits(top, false, 4), std::vector<std::string>(expected.begin(), expected.begin() + 2));
}

TEST_F(FindInSubfoldersTest, HitsNameTheirFileBelowTheListedDirectory) {
    ScopedCurrentDirectory inTree(dir.Path());
    const std::vector<std::string> hits = Hits("top/c;outside", true, 2);
    EXPECT_EQ(hits, (std::vector<std::string>{"top/c/w.c: 1 needle w\n", "top/c/zlink.c: 1 needle z\n",
                                              "outside/o.c: 1 needle outside\n"}));
    ScopedCurrentDirectory inTop(dir.File("top/B"));
    EXPECT_EQ(Hits("", true, 2), (std::vector<std::string>{"x.c: 1 needle x\n", "deep/y.c: 1 needle y\n"}))
        << "bare paths without a directory, and the link back up not followed";
}

// A tree wide and deep enough that many workers share its files: the order of one search,
// and Cancel, must hold all the same.
TEST(FindInListedTreeTest, ManyThreadsOverATreeKeepTheOrderOfOneSearchAndStopAtCancel) {
    test::TempDir dir;
    std::string folder = dir.Path();
    for (int level = 0; level < 6; ++level) {
        for (int i = 0; i < 30; ++i)
            WriteFileBytes(folder + "/f" + std::to_string(i) + ".c",
                           i % 3 == 0 ? "x\nneedle " + std::to_string(level) + "\n" : std::string("x\n"));
        for (int sibling = 0; sibling < 3; ++sibling) {
            const std::string sub = folder + "/s" + std::to_string(sibling);
            ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
            if (sibling < 2)
                WriteFileBytes(sub + "/leaf.c", "needle leaf\n");
        }
        folder += "/s2";
    }
    auto run = [&](unsigned threads, int cancelAfter) {
        FindInFilesRequest request{"needle", "*.c", dir.Path(), false, false};
        request.includeSubfolders = true;
        request.threads = threads;
        RecordingSink sink;
        sink.cancelAfter = cancelAfter;
        const FileSearchOutcome outcome = FindInFiles(request, sink);
        EXPECT_EQ(outcome, cancelAfter < 0 ? FileSearchOutcome::Completed : FileSearchOutcome::Cancelled);
        return sink;
    };
    const RecordingSink one = run(1, -1);
    ASSERT_EQ(one.searched.size(), 6u * 32u);
    for (unsigned threads : {2u, 4u, 16u}) {
        const RecordingSink many = run(threads, -1);
        EXPECT_EQ(many.searched, one.searched) << threads;
        EXPECT_EQ(many.hits, one.hits) << threads;
    }
    // 0: Cancel while the folders are still being read.
    for (int cancelAfter : {0, 1, 40, 100}) {
        const RecordingSink cancelled = run(8, cancelAfter);
        EXPECT_EQ(cancelled.searched,
                  std::vector<std::string>(one.searched.begin(), one.searched.begin() + cancelAfter));
        ASSERT_LE(cancelled.hits.size(), one.hits.size());
        EXPECT_EQ(cancelled.hits, std::vector<std::string>(
                                      one.hits.begin(), one.hits.begin() + static_cast<long>(cancelled.hits.size())));
    }
}

// Several readers share a folder of hundreds of subfolders: each subfolder is opened only
// when it is read, so a low limit on open files loses none of them, and a folder nobody may
// open is left out without holding up the rest.
TEST(FindInListedTreeTest, AWideFolderIsListedWholeUnderALowLimitOfOpenFiles) {
    test::TempDir dir;
    constexpr int kFolders = 300;
    constexpr int kLocked = 150;
    auto folderName = [&](int i) {
        char name[16];
        std::snprintf(name, sizeof name, "s%03d", i);
        return dir.File(name);
    };
    std::vector<std::string> expected;
    for (int i = 0; i < kFolders; ++i) {
        const std::string folder = folderName(i);
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((folder + "/in").c_str(), 0755), 0);
        WriteFileBytes(folder + "/in/f.c", "needle\n");
        if (i != kLocked)
            expected.push_back(folder + "/in/f.c: 1 needle\n");
    }
    test::OrdinaryUser user(dir.Path());
    ASSERT_EQ(::chmod(folderName(kLocked).c_str(), 0), 0);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit low = old;
    low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    for (unsigned threads : {1u, 8u}) {
        FindInFilesRequest request{"needle", "*.c", dir.Path(), false, false};
        request.includeSubfolders = true;
        request.threads = threads;
        RecordingSink sink;
        EXPECT_EQ(FindInFiles(request, sink), FileSearchOutcome::Completed);
        EXPECT_EQ(sink.hits, expected) << threads;
    }
    ::setrlimit(RLIMIT_NOFILE, &old);
    ::chmod(folderName(kLocked).c_str(), 0755);
}

// Asks to stop only once it has been asked limit times: a search that is asked that often
// (before every file, between megabytes read, every few milliseconds of waiting) has read
// far more than the files in question hold.
class PatientSink final : public IFileSearchSink {
public:
    explicit PatientSink(int limit) : m_limit(limit) {}
    void OnHit(const FileSearchHit& hit) override { hits.push_back(FormatHitLine(hit)); }
    bool IsCancelled() override { return ++m_asked > m_limit; }

    std::vector<std::string> hits;

private:
    int m_limit;
    int m_asked = 0;
};

// /proc/self named as the folder is searched, and its files that never end (pagemap gives
// eight bytes for every page of the address space) end after their size and a block.
TEST(FindInSystemFilesTest, AFolderOfTheKernelNamedIsSearchedAndItsEndlessFilesEnd) {
    if (::access("/proc/self/pagemap", R_OK) != 0)
        GTEST_SKIP() << "no /proc/self/pagemap here";
    for (unsigned threads : {1u, 2u}) {
        FindInFilesRequest request{"Name:", "pagemap status", "/proc/self", false, false};
        request.threads = threads;
        PatientSink sink(200);
        EXPECT_EQ(FindInFiles(request, sink), FileSearchOutcome::Completed) << threads;
        ASSERT_EQ(sink.hits.size(), 1u) << threads;
        EXPECT_TRUE(sink.hits[0].starts_with("/proc/self/status: 1 Name:")) << sink.hits[0];
    }
}

// A file of the kernel's may have nothing to give yet (/proc/kmsg waits for the next
// message, and reading it takes the message from the system's log): below a folder of the
// kernel's, files are read without waiting; elsewhere reads wait as usual.
TEST(FindInSystemFilesTest, FilesBelowAFolderOfTheKernelAreReadWithoutWaiting) {
    test::TempDir dir;
    WriteFileBytes(dir.File("status"), "Name: ordinary\n");
    for (const std::string& directory : {std::string("/proc/self"), dir.Path()}) {
        SearchFileList list;
        ASSERT_TRUE(ListSearchFiles({directory}, {"status"}, false, 1, {}, list));
        ASSERT_EQ(list.files.size(), 1u) << directory;
        const FileDescriptor fd(OpenSearchFile(list.files[0]));
        ASSERT_GE(fd.Get(), 0) << directory;
        EXPECT_EQ((::fcntl(fd.Get(), F_GETFL) & O_NONBLOCK) != 0, directory == "/proc/self") << directory;
    }
}

// A mount of a file system of the kernel's whose folder holds a file, below a folder other
// than the root (which would be a long search): the one below the deepest folder, which
// is likely the smallest.
struct PseudoMount {
    std::string parent;
    std::string name;  // the mounted folder, below parent
};

std::optional<PseudoMount> FindPseudoMount() {
    std::FILE* table = std::fopen("/proc/self/mountinfo", "r");
    if (!table)
        return std::nullopt;
    std::optional<PseudoMount> found;
    char line[4096];
    while (std::fgets(line, sizeof line, table)) {
        char mountPoint[4096];
        if (std::sscanf(line, "%*s %*s %*s %*s %4095s", mountPoint) != 1)
            continue;
        const std::string path = mountPoint;
        const std::size_t slash = path.rfind('/');
        if (path.find('\\') != std::string::npos || slash == 0 || slash == std::string::npos)
            continue;
        const PseudoMount mount{path.substr(0, slash), path.substr(slash + 1)};
        const FileDescriptor mounted(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (mounted.Get() < 0 || !IsOnPseudoFileSystem(mounted.Get()) || ListFiles(mounted.Get(), {"*"}).empty())
            continue;
        const auto depth = [](const std::string& folder) { return std::count(folder.begin(), folder.end(), '/'); };
        if (!found || depth(mount.parent) > depth(found->parent))
            found = mount;
    }
    std::fclose(table);
    return found;
}

TEST(FindInSystemFilesTest, SubfoldersOnAFileSystemOfTheKernelAreNotEntered) {
    const std::optional<PseudoMount> mount = FindPseudoMount();
    if (!mount)
        GTEST_SKIP() << "no file system of the kernel mounted below an ordinary folder here";
    const auto listed = [](const std::string& directory) {
        SearchFileList list;
        EXPECT_TRUE(ListSearchFiles({directory}, {"*"}, true, 2, {}, list));
        std::vector<std::string> names;
        for (const SearchFile& file : list.files)
            names.push_back(file.relative);
        return names;
    };
    for (const std::string& name : listed(mount->parent))
        EXPECT_FALSE(name.starts_with(mount->name + "/")) << mount->parent << "/" << name;
    const std::string named = mount->parent + "/" + mount->name;
    EXPECT_FALSE(listed(named).empty()) << named << ", named as the folder, is searched";
}

TEST(FindInFilesSplitTest, SplitsPatternsAndDirectoryLists) {
    // Patterns are separated by runs of spaces or tabs, and the blanks at both ends yield no empty
    // pattern.
    EXPECT_EQ(SplitFilePatterns(" *.c\t*.cpp  *.h "), (std::vector<std::string>{"*.c", "*.cpp", "*.h"}));
    // Directories are split at semicolons only, so "b c" keeps its inner space while the blanks
    // around it go. The empty entry between two semicolons is dropped, and a trailing slash stays.
    EXPECT_EQ(SplitDirectoryList("/a; b c ;;/d/"), (std::vector<std::string>{"/a", "b c", "/d/"}));
    // An empty directory gives the bare name rather than "/x.c", which would point to the root. A
    // slash is added only where the directory does not end in one.
    EXPECT_EQ(SearchedFileName("", "x.c"), "x.c");
    EXPECT_EQ(SearchedFileName("/src", "x.c"), "/src/x.c");
    EXPECT_EQ(SearchedFileName("/src/", "x.c"), "/src/x.c");
}

}  // namespace
}  // namespace lum
