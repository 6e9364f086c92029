#pragma once
// The scan of the C/C++ outliner: finds the function definitions of a C or C++ text.
// Standard library only, so that the outliner library can compile it in.

#include <string>
#include <string_view>
#include <vector>

#include "plugins/outliner.h"
#include "plugins/scan_stop.h"

namespace lum::outliner {

inline constexpr const char* kCsketchTitle = "C/C++ File Outliner";

// "Outlining " and the document's name, cut to fit the entry buffer.
std::string CsketchCaption(std::string_view name);

// Every function definition of text, in the order found: a parameter list followed by
// "{", whose name is not a control keyword. An entry holds the line of the ")" and the
// text from the start of the name's line through the ")", with line feeds removed, tabs
// made blanks and blank runs made one blank, cut at kMaxEntryLength bytes.
// The scan ends at the first zero byte, or early when stop asks it to (stop->Stopped()
// then tells so, and the entries are those found so far).
std::vector<OutlineEntry> ScanFunctionDefinitions(std::string_view text, ScanStop* stop = nullptr);

}  // namespace lum::outliner
