#pragma once
// The one report of a search pattern the regular expression engine refused. The engine
// only returns the failure; the search command that used the pattern shows this, once.

namespace lum {

// "Invalid regular expression", no caption, an exclamation mark and an OK button.
void ReportInvalidPattern();

}  // namespace lum
