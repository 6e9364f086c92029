#include "support/outside_changes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>

#include "support/temp_dir.h"

namespace lum::test {
namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

bool RunShell(const std::string& script) {
    const int status = std::system(script.c_str());
    EXPECT_EQ(status, 0) << script;
    return status == 0;
}

// touch's date for the same second as path's modification time, another nanosecond.
std::string SameSecondOtherNanosecond(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    char date[64];
    std::snprintf(date, sizeof date, "@%lld.%09ld", static_cast<long long>(st.st_mtim.tv_sec),
                  (st.st_mtim.tv_nsec + 1) % 1000000000L);
    return date;
}

}  // namespace

bool ChangeFromOutside(OutsideChange change, const std::string& path, const std::string& bytes) {
    // The bytes reach the shell through a file of their own, so that no quoting bends them.
    const std::string source = path + ".outside";
    WriteFileBytes(source, bytes);
    const std::string from = Quoted(source), to = Quoted(path);
    switch (change) {
    case OutsideChange::RewriteInTheSameSecond: {
        const std::string date = SameSecondOtherNanosecond(path);
        return RunShell("cat " + from + " > " + to + " && touch -d " + date + " " + to + " && rm " + from);
    }
    case OutsideChange::Rewrite: return RunShell("cat " + from + " > " + to + " && rm " + from);
    case OutsideChange::ReplaceKeepingTheTime:
        return RunShell("touch -r " + to + " " + from + " && mv " + from + " " + to);
    case OutsideChange::Delete: return RunShell("rm " + from + " " + to);
    }
    return false;
}

}  // namespace lum::test
