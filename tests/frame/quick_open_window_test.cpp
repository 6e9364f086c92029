/*
 * Drives the window that opens a project file by part of its name, in the running program and over
 * real git repositories in temporary folders, so the tests need git to be installed. Show sends
 * the command and waits until the file list has been read; a test then types into the field and
 * checks the rows, the chosen row or the opened documents. The window is hidden rather than
 * destroyed between uses, and so keeps its list.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <unistd.h>

#include "app/app_fixture.h"
#include "app/main_frame.h"
#include "frame/quick_open_window.h"
#include "resources/command_ids.h"
#include "support/git_repository.h"
#include "text/lum_doc.h"
#include "view/lum_view.h"

namespace lum::test {
namespace {

using namespace cmd;

std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

class QuickOpenWindowTest : public AppTest {
protected:
    // A committed repository with a few files; the program started on one of them.
    void StartInRepository() {
        repo = dir.File("repo");
        for (const char* name : {"README", "src/main.c", "src/util/strbuf.h", "doc/strings.txt"})
            WriteFileBytes(repo + "/" + name, "text\n");
        WriteFileBytes(repo + "/src/util/strbuf.c", Lines(60));
        // The files have to be in git's index, as that is where the window takes its list from.
        ASSERT_TRUE(RunGit(repo, "init -q && git add . && git commit -q -m first"));
        // The document opened at start-up decides which repository the window lists.
        ASSERT_TRUE(Start({repo + "/README"}));
    }
    // Routes the command and waits until the window lists the whole project.
    CQuickOpenWindow* Show() {
        EXPECT_TRUE(Route(kOpenFileInProject));
        auto* window = Frame().findChild<CQuickOpenWindow*>();
        EXPECT_NE(window, nullptr);
        if (!window)
            return nullptr;
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(ProcessEventsUntil([&] { return !Status(*window).contains("reading"); }));
        return window;
    }
    static QLineEdit* Field(CQuickOpenWindow& window) { return window.findChild<QLineEdit*>("quickOpenField"); }
    static QString Status(CQuickOpenWindow& window) { return window.findChild<QLabel*>("quickOpenStatus")->text(); }
    static std::vector<std::string> Rows(CQuickOpenWindow& window) {
        std::vector<std::string> rows;
        for (int row = 0; row < window.RowCount(); ++row)
            rows.push_back(window.RowPath(row));
        return rows;
    }
    // Needs at least one matching row: in an empty list the current index is invalid and its row
    // is -1.
    static std::string Chosen(CQuickOpenWindow& window) {
        return window.RowPath(window.findChild<QListView*>("quickOpenList")->currentIndex().row());
    }

    std::string repo;
};

TEST_F(QuickOpenWindowTest, TypingPartOfANameAndReturnOpensIt) {
    StartInRepository();
    CQuickOpenWindow* window = Show();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Root(), repo) << "the root of the active document's repository";
    EXPECT_EQ(window->windowTitle(), "Open file in project");
    // README, main.c, strbuf.h, strbuf.c and strings.txt; folders get no rows of their own.
    EXPECT_EQ(Rows(*window).size(), 5u);
    EXPECT_TRUE(Status(*window).contains("git index")) << Status(*window).toStdString();

    QTest::keyClicks(Field(*window), "strb");
    // strings.txt has "str" but no b after it, so it drops out.
    EXPECT_EQ(Rows(*window), (std::vector<std::string>{"src/util/strbuf.c", "src/util/strbuf.h"}));
    QTest::keyClick(Field(*window), Qt::Key_Down);
    EXPECT_EQ(Chosen(*window), "src/util/strbuf.h") << "Down moves in the list";
    EXPECT_EQ(window->focusWidget(), Field(*window)) << "the field keeps the focus";
    // Goes back to the first row, so Return opens strbuf.c and not the header.
    QTest::keyClick(Field(*window), Qt::Key_Up);
    QTest::keyClick(Field(*window), Qt::Key_Return);

    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Paths(), (std::vector<std::string>{repo + "/README", repo + "/src/util/strbuf.c"}));
    EXPECT_EQ(Frame().ActiveView()->GetDocument().PathName(), repo + "/src/util/strbuf.c");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(QuickOpenWindowTest, ANameWithALineOpensAtThatLine) {
    StartInRepository();
    CQuickOpenWindow* window = Show();
    ASSERT_NE(window, nullptr);
    QTest::keyClicks(Field(*window), "strbuf.c:12");
    // The part from the colon on is a line number; were it matched against the names, no row would
    // be left.
    EXPECT_EQ(Chosen(*window), "src/util/strbuf.c") << "the line part does not filter";
    QTest::keyClick(Field(*window), Qt::Key_Return);
    ASSERT_EQ(Frame().ActiveView()->GetDocument().PathName(), repo + "/src/util/strbuf.c");
    EXPECT_EQ(Frame().ActiveView()->CaretLine(), 12);

    // The open document is shown again, at the new line.
    window = Show();
    // The text of the last use gives way to what is typed, so the field holds only the new name
    // and line.
    QTest::keyClicks(Field(*window), "strbuf.c:40");
    QTest::keyClick(Field(*window), Qt::Key_Return);
    // README and strbuf.c: choosing an open file moves its caret and loads no second copy.
    EXPECT_EQ(Paths().size(), 2u);
    EXPECT_EQ(Frame().ActiveView()->CaretLine(), 40);
}

TEST_F(QuickOpenWindowTest, TheKeptListShowsAtOnceAndIsReadAgain) {
    StartInRepository();
    CQuickOpenWindow* window = Show();
    ASSERT_NE(window, nullptr);
    // Escape only hides the window; the same object, with its list, is used again below.
    QTest::keyClick(Field(*window), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());

    WriteFileBytes(repo + "/src/added.c", "new\n");
    // Adding the file to the index is enough to have it listed; it needs no commit.
    ASSERT_TRUE(RunGit(repo, "add src/added.c"));
    // Show is not used here: it handles events until the reading ends, and the kept list of five
    // files could no longer be observed.
    ASSERT_TRUE(Route(kOpenFileInProject));
    EXPECT_EQ(Rows(*window).size(), 5u) << "the kept list, before any event is handled";
    EXPECT_TRUE(Field(*window)->selectedText() == Field(*window)->text()) << "typing replaces the last text";
    ASSERT_TRUE(ProcessEventsUntil([&] { return Rows(*window).size() == 6u; }));
    QTest::keyClicks(Field(*window), "added");
    EXPECT_EQ(Rows(*window), (std::vector<std::string>{"src/added.c"}));
}

TEST_F(QuickOpenWindowTest, ADamagedRepositoryIsListedAsAFolderWithoutAMessage) {
    repo = dir.File("broken");
    // A .git file that points to another place is a normal form in git, but here the place does
    // not exist. The folder still counts as the root, and its files are then found by walking the
    // folders.
    WriteFileBytes(repo + "/.git", "gitdir: /no/such/place\n");
    WriteFileBytes(repo + "/one.c", "one\n");
    WriteFileBytes(repo + "/sub/two.c", "two\n");
    WriteFileBytes(repo + "/.hidden/three.c", "three\n");
    ASSERT_TRUE(Start({repo + "/one.c"}));
    CQuickOpenWindow* window = Show();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Root(), repo);
    // The walk leaves out names that begin with a dot, so neither .git nor .hidden/three.c is
    // listed.
    EXPECT_EQ(Rows(*window), (std::vector<std::string>{"one.c", "sub/two.c"}));
    EXPECT_TRUE(Status(*window).contains("the repository cannot be read")) << Status(*window).toStdString();
    // The trouble is told in the window's status line alone; no message box interrupts the user.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(QuickOpenWindowTest, WithoutADocumentTheProjectOfTheCurrentFolderIsListed) {
    repo = dir.File("repo");
    WriteFileBytes(repo + "/top.c", "");
    WriteFileBytes(repo + "/src/inner.c", "");
    ASSERT_TRUE(RunGit(repo, "init -q && git add . && git commit -q -m first"));
    // With no document to go by, the search for the root begins in the current folder, here one
    // level below it. The change has to come before Start.
    ASSERT_EQ(::chdir((repo + "/src").c_str()), 0);
    ASSERT_TRUE(Start());
    CQuickOpenWindow* window = Show();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Root(), repo);
    // Sorted by path alone, src/inner.c would come first; the file at the root is listed ahead of
    // it.
    EXPECT_EQ(Rows(*window), (std::vector<std::string>{"top.c", "src/inner.c"}));
    // Return with nothing matched opens nothing.
    QTest::keyClicks(Field(*window), "zzz");
    EXPECT_EQ(window->RowCount(), 0);
    QTest::keyClick(Field(*window), Qt::Key_Return);
    EXPECT_TRUE(Paths().empty());
    // The window stays open, so the text can be corrected.
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace lum::test
