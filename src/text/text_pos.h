#pragma once

#include <cstdint>

namespace lum {

// A byte offset into a document's text, 0 up to the text length; -1 means none.
using TextPos = std::int32_t;

inline constexpr TextPos kNoPos = -1;

}  // namespace lum
