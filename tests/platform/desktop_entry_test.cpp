#include "platform/desktop_entry.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lum {
namespace {

TEST(DesktopEntryTest, OpenAndPrintActionsRunTheProgram) {
    std::string text = DesktopEntryText("/opt/lum/bin/lum");
    EXPECT_NE(text.find("Name=TALO EDIT\n"), std::string::npos);
    EXPECT_NE(text.find("Exec=/opt/lum/bin/lum %f\n"), std::string::npos);
    EXPECT_NE(text.find("[Desktop Action print]\nName=Print\nExec=/opt/lum/bin/lum /p %f\n"), std::string::npos);
    EXPECT_EQ(text.rfind("[Desktop Entry]", 0), 0u);
}

TEST(DesktopEntryTest, ArgumentsAreQuotedAndEscaped) {
    EXPECT_EQ(QuoteExecArgument("/usr/bin/lum"), "/usr/bin/lum");
    EXPECT_EQ(QuoteExecArgument("/my apps/lum"), "\"/my apps/lum\"");
    EXPECT_EQ(QuoteExecArgument("/a$b/\"q\""), "\"/a\\$b/\\\"q\\\"\"");
    EXPECT_EQ(QuoteExecArgument("/100%/lum"), "/100%%/lum");
    // A backslash is escaped for the quotes and again for the value: four in the file.
    std::string text = DesktopEntryText("/x\\y/lum");
    EXPECT_NE(text.find("Exec=\"/x\\\\\\\\y/lum\" %f\n"), std::string::npos) << text;
}

TEST(DesktopEntryTest, WrittenIntoTheFolderAndRewrittenWhenTheProgramMoved) {
    test::TempDir dir;
    std::string folder = dir.File("share/applications");
    ASSERT_TRUE(WriteDesktopEntry(folder, "/bin/lum"));
    EXPECT_EQ(test::ReadFileBytes(folder + "/lum.desktop"), DesktopEntryText("/bin/lum"));
    ASSERT_TRUE(WriteDesktopEntry(folder, "/usr/bin/lum"));
    EXPECT_EQ(test::ReadFileBytes(folder + "/lum.desktop"), DesktopEntryText("/usr/bin/lum"));
    EXPECT_FALSE(WriteDesktopEntry("", "/bin/lum"));
}

TEST(DesktopEntryTest, ApplicationsFolderFollowsXdgDataHome) {
    {
        test::ScopedEnv data("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(ApplicationsFolder(), "/data/home/applications");
    }
    test::ScopedEnv data("XDG_DATA_HOME", "");
    test::ScopedEnv home("HOME", "/home/me");
    EXPECT_EQ(ApplicationsFolder(), "/home/me/.local/share/applications");
}

}  // namespace
}  // namespace lum
