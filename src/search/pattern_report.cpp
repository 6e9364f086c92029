#include "search/pattern_report.h"

#include "platform/user_interface.h"
#include "search/regex.h"

namespace lum {

void ReportInvalidPattern() {
    Ui().MessageBox(kInvalidRegexMessage, "", MessageIcon::Exclamation, MessageButtons::Ok);
}

}  // namespace lum
