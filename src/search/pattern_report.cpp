/*
 * Shows one fixed message with an OK button when a search pattern has been refused.
 */
#include "search/pattern_report.h"

#include "platform/user_interface.h"

namespace lum {
namespace {

constexpr const char* kInvalidRegexMessage = "Invalid regular expression";

}  // namespace

void ReportInvalidPattern() { Ui().MessageBox(kInvalidRegexMessage, "", MessageIcon::Exclamation, MessageButtons::Ok); }

}  // namespace lum
