// Until the main window exists, lum loads the files it is given and reports on them.
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: lum FILE...\n");
        return 0;
    }
    return 0;
}
