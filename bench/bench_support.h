#pragma once
// Shared pieces of the benchmarks: generated texts and process measurements.

#include <cstddef>
#include <string>

namespace lum::bench {

// About size bytes of C-like source lines of about 40 bytes, each ending with eol.
std::string MakeCText(std::size_t size, const char* eol = "\n");
// Writes bytes to a fresh file in the temporary folder and returns its path.
std::string WriteTempFile(const std::string& bytes, const char* name);
// Resident set size of this process, in bytes.
std::size_t ResidentBytes();

}  // namespace lum::bench
