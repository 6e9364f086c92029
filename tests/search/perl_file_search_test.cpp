// Find in files with Perl-syntax patterns: the same hits on one thread and on many, files of
// either encoding, the reports of a bad pattern and of a match that runs away.

#include "search/file_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/file_search_command.h"
#include "search/pattern_report.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

class RecordingSink final : public IFileSearchSink {
public:
    // Hits are kept as formatted lines in the order they arrive, so comparing two sinks compares
    // file, line number, text and order at once.
    void OnHit(const FileSearchHit& hit) override { hits.push_back(FormatHitLine(hit)); }
    void OnRunaway(const std::string& name, long line) override { runaway = name + ":" + std::to_string(line); }

    std::vector<std::string> hits;
    std::string runaway;
};

class PerlFileSearchTest : public ::testing::Test {
protected:
    FindInFilesRequest Request(const std::string& pattern, bool ignoreCase = false) const {
        FindInFilesRequest request{pattern, "*.c", dir.Path(), ignoreCase, true};
        request.syntax = RegexSyntax::Perl;
        return request;
    }
    // The hits on one thread, checked against those on four.
    std::vector<std::string> Hits(const FindInFilesRequest& request,
                                  FileSearchOutcome expected = FileSearchOutcome::Completed) {
        // Both runs get the same request except for the number of threads, and the vectors must be
        // equal element by element, so hits found by several threads still have to arrive in the
        // order of one. The runaway place is copied to the fixture because only the hits are
        // returned.
        RecordingSink one, many;
        FindInFilesRequest onOne = request, onMany = request;
        onOne.threads = 1;
        onMany.threads = 4;
        EXPECT_EQ(FindInFiles(onOne, one), expected);
        EXPECT_EQ(FindInFiles(onMany, many), expected);
        EXPECT_EQ(one.hits, many.hits);
        EXPECT_EQ(one.runaway, many.runaway);
        runaway = one.runaway;
        return one.hits;
    }
    // The text must include its line feed where the file has one, as a hit keeps it.
    std::string Hit(const char* file, long line, const std::string& text) const {
        return dir.File(file) + ": " + std::to_string(line) + " " + text;
    }

    test::TempDir dir;
    test::RecordingUi ui;
    std::string runaway;
};

TEST_F(PerlFileSearchTest, FindsGroupsAlternationAndLookaroundInEveryFile) {
    test::WriteFileBytes(dir.File("a.c"), "luaH_get(t);\nluaV_set(t);\nlua_call(L);\n");
    test::WriteFileBytes(dir.File("b.c"), "int x_1 = luaH_new();\n" + std::string(700, ' ') + "luaH_far();\n");
    struct Case {
        const char* pattern;
        std::vector<std::string> hits;
    } cases[] = {
        {"lua(H|V)_(get|set)\\b", {Hit("a.c", 1, "luaH_get(t);\n"), Hit("a.c", 2, "luaV_set(t);\n")}},
        {"lua_(?=call)", {Hit("a.c", 3, "lua_call(L);\n")}},
        {"^luaH", {Hit("a.c", 1, "luaH_get(t);\n")}},
        // The second piece of b.c's long line begins with "luaH": a line of its own, as ever.
        {"^\\s*luaH_\\w+\\(\\);$", {Hit("b.c", 3, std::string(189, ' ') + "luaH_far();\n")}},
        {"\\w+_\\d+", {Hit("b.c", 1, "int x_1 = luaH_new();\n")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hits(Request(c.pattern)), c.hits) << c.pattern;
}

TEST_F(PerlFileSearchTest, AUtf8FileTakesCharactersAndACodePageFileBytes) {
    test::WriteFileBytes(dir.File("u.c"), "caf\xC3\xA9 x\nCAF\xC3\x89\n");
    test::WriteFileBytes(dir.File("w.c"), "caf\xE9 x\nCAF\xC9\n");  // no UTF-8: Windows-1252
    // "\\w" has to take two bytes in the first file and one in the second for both lines to match.
    EXPECT_EQ(Hits(Request("^caf\\w x$")),
              (std::vector<std::string>{Hit("u.c", 1, "caf\xC3\xA9 x\n"), Hit("w.c", 1, "caf\xE9 x\n")}));
    EXPECT_EQ(Hits(Request("caf\xC3\xA9$", true)),
              (std::vector<std::string>{Hit("u.c", 2, "CAF\xC3\x89\n"), Hit("w.c", 2, "CAF\xC9\n")}));
}

TEST_F(PerlFileSearchTest, AnInvalidPatternSaysWhyInTheDialogsMessage) {
    test::WriteFileBytes(dir.File("a.c"), "text\n");
    RecordingSink sink;
    // The search itself only returns the outcome. The single message counted below comes from
    // RunFileSearch, which also keeps the dialog open.
    EXPECT_EQ(FindInFiles(Request("lua(H|V"), sink), FileSearchOutcome::InvalidPattern);
    EXPECT_EQ(RunFileSearch(Request("lua(H|V")), FileSearchDialogResult::StayOpen);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Invalid regular expression: missing closing parenthesis at offset 7");
}

TEST_F(PerlFileSearchTest, ARunawayMatchEndsTheSearchAfterTheHitsBeforeIt) {
    test::WriteFileBytes(dir.File("a.c"), "aa\n" + std::string(40, 'a') + "!\naa\n");
    test::WriteFileBytes(dir.File("b.c"), "aa\n");
    EXPECT_EQ(Hits(Request("^(a+)+$"), FileSearchOutcome::RunawayPattern),
              std::vector<std::string>{Hit("a.c", 1, "aa\n")});
    EXPECT_EQ(runaway, dir.File("a.c") + ":2");

    // The result list is global, so it is emptied before the run and again at the end, to keep
    // hits from passing between tests.
    g_searchResults.clear();
    EXPECT_EQ(RunFileSearch(Request("^(a+)+$")), FileSearchDialogResult::ShowResults) << "the hits before it";
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, RunawayPatternText("line 2 of " + dir.File("a.c")));
    g_searchResults.clear();
}

}  // namespace
}  // namespace lum
