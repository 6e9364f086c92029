// Change marks in the running program, on real repositories: marks after edits, gone after
// a commit, following a checkout, "Revert this change", the branch pane, the strip the
// view paints, and the places that give no marks at all.
#include <gtest/gtest.h>

#include <QImage>

#include "app/app_fixture.h"
#include "app/main_frame.h"
#include "frame/change_marks_commands.h"
#include "frame/doc_change_marks.h"
#include "resources/command_ids.h"
#include "support/git_repository.h"
#include "text/lum_doc.h"
#include "view/lum_view.h"

namespace lum::test {
namespace {

using L = LineChange;

// The tests count on these lines: offsets and lengths such as 4 for "one\n" and 6 for "seven\n"
// are written out in the edits below.
constexpr const char* kCommitted = "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\n";

class ChangeMarksTest : public AppTest {
protected:
    ChangeMarksTest() : repo(dir.File("repo")) {}

    // A repository with a.c committed, the program started on it.
    CLumDoc& StartOnRepository() {
        // The commit is made before the program starts, so the document is tracked from its first
        // look at the repository. The checks are EXPECT because ASSERT needs a function that
        // returns void.
        WriteFileBytes(repo + "/a.c", kCommitted);
        EXPECT_TRUE(RunGit(repo, "init -q"));
        EXPECT_TRUE(RunGit(repo, "add a.c"));
        EXPECT_TRUE(RunGit(repo, "commit -q -m first"));
        return StartOn(repo + "/a.c");
    }
    CLumDoc& StartOn(const std::string& path) {
        EXPECT_TRUE(Start({path}));
        CLumDoc* doc = app->FindDocument(path);
        EXPECT_NE(doc, nullptr);
        return *doc;
    }
    // Gives null when the command object is not found, so callers check before use. It is looked
    // up afresh on each call and not kept.
    const DocChangeMarks* MarksOf(const CLumDoc& doc) {
        auto* commands = app->findChild<CChangeMarksCommands*>(CChangeMarksCommands::kName);
        return commands ? commands->MarksOf(doc) : nullptr;
    }
    // The marks of lines 1 to count, once they are what expected says (or the time ran out).
    std::vector<L> MarksWhen(const CLumDoc& doc, const std::vector<L>& expected) {
        // MarkOf counts lines from 1, hence the i + 1. A missing source reads as None on each
        // line, so expecting nothing but None proves something only after other marks have been
        // seen.
        auto marks = [&] {
            std::vector<L> lines;
            const DocChangeMarks* source = MarksOf(doc);
            for (std::size_t i = 0; i < expected.size(); ++i)
                lines.push_back(source ? source->MarkOf(static_cast<std::int32_t>(i + 1)) : L::None);
            return lines;
        };
        // The result of the wait is dropped on purpose of reporting: the marks are read again
        // afterwards, so a timeout shows the caller's EXPECT_EQ what was really there. That is why
        // the tests write the expected list twice.
        ProcessEventsUntil([&] { return marks() == expected; });
        return marks();
    }
    // Lets events run until the document's base is known to be tracked. Tests call it before
    // editing, so that there is a committed text to compare the edits with.
    bool Tracked(const CLumDoc& doc) {
        return ProcessEventsUntil([&] { return MarksOf(doc) && MarksOf(doc)->Base().state == GitFileState::Tracked; });
    }
    static TextPos LineStart(CLumDoc& doc, int line) {
        const std::string text = doc.Buffer().GetText(0, doc.Buffer().Length());
        std::size_t pos = 0;
        for (int i = 1; i < line; ++i)
            pos = text.find('\n', pos) + 1;
        return static_cast<TextPos>(pos);
    }
    static std::string Text(const CLumDoc& doc) { return doc.Buffer().GetText(0, doc.Buffer().Length()); }

    std::string repo;
};

TEST_F(ChangeMarksTest, EditsAreMarkedAndACommitClearsThem) {
    CLumDoc& doc = StartOnRepository();
    ASSERT_TRUE(Tracked(doc));
    EXPECT_EQ(Frame().PaneText(cmd::kPaneBranch), "main");
    doc.InsertString(LineStart(doc, 3), "new\n", 3);   // added before "three"
    doc.InsertString(LineStart(doc, 6) + 4, "!", 6);   // "five!"
    doc.DeleteRange(LineStart(doc, 8), 6, 8, kNoPos);  // "seven" goes
    EXPECT_EQ(MarksWhen(doc, {L::None, L::None, L::Added, L::None, L::None, L::Changed, L::None, L::RemovedAbove}),
              (std::vector<L>{L::None, L::None, L::Added, L::None, L::None, L::Changed, L::None, L::RemovedAbove}));
    EXPECT_EQ(Text(doc), "one\ntwo\nnew\nthree\nfour\nfive!\nsix\neight\n");

    // Git commits what is on disk, so the edits have to be saved first. Afterwards the document
    // equals the committed text and all eight marks must go.
    ASSERT_TRUE(Route(cmd::kFileSave));
    ASSERT_TRUE(RunGit(repo, "commit -q -a -m second"));
    EXPECT_EQ(MarksWhen(doc, std::vector<L>(8, L::None)), std::vector<L>(8, L::None))
        << "the index changed: the marks follow without an edit";
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ChangeMarksTest, ACheckoutBringsItsBranchAndItsText) {
    CLumDoc& doc = StartOnRepository();
    // The commit on topic adds only b.c, so a.c is the same on both branches and the later switch
    // to main can carry an uncommitted a.c along.
    ASSERT_TRUE(RunGit(repo, "checkout -q -b topic"));
    WriteFileBytes(repo + "/b.c", "x\n");
    ASSERT_TRUE(RunGit(repo, "add b.c"));
    ASSERT_TRUE(RunGit(repo, "commit -q -m topic"));
    // Waits until the pane has really shown "topic"; otherwise the "main" expected at the end
    // could be left over from the start.
    ASSERT_TRUE(ProcessEventsUntil([&] { return Frame().PaneText(cmd::kPaneBranch) == "topic"; }));

    // On main the file reads otherwise; the open document keeps its text (the reload
    // offered is declined), and is now marked against main's.
    WriteFileBytes(repo + "/a.c", "ONE\ntwo\nthree\nfour\nfive\nsix\nseven\neight\n");
    ASSERT_TRUE(RunGit(repo, "checkout -q main"));
    ASSERT_TRUE(RunGit(repo, "commit -q -a -m capital"));
    ASSERT_TRUE(RunGit(repo, "checkout -q topic"));
    ASSERT_TRUE(RunGit(repo, "checkout -q main"));
    EXPECT_EQ(MarksWhen(doc, {L::Changed, L::None}), (std::vector<L>{L::Changed, L::None}));
    EXPECT_TRUE(ProcessEventsUntil([&] { return Frame().PaneText(cmd::kPaneBranch) == "main"; }));
}

TEST_F(ChangeMarksTest, RevertPutsBackTheBlockAtTheCaretAsOneUndoStep) {
    CLumDoc& doc = StartOnRepository();
    ASSERT_TRUE(Tracked(doc));
    CLumView* view = Frame().ActiveView();
    ASSERT_NE(view, nullptr);
    doc.InsertString(LineStart(doc, 1), "ONE\n", 1);
    doc.DeleteRange(LineStart(doc, 2), 4, 2, kNoPos);    // "one" replaced by "ONE"
    doc.InsertString(LineStart(doc, 6), "5a\n5b\n", 6);  // after "five"
    const std::string edited = Text(doc);
    ASSERT_EQ(MarksWhen(doc, {L::Changed, L::None, L::None, L::None, L::None, L::Added, L::Added, L::None}),
              (std::vector<L>{L::Changed, L::None, L::None, L::None, L::None, L::Added, L::Added, L::None}));

    view->GotoLine(3);
    EXPECT_FALSE(Frame().Router().Query(cmd::kRevertChange).enabled) << "no block at an unmarked line";
    view->GotoLine(7);
    ASSERT_TRUE(Frame().Router().Query(cmd::kRevertChange).enabled);
    ASSERT_TRUE(Route(cmd::kRevertChange));
    EXPECT_EQ(Text(doc), "ONE\ntwo\nthree\nfour\nfive\nsix\nseven\neight\n") << "the other block stays";
    EXPECT_EQ(MarksWhen(doc, {L::Changed, L::None, L::None, L::None, L::None, L::None}),
              (std::vector<L>{L::Changed, L::None, L::None, L::None, L::None, L::None}));
    view->GotoLine(1);
    ASSERT_TRUE(Route(cmd::kRevertChange));
    EXPECT_EQ(Text(doc), kCommitted);
    // Putting "one" back replaces text, yet a single undo must restore "ONE". The second undo
    // brings back the added block and with it the whole edited text.
    ASSERT_TRUE(Route(cmd::kUndo));
    EXPECT_EQ(Text(doc), "ONE\ntwo\nthree\nfour\nfive\nsix\nseven\neight\n") << "one undo step per revert";
    ASSERT_TRUE(Route(cmd::kUndo));
    EXPECT_EQ(Text(doc), edited);
}

// The marks stand in the gutter's mark column, beside their lines, rows of a wrapped line
// above them counted: here line 1 takes three rows, so line 3 stands in the fifth.
TEST_F(ChangeMarksTest, TheGutterShowsTheMarksBesideTheirLines) {
    CLumDoc& doc = StartOnRepository();
    ASSERT_TRUE(Tracked(doc));
    CLumView* view = Frame().ActiveView();
    ASSERT_NE(view, nullptr);
    auto* gutter = view->findChild<QWidget*>("lineGutter");
    ASSERT_NE(gutter, nullptr);
    ASSERT_TRUE(gutter->isVisible()) << "line numbers are on by default";
    ASSERT_TRUE(Route(cmd::kWrapLongLines));
    const QImage before = gutter->grab().toImage();
    const int h = view->LineHeight();
    const int columns = view->viewport()->width() / view->CharWidth();
    doc.InsertString(LineStart(doc, 1) + 3, std::string(static_cast<std::size_t>(columns) * 2, 'x'), 1);
    doc.InsertString(LineStart(doc, 3), "new\n", 3);
    ASSERT_EQ(MarksWhen(doc, {L::Changed, L::None, L::Added, L::None}),
              (std::vector<L>{L::Changed, L::None, L::Added, L::None}));
    ProcessEvents();
    const QImage after = gutter->grab().toImage();
    // The gutter's own backgrounds (plain, and the caret's line) are greys; marks are not.
    auto at = [&](const QImage& image, int row) { return image.pixelColor(2, row * h + h / 2); };
    auto grey = [](const QColor& c) { return c.red() == c.green() && c.green() == c.blue(); };
    EXPECT_TRUE(grey(at(before, 0)));
    // Compares colour channels and not exact colours, so the shade may change: a changed line must
    // have more blue than red, an added line more green than red. Each sample is taken at the
    // middle of a row; with a line height of 16, row 4 is read at y = 72.
    EXPECT_LT(at(after, 0).red(), at(after, 0).blue()) << "line 1, changed";
    EXPECT_TRUE(grey(at(after, 1))) << "the wrapped line's second row";
    EXPECT_TRUE(grey(at(after, 3))) << "line 2, below the wrapped line";
    EXPECT_GT(at(after, 4).green(), at(after, 4).red()) << "line 3, added";

    // The two insertions are two undo steps, and both must go before the text equals the commit
    // again.
    ASSERT_TRUE(Route(cmd::kUndo));
    ASSERT_TRUE(Route(cmd::kUndo));
    ASSERT_EQ(MarksWhen(doc, {L::None, L::None, L::None}), (std::vector<L>{L::None, L::None, L::None}));
    ProcessEvents();
    EXPECT_TRUE(grey(at(gutter->grab().toImage(), 0))) << "the marks go with the changes";
}

// One place without marks. The name becomes part of the test's name, and prepare sets up the files
// before the program starts, since the document is opened from what it leaves on disk.
struct NoMarksCase {
    const char* name;
    const char* file;
    void (*prepare)(const std::string& repo);
};

// Builds the same repository as StartOnRepository but leaves the start to the test, so a case can
// still add or damage files.
void Committed(const std::string& repo) {
    WriteFileBytes(repo + "/a.c", kCommitted);
    ASSERT_TRUE(RunGit(repo, "init -q"));
    ASSERT_TRUE(RunGit(repo, "add a.c"));
    ASSERT_TRUE(RunGit(repo, "commit -q -m first"));
}
void Untracked(const std::string& repo) {
    Committed(repo);
    WriteFileBytes(repo + "/new.c", kCommitted);
}
void Outside(const std::string& repo) { WriteFileBytes(repo + "/a.c", kCommitted); }
// Damages a repository that was complete, so the bad index is the only difference from a case that
// gives marks.
void DamagedIndex(const std::string& repo) {
    Committed(repo);
    WriteFileBytes(repo + "/.git/index", "no index at all");
}
void DamagedHead(const std::string& repo) {
    Committed(repo);
    WriteFileBytes(repo + "/.git/HEAD", "ref: nowhere\n\x01");
}

const NoMarksCase kNoMarks[] = {
    {"outside_a_work_tree", "a.c", Outside},
    {"untracked", "new.c", Untracked},
    {"damaged_index", "a.c", DamagedIndex},
    {"damaged_head", "a.c", DamagedHead},
};

// Adds the parameter to the fixture above and so keeps its helpers for starting, editing and
// reading marks.
class NoChangeMarksTest : public ChangeMarksTest, public ::testing::WithParamInterface<NoMarksCase> {};

TEST_P(NoChangeMarksTest, EditsBringNoMarksAndNoMessage) {
    GetParam().prepare(repo);
    CLumDoc& doc = StartOn(repo + "/" + GetParam().file);
    // Waits for the marks object only; waiting for Tracked would run into the timeout here. The
    // edits then have an object that could mark them.
    ASSERT_TRUE(ProcessEventsUntil([&] { return MarksOf(doc) != nullptr; }));
    doc.InsertString(0, "new\n", 1);
    doc.DeleteRange(LineStart(doc, 4), 4, 4, kNoPos);
    // Long enough for the marks to have come, had there been any.
    ProcessEventsUntil([] { return false; }, 3 * DocChangeMarks::kSettleMs);
    EXPECT_TRUE(MarksOf(doc)->Marks().Empty());
    // The empty marks must come from the file's state and not from edits that happen to cancel
    // out.
    EXPECT_NE(MarksOf(doc)->Base().state, GitFileState::Tracked);
    EXPECT_FALSE(Frame().Router().Query(cmd::kRevertChange).enabled);
    EXPECT_FALSE(Route(cmd::kRevertChange)) << "disabled, nothing happens";
    EXPECT_EQ(Text(doc).substr(0, 4), "new\n");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.statusTexts.empty());
}

// GoogleTest allows only letters, digits and underscores in these names and needs them to be
// unique, so new cases must be named accordingly.
INSTANTIATE_TEST_SUITE_P(Places, NoChangeMarksTest, ::testing::ValuesIn(kNoMarks),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace lum::test
