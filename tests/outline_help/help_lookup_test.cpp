/*
 * Follows a lookup from a document's name and a word to the action that results. The extension
 * selects a list of sources from the profile's [Help] section, the list is split at ';', and help
 * files and manual sections are searched in that order. One hit opens the viewer or shows the
 * page, several offer a choice, and none gives a message. The fixtures supply a temporary profile,
 * help files from HlpWriter and a set of manual pages.
 */
#include "outline_help/help_lookup.h"

#include <gtest/gtest.h>

#include "outline_help/hlp_writer.h"
#include "outline_help/man_fixture.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

// The extension is what follows the last dot of the last path part: "a.tar.gz" gives "gz", and the
// dot in the folder "v1.2" does not count. A dot at the end gives nothing, and the case is kept as
// written.
TEST(HelpLookup, DocumentExtension) {
    struct Case {
        const char* path;
        const char* extension;
    } cases[] = {
        {"/src/TEST.c", "c"},       {"/src/a.tar.gz", "gz"}, {"/src/Makefile", ""},
        {"/src/v1.2/Makefile", ""}, {"/src/x.", ""},         {"", ""},
        {"notes.TXT", "TXT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentExtension(c.path), c.extension) << c.path;
}

// Spaces round a name are removed and empty pieces dropped, so "A.HLP; B.HLP ;" gives two names
// and ";;" none.
TEST(HelpLookup, SplitHelpFiles) {
    struct Case {
        const char* files;
        std::vector<std::string> names;
    } cases[] = {
        {"", {}},   {"A.HLP", {"A.HLP"}}, {"A.HLP;B.HLP", {"A.HLP", "B.HLP"}}, {"A.HLP; B.HLP ;", {"A.HLP", "B.HLP"}},
        {";;", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitHelpFiles(c.files), c.names) << c.files;
}

// The profile starts without a [Help] section, and a test that wants one writes it. That matters,
// because the built-in defaults apply just as long as the section is absent.
class HelpLookupTest : public ::testing::Test {
protected:
    // A help file with the given help title and topic titles.
    std::string HelpFile(const std::string& name, const std::string& title, const std::vector<std::string>& topics) {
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

    // Must stay declared before profile: members are initialised in this order, and profile takes
    // its path from dir.
    test::TempDir dir;
    test::RecordingUi ui;
    Profile profile{dir.File("LUM.INI")};
};

TEST_F(HelpLookupTest, ExtensionKeyThenDefault) {
    profile.WriteString("Help", "C", "c.hlp");
    profile.WriteString("Help", "*", "default.hlp");
    EXPECT_EQ(HelpFilesFor(profile, "/src/TEST.c"), "c.hlp");
    // The same key C serves "TEST.c" and "TEST.C", so the case of the extension makes no
    // difference.
    EXPECT_EQ(HelpFilesFor(profile, "/src/TEST.C"), "c.hlp");
    EXPECT_EQ(HelpFilesFor(profile, "/doc/notes.txt"), "default.hlp");
    EXPECT_EQ(HelpFilesFor(profile, "/src/Makefile"), "default.hlp");
    // An empty value counts as no entry, so the lookup goes on to "*".
    profile.WriteString("Help", "TXT", "");
    EXPECT_EQ(HelpFilesFor(profile, "/doc/notes.txt"), "default.hlp");
}

TEST_F(HelpLookupTest, OneHelpFileOpensWithoutBeingRead) {
    profile.WriteString("Help", "C", "A.HLP");  // does not even exist
    // With one help file there is nothing to choose between, so its name goes to the viewer
    // unchecked. Had the missing file been read, "can't open file" would be among the messages.
    HelpLookup lookup = LookUpHelp(profile, "/src/main.c", "printf");
    EXPECT_EQ(lookup.action, HelpLookup::Action::OpenViewer);
    EXPECT_EQ(lookup.file, "A.HLP");
    EXPECT_EQ(lookup.word, "printf");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(HelpLookupTest, NoHelpFilesShowsTheMessage) {
    // A [Help] section of the user's own, without the extension and without "*".
    profile.WriteString("Help", "C", "c.hlp");
    // "txt" has no key and there is no "*", yet the manual page defaults stay out because the
    // section exists.
    HelpLookup lookup = LookUpHelp(profile, "/doc/notes.txt", "word");
    EXPECT_EQ(lookup.action, HelpLookup::Action::None);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "There are no help files defined for this extension, nor are\n"
              "there any default help files specified. Please use \"Helpfiles...\"\n"
              "from the Options menu to define help files.");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
}

TEST_F(HelpLookupTest, NoWordOrTooLongASelectionDoesNothing) {
    // An empty word and one of 201 letters are both dropped in silence. The last check shows that
    // 200 letters still pass, so the limit lies between the two.
    for (const std::string& word : {std::string(), std::string(201, 'w')}) {
        HelpLookup lookup = LookUpHelp(profile, "/doc/notes.txt", word);
        EXPECT_EQ(lookup.action, HelpLookup::Action::None);
    }
    EXPECT_TRUE(ui.messages.empty());
    profile.WriteString("Help", "*", "A.HLP");
    EXPECT_EQ(LookUpHelp(profile, "/x.txt", std::string(200, 'w')).action, HelpLookup::Action::OpenViewer);
}

TEST_F(HelpLookupTest, SeveralFilesAreSearched) {
    std::string a = HelpFile("A.HLP", "Title A", {"Alpha", "Shared topic"});
    std::string b = HelpFile("B.HLP", "Title B", {"Beta", "Shared topic", "CreateWindowEx"});
    profile.WriteString("Help", "C", a + ";" + b);

    // B matches because its title "CreateWindowEx" starts with the word. As A has no match, B
    // opens without a choice.
    HelpLookup onlyB = LookUpHelp(profile, "/src/x.c", "CreateWindow");
    EXPECT_EQ(onlyB.action, HelpLookup::Action::OpenViewer);
    EXPECT_EQ(onlyB.file, b);

    HelpLookup both = LookUpHelp(profile, "/src/x.c", "Shared");
    EXPECT_EQ(both.action, HelpLookup::Action::Choose);
    // helpFiles and helpTitles run in parallel in list order, so the same index gives a file and
    // its title.
    EXPECT_EQ(both.helpFiles, (std::vector<std::string>{a, b}));
    EXPECT_EQ(both.helpTitles, (std::vector<std::string>{"Title A", "Title B"}));

    HelpLookup none = LookUpHelp(profile, "/src/x.c", "Gamma");
    EXPECT_EQ(none.action, HelpLookup::Action::None);
    // This is the sole message of the test, so the two successful lookups before it showed none.
    EXPECT_EQ(Texts(), std::vector<std::string>{"No help found for Gamma"});
}

TEST_F(HelpLookupTest, BadFilesAreReportedAndTheSearchGoesOn) {
    std::string good = HelpFile("GOOD.HLP", "Good", {"Target"});
    std::string text = dir.File("TEXT.HLP");
    test::WriteFileBytes(text, "not a help file at all");
    test::HlpWriter noTree;
    std::string empty = dir.File("EMPTY.HLP");
    test::WriteFileBytes(empty, noTree.Build().bytes);

    // The three bad files come before the good one, so it is found only if the search goes on
    // after each of them.
    HelpLookup lookup = SearchHelpFiles("Target", dir.File("MISSING.HLP") + ";" + text + ";" + empty + ";" + good);
    EXPECT_EQ(lookup.action, HelpLookup::Action::OpenViewer);
    EXPECT_EQ(lookup.file, good);
    // The missing file and the one without a title tree are reported, in list order. The plain
    // text file is passed over without a message.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"can't open file", "Can't locate |TTLBTREE file"}));
}

TEST_F(HelpLookupTest, WithoutAHelpSectionManualPagesAreTheDefault) {
    // C and C++ sources and headers look in the library and system call sections, other names in
    // the command sections. "a.cpp.orig" goes by its last extension and so counts as other.
    struct Case {
        const char* path;
        const char* sources;
    } cases[] = {
        {"/src/main.c", "man:3,2,3p,7"},  {"/src/lum.h", "man:3,2,3p,7"}, {"/src/view.cpp", "man:3,2,3p,7"},
        {"/src/a.cc", "man:3,2,3p,7"},    {"/src/a.cxx", "man:3,2,3p,7"}, {"/src/a.hpp", "man:3,2,3p,7"},
        {"/src/OLD.C", "man:3,2,3p,7"},   {"/src/build.sh", "man:1,8,5"}, {"/src/rules.mk", "man:1,8,5"},
        {"/src/Makefile", "man:1,8,5"},   {"/etc/lum.ini", "man:1,8,5"},  {"/doc/notes.txt", "man:1,8,5"},
        {"/src/a.cpp.orig", "man:1,8,5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpFilesFor(profile, c.path), c.sources) << c.path;
    // Any [Help] section of the user's own replaces the defaults altogether.
    profile.WriteString("Help", "TXT", "notes.hlp");
    EXPECT_EQ(HelpFilesFor(profile, "/doc/notes.txt"), "notes.hlp");
    // The section now exists but has neither a C key nor "*", so the answer is empty and not the
    // manual default.
    EXPECT_EQ(HelpFilesFor(profile, "/src/main.c"), "");
}

// Adds manual pages to the profile and help files. The expectations below rest on "open" being in
// sections 2 and 3 and "memchr" in section 3.
class ManHelpLookupTest : public HelpLookupTest {
protected:
    test::ManFixture pages;
};

TEST_F(ManHelpLookupTest, SourcesAreSearchedInListOrder) {
    const std::string a = HelpFile("A.HLP", "Title A", {"open", "memchr"});
    using Kinds = std::vector<HelpKind>;
    const HelpKind hlp = HelpKind::HelpFile;
    const HelpKind man = HelpKind::ManPage;
    // One "man:" source gives at most one page, from the first listed section that has it:
    // "man:3,2" yields open(3). Two sources split by ';' can each give one, so "man:2;man:3" leads
    // to a choice.
    struct Case {
        std::string files;
        const char* word;
        HelpLookup::Action action;
        std::vector<std::string> found;
        Kinds kinds;
    } cases[] = {
        {"man:3,2", "open", HelpLookup::Action::ShowManPage, {pages.PagePath("open", "3")}, Kinds{man}},
        {"man:2,3", "open", HelpLookup::Action::ShowManPage, {pages.PagePath("open", "2")}, Kinds{man}},
        {"man", "memchr", HelpLookup::Action::ShowManPage, {pages.PagePath("memchr", "3")}, Kinds{man}},
        {"man:2;man:3",
         "open",
         HelpLookup::Action::Choose,
         {pages.PagePath("open", "2"), pages.PagePath("open", "3")},
         Kinds{man, man}},
        {a + ";man:2", "open", HelpLookup::Action::Choose, {a, pages.PagePath("open", "2")}, Kinds{hlp, man}},
        {"man:2;" + a, "open", HelpLookup::Action::Choose, {pages.PagePath("open", "2"), a}, Kinds{man, hlp}},
        {a + ";man:2", "memchr", HelpLookup::Action::OpenViewer, {a}, Kinds{hlp}},
        {"man:7;" + a, "memchr", HelpLookup::Action::OpenViewer, {a}, Kinds{hlp}},
        {"man:7;man:2,3", "memchr", HelpLookup::Action::ShowManPage, {pages.PagePath("memchr", "3")}, Kinds{man}},
    };
    for (const Case& c : cases) {
        profile.WriteString("Help", "C", c.files);
        HelpLookup lookup = LookUpHelp(profile, "/src/main.c", c.word);
        EXPECT_EQ(lookup.action, c.action) << c.files;
        EXPECT_EQ(lookup.helpFiles, c.found) << c.files;
        EXPECT_EQ(lookup.kinds, c.kinds) << c.files;
        // The file member is compared for single hits; where there is a choice, the list in
        // helpFiles is what counts.
        if (c.found.size() == 1) {
            EXPECT_EQ(lookup.file, c.found.front()) << c.files;
        }
    }
    // Some rows have a source that misses, such as "man:7" before a hit. Such a miss must not be
    // reported when another source has the word.
    EXPECT_TRUE(ui.messages.empty());

    profile.WriteString("Help", "C", a + ";man:2");
    EXPECT_EQ(LookUpHelp(profile, "/src/main.c", "open").helpTitles,
              (std::vector<std::string>{"Title A", "Manual page open(2)"}));
}

TEST_F(ManHelpLookupTest, TheDefaultsFindTheLibraryPage) {
    HelpLookup lookup = LookUpHelp(profile, "/src/main.c", "open");
    EXPECT_EQ(lookup.action, HelpLookup::Action::ShowManPage);
    EXPECT_EQ(lookup.file, pages.PagePath("open", "3")) << "section 3 comes before 2 for C";
    // Shell scripts use sections 1, 8 and 5, where the fixture has no "open". A lone manual source
    // is searched at once, unlike a lone help file.
    EXPECT_EQ(LookUpHelp(profile, "/src/build.sh", "open").action, HelpLookup::Action::None);
    EXPECT_EQ(Texts(), std::vector<std::string>{"No manual entry for open"});
}

TEST_F(ManHelpLookupTest, NothingFoundNamesWhatWasSearched) {
    const std::string a = HelpFile("A.HLP", "Title A", {"Alpha"});
    // The wording depends on the sources: manual pages alone give "No manual entry", and a help
    // file in the list changes it to "No help found". The last two words must be taken literally:
    // a shell would run the first, and man could take "-H" for an option.
    struct Case {
        std::string files;
        const char* word;
        std::string message;
    } cases[] = {
        {"man:3,2", "fopen", "No manual entry for fopen"},
        {"man:3;man:2", "fopen", "No manual entry for fopen"},
        {a + ";man:3", "fopen", "No help found for fopen"},
        {"man:3", "$(touch pwned)", "No manual entry for $(touch pwned)"},
        {"man:3", "-H", "No manual entry for -H"},
    };
    for (const Case& c : cases) {
        // Cleared in each round, so the check below sees the message of this case alone.
        ui.messages.clear();
        profile.WriteString("Help", "C", c.files);
        EXPECT_EQ(LookUpHelp(profile, "/src/main.c", c.word).action, HelpLookup::Action::None) << c.files;
        EXPECT_EQ(Texts(), std::vector<std::string>{c.message}) << c.files;
    }
    // This file would exist in the working folder if the word "$(touch pwned)" had gone through a
    // shell.
    EXPECT_FALSE(test::FileExists("pwned"));
}

TEST_F(ManHelpLookupTest, AMissingManProgramIsReported) {
    test::TempDir empty;
    // The search path now holds just an empty folder, so no man program can be found there.
    test::ScopedEnv path("PATH", empty.Path());
    const std::string a = HelpFile("A.HLP", "Title A", {"memchr"});
    profile.WriteString("Help", "C", "man:3;man:2");
    EXPECT_EQ(LookUpHelp(profile, "/src/main.c", "memchr").action, HelpLookup::Action::None);
    // Two manual sources fail, yet there is one message with the note added once.
    EXPECT_EQ(Texts(), std::vector<std::string>{std::string("No manual entry for memchr") + kManMissingNote});
    // The help files still answer.
    ui.messages.clear();
    profile.WriteString("Help", "C", "man:3;" + a);
    // The missing program goes unmentioned when a later source has the word; the note is for
    // lookups that find nothing.
    EXPECT_EQ(LookUpHelp(profile, "/src/main.c", "memchr").file, a);
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace lum
