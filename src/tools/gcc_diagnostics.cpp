/*
 * Turns one line of gcc's JSON output into the text lines a user would otherwise have seen, each
 * with its severity and place. ReadGccJsonDiagnostics filters by the outer brackets, parses,
 * checks each top-level item and only then builds lines. AppendLines walks a diagnostic and its
 * children, and LineOf makes the text and the place together, so that the two agree.
 */
#include "tools/gcc_diagnostics.h"

#include <climits>
#include <cmath>

#include "tools/json_value.h"

namespace lum {
namespace {

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// 0 stands for no usable number. The range is tested before the cast because converting a double
// that does not fit is undefined: 3e9 becomes INT32_MAX, 12.7 becomes 12.
std::int32_t AsLineNumber(std::optional<double> value) {
    if (!value || !std::isfinite(*value) || *value < 1)
        return 0;
    return *value >= INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(*value);
}

bool IsDiagnostic(const JsonValue& value) {
    return value.kind == JsonValue::Kind::Object && value.Member("kind") &&
           value.Member("kind")->kind == JsonValue::Kind::String && value.Member("message") &&
           value.Member("message")->kind == JsonValue::Kind::String;
}

// The caret of the first location, when it names a file and a line.
const JsonValue* CaretOf(const JsonValue& diagnostic) {
    const JsonValue* locations = diagnostic.Member("locations");
    if (!locations || locations->kind != JsonValue::Kind::Array || locations->items.empty())
        return nullptr;
    // Only the first location counts. Member gives nullptr for anything but an object, so an item
    // of another kind ends in the test below.
    const JsonValue* caret = locations->items.front().Member("caret");
    if (!caret || caret->TextOf("file").empty() || AsLineNumber(caret->NumberOf("line")) == 0)
        return nullptr;
    return caret;
}

// "file:line:col: kind: message [-Woption]", as the text form prints it: the column shown
// is gcc's own column, the place's the byte column (older gcc gives only "column", in bytes).
DiagnosticLine LineOf(const JsonValue& diagnostic) {
    DiagnosticLine line;
    const std::string_view kind = diagnostic.TextOf("kind");
    if (const JsonValue* caret = CaretOf(diagnostic)) {
        BuildPlace place;
        const std::string_view file = caret->TextOf("file");
        // A length is enough to find the name because the text begins with it; nothing may be put
        // before the file in line.text.
        place.fileLength = file.size();
        place.line = AsLineNumber(caret->NumberOf("line"));
        const std::int32_t shown = AsLineNumber(caret->NumberOf("column"));
        const std::optional<double> bytes = caret->NumberOf("byte-column");
        // With "column" 5 and "byte-column" 7 the text shows 5 and the place holds 7.
        place.column = bytes ? AsLineNumber(bytes) : shown;
        place.unit = ColumnUnit::Bytes;
        line.text.append(file).append(":").append(std::to_string(place.line)).append(":");
        if (shown > 0)
            line.text.append(std::to_string(shown)).append(":");
        line.text.append(" ");
        line.read.place = place;
    }
    line.text.append(kind).append(": ").append(diagnostic.TextOf("message"));
    if (const std::string_view option = diagnostic.TextOf("option"); !option.empty())
        line.text.append(" [").append(option).append("]");
    // A message of several lines stays one line of the list.
    for (char& c : line.text)
        if (c == '\n' || c == '\r')
            c = ' ';
    line.read.severity = SeverityOfMessageText(kind);
    // A kind gcc has beyond the three ("sorry, unimplemented", "ice") is a failure.
    if (line.read.severity == BuildSeverity::Info)
        line.read.severity = BuildSeverity::Error;
    return line;
}

// The diagnostic goes in before its children, so notes follow what they explain. A child that is
// no diagnostic is skipped, unlike a top-level item, which rejects the report.
void AppendLines(const JsonValue& diagnostic, std::vector<DiagnosticLine>& lines, int depth) {
    lines.push_back(LineOf(diagnostic));
    const JsonValue* children = diagnostic.Member("children");
    if (!children || children->kind != JsonValue::Kind::Array || depth >= kMaxJsonDepth)
        return;
    for (const JsonValue& child : children->items)
        if (IsDiagnostic(child))
            AppendLines(child, lines, depth + 1);
}

}  // namespace

bool MayBeGccJson(std::string_view line) {
    // Most lines fail at their first byte.
    if (line.empty() || (line.front() != '[' && line.front() != ' ' && line.front() != '\t'))
        return false;
    const std::string_view text = Trimmed(line);
    // A line of blanks is trimmed to nothing; the size is tested first because front() and back()
    // need a character.
    return text.size() >= 2 && text.front() == '[' && text.back() == ']';
}

std::optional<std::vector<DiagnosticLine>> ReadGccJsonDiagnostics(std::string_view line) {
    if (!MayBeGccJson(line))
        return std::nullopt;
    std::optional<JsonValue> report = ReadJson(line);
    if (!report || report->kind != JsonValue::Kind::Array || report->items.empty())
        return std::nullopt;
    // All items are checked before the first line is built, so a report is taken whole or not at
    // all.
    for (const JsonValue& item : report->items)
        if (!IsDiagnostic(item))
            return std::nullopt;
    std::vector<DiagnosticLine> lines;
    for (const JsonValue& item : report->items)
        AppendLines(item, lines, 1);
    return lines;
}

}  // namespace lum
