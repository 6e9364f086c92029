// The base of a file's change marks, read from real repositories made by git: the index's
// text (what `git diff` compares with), the branch, and every kind of place that gives
// no marks.
#include <gtest/gtest.h>

#include <unistd.h>

#include "project/git_file_base.h"
#include "support/git_repository.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

using test::RunGit;
using test::WriteFileBytes;

// Each test starts from a repository with one commit and nothing changed since: src/a.c with one
// line, and crlf.txt with CR LF line ends. A test then makes its own change in the work tree, the
// index or .git and reads the base again.
class GitFileBaseTest : public ::testing::Test {
protected:
    GitFileBaseTest() : repo(dir.File("repo")) {
        WriteFileBytes(repo + "/src/a.c", "int a;\n");
        WriteFileBytes(repo + "/crlf.txt", "one\r\ntwo\r\n");
        // EXPECT_TRUE and not ASSERT_TRUE: the ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(RunGit(repo, "init -q"));
        EXPECT_TRUE(RunGit(repo, "add src/a.c crlf.txt"));
        EXPECT_TRUE(RunGit(repo, "commit -q -m first"));
    }
    // Must stay above repo: members are initialised in the order of their declaration, and repo
    // takes its path from dir.
    test::TempDir dir;
    std::string repo;
};

TEST_F(GitFileBaseTest, ATrackedFileGivesTheIndexTextAndTheBranch) {
    // Written but not staged, so that the disk has two lines and the index one; the base must be
    // the shorter text.
    WriteFileBytes(repo + "/src/a.c", "int a;\nint b;\n");
    const GitFileBase base = ReadGitFileBase(repo + "/src/a.c");
    EXPECT_EQ(base.state, GitFileState::Tracked);
    EXPECT_EQ(base.indexText, "int a;\n") << "the text of the index, not of the work tree";
    EXPECT_EQ(base.branch, "main");
    EXPECT_EQ(base.gitDir, repo + "/.git");

    // Staged, the new text is the base: `git diff` shows nothing more.
    ASSERT_TRUE(RunGit(repo, "add src/a.c"));
    EXPECT_EQ(ReadGitFileBase(repo + "/src/a.c").indexText, "int a;\nint b;\n");
    EXPECT_EQ(ReadGitFileBase(repo + "/crlf.txt").indexText, "one\ntwo\n") << "CR LF as the document holds it";
}

TEST_F(GitFileBaseTest, TheBranchFollowsCheckouts) {
    ASSERT_TRUE(RunGit(repo, "checkout -q -b topic"));
    EXPECT_EQ(ReadGitFileBase(repo + "/src/a.c").branch, "topic");
    ASSERT_TRUE(RunGit(repo, "checkout -q --detach"));
    // What git prints ends in a line feed, which is why one is added to the branch before the two
    // are compared.
    const std::string id = test::GitOutput(repo, "rev-parse --short=7 HEAD");
    EXPECT_EQ(ReadGitFileBase(repo + "/src/a.c").branch + "\n", id);
    // HEAD now names a branch that has no reference until its first commit, so the name has to
    // come from HEAD's own text and not from a commit it leads to.
    ASSERT_TRUE(RunGit(repo, "checkout -q --orphan fresh"));
    EXPECT_EQ(ReadGitFileBase(repo + "/src/a.c").branch, "fresh") << "a branch without a commit yet";
}

TEST_F(GitFileBaseTest, AFileInALinkedFolderIsFoundThroughTheLink) {
    ASSERT_EQ(::symlink(repo.c_str(), dir.File("link").c_str()), 0);
    const GitFileBase base = ReadGitFileBase(dir.File("link/src/a.c"));
    EXPECT_EQ(base.state, GitFileState::Tracked);
    EXPECT_EQ(base.indexText, "int a;\n");
}

// One way to get no marks: the repository of the fixture is spoiled, then the base of one file is
// read.
struct NoMarksCase {
    const char* name;
    const char* file;                        // relative to the test's folder
    void (*spoil)(const std::string& repo);  // what is done to the repository first
    GitFileState state;
};

// For the rows where the place of the file alone decides.
void Nothing(const std::string&) {}
void DamageHead(const std::string& repo) { WriteFileBytes(repo + "/.git/HEAD", "this is no reference\n"); }
// Unlike the text of DamageHead this has the "ref: " form, but the name behind it is not one under
// refs/.
void PointHeadNowhere(const std::string& repo) { WriteFileBytes(repo + "/.git/HEAD", "ref: nowhere\n"); }
// The text begins with DIRC, the signature of a real index, so that a look at the first four bytes
// is not enough to refuse it.
void DamageIndex(const std::string& repo) { WriteFileBytes(repo + "/.git/index", "DIRC garbage that is no index"); }
void LoseObjects(const std::string& repo) {
    ASSERT_TRUE(RunGit(repo, "add src/a.c"));
    ASSERT_EQ(std::system(("rm -rf '" + repo + "/.git/objects'/??").c_str()), 0);
}
// The clone lands beside repo, where the row's "bare.git/HEAD" finds it. That file exists, but a
// bare repository has no work tree it could belong to.
void MakeBare(const std::string& repo) { ASSERT_TRUE(RunGit(repo, "clone -q --bare . ../bare.git")); }

const NoMarksCase kNoMarks[] = {
    {"untracked_file", "repo/new.c", Nothing, GitFileState::Untracked},
    {"file_of_the_repository_folder", "repo/.git/config", Nothing, GitFileState::NoRepository},
    {"outside_any_repository", "elsewhere/a.c", Nothing, GitFileState::NoRepository},
    {"folder_that_does_not_exist", "repo/gone/a.c", Nothing, GitFileState::NoRepository},
    {"damaged_head", "repo/src/a.c", DamageHead, GitFileState::NoRepository},
    {"head_naming_no_reference", "repo/src/a.c", PointHeadNowhere, GitFileState::NoRepository},
    {"damaged_index", "repo/src/a.c", DamageIndex, GitFileState::NoRepository},
    {"objects_lost", "repo/src/a.c", LoseObjects, GitFileState::NoRepository},
    {"bare_repository", "bare.git/HEAD", MakeBare, GitFileState::NoRepository},
};

// Built on the fixture, so each row gets a repository of its own and the damage of one never
// reaches the next.
class GitNoMarksTest : public GitFileBaseTest, public ::testing::WithParamInterface<NoMarksCase> {};

TEST_P(GitNoMarksTest, GivesNoBase) {
    const NoMarksCase& c = GetParam();
    // Both extra files exist for each row, so a missing file is not what decides the untracked and
    // the outside case. new.c is never added to the index.
    WriteFileBytes(repo + "/new.c", "x\n");
    WriteFileBytes(dir.File("elsewhere/a.c"), "x\n");
    c.spoil(repo);
    // The path starts at the temporary folder and not at repo, which lets a row name places beside
    // the repository.
    const GitFileBase base = ReadGitFileBase(dir.File(c.file));
    EXPECT_EQ(base.state, c.state);
    EXPECT_TRUE(base.indexText.empty());
}

INSTANTIATE_TEST_SUITE_P(Places, GitNoMarksTest, ::testing::ValuesIn(kNoMarks),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace lum
