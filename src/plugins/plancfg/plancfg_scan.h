#pragma once
// The scan of the INI-file outliner: finds the section headers of an INI-style text.
// Standard library only, so that the outliner library can compile it in.

#include <cstddef>
#include <string_view>
#include <vector>

#include "plugins/outliner.h"
#include "plugins/scan_stop.h"

namespace lum::outliner {

inline constexpr const char* kPlancfgTitle = "INI File Outliner";

// Lines are read into a buffer of this size, its terminating zero included: a header is
// recognised from, and listed with, the first kMaxIniLineLength bytes of its line.
inline constexpr std::size_t kIniLineBufferSize = 512;
inline constexpr std::size_t kMaxIniLineLength = kIniLineBufferSize - 1;

// Every line whose first byte is "[" and which holds a "]", in order, listed as its
// 1-based number, a blank and the line unchanged (a comment after the "]" stays).
// Lines end at line feeds; the scan ends at the first zero byte, or early when stop asks
// it to (stop->Stopped() then tells so, and the entries are those found so far).
std::vector<OutlineEntry> ScanSectionHeaders(std::string_view text, ScanStop* stop = nullptr);

}  // namespace lum::outliner
