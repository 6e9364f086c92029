#pragma once
// What every fuzz target shares: a temporary file holding the input, a check that stops
// the run with a message, and a quiet user interface so that no message box is waited for.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lum::fuzz {

// Stops the run with the failed condition; libFuzzer keeps the input as a finding.
[[noreturn]] void CheckFailed(const char* condition, const char* file, int line);

#define FUZZ_CHECK(cond) ((cond) ? static_cast<void>(0) : ::lum::fuzz::CheckFailed(#cond, __FILE__, __LINE__))

// A private folder for the run's files, made on first use and emptied at exit.
const std::string& WorkFolder();

// The input as bytes.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Writes bytes to WorkFolder()/name, replacing it, and returns the path.
std::string WriteInputFile(std::string_view name, std::string_view bytes);
// The whole file, or an empty string when it cannot be read.
std::string ReadBack(const std::string& path);

// The input split at its first line feed: a head (a pattern, a key) and the rest.
struct SplitInput {
    std::string_view head;
    std::string_view rest;
};
SplitInput SplitAtLineFeed(std::string_view bytes);

// Installs a user interface that answers every question with No or Cancel and counts the
// messages, so that a reader that shows one can be caught at it.
int MessagesShown();

}  // namespace lum::fuzz
