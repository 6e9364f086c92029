#pragma once
// Shared pieces of the benchmarks: generated texts and process measurements.

#include <cstddef>
#include <string>
#include <vector>

namespace lum::bench {

// About size bytes of C-like source lines of about 40 bytes, each ending with eol.
std::string MakeCText(std::size_t size, const char* eol = "\n");
// About size bytes of what make and gcc print for a failing build: folders entered and
// left, command lines, include chains, errors, warnings and notes with their source
// excerpts and carets, the line numbers varying.
std::string MakeCompilerOutput(std::size_t size);
// Writes bytes to a fresh file in the temporary folder and returns its path.
std::string WriteTempFile(const std::string& bytes, const char* name);
// Resident set size of this process, in bytes.
std::size_t ResidentBytes();

// Runs a peer program (found on PATH) with its words in the C locale, its output going to
// the file output, and waits for it. Its wall time in seconds; -1 when it could not start.
double RunPeer(const std::vector<std::string>& words, const std::string& output);
// The line feeds of a file (-1 when it cannot be read): the lines a peer printed.
long CountLines(const std::string& path);
// Whether a program of that name is on PATH.
bool HavePeer(const std::string& program);
// The median of the values (the upper one of an even count).
double Median(std::vector<double> values);

}  // namespace lum::bench
