/*
 * Exercises a tip-of-the-day reader that keeps its place between runs as a byte offset, LastPos,
 * in the profile. Each test writes a small tip file into a temporary folder, reads tips through
 * the shared profile and compares both the texts and the stored offset. Since the offset outlives
 * a read, cases that share a profile have to reset or overwrite it first.
 */
#include "frame/tips.h"

#include <gtest/gtest.h>

#include "settings/profile.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

class TipsTest : public ::testing::Test {
protected:
    // The tips shown by count successive reads, starting from the profile as it is.
    std::vector<std::string> Sequence(int count) {
        std::vector<std::string> tips;
        for (int i = 0; i < count; ++i) {
            // The marker shows that a read really assigned the tip: an empty file must give "",
            // not leave "unset" behind.
            std::string tip = "unset";
            EXPECT_TRUE(ReadNextTip(tipFile, profile, tip));
            tips.push_back(tip);
        }
        return tips;
    }

    int LastPos() const { return profile.GetInt("Tips", "LastPos", -99); }

    // Must stay the first member: tipFile and profile are built from its path, and members are
    // initialised in order of declaration.
    test::TempDir dir;
    std::string tipFile = TipFilePath(dir.Path());
    Profile profile{dir.File("LUM.INI")};
};

using Tips = std::vector<std::string>;

TEST_F(TipsTest, FileNameInTheDataFolder) {
    EXPECT_EQ(TipFilePath("/usr/share/lum"), "/usr/share/lum/LUM.TIP");
    EXPECT_EQ(TipFilePath("/usr/share/lum/"), "/usr/share/lum/LUM.TIP");
    EXPECT_EQ(tipFile, dir.Path() + "/LUM.TIP");
}

TEST_F(TipsTest, EachReadShowsTheNextTipAndWraps) {
    test::WriteFileBytes(tipFile, "A\nB\nC\n");
    std::string tip;
    ASSERT_TRUE(ReadNextTip(tipFile, profile, tip));
    EXPECT_EQ(tip, "A");
    EXPECT_EQ(LastPos(), 2);
    // the next start reads the profile afresh
    Profile again(profile.Path());
    ASSERT_TRUE(ReadNextTip(tipFile, again, tip));
    EXPECT_EQ(tip, "B");
    // The third tip follows although another Profile object did the second read, so the position
    // passes between them through the file. Offsets run 6 after C, 2 after A, 4 after B.
    EXPECT_EQ(Sequence(3), (Tips{"C", "A", "B"}));
    EXPECT_EQ(LastPos(), 4);
}

TEST_F(TipsTest, FileShapes) {
    const std::string longLine(2000, 'L');
    struct Case {
        std::string bytes;
        Tips expected;
    } cases[] = {
        {"A\nB\nC", {"A", "B", "C", "A"}},  // last line without line feed
        {"A\r\nB\r\n", {"A", "B", "A"}},
        {"A\n\n\nB\n\n", {"A", "B", "A"}},  // empty lines are no tips
        {"First line|Second line\n|x|\n", {"First line\nSecond line", "\nx\n"}},
        {"", {"", ""}},
        {"\n\r\n\n", {"", ""}},
        {longLine + "\nB\n", {std::string(kMaxTipLength, 'L'), "B", std::string(kMaxTipLength, 'L')}},
        {std::string("bi\0n\xff\n", 6), {std::string("bi\0n\xff", 5)}},
    };
    for (const Case& c : cases) {
        test::WriteFileBytes(tipFile, c.bytes);
        // Without this the position left by the previous case would decide where reading starts in
        // the new file.
        profile.DeleteSection("Tips");
        EXPECT_EQ(Sequence(static_cast<int>(c.expected.size())), c.expected) << c.bytes.substr(0, 20);
    }
}

TEST_F(TipsTest, StoredPositionsThatNoLongerFit) {
    // "Alpha" takes bytes 0 to 4 and "Beta" starts at 6. The file is 11 bytes long, so 11 and
    // anything outside it starts over at "Alpha".
    struct Case {
        int lastPos;
        const char* expected;
    } cases[] = {
        {0, "Alpha"},  {6, "Beta"},    {3, "Beta"},  // inside "Alpha": on to the next line
        {11, "Alpha"}, {500, "Alpha"}, {-7, "Alpha"},
    };
    test::WriteFileBytes(tipFile, "Alpha\nBeta\n");
    for (const Case& c : cases) {
        profile.WriteInt("Tips", "LastPos", c.lastPos);
        EXPECT_EQ(Sequence(1), Tips{c.expected}) << c.lastPos;
    }
}

TEST_F(TipsTest, UnreadableFileLeavesTipAndProfileAlone) {
    // A folder exists but has no lines to read, so it must fail just like a missing file.
    for (const std::string& file : {dir.File("missing.tip"), dir.Path()}) {
        std::string tip = "previous";
        EXPECT_FALSE(ReadNextTip(file, profile, tip));
        EXPECT_EQ(tip, "previous");
        EXPECT_FALSE(profile.HasSection("Tips"));
    }
}

TEST_F(TipsTest, ShowSwitch) {
    EXPECT_TRUE(TipsShownAtStartup(profile));
    ASSERT_TRUE(DisableTipsAtStartup(profile));
    // A new Profile on the same path proves that the switch reached the disk.
    EXPECT_FALSE(TipsShownAtStartup(Profile(profile.Path())));
    EXPECT_EQ(test::ReadFileBytes(profile.Path()), "[Tips]\nShow=0\n");
}

}  // namespace
}  // namespace lum
