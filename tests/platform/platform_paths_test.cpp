// Where the program keeps its profiles when no LUM_INI names one.
#include "platform/platform_paths.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lum {
namespace {

// LUM_INI goes first, then XDG_CONFIG_HOME, then .config below HOME. The system profile lies
// beside the profile in each case, so LUM_INI moves both: "/srv/MY.INI" brings "/srv/WIN.INI" with
// it.
TEST(PlatformPathsTest, TheProfileLivesInTheConfigFolderUnlessLumIniNamesIt) {
    struct Case {
        const char* lumIni;  // "" counts as not set
        const char* configHome;
        const char* home;
        const char* profile;
        const char* systemProfile;
    } cases[] = {
        {"", "", "/home/pat", "/home/pat/.config/lum/LUM.INI", "/home/pat/.config/lum/WIN.INI"},
        {"", "/etc/pat", "/home/pat", "/etc/pat/lum/LUM.INI", "/etc/pat/lum/WIN.INI"},
        {"/srv/MY.INI", "/etc/pat", "/home/pat", "/srv/MY.INI", "/srv/WIN.INI"},
        // A relative XDG_CONFIG_HOME is ignored: it would name another folder from each
        // current directory.
        {"", "conf", "/home/pat", "/home/pat/.config/lum/LUM.INI", "/home/pat/.config/lum/WIN.INI"},
        {"", "./conf", "/home/pat", "/home/pat/.config/lum/LUM.INI", "/home/pat/.config/lum/WIN.INI"},
        {"", "~/conf", "/home/pat", "/home/pat/.config/lum/LUM.INI", "/home/pat/.config/lum/WIN.INI"},
    };
    for (const Case& c : cases) {
        test::ScopedEnv lumIni("LUM_INI", c.lumIni);
        // Emptied so that a value set where the tests run cannot affect the system profile's
        // expected place.
        test::ScopedEnv winIni("LUM_WIN_INI", "");
        test::ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
        // All four variables are set afresh for each case, so no case depends on the one before
        // it.
        test::ScopedEnv home("HOME", c.home);
        EXPECT_EQ(ProfilePath(), c.profile) << c.lumIni << " " << c.configHome;
        EXPECT_EQ(SystemProfilePath(), c.systemProfile) << c.lumIni << " " << c.configHome;
    }
}

// Only a leading slash makes a value count. "/" alone is enough, while " /x" begins with a space
// and gets the fallback, and "~/state" does too, as the tilde is not expanded.
TEST(PlatformPathsTest, OnlyAnAbsoluteXdgFolderCounts) {
    struct Case {
        const char* value;  // "" counts as not set
        const char* folder;
    } cases[] = {{"/x/state", "/x/state"}, {"/", "/"},
                 {"", "/fallback"},        {"x/state", "/fallback"},
                 {"./state", "/fallback"}, {"~/state", "/fallback"},
                 {" /x", "/fallback"}};
    for (const Case& c : cases) {
        test::ScopedEnv variable("XDG_STATE_HOME", c.value);
        EXPECT_EQ(XdgBaseFolder("XDG_STATE_HOME", "/fallback"), c.folder) << c.value;
    }
}

}  // namespace
}  // namespace lum
