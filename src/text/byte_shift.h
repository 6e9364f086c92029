#pragma once
// Moving a long run of bytes a short way, as the gap buffer does when its gap travels far.
// One core's memmove of a gigabyte takes longer than a keystroke may; the move is split
// over threads when the run is long and the distance short beside it.

#include <cstddef>

namespace lum {

// Moves the n bytes at base + from by distance bytes (towards the end when positive), as
// memmove(base + from + distance, base + from, n) would. The bytes the run leaves behind
// keep whatever they held. Falls back to one memmove when threads or memory are short.
void ShiftBytes(char* base, std::size_t from, std::size_t n, std::ptrdiff_t distance);

}  // namespace lum
