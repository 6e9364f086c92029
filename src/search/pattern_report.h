#pragma once
// The reports of a search pattern the regular expression engines refused or could not
// finish. The engines only return the failure; the search command that used the pattern
// shows one of these, once.

#include <string>

namespace lum {

// "Invalid regular expression", no caption, an exclamation mark and an OK button; with the
// reason when the engine gives one: "Invalid regular expression: missing closing
// parenthesis at offset 4".
void ReportInvalidPattern(const std::string& reason = {});
// The same form for a replacement text that refers to a group the pattern does not have.
void ReportInvalidReplacement(const std::string& reason);
// A match that backtracked without end and was stopped; where (a file and line) when known.
void ReportRunawayPattern(const std::string& where = {});

// The texts of the three, as the message boxes show them.
std::string InvalidPatternText(const std::string& reason);
std::string InvalidReplacementText(const std::string& reason);
std::string RunawayPatternText(const std::string& where);

}  // namespace lum
