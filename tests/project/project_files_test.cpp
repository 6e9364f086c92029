/*
 * Checks how the files of a project are found: from the git index where one can be read and holds
 * entries, and otherwise by a walk through the folders. Paths reach the caller in batches while
 * the listing runs; the result then says which source was used, why a repository could not be
 * read, and whether the listing ended early. The tests build real trees and repositories in a
 * temporary folder, let a listing run and compare the paths in the order they arrived.
 */
#include "project/project_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "project/git_index.h"
#include "project/project_root.h"
#include "support/git_repository.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

using test::RunGit;
using test::WriteFileBytes;

struct Listed {
    std::vector<std::string> paths;
    ProjectFileListing listing;
    int batches = 0;
};

// Runs a whole listing, as stop stays false, and joins the batches in order of arrival. The paths
// are not sorted here, so the comparisons in the tests also check the order.
Listed List(const std::string& root) {
    Listed listed;
    std::atomic<bool> stop{false};
    listed.listing = ListProjectFiles(
        root,
        [&](PathBatch& batch) {
            ++listed.batches;
            // The batch comes as a reference that may be changed, so its strings are moved out and
            // not copied.
            for (std::string& path : batch)
                listed.paths.push_back(std::move(path));
        },
        stop);
    return listed;
}

// A name may contain folders, which are made on the way. Each text differs, as it holds the file's
// name.
void WriteFiles(const std::string& folder, std::initializer_list<const char*> names) {
    for (const char* name : names)
        WriteFileBytes(folder + "/" + name, std::string("text of ") + name + "\n");
}

class ProjectFilesTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(ProjectFilesTest, TheRootIsTheNearestFolderWithAGitEntry) {
    const std::string repo = dir.File("repo");
    WriteFiles(repo, {"a/b/file.c"});
    // An empty folder is enough: the root is found by the entry's name, whether or not a
    // repository can be opened there.
    ASSERT_EQ(::mkdir((repo + "/.git").c_str(), 0755), 0);
    EXPECT_EQ(FindProjectRoot(repo + "/a/b"), repo);
    EXPECT_EQ(FindProjectRoot(repo + "/a/b/"), repo);
    EXPECT_EQ(FindProjectRoot(repo), repo);
    // A linked work tree or a submodule has a file named .git.
    WriteFiles(repo, {"a/inner/.git"});
    // The inner entry wins although repo above it has one as well.
    EXPECT_EQ(FindProjectRoot(repo + "/a/inner"), repo + "/a/inner");
    // Without one, the folder itself.
    WriteFiles(dir.Path(), {"plain/x/y.c"});
    EXPECT_EQ(FindProjectRoot(dir.File("plain/x")), dir.File("plain/x"));

    EXPECT_EQ(ProjectStartFolder(repo + "/a/b/file.c"), repo + "/a/b");
    char cwd[4096];
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
    EXPECT_EQ(ProjectStartFolder(""), cwd) << "a document without a path starts at the current folder";
}

TEST_F(ProjectFilesTest, ARepositoryListsWhatItsIndexHolds) {
    const std::string repo = dir.File("repo");
    WriteFiles(repo, {"a.c", "src/b.c", "src/deep/c.h", "build/out.o", "untracked.c", "staged.c"});
    WriteFileBytes(repo + "/.gitignore", "build/\n");
    ASSERT_TRUE(RunGit(repo, "init -q"));
    ASSERT_TRUE(RunGit(repo, "add .gitignore a.c src"));
    ASSERT_TRUE(RunGit(repo, "commit -q -m first"));
    // staged.c and src/deep/c.h part the index from the commit, in opposite directions: one is
    // only in the index, the other only in the commit. untracked.c and build/out.o are on disk
    // alone.
    ASSERT_TRUE(RunGit(repo, "add staged.c"));                 // in the index, not yet committed
    ASSERT_TRUE(RunGit(repo, "rm -q --cached src/deep/c.h"));  // still on disk, no longer tracked

    const Listed listed = List(repo);
    EXPECT_EQ(listed.listing.source, ProjectFileSource::GitIndex);
    EXPECT_EQ(listed.listing.gitProblem, "");
    // The index keeps its entries sorted by the bytes of their paths, so ".gitignore" comes before
    // "a.c".
    EXPECT_EQ(listed.paths, (std::vector<std::string>{".gitignore", "a.c", "src/b.c", "staged.c"}));

    // A linked work tree has its own index, reached through its .git file.
    ASSERT_TRUE(RunGit(repo, "worktree add -q ../linked"));
    const Listed linked = List(dir.File("linked"));
    EXPECT_EQ(linked.listing.source, ProjectFileSource::GitIndex);
    // The new work tree is checked out from the commit: src/deep/c.h is back and staged.c is
    // missing. With the index of the main work tree it would be the other way round.
    EXPECT_EQ(linked.paths, (std::vector<std::string>{".gitignore", "a.c", "src/b.c", "src/deep/c.h"}));
}

TEST_F(ProjectFilesTest, AConflictedFileIsListedOnce) {
    const std::string repo = dir.File("repo");
    WriteFiles(repo, {"other.c"});
    WriteFileBytes(repo + "/both.c", "base\n");
    ASSERT_TRUE(RunGit(repo, "init -q"));
    // The text runs through a shell, so "&&" can chain a second git command.
    ASSERT_TRUE(RunGit(repo, "add . && git -c user.name=l -c user.email=l@x commit -q -m base"));
    ASSERT_TRUE(RunGit(repo, "checkout -q -b side"));
    WriteFileBytes(repo + "/both.c", "side\n");
    ASSERT_TRUE(RunGit(repo, "commit -q -am side"));
    ASSERT_TRUE(RunGit(repo, "checkout -q main"));
    WriteFileBytes(repo + "/both.c", "main\n");
    ASSERT_TRUE(RunGit(repo, "commit -q -am main"));
    // Both branches changed the same line, so the index now holds both.c three times: the common
    // base, the version of main and the version of side. The list must join these to one path.
    EXPECT_FALSE(RunGit(repo, "merge -q side")) << "the merge was to conflict";
    EXPECT_EQ(List(repo).paths, (std::vector<std::string>{"both.c", "other.c"}));
}

TEST_F(ProjectFilesTest, APlainTreeLeavesOutHiddenFoldersAndIgnoredPaths) {
    const std::string root = dir.File("tree");
    WriteFiles(root, {"main.c", ".env", "z/last.c", "a/first.c", ".cache/blob", "a/.hidden/x.c", "obj/main.o", "a/b.o",
                      "a/keep/keep.o", "a/keep/drop.tmp", "logs/today.log", "notes.tmp"});
    WriteFileBytes(root + "/.gitignore", "*.o\nobj/\n/logs\n# a comment\n*.tmp\n");
    // Takes keep.o back from the root's "*.o", while drop.tmp beside it still falls to the root's
    // "*.tmp".
    WriteFileBytes(root + "/a/keep/.gitignore", "!keep.o\n");
    // Seen from a/ the link leads to the folder above the tree. A walk that entered it would come
    // upon the tree again, and again inside that.
    ASSERT_EQ(::symlink("../..", (root + "/a/loop").c_str()), 0);      // a link to a folder: not entered
    ASSERT_EQ(::symlink("main.c", (root + "/link.c").c_str()), 0);     // a link to a file: listed
    ASSERT_EQ(::symlink("nowhere", (root + "/dangling").c_str()), 0);  // a link to nothing: not
    ASSERT_EQ(::mkfifo((root + "/pipe").c_str(), 0600), 0);            // no regular file

    const Listed listed = List(root);
    EXPECT_EQ(listed.listing.source, ProjectFileSource::FolderTree);
    EXPECT_EQ(listed.listing.gitProblem, "");
    EXPECT_FALSE(listed.listing.cut);
    // The files of a folder come before its subfolders, each group in byte order. Hidden files
    // such as .env are listed; hidden folders such as .cache are not entered.
    EXPECT_EQ(listed.paths, (std::vector<std::string>{".env", ".gitignore", "link.c", "main.c", "a/first.c",
                                                      "a/keep/.gitignore", "a/keep/keep.o", "z/last.c"}));
}

// Each kind of damage must still give the full list of files, with the folder walk in place of the
// index.
TEST_F(ProjectFilesTest, ADamagedRepositoryIsListedAsAFolderTree) {
    struct Damage {
        const char* what;
        std::function<void(const std::string& repo)> make;
    };
    const Damage damages[] = {
        {".git is a file naming no repository",
         [](const std::string& repo) { WriteFileBytes(repo + "/.git", "gitdir: /nonexistent/place\n"); }},
        {".git is an empty folder", [](const std::string& repo) { ::mkdir((repo + "/.git").c_str(), 0755); }},
        {"the index is garbage",
         [](const std::string& repo) {
             ASSERT_TRUE(RunGit(repo, "init -q && git add . && git -c user.name=l -c user.email=l@x commit -q -m m"));
             // Keeps the signature DIRC, so the damage shows only further into the file.
             WriteFileBytes(repo + "/.git/index", "DIRC this is no index at all");
         }},
        {"the index is cut short",
         [](const std::string& repo) {
             ASSERT_TRUE(RunGit(repo, "init -q && git add ."));
             const std::string index = test::ReadFileBytes(repo + "/.git/index");
             // The first half has a true header with the number of entries, but not the checksum
             // that ends an index.
             WriteFileBytes(repo + "/.git/index", index.substr(0, index.size() / 2));
         }},
        {"the configuration is garbage",
         [](const std::string& repo) {
             ASSERT_TRUE(RunGit(repo, "init -q && git add ."));
             // The index stays whole here; it is the repository around it that cannot be opened.
             WriteFileBytes(repo + "/.git/config", "[core\n\x01 = = =\n");
         }},
        {".git is a file of random bytes",
         [](const std::string& repo) { WriteFileBytes(repo + "/.git", std::string("\0\xff\x13", 3)); }},
    };
    int n = 0;
    for (const Damage& damage : damages) {
        // A folder for each kind, as the damage stays on disk.
        const std::string repo = dir.File("repo" + std::to_string(n++));
        WriteFiles(repo, {"one.c", "sub/two.c"});
        // Comes after the files are written, because some of the lambdas stage them with "git add
        // .".
        damage.make(repo);
        const Listed listed = List(repo);
        EXPECT_EQ(listed.listing.source, ProjectFileSource::FolderTree) << damage.what;
        EXPECT_NE(listed.listing.gitProblem, "") << damage.what << ": the reason is kept";
        // A .git that is a file must not show up in the list either, although the walk lists other
        // hidden files.
        EXPECT_EQ(listed.paths, (std::vector<std::string>{"one.c", "sub/two.c"})) << damage.what;
    }
}

// A new repository has nothing in its index, which is no damage: the reason stays empty, and the
// walk finds files where the index would give an empty list.
TEST_F(ProjectFilesTest, ARepositoryThatTracksNothingYetIsListedAsAFolderTree) {
    const std::string repo = dir.File("repo");
    WriteFiles(repo, {"new.c"});
    ASSERT_TRUE(RunGit(repo, "init -q"));
    const Listed listed = List(repo);
    EXPECT_EQ(listed.listing.source, ProjectFileSource::FolderTree);
    EXPECT_EQ(listed.listing.gitProblem, "");
    EXPECT_EQ(listed.paths, (std::vector<std::string>{"new.c"}));
}

TEST_F(ProjectFilesTest, PathsArriveInBatchesAndTheStopFlagEndsTheListing) {
    const std::string root = dir.File("many");
    // 30 folders with 100 files each, enough to need more than one batch.
    for (int i = 0; i < 3000; ++i)
        WriteFileBytes(root + "/d" + std::to_string(i / 100) + "/f" + std::to_string(i), "");
    EXPECT_GT(List(root).batches, 1) << "the first paths come before the listing ends";
    EXPECT_EQ(List(root).paths.size(), 3000u);

    std::atomic<bool> stop{false};
    std::size_t got = 0;
    // Raises the flag from inside the first batch. The listing has to look at it again before the
    // end, report that it stopped and deliver fewer than all paths; how many is left open.
    const ProjectFileListing listing = ListFolderTree(
        root,
        [&](PathBatch& batch) {
            got += batch.size();
            stop = true;
        },
        stop);
    EXPECT_TRUE(listing.stopped);
    EXPECT_LT(got, 3000u);
}

TEST_F(ProjectFilesTest, TheIndexReaderSaysWhyItCannotRead) {
    // Filled beforehand to show that a failed read empties the list and does not leave old paths
    // in it.
    std::vector<std::string> paths{"stale"};
    std::string problem;
    EXPECT_FALSE(ReadGitIndexPaths(dir.Path(), paths, problem));
    EXPECT_NE(problem, "");
    EXPECT_TRUE(paths.empty());
    const std::string bare = dir.File("bare.git");
    ::mkdir(bare.c_str(), 0755);
    // A bare repository has no work tree whose files could be listed, so it is refused with a
    // reason as well.
    ASSERT_TRUE(RunGit(bare, "init -q --bare"));
    // Cleared so that the text checked below must come from the second call.
    problem.clear();
    EXPECT_FALSE(ReadGitIndexPaths(bare, paths, problem));
    EXPECT_NE(problem, "");
}

}  // namespace
}  // namespace lum
