// The temporary copies of mailed documents: a private folder each, under TEMP, all removed
// when the copies go; the titles and the mail program's words.
#include "tools/mail_copies.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include "support/temp_dir.h"

namespace lum {
namespace {

// Counts files and folders alike, without "." and "..". A folder that cannot be opened gives 0,
// the same as an empty one.
int EntriesIn(const std::string& folder) {
    int count = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                ++count;
        ::closedir(dir);
    }
    return count;
}

TEST(MailCopiesTest, TitlesAndWords) {
    EXPECT_EQ(AttachmentTitle("/src/lum/main.cpp"), "main.cpp");
    EXPECT_EQ(AttachmentTitle(""), "Untitled");
    // Each path stays one word of the command, so the blank in "my file.h" needs no quoting.
    EXPECT_EQ(MailCommandWords("/usr/bin/xdg-email", {"/t/a/x.c", "/t/b/my file.h"}),
              (std::vector<std::string>{"/usr/bin/xdg-email", "--attach", "/t/a/x.c", "--attach", "/t/b/my file.h"}));
}

TEST(MailCopiesTest, EachCopyGetsAPrivateFolderUnderTempAndAllGoWithTheCopies) {
    test::TempDir temp;
    test::ScopedEnv env("TEMP", temp.Path());
    std::string first, second, third;
    {
        // The inner block ends the life of copies, so its destructor has run before the last check
        // counts what is left in TEMP.
        MailCopies copies;
        first = copies.NewCopyPath("a.c");
        second = copies.NewCopyPath("a.c");
        third = copies.NewCopyPath("Untitled");
        ASSERT_FALSE(first.empty());
        EXPECT_NE(first, second) << "two documents of one name are kept apart";
        for (const std::string& path : {first, second, third}) {
            EXPECT_EQ(path.rfind(temp.Path() + "/", 0), 0u) << path;
            const std::string folder = path.substr(0, path.rfind('/'));
            struct stat st {};
            ASSERT_EQ(::stat(folder.c_str(), &st), 0);
            // The mask drops the file type bits of st_mode and leaves the permissions; 0700 gives
            // the owner full access and others none.
            EXPECT_EQ(st.st_mode & 0777, 0700u) << "only this user may put files there";
            // The test writes the file itself, so that removal has to deal with a folder that is
            // not empty.
            test::WriteFileBytes(path, "text");
        }
        EXPECT_EQ(first.substr(first.rfind('/')), "/a.c");
        // Removing one copy takes its folder too: three folders were made, and two entries remain
        // in TEMP below.
        copies.Remove(second);
        EXPECT_FALSE(test::FileExists(second));
        EXPECT_EQ(copies.Paths(), (std::vector<std::string>{first, third}));
        EXPECT_EQ(EntriesIn(temp.Path()), 2);
    }
    EXPECT_EQ(EntriesIn(temp.Path()), 0) << "no copy and no folder is left";
}

// TEMP names a folder that does not exist. The failure shows as an empty path, and nothing is
// added to the list of copies.
TEST(MailCopiesTest, NoPathWhenTempCannotHoldAFolder) {
    test::TempDir temp;
    test::ScopedEnv env("TEMP", temp.File("missing"));
    MailCopies copies;
    EXPECT_EQ(copies.NewCopyPath("a.c"), "");
    EXPECT_TRUE(copies.Paths().empty());
}

}  // namespace
}  // namespace lum
