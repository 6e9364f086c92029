#pragma once
// Splitting the lists that settings and environment variables hold ("a;b", "1,2,3").

#include <string>
#include <string_view>
#include <vector>

namespace lum {

// The items of text between any of the separators, in order; empty items are dropped.
// With trimBlanks, blanks and tabs around each item go first.
std::vector<std::string> SplitList(std::string_view text, std::string_view separators, bool trimBlanks = false);

}  // namespace lum
