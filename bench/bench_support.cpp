/*
 * Makes repeatable input texts, writes them to disk, and measures this process and the programs it
 * is compared with. The texts hold no randomness, so equal sizes give equal bytes in every run. A
 * comparison runs RunPeer with an output file, then CountLines on that same file, whose hits are
 * one per line; the times of several rounds go to Median.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace lum::bench {

std::string MakeCText(std::size_t size, const char* eol) {
    static const char* const kLines[] = {
        "    for (int i = 0; i < count; ++i) {",   "        total += values[i] * weight;   ",
        "    if (buffer == NULL) return -1;     ", "/* copy the header into place */      ",
        "static int parse_line(char *line)     ",  "    }                                  ",
        "#include <stdio.h>                     ", "        printf(\"%d items\\n\", total);  ",
    };
    std::string text;
    text.reserve(size + 64);
    std::size_t n = 0;
    // Whole lines are added, so the text may pass size by part of a line; a size of 0 gives an
    // empty text.
    while (text.size() < size) {
        text += kLines[n++ % (sizeof kLines / sizeof kLines[0])];
        text += eol;
    }
    return text;
}

std::string MakeCompilerOutput(std::size_t size) {
    std::string text;
    text.reserve(size + 1024);
    char block[2048];
    for (unsigned n = 1; text.size() < size; ++n) {
        const int length = std::snprintf(
            block, sizeof block,
            "make[2]: Entering directory '/home/user/project/src/lib%u'\n"
            "gcc -O2 -Wall -Iinclude -c parser%u.c -o parser%u.o\n"
            "In file included from parser%u.c:12:\n"
            "include/tokens.h: In function \xe2\x80\x98next_token\xe2\x80\x99:\n"
            "include/tokens.h:%u:14: warning: unused variable \xe2\x80\x98"
            "count\xe2\x80\x99 [-Wunused-variable]\n"
            "   87 |     int count = 0;\n"
            "      |         ^~~~~\n"
            "parser%u.c:%u:5: error: \xe2\x80\x98lookahead\xe2\x80\x99 undeclared (first use in this function)\n"
            "  231 |     lookahead = next_token(state);\n"
            "      |     ^~~~~~~~~\n"
            "parser%u.c:%u:5: note: each undeclared identifier is reported only once for each function it appears in\n"
            "make[2]: *** [Makefile:14: parser%u.o] Error 1\n"
            "make[2]: Leaving directory '/home/user/project/src/lib%u'\n",
            n % 50, n, n, n, 80 + n % 900, n, 200 + n % 4000, n, 200 + n % 4000, n, n % 50);
        // snprintf returns the full length even when it cuts the text, so a longer message must
        // still fit in block. A negative result adds nothing.
        text.append(block, static_cast<std::size_t>(std::max(length, 0)));
    }
    return text;
}

std::string WriteTempFile(const std::string& bytes, const char* name) {
    // The process id keeps runs at the same time apart; the same name within one run overwrites
    // the earlier file.
    std::string path = std::string(P_tmpdir) + "/lum-bench-" + std::to_string(::getpid()) + "-" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    // The first two fields are the total and the resident size, in pages. If the read fails,
    // resident stays 0.
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

double RunPeer(const std::vector<std::string>& words, const std::string& output) {
    // argv needs writable strings and points into copy, which must therefore stay unchanged until
    // the spawn.
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& word : copy)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string env[] = {"LC_ALL=C", "PATH=/usr/bin:/bin", "HOME=" + std::string(P_tmpdir)};
    char* envp[] = {env[0].data(), env[1].data(), env[2].data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The time covers starting the program, its run and the wait for its end, but not the
    // preparation above.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    // The exit status is not looked at: grep ends with 1 when nothing matches, and that run still
    // counts.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long CountLines(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        return -1;
    // A last line without a line feed is not counted: "a\nb" gives 1.
    long lines = 0;
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        lines += std::count(buffer, buffer + n, '\n');
    std::fclose(in);
    return lines;
}

bool HavePeer(const std::string& program) {
    for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
        struct stat st {};
        if (::stat((dir + program).c_str(), &st) == 0 && (st.st_mode & S_IXUSR))
            return true;
    }
    return false;
}

// Takes a copy, so sorting leaves the caller's order alone. 4, 1, 3, 2 sort to 1, 2, 3, 4, and
// index 2 gives 3.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace lum::bench
