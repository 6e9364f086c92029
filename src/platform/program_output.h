#pragma once
// Running another program to read what it prints: no shell, the words passed as they are,
// the program looked for on PATH, standard input and error tied to /dev/null. The caller
// waits for the program to end; its output is kept up to a limit so that a runaway program
// cannot exhaust memory.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace lum {

struct ProgramOutput {
    bool started = false;   // false when the program could not be found or started
    int exitCode = -1;      // the exit status; -1 when it was ended by a signal
    bool truncated = false; // more than the limit was printed; the rest was dropped
    std::string text;       // what the program printed on its standard output
};

// Variables set (or, with an empty value, removed) for the program on top of our own
// environment.
using EnvironmentChanges = std::vector<std::pair<std::string, std::string>>;

inline constexpr std::size_t kDefaultOutputLimit = std::size_t{16} << 20;

// words[0] is the program, the rest its arguments. Safe to call from any thread.
ProgramOutput RunProgramForOutput(const std::vector<std::string>& words, const EnvironmentChanges& changes = {},
                                  std::size_t limit = kDefaultOutputLimit);

}  // namespace lum
