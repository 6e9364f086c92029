#pragma once
// Running another program to read what it prints: no shell, the words passed as they are,
// the program looked for on PATH, standard input and error tied to /dev/null. The caller
// waits for the program to end, but never without bound: a program that prints more than
// the output limit or runs past the time limit is killed with everything it started, so
// that a runaway program can neither exhaust memory nor hang the caller.

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace lum {

struct ProgramOutput {
    bool started = false;    // false when the program could not be found or started
    int exitCode = -1;       // the exit status; -1 when it was ended by a signal
    bool truncated = false;  // it printed more than the limit; it was killed, the rest is lost
    bool timedOut = false;   // it ran past the time limit and was killed
    std::string text;        // what the program printed on its standard output
};

// Variables set (or, with an empty value, removed) for the program on top of our own
// environment.
using EnvironmentChanges = std::vector<std::pair<std::string, std::string>>;

struct ProgramLimits {
    std::size_t outputBytes = std::size_t{16} << 20;
    std::chrono::milliseconds time{20000};
};

// words[0] is the program, the rest its arguments. Safe to call from any thread.
ProgramOutput RunProgramForOutput(const std::vector<std::string>& words, const EnvironmentChanges& changes = {},
                                  const ProgramLimits& limits = {});

}  // namespace lum
