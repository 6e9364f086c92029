/*
 * Builds one shell command line per call and runs it, either for its exit status alone or to
 * collect what it prints.
 */
#include "support/git_repository.h"

#include <stdio.h>

#include <cstdio>
#include <cstdlib>

namespace lum::test {

namespace {

// args reaches the shell unquoted, so the caller quotes within it; folder must hold no single
// quote.
std::string GitCommand(const std::string& folder, const std::string& args) {
    return "cd '" + folder +
           "' && GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 git -c user.name=lum "
           "-c user.email=lum@example.invalid -c init.defaultBranch=main " +
           args;
}

}  // namespace

bool RunGit(const std::string& folder, const std::string& args) {
    return std::system((GitCommand(folder, args) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string GitOutput(const std::string& folder, const std::string& args) {
    std::string output;
    FILE* pipe = ::popen((GitCommand(folder, args) + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return output;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, got);
    // Output read before a failure is dropped, so empty can also mean that git printed nothing.
    return ::pclose(pipe) == 0 ? output : std::string();
}

}  // namespace lum::test
