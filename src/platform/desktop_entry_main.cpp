// Build helper: writes the desktop entry of the program installed at argv[1] to argv[2].
#include <cstdio>
#include <fstream>

#include "platform/desktop_entry.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lum_desktop_entry PROGRAM OUTPUT\n");
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << lum::DesktopEntryText(argv[1]);
    return out ? 0 : 1;
}
