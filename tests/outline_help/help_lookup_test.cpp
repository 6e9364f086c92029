#include "outline_help/help_lookup.h"

#include <gtest/gtest.h>

#include "outline_help/hlp_writer.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

TEST(HelpLookup, DocumentExtension) {
    struct Case { const char* path; const char* extension; } cases[] = {
        {"/src/TEST.c", "c"}, {"/src/a.tar.gz", "gz"}, {"/src/Makefile", ""},
        {"/src/v1.2/Makefile", ""}, {"/src/x.", ""}, {"", ""}, {"notes.TXT", "TXT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentExtension(c.path), c.extension) << c.path;
}

TEST(HelpLookup, SplitHelpFiles) {
    struct Case { const char* files; std::vector<std::string> names; } cases[] = {
        {"", {}},
        {"A.HLP", {"A.HLP"}},
        {"A.HLP;B.HLP", {"A.HLP", "B.HLP"}},
        {"A.HLP; B.HLP ;", {"A.HLP", "B.HLP"}},
        {";;", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitHelpFiles(c.files), c.names) << c.files;
}

class HelpLookupTest : public ::testing::Test {
protected:
    // A help file with the given help title and topic titles.
    std::string HelpFile(const std::string& name, const std::string& title,
                         const std::vector<std::string>& topics) {
        test::HlpWriter writer;
        writer.AddTitles(topics);
        writer.AddSystem(test::SystemWithHeaderTitle(title));
        std::string path = dir.File(name);
        test::WriteFileBytes(path, writer.Build().bytes);
        return path;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : ui.messages)
            texts.push_back(m.text);
        return texts;
    }

    test::TempDir dir;
    test::RecordingUi ui;
    Profile profile{dir.File("LUM.INI")};
};

TEST_F(HelpLookupTest, ExtensionKeyThenDefault) {
    profile.WriteString("Help", "C", "c.hlp");
    profile.WriteString("Help", "*", "default.hlp");
    EXPECT_EQ(HelpFilesFor(profile, "/src/TEST.c"), "c.hlp");
    EXPECT_EQ(HelpFilesFor(profile, "/src/TEST.C"), "c.hlp");
    EXPECT_EQ(HelpFilesFor(profile, "/doc/notes.txt"), "default.hlp");
    EXPECT_EQ(HelpFilesFor(profile, "/src/Makefile"), "default.hlp");
    profile.WriteString("Help", "TXT", "");
    EXPECT_EQ(HelpFilesFor(profile, "/doc/notes.txt"), "default.hlp");
}

TEST_F(HelpLookupTest, OneHelpFileOpensWithoutBeingRead) {
    profile.WriteString("Help", "C", "A.HLP");  // does not even exist
    HelpLookup lookup = LookUpHelp(profile, "/src/main.c", "printf");
    EXPECT_EQ(lookup.m_action, HelpLookup::Action::OpenViewer);
    EXPECT_EQ(lookup.m_file, "A.HLP");
    EXPECT_EQ(lookup.m_word, "printf");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(HelpLookupTest, NoHelpFilesShowsTheMessage) {
    HelpLookup lookup = LookUpHelp(profile, "/doc/notes.txt", "word");
    EXPECT_EQ(lookup.m_action, HelpLookup::Action::None);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "There are no help files defined for this extension, nor are\n"
              "there any default help files specified. Please use \"Helpfiles...\"\n"
              "from the Options menu to define help files.");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
}

TEST_F(HelpLookupTest, NoWordOrTooLongASelectionDoesNothing) {
    for (const std::string& word : {std::string(), std::string(201, 'w')}) {
        HelpLookup lookup = LookUpHelp(profile, "/doc/notes.txt", word);
        EXPECT_EQ(lookup.m_action, HelpLookup::Action::None);
    }
    EXPECT_TRUE(ui.messages.empty());
    profile.WriteString("Help", "*", "A.HLP");
    EXPECT_EQ(LookUpHelp(profile, "/x.txt", std::string(200, 'w')).m_action,
              HelpLookup::Action::OpenViewer);
}

TEST_F(HelpLookupTest, SeveralFilesAreSearched) {
    std::string a = HelpFile("A.HLP", "Title A", {"Alpha", "Shared topic"});
    std::string b = HelpFile("B.HLP", "Title B", {"Beta", "Shared topic", "CreateWindowEx"});
    profile.WriteString("Help", "C", a + ";" + b);

    HelpLookup onlyB = LookUpHelp(profile, "/src/x.c", "CreateWindow");
    EXPECT_EQ(onlyB.m_action, HelpLookup::Action::OpenViewer);
    EXPECT_EQ(onlyB.m_file, b);

    HelpLookup both = LookUpHelp(profile, "/src/x.c", "Shared");
    EXPECT_EQ(both.m_action, HelpLookup::Action::Choose);
    EXPECT_EQ(both.m_helpFiles, (std::vector<std::string>{a, b}));
    EXPECT_EQ(both.m_helpTitles, (std::vector<std::string>{"Title A", "Title B"}));

    HelpLookup none = LookUpHelp(profile, "/src/x.c", "Gamma");
    EXPECT_EQ(none.m_action, HelpLookup::Action::None);
    EXPECT_EQ(Texts(), std::vector<std::string>{"No help found for Gamma"});
}

TEST_F(HelpLookupTest, BadFilesAreReportedAndTheSearchGoesOn) {
    std::string good = HelpFile("GOOD.HLP", "Good", {"Target"});
    std::string text = dir.File("TEXT.HLP");
    test::WriteFileBytes(text, "not a help file at all");
    test::HlpWriter noTree;
    std::string empty = dir.File("EMPTY.HLP");
    test::WriteFileBytes(empty, noTree.Build().bytes);

    HelpLookup lookup = SearchHelpFiles("Target", dir.File("MISSING.HLP") + ";" + text + ";" + empty + ";" + good);
    EXPECT_EQ(lookup.m_action, HelpLookup::Action::OpenViewer);
    EXPECT_EQ(lookup.m_file, good);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"can't open file", "Can't locate |TTLBTREE file"}));
}

}  // namespace
}  // namespace lum
