/*
 * Gives the fuzz targets one folder and one user interface per process, both function-local
 * statics made on first use. WriteInputFile goes through WorkFolder, which also installs the
 * interface, so a target that writes its input first has message boxes answered before it calls a
 * reader. The message count runs on across inputs, so targets compare it before and after a call.
 */
#include "fuzz_support.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/user_interface.h"

namespace lum::fuzz {
namespace {

class QuietUi final : public IUserInterface {
public:
    MessageAnswer MessageBox(const std::string&, const std::string&, MessageIcon, MessageButtons buttons) override {
        ++shown;
        return buttons == MessageButtons::Ok      ? MessageAnswer::Ok
               : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                  : MessageAnswer::Cancel;
    }
    void Beep() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    int shown = 0;
};

QuietUi& Quiet() {
    static QuietUi ui;
    // The static's initializer runs SetUi once, after ui exists.
    static bool installed = (SetUi(&ui), true);
    (void)installed;
    return ui;
}

struct Folder {
    std::string path;
    Folder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lum-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        // mkdtemp has replaced the X's in place, so pattern now holds the real name.
        path = pattern;
    }
    ~Folder() {
        // With an error code remove_all reports failure without throwing, which would end the
        // program in a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

void CheckFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, condition);
    std::abort();
}

const std::string& WorkFolder() {
    static Folder folder;
    Quiet();
    return folder.path;
}

std::string WriteInputFile(std::string_view name, std::string_view bytes) {
    std::string path = WorkFolder() + "/" + std::string(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so the check below also catches a write that fails only then.
    out.close();
    FUZZ_CHECK(out.good());
    return path;
}

std::string ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

SplitInput SplitAtLineFeed(std::string_view bytes) {
    std::size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos)
        return {bytes, {}};
    // Only the first line feed splits: "a\nb\nc" gives "a" and "b\nc". Both views point into the
    // caller's bytes.
    return {bytes.substr(0, lf), bytes.substr(lf + 1)};
}

int MessagesShown() { return Quiet().shown; }

}  // namespace lum::fuzz
