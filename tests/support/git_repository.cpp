#include "support/git_repository.h"

#include <cstdlib>

namespace lum::test {

bool RunGit(const std::string& folder, const std::string& args) {
    const std::string command = "cd '" + folder +
                                "' && GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 git -c user.name=lum "
                                "-c user.email=lum@example.invalid -c init.defaultBranch=main " +
                                args + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace lum::test
