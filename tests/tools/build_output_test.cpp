// The kept output of a tool: lines as they come in pieces, the limit with the oldest
// lines dropped first, the messages to walk and where their files are looked for.

#include "tools/build_output.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "support/temp_dir.h"

namespace lum {
namespace {

// Feeds tool output to a BuildOutput and checks which lines, messages and file paths come out. A
// run goes from Start through any number of Append calls, whose bytes may be cut anywhere, to
// Finish, which ends a last line that has no newline. Lines carry ids that begin at 0 and rise by
// one, so FirstId moves up as old lines are dropped and EndId stays one past the newest. Messages
// use the id of their line, which ties the walk over messages to the same range.
std::vector<std::string> Texts(const BuildOutput& output) {
    std::vector<std::string> texts;
    for (OutputLineId id = output.FirstId(); id < output.EndId(); ++id)
        texts.push_back(output.Line(id)->text);
    return texts;
}

TEST(BuildOutputTest, LinesComeInAnyPiecesAndLoseTheirEnds) {
    // Holds each kind of line end: "\r\n" loses both bytes, and a lone '\r' starts the line over,
    // so of " 10%", " 50%" and "100%" only the last is kept.
    const std::string printed = "first\r\nsecond\n\x1b[01;31merror\x1b[m line\n 10%\r 50%\r100%\nno end";
    const std::vector<std::string> expected = {"first", "second", "error line", "100%", "no end"};
    // Every way of cutting the bytes into two or three pieces gives the same lines.
    for (std::size_t a = 0; a <= printed.size(); ++a) {
        // The first cut falls on each position, such as 6, between '\r' and '\n', or inside an
        // escape sequence. The second moves on from it in steps of seven, and empty pieces occur
        // too.
        for (std::size_t b = a; b <= printed.size(); b += 7) {
            BuildOutput output;
            output.Start("/t");
            output.Append(std::string_view(printed).substr(0, a));
            output.Append(std::string_view(printed).substr(a, b - a));
            output.Append(std::string_view(printed).substr(b));
            EXPECT_EQ(Texts(output).size(), 4u) << "the last line waits for its end";
            output.Finish();
            EXPECT_EQ(Texts(output), expected) << a << " " << b;
        }
    }
}

TEST(BuildOutputTest, TheLimitDropsTheOldestLinesFirst) {
    BuildOutput output(kSmallestOutputLimit);
    output.Start("/t");
    // A fixed seed gives the same line lengths on each run, with 0 to 89 filler characters, so the
    // limit is met at uneven places.
    std::mt19937 random(7);
    OutputLineId lines = 0;
    for (int chunk = 0; chunk < 300; ++chunk) {
        std::string bytes;
        for (int i = 0; i < 5; ++i, ++lines)
            bytes += "a.c:" + std::to_string(lines + 1) + ":1: error: " + std::string(random() % 90, 'x') + "\n";
        output.Append(bytes);
        // Checked after each chunk and not just at the end, because the limit has to hold while
        // the tool is still printing.
        ASSERT_LE(output.KeptBytes(), output.LimitBytes());
    }
    EXPECT_EQ(output.EndId(), lines);
    EXPECT_GT(output.DroppedLines(), 0);
    // Ids begin at 0, so the number of dropped lines is also the id of the first one kept; the id
    // just below it yields null.
    EXPECT_EQ(output.FirstId(), output.DroppedLines());
    EXPECT_EQ(output.Line(output.FirstId() - 1), nullptr);
    // Each line keeps its number: line n names a.c line n + 1.
    const OutputLineId last = output.EndId() - 1;
    EXPECT_TRUE(output.Line(last)->text.starts_with("a.c:" + std::to_string(last + 1) + ":"));
    // The messages went with their lines.
    EXPECT_EQ(output.MessageCount(), static_cast<std::size_t>(output.EndId() - output.FirstId()));
    EXPECT_EQ(output.NextMessage(std::nullopt)->id, output.FirstId());
    // The 300 chunks of 5 lines make 1500 errors. Count still reports them all, while MessageCount
    // covers only the lines that are kept.
    EXPECT_EQ(output.Count(BuildSeverity::Error), lines) << "counted since the start";
}

TEST(BuildOutputTest, ALineWithoutEndIsCutAndTheLimitHolds) {
    BuildOutput output(kSmallestOutputLimit);
    output.Start("/t");
    // More than three limits' worth of bytes without a newline: waiting for the line's end would
    // break the limit, so the line has to be cut on the way.
    const std::string flood(3 * kSmallestOutputLimit + 5, 'z');
    output.Append(flood);
    EXPECT_LE(output.KeptBytes(), output.LimitBytes());
    ASSERT_GT(output.EndId(), 0);
    for (OutputLineId id = output.FirstId(); id < output.EndId(); ++id)
        EXPECT_EQ(output.Line(id)->text.size(), kSmallestOutputLimit - kOutputLineCost);
    // The rest of the flood is still waiting for its end, and this newline makes it a line. Its
    // length is what remains after taking off full pieces of limit minus line cost.
    output.Append("\n");
    output.Finish();
    EXPECT_EQ(output.Line(output.EndId() - 1)->text,
              std::string(flood.size() % (kSmallestOutputLimit - kOutputLineCost), 'z'));
    // A line cut exactly at its end leaves no empty line behind.
    BuildOutput exact(kSmallestOutputLimit);
    exact.Start("/t");
    // The cut comes right before the newline, which then ends the line already stored as id 0;
    // "next" therefore gets id 1, not 2.
    exact.Append(std::string(kSmallestOutputLimit - kOutputLineCost, 'y') + "\nnext\n");
    EXPECT_EQ(exact.EndId(), 2) << "the cut line and the next one";
    EXPECT_EQ(exact.Line(1)->text, "next");
}

TEST(BuildOutputTest, FilesAreLookedForWhereMakeWasThenInTheToolsFolder) {
    BuildOutput output;
    output.Start("/top");
    output.Append(
        "top.c:1:1: error: a\n"
        "make[1]: Entering directory '/top/lib'\n"
        "lib.c:2:1: error: b\n"
        "make[2]: Entering directory '/top/lib/deep'\n"
        "deep.c:3:1: warning: c\n"
        "/abs/x.c:4:1: note: d\n"
        "make[2]: Leaving directory '/top/lib/deep'\n"
        "make[1]: Leaving directory '/top/lib'\n"
        "again.c:5:1: error: e\n");
    std::vector<std::vector<std::string>> paths;
    // The paths are asked for after make has left both folders, yet deep.c still gets its three: a
    // message keeps the folders that were entered when its line came.
    for (const OutputMessage* m = output.NextMessage(std::nullopt); m; m = output.NextMessage(m->id))
        paths.push_back(output.CandidatePaths(*m));
    // The innermost folder comes first and the tool's own folder last. A folder is tried once, so
    // top.c has one path, and an absolute name stands alone.
    const std::vector<std::vector<std::string>> expected = {
        {"/top/top.c"},
        {"/top/lib/lib.c", "/top/lib.c"},
        {"/top/lib/deep/deep.c", "/top/lib/deep.c", "/top/deep.c"},
        {"/abs/x.c"},
        {"/top/again.c"},
    };
    EXPECT_EQ(paths, expected);
}

TEST(BuildOutputTest, TheWalkSkipsTheLinksOfIncludeChains) {
    BuildOutput output;
    output.Start("/t");
    // The banner takes id 0, which is why the numbers beside the appended lines start at 1.
    output.AddBanner("Command: make");
    output.Append(
        "In file included from b.h:2,\n"       // 1
        "                 from a.c:1:\n"       // 2
        "h.h:1:29: error: 'z' undeclared\n"    // 3
        "    1 | int f(void) { return z; }\n"  // 4
        "a.c:3:17: warning: unused\n");        // 5
    EXPECT_EQ(output.MessageCount(), 4u);
    EXPECT_EQ(output.Line(1)->severity, BuildSeverity::Include);
    EXPECT_NE(output.MessageAt(1), nullptr) << "a link is a place of its own";
    EXPECT_EQ(output.MessageAt(4), nullptr);
    // A step may start from a line without a message or from past the end, as 4 and 6 do. Without
    // a start, next gives the first message and previous the last. From 3 there is no previous
    // one, since 1 and 2 are links.
    struct Step {
        std::optional<OutputLineId> from;
        std::optional<OutputLineId> next;
        std::optional<OutputLineId> previous;
    } steps[] = {
        {std::nullopt, 3, 5}, {0, 3, std::nullopt}, {1, 3, std::nullopt}, {3, 5, std::nullopt}, {4, 5, 3},
        {5, std::nullopt, 3}, {6, std::nullopt, 5},
    };
    auto idOf = [](const OutputMessage* m) { return m ? std::optional(m->id) : std::nullopt; };
    for (const Step& step : steps) {
        EXPECT_EQ(idOf(output.NextMessage(step.from)), step.next) << step.from.value_or(-1);
        EXPECT_EQ(idOf(output.PreviousMessage(step.from)), step.previous) << step.from.value_or(-1);
    }
    EXPECT_EQ(output.FileOf(*output.MessageAt(2)), "a.c");
}

TEST(BuildOutputTest, AJsonReportBecomesMessagesAndAStartForgetsTheLastRun) {
    BuildOutput output;
    output.Start("/t");
    output.Append(
        R"([{"kind": "error", "message": "x", "locations": [{"caret": {"file": "a.c", "line": 2, "byte-column": 3, "column": 10}}]}])"
        "\n[]\n");
    // The report's single line is replaced by the text of its diagnostic, while "[]" holds none
    // and stays as printed. The text shows column 10, the place keeps byte column 3.
    EXPECT_EQ(Texts(output), (std::vector<std::string>{"a.c:2:10: error: x", "[]"}));
    ASSERT_NE(output.MessageAt(0), nullptr);
    EXPECT_EQ(output.MessageAt(0)->place.column, 3);
    EXPECT_EQ(output.MessageAt(0)->place.unit, ColumnUnit::Bytes);

    // Left without a newline on purpose: Start must also discard the unfinished piece, or the next
    // line would read "halfnew".
    output.Append("half");
    output.Start("/u");
    output.Append("new\n");
    EXPECT_EQ(Texts(output), std::vector<std::string>{"new"});
    EXPECT_EQ(output.MessageCount(), 0u);
    EXPECT_EQ(output.Count(BuildSeverity::Error), 0);
    EXPECT_EQ(output.ToolFolder(), "/u");
}

TEST(BuildOutputTest, FirstExistingFileSkipsFolders) {
    test::TempDir dir;
    const std::string file = dir.File("a.c");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is looked for.
    std::ofstream(file) << "int a;\n";
    EXPECT_EQ(FirstExistingFile({dir.Path() + "/missing.c", dir.Path(), file}), file);
    EXPECT_EQ(FirstExistingFile({dir.Path() + "/missing.c", dir.Path()}), std::nullopt);
    EXPECT_EQ(FirstExistingFile({}), std::nullopt);
}

}  // namespace
}  // namespace lum
