/*
 * Checks that opening a file for reading yields a descriptor for regular files only, and a
 * distinct error for a pipe, a folder or a missing name. Each name goes through both ways of
 * opening, by full path and relative to an open folder, and both must give the same result.
 */
#include "platform/disk_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace lum {
namespace {

// Every kind of name a reader may be handed, opened by path and below an open folder alike.
TEST(OpenRegularFileTest, OpensOnlyRegularFilesAndNeverWaits) {
    test::TempDir dir;
    test::WriteFileBytes(dir.File("plain.txt"), "text");
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);  // no writer: a blocking open waits
    ASSERT_EQ(::mkdir(dir.File("folder").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("plain.txt", dir.File("link").c_str()), 0);
    struct Case {
        const char* name;
        FileError error;
    };
    const Case cases[] = {
        {"plain.txt", FileError::None},  {"link", FileError::None},        {"pipe", FileError::NotRegular},
        {"folder", FileError::IsFolder}, {"missing", FileError::NotFound},
    };
    const FileDescriptor folder(::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_GE(folder.Get(), 0);
    for (const Case& c : cases) {
        for (const bool below : {false, true}) {
            // Starts out invalid, so a descriptor of 0 or more afterwards can only come from a
            // successful open.
            FileDescriptor fd(-1);
            struct stat st {};
            const FileError error =
                below ? OpenRegularFileAt(folder.Get(), c.name, fd, st) : OpenRegularFile(dir.File(c.name), fd, st);
            EXPECT_EQ(error, c.error) << c.name << (below ? " below the folder" : "");
            EXPECT_EQ(fd.Get() >= 0, c.error == FileError::None) << c.name;
            if (fd.Get() < 0)
                continue;
            // The 4 bytes of "text", for the link too: the status describes the file it leads to,
            // not the link, whose own size would be the 9 characters of "plain.txt".
            EXPECT_EQ(st.st_size, 4) << c.name;
            EXPECT_EQ(::fcntl(fd.Get(), F_GETFL) & O_NONBLOCK, 0) << "reads block as usual afterwards";
            char bytes[8];
            EXPECT_EQ(::read(fd.Get(), bytes, sizeof bytes), 4);
        }
    }
}

}  // namespace
}  // namespace lum
