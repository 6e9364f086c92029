#pragma once
// Test failures show a view's place as its text ("40 3 31 5,40,55").

#include <ostream>

#include "text/view_place.h"

namespace lum {

inline void PrintTo(const ViewPlace& place, std::ostream* out) { *out << '"' << FormatPlace(place) << '"'; }

}  // namespace lum
