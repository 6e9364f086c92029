/*
 * Checks the part of the file search that needs no dialog: building the pattern and directory
 * fields, and running a search from a filled request. RunFileSearch puts its hit lines in
 * g_searchResults and its messages in the recording interface, and its return value tells whether
 * the dialog stays open or results are shown. The tests look at all three.
 */
#include "search/file_search_command.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

// The header pattern brings its own leading blank, so it also stands there when the header box is
// checked alone.
TEST(FileSearchCommandTest, CheckBoxesBuildTheFilePatterns) {
    EXPECT_EQ(FilePatternsForBoxes(true, false), "*.c *.cpp");
    EXPECT_EQ(FilePatternsForBoxes(true, true), "*.c *.cpp *.h");
    EXPECT_EQ(FilePatternsForBoxes(false, true), " *.h");
    EXPECT_EQ(FilePatternsForBoxes(false, false), "");
}

TEST(FileSearchCommandTest, IncludeButtonListsTheIncludeDirectories) {
    test::ScopedEnv include("INCLUDE", "/opt/inc:/usr/include;/x");
    // Colons and semicolons both separate directories in the variable; the field always joins them
    // with semicolons, in the same order.
    EXPECT_EQ(IncludeDirectoryField(), "/opt/inc;/usr/include;/x");
    ::unsetenv("INCLUDE");  // restored by the ScopedEnv
    EXPECT_EQ(IncludeDirectoryField(), "/usr/local/include;/usr/include");
}

class RunFileSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hit list is global, so it is emptied before and after each test to keep hits from
        // leaking into the next one.
        g_searchResults.clear();
        test::WriteFileBytes(dir.File("a.c"), "alpha\nbeta\n");
    }
    void TearDown() override { g_searchResults.clear(); }

    test::TempDir dir;
    test::RecordingUi ui;
};

TEST_F(RunFileSearchTest, EmptyFieldsAreRefusedWithTheirMessages) {
    EXPECT_EQ(RunFileSearch({"", "*.c", dir.Path(), false, false}), FileSearchDialogResult::StayOpen);
    EXPECT_EQ(RunFileSearch({"alpha", "", dir.Path(), false, false}), FileSearchDialogResult::StayOpen);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "You must specify a search pattern");
    EXPECT_EQ(ui.messages[1].text, "You specified no files to search in");
    EXPECT_EQ(ui.messages[1].icon, MessageIcon::Exclamation);
    // Empty fields are turned down before the wait cursor comes up.
    EXPECT_EQ(ui.waitCursorsShown, 0);
}

TEST_F(RunFileSearchTest, HitsGoToTheResultsAndNoHitIsSaid) {
    std::vector<std::string> shown;
    EXPECT_EQ(RunFileSearch({"beta", "*.c", dir.Path(), false, false},
                            [&](const std::string& name) { shown.push_back(name); }),
              FileSearchDialogResult::ShowResults);
    EXPECT_EQ(g_searchResults, std::vector<std::string>{dir.File("a.c") + ": 2 beta\n"});
    EXPECT_EQ(shown, std::vector<std::string>{"a.c"});
    EXPECT_EQ(ui.waitCursorsShown, 1);
    // A depth of 0 shows that the wait cursor was taken down again after the search.
    EXPECT_EQ(ui.waitDepth, 0);
    EXPECT_TRUE(ui.messages.empty());

    g_searchResults.clear();
    EXPECT_EQ(RunFileSearch({"gamma", "*.c", dir.Path(), false, false}), FileSearchDialogResult::StayOpen);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "The search for this regular pattern found\nno matches in the specified files.");
}

TEST_F(RunFileSearchTest, InvalidPatternIsReportedOnce) {
    EXPECT_EQ(RunFileSearch({"*x", "*.c", dir.Path(), false, true}), FileSearchDialogResult::StayOpen);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Invalid regular expression");
}

TEST_F(RunFileSearchTest, CancelledSearchWithoutHitsSaysNothing) {
    // The file does contain "alpha"; only the stop callback, true from its first call, keeps the
    // hit out.
    EXPECT_EQ(RunFileSearch({"alpha", "*.c", dir.Path(), false, false}, {}, [] { return true; }),
              FileSearchDialogResult::StayOpen);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(g_searchResults.empty());
}

}  // namespace
}  // namespace lum
