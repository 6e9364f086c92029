// The main of every GUI test program: one QApplication on the offscreen platform, with
// profiles and the state folder in a fresh folder so that no test reads or writes the
// user's settings, copies or places.

#include <gtest/gtest.h>
#include <QApplication>
#include <cstdlib>

#include "support/temp_dir.h"

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    lum::test::TempDir profileDir;
    ::setenv("LUM_INI", profileDir.File("LUM.INI").c_str(), 1);
    ::setenv("LUM_WIN_INI", profileDir.File("WIN.INI").c_str(), 1);
    ::setenv("XDG_STATE_HOME", profileDir.File("state").c_str(), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
