#pragma once
// gcc's machine-readable diagnostics (-fdiagnostics-format=json): each compilation prints
// one line holding the array of its diagnostics, each with its kind, message, locations and
// the notes that belong to it. Read here into the lines the text form would print
// ("file:line:col: error: message [-Woption]"), each with its place; the place's column
// is gcc's exact byte column.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/build_messages.h"

namespace lum {

struct DiagnosticLine {
    std::string text;
    BuildLine read;  // the place's file name lies within text
};

// A cheap first look: the line can be such a report only when it starts with '[' and
// ends with ']' (blanks aside).
bool MayBeGccJson(std::string_view line);

// The lines of a report, the notes after the diagnostic they belong to; nothing when the
// line is not valid JSON or not an array of diagnostics. An empty array (a compilation
// without diagnostics) is nothing too: the line stays as gcc printed it.
std::optional<std::vector<DiagnosticLine>> ReadGccJsonDiagnostics(std::string_view line);

}  // namespace lum
