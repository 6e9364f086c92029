// Commenting lines out and back in: the rule for mixed lines, per marker, and the edit
// of a document as one undo step.

#include "text/line_comments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_ui.h"
#include "text/lum_doc.h"

namespace lum {
namespace {

// Both in and out are whole texts with their lines joined by line feeds, so a case can show how
// neighbouring lines influence each other.
struct ToggleCase {
    const char* name;
    const char* marker;
    const char* in;
    const char* out;
};

// Each text is toggled as a whole (every line of it).
const ToggleCase kToggleCases[] = {
    {"CommentsOneLine", "//", "int x;", "// int x;"},
    {"UncommentsOneLine", "//", "// int x;", "int x;"},
    {"UncommentsWithoutBlank", "//", "//int x;", "int x;"},
    {"KeepsIndentationInFront", "#", "    echo hi", "    # echo hi"},
    {"UncommentsBehindIndentation", "#", "\t# echo hi", "\techo hi"},
    {"CommentsAtSmallestIndentation", "//", "  if (a)\n    b();\n  c();", "  // if (a)\n  //   b();\n  // c();"},
    {"MixedLinesAreAllCommented", "#", "# one\ntwo\n# three", "# # one\n# two\n# # three"},
    {"EveryLineCommentedUncomments", "#", "# one\n  # two", "one\n  two"},
    {"BlankLinesStayAlone", "//", "a\n\n  \nb", "// a\n\n  \n// b"},
    {"BlankLinesDoNotStopUncommenting", "//", "// a\n\n// b", "a\n\nb"},
    {"AllBlankGetTheMarker", ";", "", "; "},
    {"AllBlankIndentedGetTheMarkerAtTheEnd", ";", "  ", "  ; "},
    {"IniSemicolon", ";", "key=value", "; key=value"},
    {"OnlyOneBlankGoesWithTheMarker", "//", "//   x", "  x"},
    {"MarkerLaterInLineDoesNotCount", "//", "x; // note", "// x; // note"},
    {"SlashAloneIsNoComment", "//", "/ x", "// / x"},
};

// Gives one more line than there are line feeds, so an empty text is one empty line and a final
// line feed adds an empty last line. The blank-text cases depend on this: "" must still reach the
// planner as a line to comment.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        lines.push_back(text.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
        if (lf == std::string::npos)
            return lines;
        start = lf + 1;
    }
}

// Pairs edits[i] with lines[i], so there must be at least as many edits as lines. Offsets count
// from the start of their own line, which is why an edit never shifts the ones after it. Inserting
// "# " at offset 4 turns "    echo hi" into "    # echo hi".
std::string Applied(const std::vector<std::string>& lines, const std::vector<LineCommentEdit>& edits) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        line.replace(static_cast<std::size_t>(edits[i].offset), static_cast<std::size_t>(edits[i].removeLength),
                     edits[i].insert);
        // The separator goes in front of every line but the first, so joining adds no final line
        // feed and mirrors SplitLines exactly.
        out += (i > 0 ? "\n" : "") + line;
    }
    return out;
}

class LineCommentsTest : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(LineCommentsTest, PlanGivesTheToggledLines) {
    const ToggleCase& c = GetParam();
    const std::vector<std::string> lines = SplitLines(c.in);
    const std::vector<LineCommentEdit> edits = PlanCommentToggle(lines, c.marker);
    // Lines that stay as they are need an entry too. This has to stop the test on a mismatch,
    // because Applied indexes the edits by line number.
    ASSERT_EQ(edits.size(), lines.size());
    EXPECT_EQ(Applied(lines, edits), c.out);
}

TEST_P(LineCommentsTest, DocumentToggleIsOneUndoStepThatTogglesBack) {
    const ToggleCase& c = GetParam();
    test::RecordingUi ui;
    CLumDoc doc;
    doc.OnNewDocument();
    const std::string text = std::string("above\n") + c.in + "\nbelow";
    doc.InsertVerbatim(0, text, 1);
    // With the setup insertion forgotten, the toggle is all that can be undone. CanUndo being
    // false after one Undo therefore proves that all its line edits form a single step.
    doc.ClearUndoHistory();
    const std::int32_t lines = static_cast<std::int32_t>(SplitLines(c.in).size());
    ToggleLineComments(doc, 6, lines, c.marker, 2);
    const TextBuffer& buffer = doc.Buffer();
    EXPECT_EQ(buffer.GetText(0, buffer.Length()), std::string("above\n") + c.out + "\nbelow");
    std::int32_t line = 0;
    doc.Undo(line);
    EXPECT_EQ(buffer.GetText(0, buffer.Length()), text);
    EXPECT_FALSE(doc.CanUndo());
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LineCommentsTest, ::testing::ValuesIn(kToggleCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Holds for texts that start uncommented. A marker without its blank would not survive: "#x"
// becomes "x" and then returns as "# x". For "\tx\n\t\ty" the marker goes behind the first tab of
// both lines, giving "\t# x\n\t# \ty", and the second toggle removes just the marker and one
// blank.
TEST(LineCommentsRoundTrip, TogglingTwiceGivesBackEveryCommentedText) {
    // Once commented, the lines toggle back to exactly what they were.
    for (const char* text : {"a\n  b\n\nc", "\tx\n\t\ty", "  only"}) {
        const std::vector<std::string> lines = SplitLines(text);
        const std::string commented = Applied(lines, PlanCommentToggle(lines, "#"));
        const std::vector<std::string> again = SplitLines(commented);
        EXPECT_EQ(Applied(again, PlanCommentToggle(again, "#")), text) << commented;
    }
}

// Both offsets count from the start of the line, before and after the edit.
struct OffsetCase {
    std::int32_t offset;
    LineCommentEdit edit;
    std::int32_t after;
};

TEST(LineCommentsOffsets, APositionFollowsItsLinesEdit) {
    // An insertion of three bytes at 2 moves 7 to 10 and leaves 0 alone. A removal of three bytes
    // at 2 covers 2 to 4, so 3 falls back to 2, where the removed part began, and 8 becomes 5.
    const OffsetCase cases[] = {
        {0, {2, 0, "// "}, 0},                       // in front of the insertion
        {2, {2, 0, "// "}, 5},                       // at it: behind what went in
        {7, {2, 0, "// "}, 10}, {3, {2, 3, ""}, 2},  // inside what went
        {8, {2, 3, ""}, 5},
    };
    for (const OffsetCase& c : cases)
        EXPECT_EQ(OffsetAfterEdit(c.offset, c.edit), c.after) << c.offset;
}

}  // namespace
}  // namespace lum
