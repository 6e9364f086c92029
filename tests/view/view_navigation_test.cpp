// Bookmarks, going to a line by dialog, by the document's request and by the outline
// window's event, the last edit position, matching brackets.

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "plugins/outliner_event.h"
#include "resources/command_ids.h"
#include "view/goto_line_dialog.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

using NavigationTest = ViewTest;

// Builds numbered texts, moves a view about by direct calls, keys, the dialog, a document request
// or an event, and checks where the caret and the top line end up. Going to a line puts its start
// at the top of the window with the caret on it. Bookmarks are held as positions of line starts,
// so edits must shift or free them, and much of the checking is about that. Refusals show as beeps
// or messages counted in the fixture's ui object, whose counts add up unless a test resets them.
std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text.append("line ").append(std::to_string(i)).append("\n");
    return text;
}

// Lines are numbered from 1 here, while MoveLines takes the number of lines to go down, hence line
// - 1.
TextPos LineStart(const CLumDoc& doc, int line) { return doc.Buffer().MoveLines(0, line - 1); }

TEST_F(NavigationTest, SixteenBookmarksThenABeepAndFreedSlotsAreReused) {
    CLumView& view = Open(NumberedLines(20));
    for (int line = 1; line <= 16; ++line) {
        view.GotoLine(line);
        PressKey(&view, "C-F2");
    }
    EXPECT_EQ(ui.beeps, 0);
    view.GotoLine(17);
    // The sixteen slots are taken, so this beeps and sets nothing. The same key on a marked line
    // takes its mark away, which frees a slot below.
    PressKey(&view, "C-F2");
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_FALSE(view.IsBookmarked(LineStart(doc, 17)));
    view.GotoLine(5);
    PressKey(&view, "C-F2");
    EXPECT_FALSE(view.IsBookmarked(LineStart(doc, 5)));
    view.GotoLine(17);
    PressKey(&view, "C-F2");
    EXPECT_EQ(view.Bookmarks()[4], LineStart(doc, 17));
    view.OnCommand(cmd::kClearBookmarks);
    for (TextPos mark : view.Bookmarks())
        EXPECT_EQ(mark, kNoPos);
}

TEST_F(NavigationTest, NextAndPreviousBookmarkStopAtTheEndsWithABeep) {
    CLumView& view = Open(NumberedLines(30));
    // Set out of order on purpose: moving between marks must go by position in the text, not by
    // slot.
    for (int line : {20, 4, 12}) {
        view.GotoLine(line);
        PressKey(&view, "C-F2");
    }
    PressKey(&view, "C-Home");
    PressKey(&view, "F2");
    EXPECT_EQ(view.CaretLine(), 4);
    PressKey(&view, "F2");
    EXPECT_EQ(view.CaretLine(), 12);
    PressKey(&view, "F2");
    EXPECT_EQ(view.CaretLine(), 20);
    ExpectConsistent(view);
    PressKey(&view, "F2");
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(view.CaretLine(), 20);
    PressKey(&view, "S-F2");
    EXPECT_EQ(view.CaretLine(), 12);
    PressKey(&view, "S-F2");
    PressKey(&view, "S-F2");
    EXPECT_EQ(ui.beeps, 2);
    EXPECT_EQ(view.CaretLine(), 4);
}

TEST_F(NavigationTest, BookmarksMoveWithTheirLines) {
    CLumView& view = Open("aa\nbb\ncc\ndd\n");
    view.GotoLine(2);
    PressKey(&view, "C-F2");
    view.GotoLine(3);
    PressKey(&view, "C-F2");
    view.GotoLine(4);
    PressKey(&view, "C-F2");
    PressKey(&view, "C-Home");
    // The marks were at 3, 6 and 9, and three characters typed in front of them move them to 6, 9
    // and 12.
    PressKey(&view, "'xyz'");
    EXPECT_TRUE(view.IsBookmarked(6));  // "bb" moved by three
    // Deleting a bookmarked line frees its mark and that of the line after it.
    view.GotoLine(2);
    // Taking out the three bytes of "bb" and its line feed brings "cc" from 9 to 6, where the
    // deleted line's mark was; both are freed. "dd" goes from 12 to 9 and keeps its mark.
    PressKey(&view, "C-y");
    EXPECT_EQ(Text(), "xyzaa\ncc\ndd\n");
    EXPECT_FALSE(view.IsBookmarked(6));
    EXPECT_TRUE(view.IsBookmarked(9));  // "dd"
    // Joining a bookmarked line to the one above leaves no mark inside a line.
    view.GotoLine(3);
    // The line feed in front of "dd" goes, so its mark would now point at 8, inside "ccdd".
    PressKey(&view, "Backspace");
    EXPECT_EQ(Text(), "xyzaa\nccdd\n");
    for (TextPos mark : view.Bookmarks())
        EXPECT_EQ(mark, kNoPos);
}

// Undoing a paste of whole lines takes those lines out: their marks go with them and no
// other line is marked in their place.
TEST_F(NavigationTest, UndoingAPasteFreesTheMarksOfTheLinesItTakesOut) {
    CLumView& view = Open("abc\nend\n");
    QGuiApplication::clipboard()->setText("x\ny\nz\n");
    view.SetCaretAndSelection(4, kNoPos, kNoPos);
    PressKey(&view, "C-v");
    ASSERT_EQ(Text(), "abc\nx\ny\nz\nend\n");
    // These are "y", "z" and "end", at 6, 8 and 10. The undo removes the bytes from 4 to 10: the
    // first two marks lie inside and are freed, the third sits right at the end of that range and
    // must move to 4.
    for (int line : {3, 4, 5}) {
        view.GotoLine(line);
        PressKey(&view, "C-F2");
    }
    PressKey(&view, "C-z");
    ASSERT_EQ(Text(), "abc\nend\n");
    EXPECT_FALSE(view.IsBookmarked(0)) << "the first line was never marked";
    EXPECT_TRUE(view.IsBookmarked(4)) << "the mark of \"end\" came back with it";
    for (TextPos mark : view.Bookmarks())
        EXPECT_TRUE(mark == kNoPos || mark == 4) << mark;
}

TEST_F(NavigationTest, IndentingKeepsBookmarksOnTheirLines) {
    CLumView& view = Open("a\nb\nc\nd\n");
    for (int line : {3, 4}) {
        view.GotoLine(line);
        PressKey(&view, "C-F2");
    }
    // The selection ends at the start of "d", so that line is not indented. "c" moves from 4 to 6
    // and "d" from 6 to 9; the mark of "c" must stay in front of its own new tab, not behind it.
    view.SetCaretAndSelection(6, 0, 6);
    PressKey(&view, "Tab");
    EXPECT_EQ(Text(), "\ta\n\tb\n\tc\nd\n");
    EXPECT_TRUE(view.IsBookmarked(LineStart(doc, 3)));
    EXPECT_TRUE(view.IsBookmarked(LineStart(doc, 4)));
    PressKey(&view, "C-z");
    EXPECT_TRUE(view.IsBookmarked(LineStart(doc, 3)));
    EXPECT_TRUE(view.IsBookmarked(LineStart(doc, 4)));
}

// A row gives the marked text before and after the key, and the number of beeps that key alone may
// cause.
struct BraceCase {
    const char* in;
    const char* out;
    int beeps;
};

// The bracket right of the caret is tried first, and a closing one just left of it only when there
// is none on the right: between two closing brackets the outer pair is taken. The caret ends at
// the far end of the pair, so a second press would lead back.
TEST_F(NavigationTest, MatchBraceSelectsTheBracketedText) {
    // "[" and "]" mark the selection here, so the texts use the other brackets.
    const BraceCase cases[] = {
        {"|f(a{1}, (b))", "|f(a{1}, (b))", 0},  // not on a bracket: nothing
        {"f|(a{1}, (b))", "f[(a{1}, (b))|]", 0},
        {"f(a{1}, (b))|", "f[|(a{1}, (b))]", 0},  // right after the closing one
        {"f(a{1}, (b|))", "f(a{1}, [|(b)])", 0},
        {"f(a{1}, (b)|)", "f[|(a{1}, (b))]", 0},
        {"|(x)", "[(x)|]", 0},
        {"{a}|", "[|{a}]", 0},
        {"a)|", "a)|", 1},                            // no partner: a beep
        {"|(\"(\" /* ( */)", "|(\"(\" /* ( */)", 1},  // brackets in strings and comments count
    };
    CLumView& view = Open("");
    for (const BraceCase& c : cases) {
        SetMarked(view, c.in);
        // The counter would otherwise carry a beep from one row into the next.
        ui.beeps = 0;
        PressKey(&view, "C-m");
        EXPECT_EQ(Marked(view), c.out) << c.in;
        EXPECT_EQ(ui.beeps, c.beeps) << c.in;
        ExpectConsistent(view);
    }
}

// Depth is counted for the one kind of bracket under the caret and the others are passed over. In
// "{a)b]c}" the round and square closers change nothing, and in "x[y[z]w]" the inner pair raises
// and lowers the depth before the outer one ends at 8.
TEST_F(NavigationTest, MatchBracePairsEachKindOfBracketWithItsOwn) {
    // Offsets instead of marks, so that square brackets can be in the texts.
    struct Case {
        const char* text;
        TextPos caret;
        TextPos selStart;  // -1: no selection
        TextPos selEnd;
        TextPos caretAfter;
        int line;
        int col;
        int beeps;
    } cases[] = {
        {"[a)b]", 0, 0, 5, 5, 1, 6, 0},  // a round closer inside does not end it
        {"[a)b]", 5, 0, 5, 0, 1, 1, 0},  // right after the closing one
        {"(a]b)", 0, 0, 5, 5, 1, 6, 0},        {"(a}b)", 4, 0, 5, 0, 1, 1, 0},
        {"{a)b]c}", 0, 0, 7, 7, 1, 8, 0},      {"x[y[z]w]", 1, 1, 8, 8, 1, 9, 0},  // nested: the outer pair
        {"x[y[z]w]", 5, 3, 6, 3, 1, 4, 0},  // on the inner closer: the inner pair
        {"a[b\n(c)\n]d", 1, 1, 9, 9, 3, 2, 0}, {"a[b\n(c)\n]d", 8, 1, 9, 1, 1, 2, 0},
        {"[a)", 0, -1, -1, 0, 1, 1, 1},  // only the wrong kind: no partner
        {"x]", 2, -1, -1, 2, 1, 3, 1},
    };
    CLumView& view = Open("");
    for (const Case& c : cases) {
        ASSERT_TRUE(doc.Buffer().Assign(c.text));
        // The buffer was filled directly, so the test itself tells the view that its old text is
        // gone, before a caret is set in the new one.
        view.OnUpdate(nullptr, kHintEmptied, nullptr);
        view.SetCaretAndSelection(c.caret, kNoPos, kNoPos);
        ui.beeps = 0;
        PressKey(&view, "C-m");
        const std::string name = std::string(c.text) + " at " + std::to_string(c.caret);
        EXPECT_EQ(view.SelStart(), c.selStart) << name;
        EXPECT_EQ(view.SelEnd(), c.selEnd) << name;
        EXPECT_EQ(view.CaretPos(), c.caretAfter) << name;
        EXPECT_EQ(view.CaretLine(), c.line) << name;
        EXPECT_EQ(view.CaretColumn(), c.col) << name;
        EXPECT_EQ(ui.beeps, c.beeps) << name;
    }
}

TEST_F(NavigationTest, GotoLineDialogRefusesZeroAndGoesToTheLine) {
    CLumView& view = Open(NumberedLines(50));
    int attempts = 0;
    std::function<void()> answer = [&] {
        auto* dialog = qobject_cast<CGotoLineDialog*>(QApplication::activeModalWidget());
        // The dialog may not be up yet when the timer fires, so the function queues itself again
        // until there is one. That is why it is a named std::function and not a plain lambda.
        if (dialog == nullptr) {
            QTimer::singleShot(10, answer);
            return;
        }
        auto* field = dialog->findChild<QLineEdit*>("lineNumber");
        ASSERT_NE(field, nullptr);
        // The first answer covers both steps: 0 is refused with a message and leaves the dialog
        // open, then 30 is entered and accepted by the click below.
        if (attempts++ == 0) {
            EXPECT_EQ(field->text(), "1");
            field->setText("0");
            dialog->findChild<QPushButton*>("ok")->click();
            EXPECT_TRUE(dialog->isVisible());
            field->setText("30");
        }
        dialog->findChild<QPushButton*>("ok")->click();
    };
    // Queued before the key, because the key press returns only once the modal dialog has closed.
    // The captured locals therefore outlive the answer.
    QTimer::singleShot(0, answer);
    PressKey(&view, "C-l");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Please enter an integer between 1 and 2000000.");
    EXPECT_EQ(view.CaretLine(), 30);
    EXPECT_EQ(view.TopPos(), LineStart(doc, 30));
    EXPECT_EQ(view.CaretPos(), LineStart(doc, 30));
}

TEST_F(NavigationTest, GotoLineLandsOnTheLineInEitherHalfAndStaysWithinTheText) {
    // Lines in the second half are counted from the end of the text: the same line start
    // as counted from the top, by hand here, with and without a last line feed.
    for (const std::string& text : {NumberedLines(9), NumberedLines(10), NumberedLines(9) + "last", std::string("only"),
                                    std::string("\n\n\n"), std::string()}) {
        views.clear();
        CLumView& view = Open(text);
        std::vector<TextPos> starts{0};
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n')
                starts.push_back(static_cast<TextPos>(i + 1));
        }
        const int lines = static_cast<int>(starts.size());
        for (int line : {-3, 0, 1, 2, lines / 2, lines / 2 + 1, lines - 1, lines, lines + 1, 2000000}) {
            view.GotoLine(line);
            const int landed = std::clamp(line, 1, lines);
            EXPECT_EQ(view.CaretLine(), landed) << "line " << line << " of " << lines;
            EXPECT_EQ(view.CaretPos(), starts[static_cast<std::size_t>(landed - 1)])
                << "line " << line << " of " << lines;
            EXPECT_EQ(view.TopPos(), view.CaretPos());
            ExpectConsistent(view);
        }
    }
}

TEST_F(NavigationTest, DocumentRequestPastTheEndShowsTheLastLineAtTheTop) {
    CLumView& view = Open("a\nb\nc");
    // The line number travels in the document and the command picks it up from there. 1000 is
    // brought down to 3, the last line, which starts at 4.
    doc.SetHintValue(1000);
    ASSERT_TRUE(view.OnCommand(cmd::kGotoRequestedLine));
    EXPECT_EQ(view.CaretLine(), 3);
    EXPECT_EQ(view.TopPos(), 4);
}

TEST_F(NavigationTest, OutlineEventGoesToTheLine) {
    CLumView& view = Open(NumberedLines(40));
    CGotoLineEvent event(25);
    // sendEvent handles the event before it returns and does not take it over, so an event on the
    // stack will do.
    QApplication::sendEvent(&view, &event);
    EXPECT_EQ(view.CaretLine(), 25);
    EXPECT_EQ(view.TopPos(), LineStart(doc, 25));
    ExpectConsistent(view);
}

TEST_F(NavigationTest, LastEditPositionReturnsToTheEdit) {
    CLumView& view = Open(NumberedLines(40));
    CmdUI state;
    state.id = cmd::kLastEditPosition;
    view.OnUpdateCommand(state);
    // Filling the document on opening does not count as an edit, so there is no position to return
    // to yet.
    EXPECT_FALSE(state.enabled);
    view.GotoLine(7);
    PressKeys(&view, {"End", "'!'"});
    // The caret stands behind the typed character, while the remembered position is where it went
    // in, one less.
    const TextPos edited = view.CaretPos() - 1;
    PressKey(&view, "C-Home");
    PressKey(&view, "C-e");
    EXPECT_EQ(view.CaretPos(), edited);
    EXPECT_EQ(view.CaretLine(), 7);
    ExpectConsistent(view);
}

}  // namespace
}  // namespace lum::test
