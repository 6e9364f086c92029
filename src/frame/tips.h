#pragma once
// Tips of the day: one tip per line of the tip file, shown in turn across starts. The
// profile's [Tips] LastPos holds the offset of the line to show next; '|' in a line
// stands for a line break inside the tip.

#include <cstddef>
#include <string>
#include <string_view>

namespace lum {

class Profile;

inline constexpr const char* kTipsSection = "Tips";
inline constexpr const char* kTipFileName = "LUM.TIP";
// The longest tip kept; the rest of a longer line is skipped.
inline constexpr std::size_t kMaxTipLength = 511;

// The tip file in the program's data folder.
std::string TipFilePath(std::string_view dataDir);

// Reads the tip at [Tips] LastPos into tip and stores the offset of the line after it.
// At the end of the file the tips start again from the first line. Empty lines are not
// tips and are passed over; a file without any tip gives an empty tip. An offset that no
// longer falls on a line start (the file changed) moves on to the next line start.
// Returns false, leaving tip and the profile as they were, when the file cannot be read.
bool ReadNextTip(const std::string& tipFile, Profile& profile, std::string& tip);

// [Tips] Show: whether start-up shows the tips (default yes), and switching them off.
bool TipsShownAtStartup(const Profile& profile);
bool DisableTipsAtStartup(Profile& profile);

}  // namespace lum
