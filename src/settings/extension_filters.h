#pragma once
// The file type list of the open dialog. [Extensions] holds keys "1", "2", ... in unbroken
// sequence, each "description;mask", the mask being one or more patterns separated by ";".
// Without a usable section the built-in list stays in force.

#include <span>
#include <string>
#include <vector>

#include "platform/file_chooser.h"

namespace lum {

class Profile;

// The list compiles into a block of zero-terminated (description, mask) strings ending with
// an extra zero, of this size; at most this many characters of values are taken in.
inline constexpr int kFilterBufferSize = 512;
inline constexpr int kFilterBudget = 255;

std::vector<FileFilter> BuiltInFileFilters();

// Replaces filters by the list built from [Extensions] and returns the number of pairs, or
// puts the built-in list in and returns 0 when the section gives no pair.
int LoadExtensionFilters(const Profile& profile, std::vector<FileFilter>& filters);

}  // namespace lum
