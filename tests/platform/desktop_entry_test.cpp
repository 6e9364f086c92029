/*
 * Checks the lum.desktop entry from its text to its place in the user's applications folder. The
 * text is built around a program path, which is quoted and escaped on the way in and must come
 * back unchanged when the entry is read. On top of that stands the decision made at a start: write
 * the user's entry, leave it or remove it. The decision is tested as a plain table of facts and
 * then on real folders, with the environment pointing into a temporary folder.
 */
#include "platform/desktop_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace lum {
namespace {

TEST(DesktopEntryTest, OpenAndPrintActionsRunTheProgram) {
    // The searched pieces include the newline at their end, so a value with something more after
    // it would not match.
    std::string text = DesktopEntryText("/opt/lum/bin/lum");
    EXPECT_NE(text.find("Name=TALO EDIT\n"), std::string::npos);
    EXPECT_NE(text.find("Exec=/opt/lum/bin/lum %F\n"), std::string::npos) << "several files open at once";
    EXPECT_NE(text.find("Categories=Development;TextEditor;\n"), std::string::npos) << "one main category";
    EXPECT_NE(text.find("[Desktop Action print]\nName=Print\nExec=/opt/lum/bin/lum /p %f\n"), std::string::npos);
    // rfind with position 0 can match only at the very start, so this says that the main group
    // comes first.
    EXPECT_EQ(text.rfind("[Desktop Entry]", 0), 0u);
}

// Quotes are added only where a character needs them, and inside them $ and the double quote get a
// backslash. A percent sign is doubled even without quotes, because a single one begins a field
// code such as %F.
TEST(DesktopEntryTest, ArgumentsAreQuotedAndEscaped) {
    EXPECT_EQ(QuoteExecArgument("/usr/bin/lum"), "/usr/bin/lum");
    EXPECT_EQ(QuoteExecArgument("/my apps/lum"), "\"/my apps/lum\"");
    EXPECT_EQ(QuoteExecArgument("/a$b/\"q\""), "\"/a\\$b/\\\"q\\\"\"");
    EXPECT_EQ(QuoteExecArgument("/100%/lum"), "/100%%/lum");
    // A backslash is escaped for the quotes and again for the value: four in the file.
    std::string text = DesktopEntryText("/x\\y/lum");
    EXPECT_NE(text.find("Exec=\"/x\\\\\\\\y/lum\" %F\n"), std::string::npos) << text;
}

TEST(DesktopEntryTest, TheProgramOfAnEntryIsReadBackAsItWasWritten) {
    // Each path needs a different step undone: none, quotes, backslashes, a doubled percent sign,
    // both layers of backslash, and a tab.
    for (const char* program : {"/usr/bin/lum", "/my apps/lum", "/a$b/\"q\"", "/100%/lum", "/x\\y/lum", "/t\tab"})
        EXPECT_EQ(EntryProgram(DesktopEntryText(program)), program);
    EXPECT_EQ(EntryProgram("[Desktop Entry]\nName=x\nExec=lum %F\n"), "lum");
    // Only the Exec of the main group counts, even when an action's Exec comes earlier in the
    // file.
    EXPECT_EQ(EntryProgram("[Desktop Action print]\nExec=/other /p %f\n[Desktop Entry]\nExec=/main %f\n"), "/main");
    EXPECT_EQ(EntryProgram("[Desktop Entry]\nName=no exec\n"), "");
    // The \s turns into a blank before the line is split into arguments. As the value has no
    // quotes, that blank ends the program at "/odd".
    EXPECT_EQ(EntryProgram("[Desktop Entry]\nExec=/odd\\sname %F\n"), "/odd") << "a value escape is undone first";
}

// The folders and programs an entry may name: a build folder (marked by CMake's cache), an
// installed bin/, the temporary folder.
class UserEntryTest : public ::testing::Test {
protected:
    // dir is declared first because the three variables are built from it; members are set up in
    // that order and destroyed in reverse.
    UserEntryTest()
        : temp("TEMP", dir.File("tmp")),
          systemDirs("XDG_DATA_DIRS", dir.File("usr/share")),
          path("PATH", dir.File("usr/bin")) {
        // The cache file is what makes build/ a build folder; its content doesn't matter.
        test::WriteFileBytes(dir.File("build/CMakeCache.txt"), "");
        test::WriteFileBytes(dir.File("tmp/.keep"), "");
    }

    // Creates the file, as a path alone would not do for checks that look at the disk, and gives
    // its full path.
    std::string Program(const std::string& name) {
        test::WriteFileBytes(dir.File(name), "");
        return dir.File(name);
    }
    // Puts the entry where XDG_DATA_DIRS leads, as an installed package would.
    void InstallSystemEntry(const std::string& program) {
        test::WriteFileBytes(dir.File("usr/share/applications/lum.desktop"), DesktopEntryText(program));
    }
    // The folder doesn't exist at first, so writing an entry has to create it.
    std::string UserFolder() const { return dir.File("home/applications"); }
    std::string UserEntry() const { return test::ReadFileBytes(UserFolder() + "/lum.desktop"); }

    test::TempDir dir;
    test::ScopedEnv temp;
    test::ScopedEnv systemDirs;
    test::ScopedEnv path;
};

// The cache file is looked for in the folders above the program too, so build/sub/dir counts. TEMP
// has to point into dir for this: were it a folder above dir, even usr/bin/lum would count as
// temporary.
TEST_F(UserEntryTest, TransientPrograms) {
    EXPECT_TRUE(IsTransientProgram(Program("build/lum")));
    EXPECT_TRUE(IsTransientProgram(Program("build/sub/dir/lum")));
    EXPECT_TRUE(IsTransientProgram(Program("tmp/x/lum")));
    EXPECT_FALSE(IsTransientProgram(Program("usr/bin/lum")));
    EXPECT_FALSE(IsTransientProgram(Program("buildings/lum"))) << "a folder whose name only begins alike";
}

TEST_F(UserEntryTest, WhatAStartDoesWithTheUsersEntry) {
    using A = UserEntryAction;
    // The facts are filled in by position, so a field added in the middle of DesktopEntryFacts
    // would shift the values of each row.
    struct Case {
        const char* what;
        DesktopEntryFacts facts;
        UserEntryAction action;
    } cases[] = {
        {"nothing installed, a build", {"/b/lum", true, {}, "", false, false, "", false}, A::Write},
        {"nothing installed, an installed copy", {"/opt/bin/lum", false, {}, "", false, false, "", false}, A::Write},
        {"the system's entry runs this program",
         {"/usr/bin/lum", false, {"/usr/bin/lum"}, "", false, false, "", false},
         A::Leave},
        {"... and ours repeats it",
         {"/usr/bin/lum", false, {"/usr/bin/lum"}, "", true, true, "/usr/bin/lum", true},
         A::Remove},
        {"... and the user's own entry says more",
         {"/usr/bin/lum", false, {"/usr/bin/lum"}, "", true, false, "/usr/bin/lum", true},
         A::Leave},
        {"a build beside an installed one",
         {"/b/lum", true, {"/usr/bin/lum"}, "", true, true, "/b/lum", false},
         A::Remove},
        {"a build beside one on PATH",
         {"/b/lum", true, {}, "/home/me/bin/lum", true, true, "/old/lum", false},
         A::Remove},
        {"a build; ours runs an install of the user's",
         {"/b/lum", true, {}, "/home/me/bin/lum", true, true, "/home/me/bin/lum", true},
         A::Leave},
        {"a build; no entry of the user's", {"/b/lum", true, {"/usr/bin/lum"}, "", false, false, "", false}, A::Leave},
        {"another install beside the system's",
         {"/opt/bin/lum", false, {"/usr/bin/lum"}, "", false, false, "", false},
         A::Write},
    };
    // Some rows differ in little. With the system's entry running the same program, the flag that
    // the user's entry is ours turns Leave into Remove. For a build with a program on PATH, our
    // entry goes if it runs /old/lum and stays if it runs that installed program.
    for (const Case& c : cases)
        EXPECT_EQ(PlanUserEntry(c.facts), c.action) << c.what;
}

// Follows one machine through time, so the steps depend on their order: the build writes its
// entry, a program gets installed, the build then takes its entry back, and the installed program
// finds nothing to do.
TEST_F(UserEntryTest, ABuildWritesItsEntryOnlyUntilAProgramIsInstalled) {
    const std::string build = Program("build/lum");
    EXPECT_EQ(UpdateUserDesktopEntry(UserFolder(), build), UserEntryAction::Write);
    EXPECT_EQ(EntryProgram(UserEntry()), build);

    // This file lies in the folder on PATH and is also named by the system's entry, so both signs
    // of an installation are there.
    const std::string installed = Program("usr/bin/lum");
    InstallSystemEntry(installed);
    EXPECT_EQ(UpdateUserDesktopEntry(UserFolder(), build), UserEntryAction::Remove)
        << "it would hide the installed one";
    EXPECT_FALSE(std::filesystem::exists(UserFolder() + "/lum.desktop"));
    EXPECT_EQ(UpdateUserDesktopEntry(UserFolder(), installed), UserEntryAction::Leave);
    EXPECT_FALSE(std::filesystem::exists(UserFolder() + "/lum.desktop")) << "the system's entry serves";
}

TEST_F(UserEntryTest, AnEntryThePersonWroteIsNeverRemoved) {
    const std::string installed = Program("usr/bin/lum");
    InstallSystemEntry(installed);
    // The entry runs the same program as the system's, so only its own text sets it apart from a
    // mere repetition that would be removed.
    test::WriteFileBytes(UserFolder() + "/lum.desktop", "[Desktop Entry]\nName=My editor\nExec=" + installed + " %F\n");
    EXPECT_EQ(UpdateUserDesktopEntry(UserFolder(), installed), UserEntryAction::Leave);
    EXPECT_EQ(UpdateUserDesktopEntry(UserFolder(), Program("build/lum")), UserEntryAction::Leave);
    EXPECT_NE(UserEntry().find("My editor"), std::string::npos);
}

// The entry as the desktop's own checker reads it.
TEST(DesktopEntryTest, TheEntryPassesTheDesktopFileValidator) {
    // command -v succeeds only if the checker is on PATH. The test is skipped without it, as it is
    // not needed to build or run the program.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
    test::TempDir dir;
    for (const char* program : {"/usr/local/bin/lum", "/home/me/my apps/lum"}) {
        const std::string file = dir.File("lum.desktop");
        test::WriteFileBytes(file, DesktopEntryText(program));
        const std::string report = dir.File("report");
        // Both output streams go to the report, so a failure can show what the checker said. The
        // file names are in single quotes for the shell.
        const int status = std::system(("desktop-file-validate '" + file + "' >'" + report + "' 2>&1").c_str());
        const std::string said = test::ReadFileBytes(report);
        EXPECT_EQ(status, 0) << said;
        // A hint stays: TextEditor alone would like Utility beside it, which would make
        // two main categories, and the menus show an entry of two main categories twice.
        EXPECT_EQ(said.find("error:"), std::string::npos) << said;
        EXPECT_EQ(said.find("warning:"), std::string::npos) << said;
    }
}

TEST(DesktopEntryTest, WrittenIntoTheFolderAndRewrittenWhenTheProgramMoved) {
    test::TempDir dir;
    std::string folder = dir.File("share/applications");
    ASSERT_TRUE(WriteDesktopEntry(folder, "/bin/lum"));
    EXPECT_EQ(test::ReadFileBytes(folder + "/lum.desktop"), DesktopEntryText("/bin/lum"));
    // The same file is written over, so a program that moved doesn't leave two entries behind.
    ASSERT_TRUE(WriteDesktopEntry(folder, "/usr/bin/lum"));
    EXPECT_EQ(test::ReadFileBytes(folder + "/lum.desktop"), DesktopEntryText("/usr/bin/lum"));
    // An empty folder stands for "none known" and must fail; joined with the file name it would
    // give a path at the root.
    EXPECT_FALSE(WriteDesktopEntry("", "/bin/lum"));
}

TEST(DesktopEntryTest, ApplicationsFolderFollowsXdgDataHome) {
    {
        test::ScopedEnv data("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(ApplicationsFolder(), "/data/home/applications");
    }
    test::ScopedEnv home("HOME", "/home/me");
    // An empty or relative XDG_DATA_HOME counts as not set, and the folder below HOME is used.
    for (const char* ignored : {"", "data/home", "./data"}) {
        test::ScopedEnv data("XDG_DATA_HOME", ignored);
        EXPECT_EQ(ApplicationsFolder(), "/home/me/.local/share/applications") << ignored;
    }
    test::ScopedEnv data("XDG_DATA_HOME", "relative");
    // Now neither variable gives an absolute folder, so there is nothing left to fall back on.
    test::ScopedEnv noHome("HOME", "");
    EXPECT_EQ(UserDataFolder(), "") << "no folder rather than one below the current directory";
}

}  // namespace
}  // namespace lum
