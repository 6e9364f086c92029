/*
 * Pins down how Profile reads and rewrites an INI file, mostly by comparing the file's bytes
 * before and after a write. Lookups ignore case and fall back to the caller's default, while
 * writes touch only the line concerned and keep the rest, line ends and damaged parts included. A
 * write goes to disk at once unless a Batch is open, in which case it waits for the end of the
 * batch. The last tests take away permissions or put a folder in the way, and expect a failed
 * write to leave what was there.
 */
#include "settings/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

class ProfileTest : public ::testing::Test {
protected:
    // Has to come before path, which is made from it.
    test::TempDir dir;
    std::string path = dir.File("LUM.INI");
};

TEST_F(ProfileTest, MissingFileReadsDefaults) {
    Profile profile(path);
    EXPECT_EQ(profile.GetString("Options", "Fontname", "Fixedsys"), "Fixedsys");
    EXPECT_EQ(profile.GetInt("Options", "TabLength", 8), 8);
    EXPECT_TRUE(profile.KeyNames("Options").empty());
    // Reading must not create the file.
    EXPECT_FALSE(test::FileExists(path));
}

TEST_F(ProfileTest, NamesCompareWithoutCaseAndValuesAreTrimmed) {
    WriteFileBytes(path, "[Options]\nTabLength = 4 \n[settings]\nSaveDeskTop=0\n");
    Profile profile(path);
    // The section and the key are both spelt differently from the file, and the blanks around the
    // equals sign and after the 4 belong to neither the key nor the value.
    EXPECT_EQ(profile.GetInt("OPTIONS", "tablength", 8), 4);
    EXPECT_EQ(profile.GetInt("Settings", "SaveDesktop", 1), 0);
}

TEST_F(ProfileTest, IntegersReadTheirSignAndLeadingDigits) {
    // The default of 5 is not expected in any row, because the key is there: a value without
    // leading digits reads as 0. Numbers too big for an int stop at its limits. The lowest int is
    // written as a subtraction because 2147483648 does not fit an int literal.
    struct Case {
        const char* value;
        int expected;
    } cases[] = {
        {"-12", -12},
        {"+7", 7},
        {"42abc", 42},
        {"abc", 0},
        {"", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        WriteFileBytes(path, std::string("[A]\nk=") + c.value + "\n");
        Profile profile(path);
        EXPECT_EQ(profile.GetInt("A", "k", 5), c.expected) << c.value;
    }
}

TEST_F(ProfileTest, WriteReplacesInPlaceAndKeepsOtherLines) {
    const std::string before = "; my comment\r\n[Options]\r\nAutoIndent=1\r\nTabLength=8\r\n\r\n[Other]\r\nx=1\r\n";
    WriteFileBytes(path, before);
    Profile profile(path);
    // The line takes the caller's spelling of the key, but the section header keeps the one in the
    // file.
    ASSERT_TRUE(profile.WriteInt("options", "TABLENGTH", 4));
    EXPECT_EQ(ReadFileBytes(path),
              "; my comment\r\n[Options]\r\nAutoIndent=1\r\nTABLENGTH=4\r\n\r\n[Other]\r\nx=1\r\n");
    // A new key goes after the last key of its section and before the blank line that parts it
    // from the next one. It also takes the carriage return that the file's other lines have.
    ASSERT_TRUE(profile.WriteString("Options", "Fontname", "Courier New"));
    EXPECT_EQ(ReadFileBytes(path),
              "; my comment\r\n[Options]\r\nAutoIndent=1\r\nTABLENGTH=4\r\n"
              "Fontname=Courier New\r\n\r\n[Other]\r\nx=1\r\n");
}

TEST_F(ProfileTest, NewSectionGoesAtTheEndEvenWithoutTrailingLineFeed) {
    WriteFileBytes(path, "[A]\nk=1");
    Profile profile(path);
    // The unfinished last line first gets its line feed, or the new header would be joined to k=1.
    // Then a blank line parts the two sections.
    ASSERT_TRUE(profile.WriteInt("Options", "Fontheight", -12));
    EXPECT_EQ(ReadFileBytes(path), "[A]\nk=1\n\n[Options]\nFontheight=-12\n");
    // The key has to go into [A], although that is no longer the last section of the file.
    ASSERT_TRUE(profile.WriteInt("A", "j", 2));
    EXPECT_EQ(ReadFileBytes(path), "[A]\nk=1\nj=2\n\n[Options]\nFontheight=-12\n");
}

TEST_F(ProfileTest, DeleteKeyAndSectionAndEnumerateKeys) {
    WriteFileBytes(path, "[Tools]\nName0=cc\nPath0=/usr/bin/cc\n[Keep]\na=b\n");
    Profile profile(path);
    // Names come in the order of the file and with its spelling.
    EXPECT_EQ(profile.KeyNames("tools"), (std::vector<std::string>{"Name0", "Path0"}));
    ASSERT_TRUE(profile.DeleteKey("Tools", "name0"));
    EXPECT_EQ(profile.KeyNames("Tools"), (std::vector<std::string>{"Path0"}));
    // The header goes together with the keys below it, and [Keep] moves up to the start of the
    // file.
    ASSERT_TRUE(profile.DeleteSection("TOOLS"));
    EXPECT_EQ(ReadFileBytes(path), "[Keep]\na=b\n");
    EXPECT_FALSE(profile.HasSection("Tools"));
}

TEST_F(ProfileTest, ValuesCannotAddLinesAndBadKeysAreRefused) {
    Profile profile(path);
    // The value is cut at its first line feed. Written as it is, the rest would become a section
    // of its own.
    ASSERT_TRUE(profile.WriteString("Search", "0", "needle\n[Evil]\nx=1"));
    EXPECT_EQ(profile.GetString("Search", "0"), "needle");
    EXPECT_FALSE(profile.HasSection("Evil"));
    // The line a=b=v would read back as key a with the value b=v, and a line feed in the key would
    // split it over two lines.
    EXPECT_FALSE(profile.WriteString("Search", "a=b", "v"));
    EXPECT_FALSE(profile.WriteString("Search", "a\nb", "v"));
    // Keys that would read back as a section header or a comment: the file stays as it was.
    ASSERT_TRUE(profile.WriteString("Search", "1", "kept"));
    const std::string before = ReadFileBytes(path);
    // The forms with blanks are here because names are trimmed on reading: " [ Tips ] " would
    // still be taken for a header.
    for (const char* key : {"[Tips]", " [ Tips ] ", ";note", "  ;"}) {
        EXPECT_FALSE(profile.WriteString("Search", key, "v")) << key;
        EXPECT_EQ(ReadFileBytes(path), before) << key;
    }
    // A new Profile reads the file again, so the check does not rest on what the first one holds
    // in memory.
    EXPECT_FALSE(Profile(path).HasSection("Tips"));
    EXPECT_EQ(Profile(path).GetString("Search", "1"), "kept");
}

// A value can never be written with a carriage return in it, so one read from a file ends
// there too (one right after the equals sign is a blank before the value): what is read
// writes back unchanged.
TEST_F(ProfileTest, CarriageReturnInsideALineEndsTheValue) {
    // In the second row the cut leaves "a " and the blank then goes too. In the third the front
    // has to be trimmed before the cut, or the value would come out empty instead of "hidden".
    struct Case {
        const char* line;
        const char* value;
    } cases[] = {
        {"k=make\rmore", "make"},
        {"k=a \r b", "a"},
        {"k=\rhidden", "hidden"},
        {"k=plain\r", "plain"},
    };
    for (const Case& c : cases) {
        WriteFileBytes(path, std::string("[S]\n") + c.line + "\n");
        Profile profile(path);
        const std::string value = profile.GetString("S", "k", "none");
        EXPECT_EQ(value, c.value) << c.line;
        // Writes back exactly what was read. If reading let a carriage return through, the write
        // would change the value and the next line would show it.
        ASSERT_TRUE(profile.WriteString("S", "k", value));
        EXPECT_EQ(Profile(path).GetString("S", "k", "none"), value) << c.line;
    }
}

TEST_F(ProfileTest, DamagedFileKeepsUntouchedBytes) {
    std::string binary("[Bin]\n\x01\x02\xff\x00zz=\x80\n", 13);
    std::string longLine(3 * 1024 * 1024, 'x');
    std::string before = binary + longLine + "\n[Options]\nTabLength=8";
    WriteFileBytes(path, before);
    Profile profile(path);
    // The section has to be found behind bytes that are no text and a single line of 3 MB.
    EXPECT_EQ(profile.GetInt("Options", "TabLength", 1), 8);
    ASSERT_TRUE(profile.WriteInt("Options", "TabLength", 3));
    // The last line had no line feed, and replacing its value does not add one.
    EXPECT_EQ(ReadFileBytes(path), binary + longLine + "\n[Options]\nTabLength=3");
}

TEST_F(ProfileTest, SeesChangesMadeByOthers) {
    Profile profile(path);
    EXPECT_EQ(profile.GetInt("A", "k", 0), 0);
    WriteFileBytes(path, "[A]\nk=5\nsomething longer to change the size\n");
    // The same object has already looked for the file and found none, so it has to notice the new
    // file instead of answering from what it knew.
    EXPECT_EQ(profile.GetInt("A", "k", 0), 5);
}

TEST_F(ProfileTest, BatchWritesOnceAtTheEnd) {
    Profile profile(path);
    {
        // The inner block matters: the waiting changes are written when the batch goes out of
        // scope, and the bytes are checked after that.
        Profile::Batch batch(profile);
        profile.WriteInt("A", "x", 1);
        profile.WriteInt("A", "y", 2);
        EXPECT_FALSE(test::FileExists(path));
        // Reads through the profile already see the waiting values, although there is no file yet.
        EXPECT_EQ(profile.GetInt("A", "y", 0), 2);
    }
    EXPECT_EQ(ReadFileBytes(path), "[A]\nx=1\ny=2\n");
}

TEST_F(ProfileTest, MissingFolderIsCreated) {
    Profile profile(dir.File("a/b/LUM.INI"));
    // Neither a nor a/b exists, so more than one level has to be made.
    ASSERT_TRUE(profile.WriteInt("A", "x", 1));
    EXPECT_EQ(ReadFileBytes(dir.File("a/b/LUM.INI")), "[A]\nx=1\n");
}

TEST_F(ProfileTest, UnwritableFolderFailsAndKeepsTheFile) {
    // Permission bits do not hold root back, so the refusal can only be seen as an ordinary user.
    // The file is written before the folder is closed; mode 0500 still lets it be read.
    test::OrdinaryUser user(dir.Path());
    WriteFileBytes(path, "[A]\nx=1\n");
    ::chmod(dir.Path().c_str(), 0500);
    Profile profile(path);
    EXPECT_FALSE(profile.WriteInt("A", "x", 2));
    // The refused 2 must not stay behind in memory, or the profile would report a value that is
    // not on disk.
    EXPECT_EQ(profile.GetInt("A", "x", 0), 1);
    ::chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(ReadFileBytes(path), "[A]\nx=1\n");
}

TEST_F(ProfileTest, WriteFailsWhenTheTargetCannotBeReplaced) {
    // A folder in place of the file: the rename must fail and nothing may be lost.
    Profile profile(dir.File("sub"));
    test::WriteFileBytes(dir.File("other"), "");
    ::mkdir(dir.File("sub").c_str(), 0700);
    // A file inside the folder shows that its contents survive the failed write as well.
    test::WriteFileBytes(dir.File("sub/keep"), "data");
    EXPECT_FALSE(profile.WriteInt("A", "x", 2));
    EXPECT_EQ(ReadFileBytes(dir.File("sub/keep")), "data");
}

TEST_F(ProfileTest, FolderThatCannotHoldFilesFailsCleanly) {
    // Nobody, root included, can create files under /proc.
    Profile profile("/proc/self/lum-test/LUM.INI");
    EXPECT_FALSE(profile.WriteInt("A", "x", 2));
    // The caller's default comes back, not the 2 that could not be written.
    EXPECT_EQ(profile.GetInt("A", "x", 7), 7);
}

TEST_F(ProfileTest, UnreadableFileIsNeverOverwritten) {
    test::OrdinaryUser user(dir.Path());
    WriteFileBytes(path, "[A]\nx=1\n");
    ::chmod(path.c_str(), 0200);
    Profile profile(path);
    // Mode 0200 allows writing but not reading. If the profile took such a file for an empty one,
    // this write would replace it with [B] alone and x=1 would be lost.
    EXPECT_FALSE(profile.WriteInt("B", "y", 2));
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(ReadFileBytes(path), "[A]\nx=1\n");
}

}  // namespace
}  // namespace lum
