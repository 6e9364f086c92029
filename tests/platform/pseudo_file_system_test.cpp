#include "platform/pseudo_file_system.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

#include "platform/disk_file.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

// Whether something is mounted on path: it lies on another device than the folder above.
bool IsMountPoint(const std::string& path) {
    struct stat self {
    }, parent{};
    return ::stat(path.c_str(), &self) == 0 && ::stat((path + "/..").c_str(), &parent) == 0 &&
           self.st_dev != parent.st_dev;
}

TEST(PseudoFileSystemTest, TellsTheKernelsFileSystemsFromThoseThatHoldFiles) {
    test::TempDir dir;
    test::WriteFileBytes(dir.File("plain.txt"), "text");
    struct Case {
        std::string path;
        bool pseudo;
        bool mounted;  // a case about a mount is only one where it is mounted
    };
    const Case cases[] = {
        {"/proc", true, true},
        {"/proc/self/status", true, false},
        {"/sys", true, true},
        {"/dev/pts", true, true},
        {"/", false, false},
        {dir.Path(), false, false},
        {dir.File("plain.txt"), false, false},
    };
    int checked = 0;
    for (const Case& c : cases) {
        if (c.mounted && !IsMountPoint(c.path))
            continue;
        const FileDescriptor fd(::open(c.path.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_GE(fd.Get(), 0) << c.path;
        EXPECT_EQ(IsOnPseudoFileSystem(fd.Get()), c.pseudo) << c.path;
        ++checked;
    }
    EXPECT_GE(checked, 5) << "/proc at least is mounted";
    EXPECT_FALSE(IsOnPseudoFileSystem(-1)) << "what cannot be asked is no pseudo file system";
}

}  // namespace
}  // namespace lum
