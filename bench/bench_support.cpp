#include "bench_support.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace lum::bench {

std::string MakeCText(std::size_t size, const char* eol) {
    static const char* const kLines[] = {
        "    for (int i = 0; i < count; ++i) {",
        "        total += values[i] * weight;   ",
        "    if (buffer == NULL) return -1;     ",
        "/* copy the header into place */      ",
        "static int parse_line(char *line)     ",
        "    }                                  ",
        "#include <stdio.h>                     ",
        "        printf(\"%d items\\n\", total);  ",
    };
    std::string text;
    text.reserve(size + 64);
    std::size_t n = 0;
    while (text.size() < size) {
        text += kLines[n++ % (sizeof kLines / sizeof kLines[0])];
        text += eol;
    }
    return text;
}

std::string WriteTempFile(const std::string& bytes, const char* name) {
    std::string path = std::string(P_tmpdir) + "/lum-bench-" + std::to_string(::getpid()) + "-" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace lum::bench
