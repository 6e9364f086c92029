#include "search/pattern_report.h"

#include "platform/user_interface.h"

namespace lum {
namespace {

constexpr const char* kInvalidRegexMessage = "Invalid regular expression";
constexpr const char* kInvalidReplacementMessage = "Invalid replacement text";
constexpr const char* kRunawayMessage =
    "The regular expression backtracks too much (catastrophic backtracking): the search was stopped";

void Report(const std::string& text) { Ui().MessageBox(text, "", MessageIcon::Exclamation, MessageButtons::Ok); }

std::string WithReason(const char* message, const std::string& reason) {
    return reason.empty() ? std::string(message) : std::string(message) + ": " + reason;
}

}  // namespace

std::string InvalidPatternText(const std::string& reason) { return WithReason(kInvalidRegexMessage, reason); }

std::string InvalidReplacementText(const std::string& reason) { return WithReason(kInvalidReplacementMessage, reason); }

std::string RunawayPatternText(const std::string& where) {
    return where.empty() ? std::string(kRunawayMessage) : std::string(kRunawayMessage) + " at " + where;
}

void ReportInvalidPattern(const std::string& reason) { Report(InvalidPatternText(reason)); }

void ReportInvalidReplacement(const std::string& reason) { Report(InvalidReplacementText(reason)); }

void ReportRunawayPattern(const std::string& where) { Report(RunawayPatternText(where)); }

}  // namespace lum
