#pragma once
// Real git repositories for tests, made with the git program: quietly, with a fixed
// identity, and without the user's or the system's git configuration.

#include <string>

namespace lum::test {

// Runs "git ARGS" in folder; true when git succeeded.
bool RunGit(const std::string& folder, const std::string& args);
// Runs "git ARGS" in folder and gives what it printed; empty when git failed.
std::string GitOutput(const std::string& folder, const std::string& args);

}  // namespace lum::test
