/*
 * Checks the reading of help files that HlpWriter builds in memory: matching a word against topic
 * titles, finding the title tree through the directory, and reading the help title. The bytes go
 * to a temporary folder and are then read by HelpFileMentions and ReadHelpIndex. The damage tests
 * overwrite single fields with Poke16 and Poke32, at positions reckoned from the offsets in
 * BuiltHelpFile, so those sums must agree with the layout the writer produces. Failures are
 * expected as a returned status, while the recorded messages stay empty.
 */
#include "outline_help/help_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "outline_help/hlp_writer.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

using test::BuiltHelpFile;
using test::HlpWriter;
using test::TreeShape;

// At the start of a title the word may run on, so "CreateWindowEx" counts; further in, it must
// stand alone. Digits and ANSI letters next to it make it part of a longer word, while '_' and '('
// do not. Case matters, and an empty word matches nothing.
TEST(TitleMentionsWord, CountsWholeWordsAndTitleStarts) {
    // The "\xC4" literal is split from the word because a hex escape takes in all the hex digits
    // that follow, and the C of CreateWindow is one.
    struct Case {
        const char* title;
        const char* word;
        bool counts;
    } cases[] = {
        {"CreateWindow", "CreateWindow", true},
        {"The CreateWindow function", "CreateWindow", true},
        {"CreateWindowEx", "CreateWindow", true},
        {"MyCreateWindow", "CreateWindow", false},
        {"The CreateWindowEx function", "CreateWindow", false},
        {"See CreateWindow", "CreateWindow", true},
        {"_CreateWindow(", "CreateWindow", true},
        {"1CreateWindow", "CreateWindow", false},
        {"\xC4"
         "CreateWindow",
         "CreateWindow", false},  // an ANSI letter before it
        {"x CreateWindow\xE9", "CreateWindow", false},
        {"createwindow", "CreateWindow", false},
        {"MyCreateWindow, CreateWindow", "CreateWindow", false},  // only the first counts
        {"", "CreateWindow", false},
        {"CreateWindow", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleMentionsWord(c.title, c.word), c.counts) << c.title << " / " << c.word;
}

class HelpFileTest : public ::testing::Test {
protected:
    // With the default name, a second Write in the same test goes to the same path, so a test can
    // change the built bytes and read them again.
    std::string Write(const BuiltHelpFile& built, const std::string& name = "TEST.HLP") {
        std::string path = dir.File(name);
        test::WriteFileBytes(path, built.bytes);
        return path;
    }
    std::string WriteBytes(const std::string& bytes) {
        std::string path = dir.File("RAW.HLP");
        test::WriteFileBytes(path, bytes);
        return path;
    }

    test::TempDir dir;
    // Collects the messages shown, so a test can prove that a failed read was left to the caller
    // to report.
    test::RecordingUi ui;
};

// Gives count + 1 titles, with the wanted one at the end. The fillers begin with "Topic", so that
// word finds exactly them, and none contains the words the tests look up. The order is by number
// and not alphabetical: 10 comes after 9.
std::vector<std::string> ManyTitles(std::size_t count, const std::string& last) {
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < count; ++i)
        titles.push_back("Topic number " + std::to_string(i) + " about nothing in particular");
    titles.push_back(last);
    return titles;
}

// One combination of tree layouts. The first number of a TreeShape is the entries to a leaf.
// extraFiles is used twice, once for names before |TTLBTREE and once for names after it, so 3 adds
// six files.
struct ShapeCase {
    const char* name;
    TreeShape directory;
    TreeShape titles;
    int extraFiles;
};

class HelpFileShapes : public HelpFileTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(HelpFileShapes, FindsTheWordOnTheLastLeaf) {
    const ShapeCase& c = GetParam();
    HlpWriter writer;
    // Names on both sides of |TTLBTREE keep it from being the first or last directory entry, so
    // the directory search has to pick the right page.
    for (int i = 0; i < c.extraFiles; ++i)
        writer.AddFile("|ZFILE" + std::to_string(i), "data");  // sorted after |TTLBTREE
    for (int i = 0; i < c.extraFiles; ++i)
        writer.AddFile("|AFILE" + std::to_string(i), "data");  // sorted before it
    // This makes 301 titles. At 25 or 30 to a leaf the last one stands alone on the last leaf; at
    // 40 it shares that leaf with 20 others.
    writer.AddTitles(ManyTitles(300, "The CreateWindow function"), c.titles);
    writer.AddSystem(test::SystemWithHeaderTitle("Windows API"));
    std::string path = Write(writer.Build(c.directory));

    std::string title;
    EXPECT_TRUE(HelpFileMentions(path, "CreateWindow", title));
    EXPECT_EQ(title, "Windows API");
    // No title holds this word, so the search has to rule them all out and still end with a plain
    // false and no message.
    EXPECT_FALSE(HelpFileMentions(path, "DestroyWindow", title));
    EXPECT_TRUE(ui.messages.empty());

    // "Topic" starts the 300 filler titles but does not occur in "The CreateWindow function",
    // hence 300 of the 301.
    HelpIndex index = ReadHelpIndex(path, "Topic");
    EXPECT_EQ(index.status, HelpIndex::Status::Ok);
    ASSERT_EQ(index.topics.size(), 300u);
    EXPECT_EQ(index.topics.front(), "Topic number 0 about nothing in particular");
    EXPECT_EQ(index.topics.back(), "Topic number 299 about nothing in particular");
}

// The name field becomes part of the test's name, so GoogleTest needs it to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Trees, HelpFileShapes,
                         ::testing::Values(ShapeCase{"OneLeafEach", {}, {}, 0},
                                           ShapeCase{"OneIndexLevel", {2, 1000, false}, {40, 1000, false}, 3},
                                           ShapeCase{"TwoIndexLevels", {1, 2, false}, {25, 3, false}, 3},
                                           ShapeCase{"LeavesOutOfPageOrder", {1, 2, true}, {30, 4, true}, 4},
                                           ShapeCase{"FullPages", {}, {1000, 1000, false}, 0}),
                         [](const ::testing::TestParamInfo<ShapeCase>& p) { return std::string(p.param.name); });

// An empty system string leaves |SYSTEM out altogether instead of adding an empty one. The first
// title is empty on purpose: the search must get past it to reach the match.
BuiltHelpFile SimpleFile(const std::string& system) {
    HlpWriter writer;
    writer.AddTitles({"", "Alpha", "The CreateWindow function", "Omega"});
    // |SYSTEM is added last so that nothing follows it, which lets a test cut the file's end
    // without touching the title tree.
    if (!system.empty())
        writer.AddSystem(system);
    return writer.Build({}, true);  // |SYSTEM ends the file
}

TEST_F(HelpFileTest, HelpTitleFromEitherSystemForm) {
    using Records = std::vector<std::pair<std::uint16_t, std::string>>;
    // Record texts that hold a zero are given with their length, because a string made from a
    // plain literal would stop at that zero: "Records Title" is 13 letters, 14 with the zero.
    // Records of type 1 carry the title; types 2 and 3 must be passed over.
    struct Case {
        const char* name;
        std::string system;
        std::string title;
    } cases[] = {
        {"header", test::SystemWithHeaderTitle("Help Title"), "Help Title"},
        {"header cut at 32", test::SystemWithHeaderTitle(std::string(40, 'h')), std::string(32, 'h')},
        {"header line feed", test::SystemWithHeaderTitle("First\nSecond"), "First"},
        {"one record", test::SystemWithRecords({{1, std::string("Records Title\0", 14)}}), "Records Title"},
        {"last title record wins",
         test::SystemWithRecords(
             {{1, std::string("Old\0", 4)}, {2, "copyright"}, {1, std::string("New\0", 4)}, {3, "x"}}),
         "New"},
        {"record without zero", test::SystemWithRecords({{1, "NoZero"}}), "NoZero"},
        {"long record cut", test::SystemWithRecords({{1, std::string(600, 't')}}),
         std::string(kMaxHelpTitleLength, 't')},
        {"no title record", test::SystemWithRecords({{2, "copyright"}}), ""},
        {"no records", test::SystemWithRecords(Records{}), ""},
        {"no system", "", ""},
    };
    for (const Case& c : cases) {
        std::string path = Write(SimpleFile(c.system));
        // The preset text shows that the title is overwritten even when the file has none, so a
        // caller does not keep the one from the file before.
        std::string title = "unchanged";
        EXPECT_TRUE(HelpFileMentions(path, "CreateWindow", title)) << c.name;
        EXPECT_EQ(title, c.title) << c.name;
        EXPECT_EQ(ReadHelpIndex(path, "CreateWindow").helpTitle, c.title) << c.name;
    }
}

TEST_F(HelpFileTest, SystemRecordsStayWithinTheUsedSpace) {
    // Both records fit exactly in system.size() bytes. A used space one byte smaller therefore
    // cuts into "Late" and leaves "Good" whole.
    std::string system = test::SystemWithRecords({{1, std::string("Good\0", 5)}, {1, std::string("Late\0", 5)}});
    BuiltHelpFile built = SimpleFile(system);
    // Position of the internal file's own header; the used space is the 32-bit field 4 bytes into
    // it.
    std::uint32_t at = built.files.at("|SYSTEM");
    std::string title;

    // The second record reaches past the used space: only the first is read.
    test::Poke32(built.bytes, at + 4, static_cast<std::uint32_t>(system.size() - 1));
    ASSERT_TRUE(HelpFileMentions(Write(built), "CreateWindow", title));
    EXPECT_EQ(title, "Good");

    // Under 13 bytes of used space there are no records.
    test::Poke32(built.bytes, at + 4, 12);
    ASSERT_TRUE(HelpFileMentions(Write(built), "CreateWindow", title));
    EXPECT_EQ(title, "");

    // A used space far past the file's end stops at the last whole record.
    std::string endless = test::SystemWithRecords({{1, std::string("Only\0", 5)}, {1, std::string(100, 'z')}});
    built = SimpleFile(endless);
    // The file was built anew with other contents, so the offset has to be looked up again.
    at = built.files.at("|SYSTEM");
    // The value lies close to the 32-bit limit, so an end worked out as start plus size in 32 bits
    // would wrap round to a small number.
    test::Poke32(built.bytes, at + 4, 0xFFFFFFF0);
    // The 50 bytes taken off all belong to the 100 z's of the second record, so "Only" stays
    // complete and the z's do not.
    built.bytes.resize(at + test::kInternalHeader + endless.size() - 50);  // cuts the last record
    ASSERT_TRUE(HelpFileMentions(Write(built), "CreateWindow", title));
    EXPECT_EQ(title, "Only");
}

TEST_F(HelpFileTest, FailuresAreReturnedForTheCallerToReport) {
    std::string title;
    // Starts as Ok, so the first check fails unless the call really sets a status.
    HelpIndex::Status status = HelpIndex::Status::Ok;
    EXPECT_FALSE(HelpFileMentions(dir.File("missing.hlp"), "x", title, &status));
    EXPECT_EQ(status, HelpIndex::Status::CannotOpen);

    // On Linux a folder can be opened for reading and fails only when it is read, so it needs a
    // case apart from the missing file.
    EXPECT_FALSE(HelpFileMentions(dir.Path(), "x", title, &status));  // a folder
    EXPECT_EQ(status, HelpIndex::Status::CannotOpen);

    // An empty file, one of three bytes and one with other contents must give the same status; too
    // short is not treated as unreadable.
    for (const std::string& bytes : {std::string(), std::string("?_\x03"), std::string("PK\x03\x04 not a help file")}) {
        EXPECT_FALSE(HelpFileMentions(WriteBytes(bytes), "x", title, &status));
        EXPECT_EQ(status, HelpIndex::Status::NotHelpFile);
    }

    // The file is well formed and has a directory, but no |TTLBTREE in it, which is told apart
    // from not being a help file.
    HlpWriter noTitles;
    noTitles.AddSystem(test::SystemWithHeaderTitle("T"));
    EXPECT_FALSE(HelpFileMentions(Write(noTitles.Build()), "x", title, &status));
    EXPECT_EQ(status, HelpIndex::Status::NoTitleTree);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(HelpFileTest, IndexStatuses) {
    EXPECT_EQ(ReadHelpIndex(dir.File("missing.hlp"), "x").status, HelpIndex::Status::CannotOpen);
    EXPECT_EQ(ReadHelpIndex(WriteBytes("plain text"), "x").status, HelpIndex::Status::NotHelpFile);
    HlpWriter noTitles;
    EXPECT_EQ(ReadHelpIndex(Write(noTitles.Build()), "x").status, HelpIndex::Status::NoTitleTree);
    EXPECT_EQ(HelpIndexProblem(HelpIndex::Status::NoTitleTree), "Can't locate |TTLBTREE file");
    EXPECT_EQ(HelpIndexProblem(HelpIndex::Status::CannotOpen), "can't open file");
    // Ok gives an empty text, while NotHelpFile has a text whose wording is left open here.
    EXPECT_TRUE(HelpIndexProblem(HelpIndex::Status::Ok).empty());
    EXPECT_FALSE(HelpIndexProblem(HelpIndex::Status::NotHelpFile).empty());
    EXPECT_TRUE(ui.messages.empty());  // the index reports, the caller shows
}

TEST_F(HelpFileTest, IndexListsMatchingTitlesInOrder) {
    HlpWriter writer;
    // One title to a leaf, with the leaves out of page order: the titles come out in order only if
    // the links between leaves are followed. "MyCreateWindow" drops out because the word sits
    // inside a longer one.
    writer.AddTitles({"CreateWindowEx", "MyCreateWindow", "Other", "The CreateWindow function"}, {1, 2, true});
    writer.AddSystem(test::SystemWithHeaderTitle("SDK"));
    HelpIndex index = ReadHelpIndex(Write(writer.Build()), "CreateWindow");
    EXPECT_EQ(index.helpTitle, "SDK");
    EXPECT_EQ(index.topics, (std::vector<std::string>{"CreateWindowEx", "The CreateWindow function"}));
}

// Damaged files: each gives "not found" (or the missing-tree message), never more.
class DamagedHelpFileTest : public HelpFileTest {
protected:
    // Two-level trees on both sides, so every kind of page is present; the directory
    // comes first and the title tree last. Directory leaves: |F0 |F1, |F2 |F3,
    // |SYSTEM |TTLBTREE; title leaves: 20, 20, 20 and 1 titles, the last one the match.
    BuiltHelpFile Good() {
        // The tests below count on this layout: title leaves are pages 0 to 3 with the match on
        // page 3, and |TTLBTREE is on directory leaf 2. Changing a number here means changing
        // their offsets too.
        HlpWriter writer;
        for (int i = 0; i < 4; ++i)
            writer.AddFile("|F" + std::to_string(i), "data");
        writer.AddSystem(test::SystemWithHeaderTitle("Title"));
        writer.AddTitles(ManyTitles(60, "The CreateWindow function"), {20, 1000, false});
        return writer.Build({2, 1000, false}, true);
    }
    // Gives the position of page 0 of the title tree, past the internal file's header and the
    // tree's header. Page n lies n * kTitlePage bytes further on.
    std::size_t TitlePages(const BuiltHelpFile& built) {
        return built.files.at("|TTLBTREE") + test::kInternalHeader + test::kTreeHeader;
    }
    std::size_t DirectoryPages(const BuiltHelpFile& built) {
        return built.directory + test::kInternalHeader + test::kTreeHeader;
    }
    // Runs both readers over the same damaged bytes and returns what HelpFileMentions found. A
    // status of CannotOpen would mean that damage was mistaken for an absent file.
    bool Mentions(const std::string& bytes) {
        std::string title;
        HelpIndex::Status status = HelpIndex::Status::Ok;
        bool found = HelpFileMentions(WriteBytes(bytes), "CreateWindow", title, &status);
        EXPECT_NE(status, HelpIndex::Status::CannotOpen);  // the file is there, however damaged
        EXPECT_TRUE(ui.messages.empty());
        // Reads the RAW.HLP that WriteBytes has just written. The result is dropped, since what
        // matters is that the call returns.
        ReadHelpIndex(dir.File("RAW.HLP"), "Topic");
        return found;
    }
};

// The control for the tests below: if the intact file were not found either, their expected false
// would prove nothing about damage.
TEST_F(DamagedHelpFileTest, TheUndamagedFileIsFound) { EXPECT_TRUE(Mentions(Good().bytes)); }

TEST_F(DamagedHelpFileTest, EveryTruncation) {
    BuiltHelpFile built = Good();
    const std::string& bytes = built.bytes;
    // The title has 25 letters and its closing zero makes 26, so matchEnd is the smallest size
    // that keeps the match complete.
    std::size_t matchEnd = bytes.find("The CreateWindow function") + 26;
    // Steps of 5 save time and still make the cuts fall at changing places within the 2-byte and
    // 4-byte fields.
    for (std::size_t size = 0; size < bytes.size(); size += 5) {
        bool found = Mentions(bytes.substr(0, size));
        // Below matchEnd the word must not be found; from there on either answer is accepted, as
        // the cut may or may not hurt the rest.
        EXPECT_TRUE(!found || size >= matchEnd) << size;
        EXPECT_TRUE(!found || size > TitlePages(built)) << size;
    }
}

TEST_F(DamagedHelpFileTest, OffsetsPastTheEnd) {
    BuiltHelpFile built = Good();
    // The field at 4 holds the directory's position. One value lies far past the end, the other
    // three bytes before it, where a header can start but not fit.
    struct Case {
        const char* name;
        std::size_t at;
        std::uint32_t value;
    } cases[] = {
        {"directory", 4, 0xFFFFFF00},
        {"directory just before end", 4, static_cast<std::uint32_t>(built.bytes.size() - 3)},
    };
    for (const Case& c : cases) {
        std::string bytes = built.bytes;
        test::Poke32(bytes, c.at, c.value);
        EXPECT_FALSE(Mentions(bytes)) << c.name;
    }
}

TEST_F(DamagedHelpFileTest, TitleTreeFoundThroughAnOffsetToNowhere) {
    HlpWriter writer;
    writer.AddTitles({"CreateWindow"});
    BuiltHelpFile built = writer.Build();
    std::string bytes = built.bytes;
    // The directory's only leaf holds "|TTLBTREE\0" and its offset.
    std::size_t offsetField = DirectoryPages(built) + 8 + 10;
    ASSERT_EQ(bytes.substr(offsetField - 10, 10), std::string("|TTLBTREE\0", 10));
    // The first two values point past the last byte. 0 and 3 point into the file, where there are
    // bytes to read but no title tree begins.
    for (std::uint32_t value : {0xFFFFFFFFu, static_cast<std::uint32_t>(bytes.size()), 0u, 3u}) {
        test::Poke32(bytes, offsetField, value);
        EXPECT_FALSE(Mentions(bytes)) << value;
    }
}

TEST_F(DamagedHelpFileTest, LevelCountsAndRootPages) {
    BuiltHelpFile built = Good();
    // The directory is a tree with the same header as the title tree, so the same damage is
    // applied to both.
    std::size_t trees[] = {built.directory, built.files.at("|TTLBTREE")};
    for (std::size_t tree : trees) {
        std::size_t header = tree + test::kInternalHeader;
        // The intact trees have two levels. The stated counts are far higher, and 0xFFFF would be
        // -1 if read as a signed number.
        for (int levels : {1000, 18, 0xFFFF}) {
            // A fresh copy for each value keeps one piece of damage from hiding the effect of the
            // next.
            std::string bytes = built.bytes;
            test::Poke16(bytes, header + 32, static_cast<std::uint16_t>(levels));
            EXPECT_FALSE(Mentions(bytes)) << tree << " levels " << levels;
        }
        // All three page numbers lie past the few pages these trees have; the title tree, for one,
        // has four leaves and a root.
        for (int root : {0xFFFF, 0x7FFF, 500}) {
            std::string bytes = built.bytes;
            test::Poke16(bytes, header + 26, static_cast<std::uint16_t>(root));
            EXPECT_FALSE(Mentions(bytes)) << tree << " root " << root;
        }
    }
}

TEST_F(DamagedHelpFileTest, PageLoopsEnd) {
    BuiltHelpFile built = Good();
    std::size_t pages = TitlePages(built);
    std::size_t leafCount = 4;  // 61 titles, 20 to a leaf
    // Each leaf's next link pointing back to the first: the walk visits each page once.
    for (std::size_t leaf = 0; leaf < leafCount; ++leaf) {
        std::string bytes = built.bytes;
        test::Poke16(bytes, pages + leaf * test::kTitlePage + 6, 0);
        // With leaf 1 changed, the walk goes 0, 1 and back to 0, and ends without reaching leaf 3.
        // With leaf 3 changed, the match has been read before the bad link is followed, so it is
        // still found.
        EXPECT_EQ(Mentions(bytes), leaf == leafCount - 1) << leaf;
    }
    // An index page that is its own first child, with a deep level count.
    std::string bytes = built.bytes;
    // The leaves are pages 0 to 3, so the root is page 4. Once it names itself as first child, a
    // descent stays on page 4 however many levels are stated.
    std::size_t root = leafCount;
    test::Poke16(bytes, pages + root * test::kTitlePage + 4, static_cast<std::uint16_t>(root));
    test::Poke16(bytes, built.files.at("|TTLBTREE") + test::kInternalHeader + 32, 17);
    EXPECT_FALSE(Mentions(bytes));
}

TEST_F(DamagedHelpFileTest, EntriesThatDoNotFitTheirPage) {
    BuiltHelpFile built = Good();
    // The last of the four title leaves holds only "The CreateWindow function".
    std::size_t lastLeaf = TitlePages(built) + 3 * test::kTitlePage;
    // The sum is 8 bytes of leaf header, 4 bytes in front of the title and 26 for the title with
    // its zero, which gives the first unused byte of the page.
    std::size_t entriesEnd = lastLeaf + 8 + 4 + 26;
    ASSERT_EQ(built.bytes.substr(entriesEnd - 26, 26), std::string("The CreateWindow function\0", 26));

    // A count far beyond the entries present, the rest of the page filled without a zero:
    // the entries before still count, the unterminated one does not.
    std::string bytes = built.bytes;
    test::Poke16(bytes, lastLeaf + 2, 0xFFFF);
    std::fill(bytes.begin() + static_cast<long>(entriesEnd),
              bytes.begin() + static_cast<long>(lastLeaf + test::kTitlePage), 'C');
    EXPECT_TRUE(Mentions(bytes));
    // The title starts 26 bytes before entriesEnd and "The " takes 4, so this is the C of
    // CreateWindow. With it in lower case, the real match is gone.
    bytes[entriesEnd - 22] = 'c';  // "The createWindow function" no longer counts
    // Four bytes and the 12 letters of the word replace 16 fill bytes, so the page keeps its
    // length. The fake entry would match if its missing zero were ignored.
    bytes.replace(entriesEnd, 16, std::string(4, '\x01') + "CreateWindow");
    EXPECT_FALSE(Mentions(bytes));  // "CreateWindowCCC..." runs to the page's end

    // The same for a directory name that runs to the end of its page.
    bytes = built.bytes;
    // Leaf 2 is the one that holds |SYSTEM and |TTLBTREE. Filling it to its end wipes out both
    // names, so the title tree can no longer be looked up.
    std::size_t dirLeaf = DirectoryPages(built) + 2 * test::kDirectoryPage;
    ASSERT_EQ(bytes.substr(dirLeaf + 8, 8), std::string("|SYSTEM\0", 8));
    test::Poke16(bytes, dirLeaf + 2, 0xFFFF);
    std::fill(bytes.begin() + static_cast<long>(dirLeaf + 8),
              bytes.begin() + static_cast<long>(dirLeaf + test::kDirectoryPage), '|');
    EXPECT_FALSE(Mentions(bytes));
}

TEST_F(DamagedHelpFileTest, RandomDamageIsSurvived) {
    std::string good = Good().bytes;
    // The fixed seed repeats the same damage from run to run, so a failing round can be
    // reproduced.
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::size_t> position(0, good.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        // Writes 1 to 16 bytes: round 0 writes one, round 15 sixteen, round 16 one again. A
        // position may come up twice or get its old value back, so fewer may really differ.
        for (int flips = 0; flips < 1 + round % 16; ++flips)
            bytes[position(random)] = static_cast<char>(byte(random));
        Mentions(bytes);  // checks that only the missing-tree message was shown
    }
}

}  // namespace
}  // namespace lum
