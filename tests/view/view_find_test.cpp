// The Find and Replace dialogs on real views, Find next from the search box, and what a
// search leaves in the search box.

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "resources/command_ids.h"
#include "search/find_dialog.h"
#include "search/search_box.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

// Connects one search box to the views for the length of a test and drives the dialogs the way a
// user would, by filling fields and clicking buttons found by object name. Tests then compare the
// marked text, the messages recorded in ui and the box's entries.
class FindTest : public ViewTest {
protected:
    FindTest() { SetSearchBox(&box); }
    // The body runs before box is destroyed and before the base destructor clears the views. The
    // dialog is therefore closed while its owner still exists, and the registered pointer is
    // withdrawn while the box is still there.
    ~FindTest() override {
        CFindDialog::CloseOpen();
        SetSearchBox(nullptr);
    }

    // Opens the Find (or Replace) dialog from view and fills in its fields.
    CFindDialog& OpenDialog(CLumView& view, bool replace, const std::string& findWhat = {},
                            const std::string& replaceWith = {}) {
        EXPECT_TRUE(view.OnCommand(replace ? cmd::kReplace : cmd::kFind));
        EXPECT_NE(g_pFindDialog, nullptr);
        CFindDialog& dialog = *g_pFindDialog;
        // An empty findWhat leaves the field as the dialog itself filled it, which the test of the
        // selection relies on. The replacement field, in contrast, is overwritten even with an
        // empty text.
        if (!findWhat.empty())
            Child<QLineEdit>(dialog, "findWhat")->setText(QString::fromStdString(findWhat));
        if (replace)
            Child<QLineEdit>(dialog, "replaceWith")->setText(QString::fromStdString(replaceWith));
        return dialog;
    }

    // Looks the widget up by type and object name, so a wrong type fails just like a wrong name.
    // The expectation does not stop the test; callers use the returned pointer at once.
    template <class Widget>
    static Widget* Child(CFindDialog& dialog, const char* name) {
        auto* widget = dialog.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The Replace dialog with its regular-expression box ticked.
    CFindDialog& OpenRegexReplace(CLumView& view, const std::string& findWhat, const std::string& replaceWith) {
        CFindDialog& dialog = OpenDialog(view, true, findWhat, replaceWith);
        Click(dialog, "regex");
        return dialog;
    }

    // Gives view the focus and a bookmark at the line start at, by its key; the caret then
    // goes back to the start. True when the mark is set.
    static bool BookmarkInFocus(CLumView& view, TextPos at) {
        view.activateWindow();
        view.setFocus();
        Settle();
        // The key acts at the caret, so the caret has to stand on the line before the key is
        // pressed. kNoPos twice means no selection.
        view.SetCaretAndSelection(at, kNoPos, kNoPos);
        PressKey(&view, "C-F2");
        view.SetCaretAndSelection(0, kNoPos, kNoPos);
        return view.IsBookmarked(at);
    }

    // Asking for QAbstractButton lets one helper serve push buttons and check boxes alike. A click
    // can close the dialog, so after a successful find the caller's reference may be dead; tests
    // look at g_pFindDialog instead.
    static void Click(CFindDialog& dialog, const char* button) {
        Child<QAbstractButton>(dialog, button)->click();
        Settle();
    }

    // Copies just the texts of the recorded messages, so that a test can compare the number, the
    // order and the wording in one expectation.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const ShownMessage& shown : ui.messages)
            texts.push_back(shown.text);
        return texts;
    }

    CSearchBox box;
};

// Follows one search through hit, next hit, end and restart. In "abc abc" the hits lie at 0 and 4,
// and the caret is put at the start of each, hence "[|abc]".
TEST_F(FindTest, FindThenFindNextUntilNoMoreThenAgainFromTheCaret) {
    CLumView& view = Open("abc abc\n");
    CFindDialog& dialog = OpenDialog(view, false, "abc");
    EXPECT_EQ(dialog.windowTitle(), "Find");
    Click(dialog, "findNext");
    EXPECT_EQ(Marked(view), "[|abc] abc\n");
    EXPECT_EQ(g_pFindDialog, nullptr) << "a successful find closes the Find dialog";
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.EntryText(0), "abc");
    EXPECT_EQ(box.EntryOptionWord(0), kSearchDown);

    // The dialog is gone by now, so text and options come from the search box entry. The search
    // has to start behind the hit at 0, or it would find that one again.
    ASSERT_TRUE(view.OnCommand(cmd::kFindNext));
    EXPECT_EQ(Marked(view), "abc [|abc]\n");
    EXPECT_TRUE(ui.messages.empty());

    view.OnCommand(cmd::kFindNext);
    ASSERT_EQ(Messages(), std::vector<std::string>{"No more occurences of 'abc'"});
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
    // Running out forgets the last hit but leaves the caret at 4. The next search therefore starts
    // at the caret itself, not behind it, and finds the match at 4 a second time without a new
    // message.
    EXPECT_EQ(view.LastFound(), kNoPos);

    view.OnCommand(cmd::kFindNext);
    EXPECT_EQ(Marked(view), "abc [|abc]\n");
    EXPECT_EQ(ui.messages.size(), 1u);
    ExpectConsistent(view);
}

TEST_F(FindTest, AFailedFirstSearchSaysCannotFind) {
    CLumView& view = Open("abc\n");
    CFindDialog& dialog = OpenDialog(view, false, "xyz");
    Click(dialog, "findNext");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot find 'xyz'"});
    EXPECT_EQ(g_pFindDialog, &dialog) << "the dialog stays open after a failed search";
    EXPECT_EQ(Marked(view), "|abc\n");
}

// The "ab" at 1 is the tail of "xab" and must be passed over in both directions, which leaves the
// match at 4 as the single whole word.
TEST_F(FindTest, WholeWordDownAndUpWithTheDirectionButtons) {
    CLumView& view = Open("xab ab\n");
    CFindDialog& down = OpenDialog(view, false, "ab");
    Child<QCheckBox>(down, "wholeWord")->click();
    Click(down, "findNext");
    EXPECT_EQ(Marked(view), "xab [|ab]\n");

    // The caret goes to the very end, position 7, so that the upward search has the whole text in
    // front of it.
    SetMarked(view, "xab ab\n|");
    CFindDialog& up = OpenDialog(view, false, "ab");
    Child<QCheckBox>(up, "wholeWord")->click();
    Child<QRadioButton>(up, "up")->click();
    Click(up, "findNext");
    EXPECT_EQ(Marked(view), "xab [|ab]\n");
    ASSERT_EQ(box.count(), 1) << "the same text appears once";
    // The second search replaced the options stored with the entry: down became up, while the
    // whole-word flag was given again.
    EXPECT_EQ(box.EntryOptionWord(0), kSearchUp | kSearchWholeWord);

    // Going on upwards from 4, what remains is the "ab" inside "xab". The message shows that both
    // the direction and the whole-word flag came from the entry.
    view.OnCommand(cmd::kFindNext);
    EXPECT_EQ(Messages(), std::vector<std::string>{"No more occurences of 'ab'"});
}

// Runs the four combinations of the two boxes against "xABC" with the pattern "abc". Without match
// case the hit lies at 1; with it there is none, whichever engine searches.
TEST_F(FindTest, MatchCaseInPlainAndRegularExpressionMode) {
    struct Case {
        bool regex;
        bool matchCase;
        bool found;
    };
    for (const Case& c :
         {Case{false, false, true}, Case{false, true, false}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "regex " << c.regex << " match case " << c.matchCase);
        // A failed case leaves its message behind, and the next case expects either none or
        // exactly one.
        ui.messages.clear();
        // The first pass opens the view and the later ones reuse it. SetMarked then puts text and
        // caret back, so a hit from one case cannot shift the start of the next.
        CLumView& view = views.empty() ? Open("xABC\n") : *views.front();
        SetMarked(view, "|xABC\n");
        CFindDialog& dialog = OpenDialog(view, false, "abc");
        // click() toggles, so this depends on the boxes being clear whenever the dialog is opened,
        // also after a pass that had ticked them and failed.
        if (c.regex)
            Child<QCheckBox>(dialog, "regex")->click();
        if (c.matchCase)
            Child<QCheckBox>(dialog, "matchCase")->click();
        EXPECT_EQ(dialog.m_bRegex, c.regex);
        Click(dialog, "findNext");
        if (c.found) {
            EXPECT_EQ(Marked(view), "x[|ABC]\n");
            EXPECT_TRUE(ui.messages.empty());
        } else {
            EXPECT_EQ(Marked(view), "|xABC\n");
            EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot find 'abc'"});
        }
    }
}

// The caret stands at 1, between "a" and "b". The search takes its starting point for a line
// start, so "^b" matches there although the line begins with "a".
TEST_F(FindTest, LineStartPatternMatchesAtTheCaretInTheMiddleOfALine) {
    CLumView& view = Open("abc\n");
    SetMarked(view, "a|bc\n");
    CFindDialog& dialog = OpenDialog(view, false, "^b");
    Child<QCheckBox>(dialog, "regex")->click();
    Click(dialog, "findNext");
    EXPECT_EQ(Marked(view), "a[|b]c\n");
}

// The selection from 1 to 2 must survive along with the caret, and the dialog stays so that the
// pattern can be corrected. Exactly one message is expected, so no "Cannot find" may follow the
// engine's own.
TEST_F(FindTest, AnInvalidPatternChangesNothingBeyondTheEnginesMessage) {
    CLumView& view = Open("abc\n");
    SetMarked(view, "a[|b]c\n");
    CFindDialog& dialog = OpenDialog(view, false, "b**");
    Child<QCheckBox>(dialog, "regex")->click();
    Click(dialog, "findNext");
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Marked(view), "a[|b]c\n");
    EXPECT_EQ(g_pFindDialog, &dialog);
}

TEST_F(FindTest, TheSelectionFillsFindWhatAndTheReplaceFormHasNoDirection) {
    CLumView& view = Open("one two\nthree\n");
    // The selection runs from 4 to 11 across a line break. Find What is a single-line field, so it
    // gets "two" and not "two\nthr".
    SetMarked(view, "one [|two\nthr]ee\n");
    CFindDialog& dialog = OpenDialog(view, true);
    EXPECT_EQ(dialog.FindWhat(), "two") << "Find What holds the selection's first line";
    EXPECT_EQ(dialog.windowTitle(), "Replace");
    EXPECT_EQ(dialog.findChild<QRadioButton*>("up"), nullptr);
    // The access key differs between the two forms: "x" in the Replace dialog, and the capital "E"
    // in the Find dialog checked below.
    EXPECT_EQ(Child<QCheckBox>(dialog, "regex")->text(), "Regular e&xpression");
    // With no buttons to choose a direction, the options have to report downwards by themselves.
    EXPECT_TRUE(dialog.Options().down);
    const QPointer<CFindDialog> replaceDialog(&dialog);  // a new dialog may take the old one's address
    OpenDialog(view, false);
    EXPECT_TRUE(replaceDialog.isNull()) << "the Replace dialog went";
    EXPECT_EQ(g_pFindDialog->findChild<QLineEdit*>("replaceWith"), nullptr);
    EXPECT_EQ(Child<QCheckBox>(*g_pFindDialog, "regex")->text(), "Regular E&xpression");
}

// The inserted text contains the pattern, so a search that looked at its own replacements would
// not end. Each "a" is replaced once: the last match, at 2, moves by one for each of the two
// before it and ends at 4.
TEST_F(FindTest, ReplaceAllGrowsEveryMatchAndPutsTheCaretOnTheLastOne) {
    CLumView& view = Open("aaa\n");
    CFindDialog& dialog = OpenDialog(view, true, "a", "aa");
    Click(dialog, "replaceAll");
    EXPECT_EQ(Text(), "aaaaaa\n");
    EXPECT_EQ(view.CaretPos(), 4);
    EXPECT_FALSE(view.HasSelection());
    // The last hit is recorded at its place in the changed text, not at the old position 2.
    EXPECT_EQ(view.LastFound(), 4);
    EXPECT_GE(ui.waitCursorsShown, 1);
    ExpectConsistent(view);
}

// However many matches it replaced, one Undo takes Replace all back and one Redo makes it
// again.
TEST_F(FindTest, ReplaceAllIsUndoneByOneUndoAndRedoneByOneRedo) {
    std::string start;
    // Each line is 15 bytes with one match, so Replace all has 413 separate places to change and
    // Undo has to treat them as one step.
    for (int i = 0; i < 413; ++i)
        start += "  lua_lock(L);\n";
    CLumView& view = Open(start);
    CFindDialog& dialog = OpenDialog(view, true, "lua_lock", "lock");
    Click(dialog, "replaceAll");
    const std::string replaced = Text();
    ASSERT_EQ(replaced.find("lua_"), std::string::npos);
    // The view takes the focus back from the dialog before the Undo and Redo keys are sent to it.
    view.activateWindow();
    view.setFocus();
    Settle();
    PressKey(&view, "C-z");
    // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of several thousand
    // bytes.
    EXPECT_TRUE(Text() == start) << "every replacement taken back";
    EXPECT_FALSE(doc.CanUndo());
    // Undo must bring back the unmodified state as well as the text. Together with the empty undo
    // list this shows that no part of the replacement was left as a step of its own.
    EXPECT_FALSE(doc.IsModified());
    ExpectConsistent(view);
    // In this key map Ctrl+A is Redo, not Select All.
    PressKey(&view, "C-a");
    EXPECT_TRUE(Text() == replaced) << "every replacement made again";
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_TRUE(doc.IsModified());
    ExpectConsistent(view);
}

TEST_F(FindTest, ReplaceAllAfterTheCaretKeepsItsLineRight) {
    CLumView& view = Open("ab\nab\nab\n");
    SetMarked(view, "ab\nab\n|ab\n");
    CFindDialog& dialog = OpenDialog(view, true, "b", "");
    Click(dialog, "replaceAll");
    EXPECT_EQ(Marked(view), "a\na\na|\n") << "the caret stands where the last b was";
    EXPECT_EQ(view.CaretLine(), 3);
    ExpectConsistent(view);
}

// Replace works on the selected match and then searches on. With nothing selected it neither
// changes the text nor moves to a match, so a Find Next has to come first.
TEST_F(FindTest, ReplaceNeedsASelectionAndThenFindsTheNextMatch) {
    CLumView& view = Open("aab\n");
    CFindDialog& dialog = OpenDialog(view, true, "a", "b");
    Click(dialog, "replace");
    EXPECT_EQ(Text(), "aab\n") << "no selection, nothing replaced";
    EXPECT_EQ(Marked(view), "|aab\n");

    Click(dialog, "findNext");
    EXPECT_EQ(Marked(view), "[|a]ab\n");
    EXPECT_EQ(g_pFindDialog, &dialog) << "a replacement text keeps the dialog open";
    Click(dialog, "replace");
    // The replacement takes up 0 to 1 and the search resumes at 1. Starting one character later
    // would miss the adjacent "a".
    EXPECT_EQ(Marked(view), "b[|a]b\n") << "the match right behind the replacement is next";
    Click(dialog, "replace");
    EXPECT_EQ(Text(), "bbb\n");
    EXPECT_EQ(Messages(), std::vector<std::string>{"No more occurences of 'a'"});
    // With no match left, the caret stands behind the last replacement: the match was at 1 and the
    // new text is one byte long.
    EXPECT_EQ(view.CaretPos(), 2);
    ExpectConsistent(view);
}

// The text grows by three bytes in front of the mark, so the bookmark set at 2 has to be at 5
// afterwards. The second view must stay consistent although the command ran in the first.
TEST_F(FindTest, ReplaceMovesBookmarksAndTellsTheOtherViews) {
    CLumView& view = Open("a\nxx\n");
    CLumView& other = AddView();
    ASSERT_TRUE(BookmarkInFocus(view, 2));
    CFindDialog& dialog = OpenDialog(view, true, "a", "long");
    Click(dialog, "findNext");
    Click(dialog, "replace");
    EXPECT_EQ(Text(), "long\nxx\n");
    EXPECT_TRUE(view.IsBookmarked(5));
    EXPECT_EQ(other.TopPos(), 0);
    ExpectConsistent(other);
}

TEST_F(FindTest, ReplaceAllMovesBookmarksAndTheCaretsOfTheOtherViews) {
    CLumView& view = Open("ab\nab\nab\n");
    CLumView& other = AddView();
    // The order matters: BookmarkInFocus moves the caret to 0, so the other view's caret is placed
    // after it. Marking in view last also leaves the focus there before its dialog opens.
    ASSERT_TRUE(BookmarkInFocus(other, 3));
    ASSERT_TRUE(BookmarkInFocus(view, 6));
    other.SetCaretAndSelection(6, kNoPos, kNoPos);
    CFindDialog& dialog = OpenDialog(view, true, "a", "xyz");
    Click(dialog, "replaceAll");
    // Each match adds two bytes, so the line starts 0, 3 and 6 become 0, 5 and 10. Marks and
    // carets sitting exactly at a match keep to its start and are not pushed behind the new text.
    EXPECT_EQ(Text(), "xyzb\nxyzb\nxyzb\n");
    EXPECT_TRUE(view.IsBookmarked(10)) << "the mark stays on the third line";
    EXPECT_EQ(other.CaretPos(), 10) << "the other view's caret keeps its place in the third line";
    EXPECT_EQ(other.CaretLine(), 3);
    EXPECT_TRUE(other.IsBookmarked(5)) << "the other view's mark at a match stays on its line";
    ExpectConsistent(view);
    ExpectConsistent(other);
}

// "^" and "x*" match without consuming: replacing them puts text in, it never eats any.
TEST_F(FindTest, ReplaceAllOfLineStartsInsertsInFrontOfEveryLine) {
    // The pattern matches at 0 and at 7. The end of the text at 14, behind the last line break,
    // gets no insertion.
    CLumView& view = Open("int a;\nint b;\n");
    Click(OpenRegexReplace(view, "^", "// "), "replaceAll");
    EXPECT_EQ(Text(), "// int a;\n// int b;\n");
    ExpectConsistent(view);
}

// An empty match has no width to select, so the view shows the character behind it. Replace must
// tell this from a real one-character match, or it would overwrite the "a".
TEST_F(FindTest, ReplacingOneEmptyMatchKeepsTheCharacterItShowsAndMovesOn) {
    CLumView& fresh = Open("ab\n");
    CFindDialog& again = OpenRegexReplace(fresh, "x*", "-");
    Click(again, "findNext");
    EXPECT_EQ(Marked(fresh), "[|a]b\n") << "an empty match shows as one character";
    Click(again, "replace");
    EXPECT_EQ(Text(), "-ab\n") << "the shown character stays";
    // After the first insertion the text is "-ab" and the search must skip the "a" at 1. Resuming
    // right behind the "-" would give an empty match in front of the same "a" again and again.
    Click(again, "replace");
    EXPECT_EQ(Text(), "-a-b\n") << "the next empty match lies one character on";
    ExpectConsistent(fresh);
}

// With the replacement field empty, Find Next in the Replace dialog behaves as in the Find dialog
// and closes it after a hit. A filled field keeps the dialog open for the Replace that follows.
TEST_F(FindTest, TheReplaceDialogWithoutReplacementClosesAfterItsFirstFind) {
    CLumView& view = Open("x abc\n");
    CFindDialog& dialog = OpenDialog(view, true, "abc", "");
    Click(dialog, "findNext");
    EXPECT_EQ(Marked(view), "x [|abc]\n");
    EXPECT_EQ(g_pFindDialog, nullptr);
}

// Finding still works and selects the first match. The refused Replace does not step on to the
// next one either, so the selection remains at 0.
TEST_F(FindTest, AReadOnlyDocumentIsNotChangedByReplace) {
    CLumView& view = Open("aaa\n");
    doc.SetReadOnly(true);
    CFindDialog& dialog = OpenDialog(view, true, "a", "b");
    Click(dialog, "findNext");
    Click(dialog, "replace");
    Click(dialog, "replaceAll");
    EXPECT_EQ(Text(), "aaa\n");
    EXPECT_EQ(Marked(view), "[|a]aa\n");
}

// Entries are matched without regard to case: "ABC" finds the entry "abc", takes it to the top and
// gives it the new spelling and options. "other" moves down and the count stays at two.
TEST_F(FindTest, AKnownTextMovesToTheTopWithTheNewOptions) {
    box.AddToTop("abc", kSearchDown);
    box.AddToTop("other", kSearchDown | kSearchRegex);
    CLumView& view = Open("ABC\n");
    CFindDialog& dialog = OpenDialog(view, false, "ABC");
    Child<QCheckBox>(dialog, "matchCase")->click();
    Click(dialog, "findNext");
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.EntryText(0), "ABC");
    EXPECT_EQ(box.EntryOptionWord(0), kSearchDown | kSearchMatchCase);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.EntryText(1), "other");
}

TEST_F(FindTest, FindNextFollowsTheSelectedEntryAndIsEnabledOnlyWithEntries) {
    CLumView& view = Open("a.c abc\n");
    CmdUI update;
    update.id = cmd::kFindNext;
    ASSERT_TRUE(view.OnUpdateCommand(update));
    // With an empty box there is nothing to search for, so the command is greyed out.
    EXPECT_FALSE(update.enabled);
    box.AddToTop("a.c", kSearchDown);
    box.AddToTop("b", kSearchDown);
    update.enabled = false;
    view.OnUpdateCommand(update);
    EXPECT_TRUE(update.enabled);
    // "b" was added last and stands at index 0, so "a.c" is at 1 and has to be moved up to become
    // the entry searched for.
    box.MoveToTop(1);  // "a.c" as plain text finds only itself
    view.OnCommand(cmd::kFindNext);
    EXPECT_EQ(Marked(view), "[|a.c] abc\n");
    // As a regular expression "a.c" would also match the "abc" at 4. That the search runs out
    // shows the dot is taken literally.
    view.OnCommand(cmd::kFindNext);
    EXPECT_EQ(Messages(), std::vector<std::string>{"No more occurences of 'a.c'"});
}

// Checks both keys against both stored directions. The entry's own direction is the starting
// point: F3 follows it and Shift+F3 reverses it for that one search.
TEST_F(FindTest, F3FindsTheSearchBoxEntryOnwardsAndShiftF3Backwards) {
    CLumView& view = Open("ab ab ab\n");
    struct Step {
        const char* key;
        const char* marked;
    };
    // Each step continues from the caret and hit left by the step before, so the order of the list
    // is part of the test.
    auto press = [&](std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            PressKey(&view, step.key);
            EXPECT_EQ(Marked(view), step.marked) << step.key;
        }
    };
    box.AddToTop("ab", kSearchDown);
    // The caret is at 3, exactly where the second "ab" begins. With no hit yet from this position,
    // that match counts and is not skipped.
    SetMarked(view, "ab |ab ab\n");
    press({{"F3", "ab [|ab] ab\n"}, {"F3", "ab ab [|ab]\n"}, {"S-F3", "ab [|ab] ab\n"}, {"S-F3", "[|ab] ab ab\n"}});
    EXPECT_EQ(box.EntryOptionWord(0), kSearchDown) << "the entry keeps its own direction";
    SetMarked(view, "ab ab ab\n|");
    PressKey(&view, "F3");
    EXPECT_EQ(Messages(), std::vector<std::string>{"No more occurences of 'ab'"});

    // An entry that searched upwards goes on upwards with F3 and downwards with Shift+F3.
    box.AddToTop("ab", kSearchUp);
    // The caret at 5 is the end of the second "ab". An upward search accepts a match that ends at
    // the caret, so the first hit lies at 3, and turning round leads to the one at 6.
    SetMarked(view, "ab ab| ab\n");
    press({{"F3", "ab [|ab] ab\n"}, {"S-F3", "ab ab [|ab]\n"}});
}

// Ownership follows the focus: AddView focuses the second view, and the open dialog changes over
// to it. Find Next then searches from that view's caret at 4 and leaves the first view without a
// selection.
TEST_F(FindTest, TheFocusedViewOwnsTheDialogAndAnyViewThatGoesClosesIt) {
    CLumView& first = Open("abc\nabc\n");
    CFindDialog& dialog = OpenDialog(first, false, "abc");
    EXPECT_EQ(dialog.Owner(), &first);
    CLumView& second = AddView();
    SetMarked(second, "abc\n|abc\n");
    EXPECT_EQ(dialog.Owner(), &second);
    Click(dialog, "findNext");
    EXPECT_EQ(Marked(second), "abc\n[|abc]\n");
    EXPECT_FALSE(first.HasSelection());

    OpenDialog(second, false, "abc");
    // Destroys the first view, which does not own the dialog at this point. The dialog closes all
    // the same, and the reference first is dead from here on.
    views.erase(views.begin());
    EXPECT_EQ(g_pFindDialog, nullptr);
}

TEST_F(FindTest, AltF3OpensFindAndCtrlF3FindsNext) {
    CLumView& view = Open("ab ab\n");
    box.AddToTop("ab", kSearchDown);
    PressKey(&view, "C-F3");
    EXPECT_EQ(Marked(view), "[|ab] ab\n");
    PressKey(&view, "A-F3");
    ASSERT_NE(g_pFindDialog, nullptr);
    EXPECT_EQ(g_pFindDialog->FindWhat(), "ab");
    // The match stays selected, but the record of the last hit is dropped when the dialog opens.
    EXPECT_EQ(view.LastFound(), kNoPos) << "a new dialog starts a new search";
}

TEST_F(FindTest, CancelClosesTheDialog) {
    CLumView& view = Open("abc\n");
    CFindDialog& dialog = OpenDialog(view, false, "abc");
    Click(dialog, "cancel");
    EXPECT_EQ(g_pFindDialog, nullptr);
    EXPECT_EQ(Marked(view), "|abc\n");
}

// Only the names with "luaH_" match; "lua_call" lacks the "H". Old and new text have the same
// length, so the last match stays at 17: 13 bytes of first line plus the four of "x = ".
TEST_F(FindTest, PerlReplaceAllFillsInTheGroupsAndSaysHowManyInTheStatusBar) {
    CLumView& view = Open("luaH_get(t);\nx = luaH_set(t, k);\nlua_call(L);\n");
    CFindDialog& dialog = OpenRegexReplace(view, "luaH_(\\w+)", "LUAH_\\1");
    Child<QComboBox>(dialog, "regexSyntax")->setCurrentText(QStringLiteral("Perl"));
    Click(dialog, "replaceAll");
    EXPECT_EQ(Text(), "LUAH_get(t);\nx = LUAH_set(t, k);\nlua_call(L);\n");
    EXPECT_EQ(ui.statusTexts, std::vector<std::string>{"2 occurrences replaced"});
    EXPECT_EQ(view.CaretPos(), 17) << "on the last replacement";
    EXPECT_TRUE(Messages().empty());
    ExpectConsistent(view);

    // The classic engine counts as well, and so does a plain search.
    Child<QComboBox>(dialog, "regexSyntax")->setCurrentText(QStringLiteral("Classic"));
    Child<QLineEdit>(dialog, "findWhat")->setText(QStringLiteral("LUAH_"));
    Child<QLineEdit>(dialog, "replaceWith")->setText(QStringLiteral("luaH_"));
    Click(dialog, "replaceAll");
    EXPECT_EQ(ui.statusTexts.back(), "2 occurrences replaced");
    // This click clears the regular-expression box, which makes the last run a plain search.
    // Finding nothing is reported in the status bar too, and the text keeps the result of the run
    // before.
    Click(dialog, "regex");
    Child<QLineEdit>(dialog, "findWhat")->setText(QStringLiteral("nowhere"));
    Click(dialog, "replaceAll");
    EXPECT_EQ(ui.statusTexts.back(), "No occurrences replaced");
    EXPECT_EQ(Text(), "luaH_get(t);\nx = luaH_set(t, k);\nlua_call(L);\n");
}

// The groups are filled in from the match that is selected at that moment: "a_1" gives "1-a" and
// "b_22" gives "22-b". Groups kept from an earlier match would put the wrong text in.
TEST_F(FindTest, PerlReplaceTakesTheGroupsOfTheSelectedMatchAndFindsTheNext) {
    CLumView& view = Open("a_1 b_22\n");
    CFindDialog& dialog = OpenRegexReplace(view, "(\\w)_(\\d+)", "$2-$1");
    Child<QComboBox>(dialog, "regexSyntax")->setCurrentText(QStringLiteral("Perl"));
    Click(dialog, "findNext");
    EXPECT_EQ(Marked(view), "[|a_1] b_22\n");
    Click(dialog, "replace");
    EXPECT_EQ(Marked(view), "1-a [|b_22]\n");
    Click(dialog, "replace");
    EXPECT_EQ(Text(), "1-a 22-b\n");
    ExpectConsistent(view);
}

// Pattern and replacement are both checked before any text is changed. The first pattern is six
// characters long, so its missing parenthesis is noticed at the end, offset 6; the second has one
// group, so "$2" refers to nothing.
TEST_F(FindTest, ABadPerlPatternOrReplacementIsToldAndReplacesNothing) {
    CLumView& view = Open("a_1\n");
    CFindDialog& dialog = OpenRegexReplace(view, "(\\w_\\d", "x");
    Child<QComboBox>(dialog, "regexSyntax")->setCurrentText(QStringLiteral("Perl"));
    Click(dialog, "replaceAll");
    Child<QLineEdit>(dialog, "findWhat")->setText(QStringLiteral("(\\w)_\\d"));
    Child<QLineEdit>(dialog, "replaceWith")->setText(QStringLiteral("$2"));
    Click(dialog, "replaceAll");
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Invalid regular expression: missing closing parenthesis at offset 6",
                                        "Invalid replacement text: reference to a missing group 2 at offset 0"}));
    EXPECT_TRUE(ui.statusTexts.empty()) << "nothing was tried";
    EXPECT_EQ(Text(), "a_1\n");
}

// The first hit closes the dialog, so F3 has just the search box entry to go by. The syntax must
// be part of the stored option word, or the second search would run with another engine.
TEST_F(FindTest, ThePerlSyntaxGoesWithTheSearchBoxEntryToF3) {
    CLumView& view = Open("x1 y22 z\n");
    CFindDialog& dialog = OpenDialog(view, false, "[xy](\\d+)");
    Click(dialog, "regex");
    Child<QComboBox>(dialog, "regexSyntax")->setCurrentText(QStringLiteral("Perl"));
    Click(dialog, "findNext");
    EXPECT_EQ(Marked(view), "[|x1] y22 z\n");
    EXPECT_EQ(box.EntryOptionWord(0), kSearchDown | kSearchRegex | kSearchPerl);
    PressKey(&view, "F3");
    EXPECT_EQ(Marked(view), "x1 [|y22] z\n") << "groups and \\d are Perl's";
}

}  // namespace
}  // namespace lum::test
