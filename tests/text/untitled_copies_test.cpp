// Where the copies of untitled documents are kept: the user's state folder.
#include "text/untitled_copies.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lum {
namespace {

TEST(UntitledCopiesTest, TheStateFolderIsAnAbsoluteXdgStateHomeOrBelowHome) {
    struct Case {
        const char* stateHome;  // "" counts as not set
        const char* home;
        const char* folder;
    } cases[] = {
        {"/var/state", "/home/pat", "/var/state/lum"},
        {"", "/home/pat", "/home/pat/.local/state/lum"},
        // A relative XDG_STATE_HOME would name another folder from each current directory.
        {"state", "/home/pat", "/home/pat/.local/state/lum"},
        {"./state", "/home/pat", "/home/pat/.local/state/lum"},
        {"/var/state", "", "/var/state/lum"},
        {"state", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        test::ScopedEnv state("XDG_STATE_HOME", c.stateHome);
        test::ScopedEnv home("HOME", c.home);
        EXPECT_EQ(StateFolder(), c.folder) << c.stateHome << " " << c.home;
    }
}

}  // namespace
}  // namespace lum
