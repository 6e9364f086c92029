// gcc's JSON diagnostics read as lines with places, and the JSON reader under them.

#include "tools/gcc_diagnostics.h"

#include <gtest/gtest.h>

#include "tools/json_value.h"

namespace lum {
namespace {

// What gcc 12 printed for a.c including h.h, each with one error (the first with a note),
// the second on a line indented by a tab.
constexpr const char* kReport =
    R"([{"kind": "error", "column-origin": 1, "children": [{"kind": "note", "escape-source": false, )"
    R"("locations": [{"caret": {"byte-column": 29, "display-column": 29, "line": 1, "file": "h.h", "column": 29}}], )"
    R"("message": "each undeclared identifier is reported only once"}], "escape-source": false, )"
    R"("locations": [{"caret": {"byte-column": 29, "display-column": 29, "line": 1, "file": "h.h", "column": 29}}], )"
    R"("message": "\u2018z\u2019 undeclared"}, )"
    R"({"kind": "warning", "children": [], "option": "-Wunused-variable", )"
    R"("locations": [{"caret": {"byte-column": 10, "display-column": 17, "line": 3, "file": "a.c", "column": 17}}], )"
    R"("message": "unused variable \u2018x\u2019"}])";

// Checks two layers: ReadJson, which turns text into a JsonValue tree, and ReadGccJsonDiagnostics,
// which makes lines in gcc's text form out of a report. Each such line carries its severity and,
// where the report gives one, a place whose file name is a range within the line's own text. Input
// that is not a report yields no value at all, so a caller can keep the line as it was printed.
// MayBeGccJson is a looser test on the outer form of a line.
TEST(GccDiagnosticsTest, AReportBecomesTheLinesOfTheTextFormWithByteColumns) {
    const std::optional<std::vector<DiagnosticLine>> lines = ReadGccJsonDiagnostics(kReport);
    ASSERT_TRUE(lines);
    // Two diagnostics become three lines, because the note is a child of the error and follows
    // directly after it, although it stands before the error's message in the JSON.
    ASSERT_EQ(lines->size(), 3u);
    struct Expected {
        std::string text;
        BuildSeverity severity;
        std::string file;
        std::int32_t line;
        std::int32_t byteColumn;
    } expected[] = {
        {"h.h:1:29: error: \u2018z\u2019 undeclared", BuildSeverity::Error, "h.h", 1, 29},
        {"h.h:1:29: note: each undeclared identifier is reported only once", BuildSeverity::Note, "h.h", 1, 29},
        // the text shows gcc's own column, the place has the byte column
        {"a.c:3:17: warning: unused variable \u2018x\u2019 [-Wunused-variable]", BuildSeverity::Warning, "a.c", 3, 10},
    };
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const DiagnosticLine& line = (*lines)[i];
        EXPECT_EQ(line.text, expected[i].text);
        EXPECT_EQ(line.read.severity, expected[i].severity) << line.text;
        ASSERT_TRUE(line.read.place) << line.text;
        // Start and length count within the rebuilt text, not within the JSON, so the name has to
        // be cut out of line.text.
        EXPECT_EQ(line.text.substr(line.read.place->fileStart, line.read.place->fileLength), expected[i].file);
        EXPECT_EQ(line.read.place->line, expected[i].line);
        EXPECT_EQ(line.read.place->column, expected[i].byteColumn);
        EXPECT_EQ(line.read.place->unit, ColumnUnit::Bytes);
    }
}

TEST(GccDiagnosticsTest, DiagnosticsWithoutPlaceOrOfOtherKinds) {
    const std::optional<std::vector<DiagnosticLine>> lines = ReadGccJsonDiagnostics(
        R"([{"kind": "warning", "message": "command-line option ignored", "locations": []},)"
        R"( {"kind": "sorry, unimplemented", "message": "two\nlines", "locations": [{"caret": {"file": "q.c", "line": 2, "column": 4}}]}])");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2u);
    // With an empty location list the text starts at the kind, and the severity still comes from
    // it.
    EXPECT_EQ((*lines)[0].text, "warning: command-line option ignored");
    EXPECT_FALSE((*lines)[0].read.place);
    EXPECT_EQ((*lines)[0].read.severity, BuildSeverity::Warning);
    // older gcc gives only "column", which counts bytes; a message of two lines is one line
    EXPECT_EQ((*lines)[1].text, "q.c:2:4: sorry, unimplemented: two lines");
    // A kind outside the usual words, here "sorry, unimplemented", counts as an error and is kept
    // word for word in the text.
    EXPECT_EQ((*lines)[1].read.severity, BuildSeverity::Error);
    ASSERT_TRUE((*lines)[1].read.place);
    EXPECT_EQ((*lines)[1].read.place->column, 4);
}

TEST(GccDiagnosticsTest, OtherLinesAreNoReport) {
    // Valid JSON is not enough: the array must hold diagnostics with a message, and nothing may
    // follow its closing bracket.
    for (const char* line : {
             "[]",                                     // a compilation without diagnostics
             "[1, 2, 3]",                              // JSON, but no diagnostics
             R"([{"kind": "error"}])",                 // no message
             R"([{"kind": "error", "message": "x"})",  // cut short
             "[ninja] building",
             "a.c:1:1: error: x",
             R"([{"kind": "error", "message": "x"}] trailing)",
         })
        EXPECT_FALSE(ReadGccJsonDiagnostics(line)) << line;
    // Only the outer brackets count, with blanks around them allowed. "[x]" passes although it is
    // not JSON, so a full read has to follow.
    EXPECT_TRUE(MayBeGccJson("  [x]  "));
    EXPECT_FALSE(MayBeGccJson("[x"));
}

TEST(JsonValueTest, ValuesAndRefusals) {
    const std::optional<JsonValue> value =
        ReadJson(R"( {"a": [1, -2.5e1, true, false, null], "s": "q\"\\\/\b\f\n\r\t\u00e4\ud83d\ude00", "o": {}} )");
    ASSERT_TRUE(value);
    ASSERT_EQ(value->kind, JsonValue::Kind::Object);
    const JsonValue* a = value->Member("a");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->items.size(), 5u);
    EXPECT_EQ(a->items[0].number, 1);
    EXPECT_EQ(a->items[1].number, -25);
    EXPECT_TRUE(a->items[2].boolean);
    // true and false share the kind Bool, so the value itself is in the boolean field.
    EXPECT_EQ(a->items[3].kind, JsonValue::Kind::Bool);
    EXPECT_EQ(a->items[4].kind, JsonValue::Kind::Null);
    EXPECT_EQ(value->TextOf("s"), "q\"\\/\b\f\n\r\t\u00e4\U0001F600");
    EXPECT_EQ(value->Member("o")->kind, JsonValue::Kind::Object);
    EXPECT_EQ(value->Member("missing"), nullptr);
    // A member of another kind is treated as no number; the string is not converted.
    EXPECT_FALSE(value->NumberOf("s"));

    // Among the refusals are a leading zero, either half of a surrogate pair alone, a raw tab
    // inside a string and a second value after the first.
    for (const char* bad : {"", "[", "[1,]", "{\"a\" 1}", "{a: 1}", "01", "+1", ".5", "\"\\x\"", "\"\\ud800\"",
                            "\"\\udc00\"", "\"tab\there\"", "tru", "[1] [2]", "\"open"})
        EXPECT_FALSE(ReadJson(bad)) << bad;
    // Nesting is bounded.
    EXPECT_TRUE(ReadJson(std::string(kMaxJsonDepth - 1, '[') + std::string(kMaxJsonDepth - 1, ']')));
    // Balanced brackets, so it is the depth alone that gets this text refused.
    EXPECT_FALSE(ReadJson(std::string(100000, '[') + std::string(100000, ']')));
}

}  // namespace
}  // namespace lum
