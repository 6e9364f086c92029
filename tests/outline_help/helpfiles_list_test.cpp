/*
 * Checks the editing of help file lists, from the semicolon-separated value of one extension up to
 * the whole [Help] section. The fixture tests write the raw bytes of an INI file, load it into the
 * list, edit the list in memory and look at the entries or at the bytes after Store. Edits reach
 * the profile through Store alone.
 */
#include "outline_help/helpfiles_list.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lum {
namespace {

// An index past the last name leaves the value as it is. In "A;;B" the empty text between the
// semicolons counts as name 1, so removing it gives "A;B".
TEST(HelpFileValue, RemovingANameTakesOneSemicolon) {
    struct Case {
        const char* value;
        std::size_t index;
        const char* rest;
    } cases[] = {
        {"A.HLP;B.HLP", 0, "B.HLP"},
        {"A.HLP;B.HLP", 1, "A.HLP"},
        {"A.HLP;B.HLP;C.HLP", 1, "A.HLP;C.HLP"},
        {"A.HLP", 0, ""},
        {"A.HLP", 1, "A.HLP"},
        {"", 0, ""},
        {"A;;B", 1, "A;B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoveHelpFileAt(c.value, c.index), c.rest) << c.value << " " << c.index;
}

TEST(HelpFileValue, ItemsAndAppend) {
    EXPECT_TRUE(HelpFileItems("").empty());
    EXPECT_EQ(HelpFileItems("A;B"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(AppendHelpFile("", "A"), "A");
    EXPECT_EQ(AppendHelpFile("A", "B"), "A;B");
}

// The order of the members matters: path is made from dir, and profile opens path.
class HelpfilesListTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.File("LUM.INI");
    Profile profile{path};
    HelpfilesList list;
};

TEST_F(HelpfilesListTest, WithoutAHelpSectionTheDefaultsAreListed) {
    list.Load(profile);
    EXPECT_EQ(list.Entries(),
              (std::vector<std::string>{"C=man:3,2,3p,7", "H=man:3,2,3p,7", "CPP=man:3,2,3p,7", "CC=man:3,2,3p,7",
                                        "CXX=man:3,2,3p,7", "HPP=man:3,2,3p,7", "*=man:1,8,5"}));
    // A section of the user's own, even an empty one, is listed as it is.
    test::WriteFileBytes(path, "[Help]\n");
    list.Load(profile);
    EXPECT_TRUE(list.Entries().empty());
}

// CPP stands before C so that a search by prefix would return the wrong files for "C". Case is
// ignored, but "CP" matches nothing.
TEST_F(HelpfilesListTest, ExtensionsAreFoundByTheirWholeName) {
    test::WriteFileBytes(path, "[Help]\nCPP=cpp.hlp;win.hlp\nC=c.hlp\n*=all.hlp\n");
    list.Load(profile);
    EXPECT_EQ(list.Extensions(), (std::vector<std::string>{"CPP", "C", "*"}));
    EXPECT_EQ(list.FilesOf("C"), std::vector<std::string>{"c.hlp"});
    EXPECT_EQ(list.FilesOf("CPP"), (std::vector<std::string>{"cpp.hlp", "win.hlp"}));
    EXPECT_EQ(list.FilesOf("cpp"), (std::vector<std::string>{"cpp.hlp", "win.hlp"}));
    EXPECT_TRUE(list.FilesOf("CP").empty());
}

// C goes from "a.hlp;b.hlp" to "b.hlp;c.hlp", as the added file joins the end before name 0 is
// removed. New extensions are put in upper case; an empty name or one containing "=" is refused
// with an empty result.
TEST_F(HelpfilesListTest, EditsAndStore) {
    test::WriteFileBytes(path, "[Options]\nx=1\n[Help]\nC=a.hlp;b.hlp\nold=gone.hlp\n[Tail]\ny=2\n");
    list.Load(profile);
    EXPECT_EQ(list.AddExtension("txt", "t.hlp"), "TXT");
    EXPECT_EQ(list.AddExtension("c", "c.hlp"), "C");  // already listed: the file joins it
    EXPECT_TRUE(list.AddFile("TXT", "u.hlp"));
    EXPECT_FALSE(list.AddFile("H", "h.hlp"));
    EXPECT_TRUE(list.RemoveFile("C", 0));
    EXPECT_FALSE(list.RemoveFile("C", 5));
    EXPECT_TRUE(list.RemoveFile("old", 0));
    EXPECT_EQ(list.AddExtension("", "x.hlp"), "");
    EXPECT_EQ(list.AddExtension("a=b", "x.hlp"), "");

    ASSERT_TRUE(list.Store(profile));
    EXPECT_TRUE(list.Entries().empty());
    // An extension that lost its last file keeps its key with an empty value, and the sections
    // around [Help] stay untouched.
    EXPECT_EQ(test::ReadFileBytes(path), "[Options]\nx=1\n[Help]\nC=b.hlp;c.hlp\nold=\nTXT=t.hlp;u.hlp\n[Tail]\ny=2\n");
}

TEST_F(HelpfilesListTest, ClearDropsTheEdits) {
    test::WriteFileBytes(path, "[Help]\nC=a.hlp\n");
    list.Load(profile);
    list.AddExtension("h", "h.hlp");
    list.Clear();
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_EQ(profile.KeyNames("Help"), std::vector<std::string>{"C"});
}

}  // namespace
}  // namespace lum
