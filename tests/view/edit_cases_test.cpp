// Editing behaviour as data: each case is a text with the caret and selection marked, the
// keys pressed in a real view, and the text, caret and selection expected afterwards.
// After every case the view's line and column must agree with its caret.

#include <gtest/gtest.h>

#include "view/key_bindings.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

// Runs small editing scripts against a real view and compares the outcome as one marked string, in
// which | is the caret and [ ] enclose the selection. A case's Setup goes into the global options
// and the installed keymap, the marked text is loaded, the keys are pressed in order, and the
// view's state is turned back into marked text. Options and keymap are shared by the whole
// process, so the test body sets them anew for each case before it presses a key. A new behaviour
// needs only a new row in one of the three tables.
struct Setup {
    int tabLength = 8;
    // On, Tab fills with blanks up to the next stop and indenting adds one blank per line; off,
    // both insert a tab character.
    bool useBlanks = false;
    // No setup below turns this off, so the Return cases expect the indentation to be copied.
    bool autoIndent = true;
    // On, keypad plus selects the caret's line and keypad minus cuts it; off, the two keys type +
    // and -.
    bool lineCutCopy = true;
    bool readOnly = false;
    // The same key can mean different commands: Ctrl+Y deletes the line in Classic but redoes in
    // Common, so a row relying on Common keys must say so.
    KeymapKind keymap = KeymapKind::Classic;
};

// A row may leave out its last member; it then runs with tab length 8, tab characters, a writable
// document and the Classic keys.
struct EditCase {
    const char* name;
    const char* in;
    // C-, S- and A- stand for Ctrl, Shift and Alt, KP for the keypad, and text in single quotes is
    // typed: {"Ins", "'x'"} switches to overwriting and then types x.
    std::vector<std::string> keys;
    const char* out;
    Setup setup = {};
};

// These initialisers go by position, so a new member of Setup belongs at its end; put in the
// middle, it would shift the values here to other options.
constexpr Setup kBlanks4{4, true};
constexpr Setup kNoLineCut{8, false, true, false};
constexpr Setup kReadOnly{8, false, true, true, true};
constexpr Setup kCommon{8, false, true, true, false, KeymapKind::Common};
constexpr Setup kCommonReadOnly{8, false, true, true, true, KeymapKind::Common};

const EditCase kMovementCases[] = {
    {"LeftAtStart", "|abc", {"Left"}, "|abc"},
    {"LeftAtStartOfEmptyFirstLine", "|\nabc", {"Left"}, "|\nabc"},
    {"RightAtEnd", "abc|", {"Right"}, "abc|"},
    {"LeftFromLineStartGoesToLineFeed", "ab\tc\n|x", {"Left"}, "ab\tc|\nx"},
    {"RightOverLineFeed", "ab|\ncd", {"Right"}, "ab\n|cd"},
    {"UpOnFirstLineKeepsSelection", "a[b|]c\nd", {"Up"}, "a[b|]c\nd"},
    {"DownOnLastLineKeepsSelection", "a\nb[c|]", {"Down"}, "a\nb[c|]"},
    {"PageDownOnLastLine", "a\n|b", {"PgDn"}, "a\n|b"},
    {"DownKeepsReachedColumn",
     "0123456789012345678|901234\nabcde\n0123456789012345678901",
     {"Down", "Down"},
     "0123456789012345678901234\nabcde\n01234|56789012345678901"},
    {"UpIntoTabLandsAfterIt", "\tabc\n1234|5678", {"Up"}, "\t|abc\n12345678"},
    {"HomeAndEnd", "ab|cd\nef", {"End"}, "abcd|\nef"},
    {"HomeGoesToLineStart", "  ab|cd", {"Home"}, "|  abcd"},
    {"TextStartAndEnd", "ab\n|cd\nef", {"C-End"}, "ab\ncd\nef|"},
    {"TextStart", "ab\ncd\ne|f", {"C-Home"}, "|ab\ncd\nef"},
    {"WordRightStopsAtNextWord", "|foo_bar, baz\nnext", {"C-Right"}, "foo_bar, |baz\nnext"},
    {"WordRightThenLineEnd", "foo_bar, |baz\nnext", {"C-Right"}, "foo_bar, baz|\nnext"},
    {"WordRightFromLineEndToNextLine", "foo_bar, baz|\nnext", {"C-Right"}, "foo_bar, baz\n|next"},
    {"WordRightTakesUmlautWords",
     "|gr\xF6\xDF"
     "e x",
     {"C-Right"},
     "gr\xF6\xDF"
     "e |x"},
    {"WordRightStopsInsideNaive", "|na\xEFve x", {"C-Right"}, "na\xEF|ve x"},
    {"WordLeftToWordStart", "foo bar|", {"C-Left"}, "foo |bar"},
    {"WordLeftFromLineStart", "foo\n|bar", {"C-Left"}, "foo|\nbar"},
    {"LeftClearsSelection", "a[bc|]d", {"Left"}, "ab|cd"},
    {"ShiftRightThreeTimes", "0123456789|abcdefgh", {"S-Right", "S-Right", "S-Right"}, "0123456789[abc|]defgh"},
    {"ShiftLeftBackPastAnchor",
     "0123456789[abc|]defgh",
     {"S-Left", "S-Left", "S-Left", "S-Left"},
     "012345678[|9]abcdefgh"},
    {"ShiftEndSelectsToLineEnd", "ab|cd\nef", {"S-End"}, "ab[cd|]\nef"},
    {"ShiftHomeSelectsBack", "ab|cd", {"S-Home"}, "[|ab]cd"},
    {"ShiftDownAndUpEmpties", "a|b\ncd", {"S-Down", "S-Up"}, "a|b\ncd"},
    {"CtrlShiftEnd", "a|b\ncd", {"C-S-End"}, "a[b\ncd|]"},
    {"CtrlShiftHome", "ab\nc|d", {"C-S-Home"}, "[|ab\nc]d"},
    {"CtrlShiftRight", "|ab cd", {"C-S-Right"}, "[ab |]cd"},
    {"NextEmptyLineWithoutOneGoesToEnd", "|a\nb\nc", {"A-Down"}, "a\nb\nc|"},
    {"NextEmptyLine", "|a\n\nb", {"A-Down"}, "a\n|\nb"},
    {"PreviousEmptyLineFromEmptyLineSkipsItself", "a\n\nb\n|\nc", {"A-Up"}, "a\n|\nb\n\nc"},
    {"PreviousEmptyLineWithoutOneGoesToStart", "a\nb|", {"A-Up"}, "|a\nb"},
    {"PreviousEmptyLineFromBelowIt", "a\n\nb|", {"A-Up"}, "a\n|\nb"},
    {"KeypadHomeIsHome", "ab|c", {"KPHome"}, "|abc"},
};

// With stops every 4 columns, Tab at column 3 adds two blanks to reach column 5, and at column 5
// it adds four. Backspace leaves the selection's positions as they are: in "abcd" with bytes 1 to
// 3 selected it removes the c, and the same positions then hold "bd". A typed letter replaces a
// selection that has the caret at one end; after select all, the caret is still in the middle and
// the letter is just inserted, whereas Del removes the whole text.
const EditCase kTypingCases[] = {
    {"TypesAtCaret", "a|b", {"'xy'"}, "axy|b"},
    {"TabWithBlanksAtColumnOne", "|ab", {"Tab"}, "    |ab", kBlanks4},
    {"TabWithBlanksAtColumnThree", "ab|", {"Tab"}, "ab  |", kBlanks4},
    {"TabWithBlanksAtColumnFive", "abcd|", {"Tab"}, "abcd    |", kBlanks4},
    {"TabWithBlanksInOverwriteInserts", "ab|cd", {"Ins", "Tab"}, "ab  |cd", kBlanks4},
    {"TabCharacter", "a|b", {"Tab"}, "a\t|b"},
    {"EnterCopiesIndentation", "\t  foo|", {"Return"}, "\t  foo\n\t  |"},
    {"EnterAtLineStartInsertsLineFeedOnly", "x\n|\t  foo", {"Return"}, "x\n\n|\t  foo"},
    {"EnterAtTextStart", "|\t  foo", {"Return"}, "\n|\t  foo"},
    {"LetterReplacesSelectionEndingAtCaret", "01234[5678|]9", {"'x'"}, "01234x|9"},
    {"LetterReplacesSelectionStartingAtCaret", "01234[|5678]9", {"'x'"}, "01234x|9"},
    {"LetterAfterSelectAllOnlyClearsIt", "ab|cd", {"C-f", "'x'"}, "abx|cd"},
    {"OverwriteReplaces", "a|bc", {"Ins", "'x'"}, "ax|c"},
    {"OverwriteAtLineEndInserts", "ab|\ncd", {"Ins", "'x'"}, "abx|\ncd"},
    {"OverwriteTogglesBack", "a|bc", {"Ins", "Ins", "'x'"}, "ax|bc"},
    {"EscapeTypesNothing", "a|b", {"Esc"}, "a|b"},
    {"ControlKeyTypesNoControlCharacter", "a|b", {"C-g"}, "a|b"},
    {"AltLetterIsNotTyped", "a|b", {"A-x"}, "a|b"},
    {"DeleteForward", "a|bc", {"Del"}, "a|c"},
    {"DeleteJoinsLines", "ab|\ncd", {"Del"}, "ab|cd"},
    {"DeleteAtEnd", "ab|", {"Del"}, "ab|"},
    {"DeleteRemovesSelection", "a[bc|]d", {"Del"}, "a|d"},
    {"DeleteAfterSelectAll", "ab|cd", {"C-f", "Del"}, "|"},
    {"BackspaceJoinsLineSevenToSix", "1\n2\n3\n4\n5\n6\n|7", {"Backspace"}, "1\n2\n3\n4\n5\n6|7"},
    {"BackspaceAtStart", "|ab", {"Backspace"}, "|ab"},
    {"BackspaceIgnoresSelection", "a[bc|]d", {"Backspace"}, "a[b|d]"},
    {"DeleteLineInMiddle", "a\n|bc\nd", {"C-y"}, "a\n|d"},
    {"DeleteLastLineWithoutLineFeed", "a\nb\n|c", {"C-y"}, "a\n|b"},
    {"DeleteLastLineBeforeFinalLineFeed", "a\nb|\n", {"C-y"}, "a\n|"},
    {"DeleteOnlyLine", "ab|c", {"C-y"}, "|"},
    {"DeleteLineClearsSelection", "[a|]b\ncd", {"C-y"}, "|cd"},
    {"ShiftTabWithoutSelectionDoesNothing", "a|b", {"S-Tab"}, "a|b"},
    {"TabWithSelectionIndents", "[ab\ncd|]", {"Tab"}, "[\tab\n\tcd|]"},
    {"IndentWithBlanks", "[ab\ncd|]", {"A-Right"}, "[ ab\n cd|]", kBlanks4},
    {"UnindentRemovesOneCharacterPerLine", "[\tab\n  cd\nef|]", {"A-Left"}, "[ab\n cd\nef|]"},
    {"ShiftTabUnindents", "[ ab|]", {"S-Tab"}, "[ab|]"},
    {"UndoTyping", "ab|", {"'x'", "C-z"}, "ab|"},
    {"RedoTyping", "ab|", {"'x'", "C-z", "C-a"}, "ab|x"},
    {"AltBackspaceUndoes", "ab|", {"'x'", "A-Backspace"}, "ab|"},
    {"UndoDeleteLine", "a\n|bc\nd", {"C-y", "C-z"}, "a\n|bc\nd"},
    {"UndoIndent", "[ab\ncd|]", {"Tab", "C-z"}, "|ab\ncd"},
    // A key that changes the text in several places is one undo step.
    {"UndoTypingOverASelection", "a[bc|]d", {"'x'", "C-z"}, "a|bcd"},
    {"RedoTypingOverASelection", "a[bc|]d", {"'x'", "C-z", "C-a"}, "a|xd"},
    {"UndoReturnWithItsIndentation", "  ab|", {"Return", "C-z"}, "  ab|"},
    {"RedoReturnWithItsIndentation", "  ab|", {"Return", "C-z", "C-a"}, "  ab\n|  "},
    {"UndoTabOfBlanks", "a|b", {"Tab", "C-z"}, "a|b", kBlanks4},
    {"UndoTwoKeysOneByOne", "|", {"'x'", "'y'", "C-z"}, "x|"},
    {"KeypadPlusTypesWithoutLineCut", "a|b", {"KP+"}, "a+|b", kNoLineCut},
    {"KeypadMinusTypesWithoutLineCut", "a|b", {"KP-"}, "a-|b", kNoLineCut},
    {"KeypadPlusSelectsLine", "a|b\ncd", {"KP+"}, "[a|b\n]cd"},
    {"KeypadPlusOnLastLine", "ab\nc|d", {"KP+"}, "ab\n[c|d]"},
    {"KeypadMinusCutsLine", "ab\nc|d\nef", {"KP-"}, "ab\n|ef"},
    {"ReadOnlyRefusesTyping", "a|b", {"'x'", "Del", "Backspace", "C-y", "Return"}, "a|b", kReadOnly},
    {"ReadOnlyStillMoves", "a|b", {"Right"}, "ab|", kReadOnly},
    {"ReadOnlyKeypadMinusDoesNothing", "a|b", {"KP-"}, "a|b", kReadOnly},
};

// Ctrl+Backspace and Ctrl+Delete in both maps, Ctrl+D of the Common map; a key with Ctrl
// that no map binds types nothing.
const EditCase kWordLineCases[] = {
    {"DeleteWordLeftFromWordEnd", "foo bar|", {"C-Backspace"}, "foo |"},
    {"DeleteWordLeftFromInsideWord", "foo ba|r", {"C-Backspace"}, "foo |r"},
    {"DeleteWordLeftOverBlanksAndWord", "foo bar  |x", {"C-Backspace"}, "foo |x"},
    {"DeleteWordLeftAtLineStartJoinsLines", "foo\n|bar", {"C-Backspace"}, "foo|bar"},
    {"DeleteWordLeftAtTextStart", "|foo", {"C-Backspace"}, "|foo"},
    {"DeleteWordLeftTakesTheSelection", "a[bc|]d", {"C-Backspace"}, "a|d"},
    {"DeleteWordRightToNextWord", "|foo bar", {"C-Del"}, "|bar"},
    {"DeleteWordRightFromInsideWord", "f|oo, bar", {"C-Del"}, "f|bar"},
    {"DeleteWordRightAtLineEndJoinsLines", "foo|\nbar", {"C-Del"}, "foo|bar"},
    {"DeleteWordRightLastWordToLineEnd", "x |foo\nbar", {"C-Del"}, "x |\nbar"},
    {"DeleteWordRightAtTextEnd", "foo|", {"C-Del"}, "foo|"},
    {"DeleteWordInCommonToo", "foo bar|", {"C-Backspace"}, "foo |", kCommon},
    {"DeleteWordUndoneInOneStep", "foo bar|", {"C-Backspace", "C-z"}, "foo |bar"},
    {"ReadOnlyRefusesWordDelete", "foo b|ar", {"C-Backspace", "C-Del"}, "foo b|ar", kReadOnly},
    {"DuplicateLineCopiesBelow", "ab|c\nx", {"C-d"}, "abc\nab|c\nx", kCommon},
    {"DuplicateLastLineWithoutLineFeed", "x\nab|c", {"C-d"}, "x\nabc\nab|c", kCommon},
    {"DuplicateEmptyLine", "a\n|\nb", {"C-d"}, "a\n\n|\nb", kCommon},
    {"DuplicateSelectedLines", "a[b\nc|]d\ne", {"C-d"}, "ab\ncd\na[b\nc|]d\ne", kCommon},
    {"DuplicateSelectionEndingAtLineStart", "[ab\n|]cd", {"C-d"}, "ab\n[ab\n|]cd", kCommon},
    {"DuplicateUndoneInOneStep", "ab|c", {"C-d", "C-z"}, "abc|", kCommon},
    {"DuplicateRefusedWhenReadOnly", "ab|c", {"C-d"}, "ab|c", kCommonReadOnly},
    {"ClassicCtrlDTypesNothing", "ab|c", {"C-d"}, "ab|c"},
    {"UnboundCtrlKeysTypeNothing", "ab|c", {"C-k", "C-u", "C-g", "C-t", "C-r", "C-j", "C-i"}, "ab|c"},
};

// ViewTest already brings gtest's Test base, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class EditCaseTest : public ViewTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditCaseTest, KeysGiveExpectedTextCaretAndSelection) {
    const EditCase& c = GetParam();
    // All four options are written, even those at their defaults, so no value from the case before
    // can leak into this one.
    g_options.m_tabLength = c.setup.tabLength;
    g_options.m_useBlanks = c.setup.useBlanks;
    g_options.m_autoIndent = c.setup.autoIndent;
    g_options.m_lineCutCopy = c.setup.lineCutCopy;
    // Opened empty, and only after the options are set; SetMarked then supplies the text together
    // with its caret and selection.
    CLumView& view = Open("");
    SetMarked(view, c.in);
    // Comes after SetMarked so that the starting text goes in while the document is still
    // writable.
    doc.SetReadOnly(c.setup.readOnly);
    UseKeymap(Keymap(c.setup.keymap));
    PressKeys(&view, c.keys);
    // The installed keymap outlives this test, so the default one is put back before the checks.
    UseKeymap(Keymap());
    // A misplaced caret or selection shows up in the failure message as a shifted mark.
    EXPECT_EQ(Marked(view), std::string(c.out));
    ExpectConsistent(view);
    // The text can read correctly while the buffer's own bookkeeping is broken, so that is checked
    // too.
    EXPECT_TRUE(doc.Buffer().CheckInvariants());
}

// gtest accepts only letters, digits and underscores here and wants names unique within one
// instantiation, which is why the case names are written without blanks.
std::string CaseName(const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Movement, EditCaseTest, ::testing::ValuesIn(kMovementCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Typing, EditCaseTest, ::testing::ValuesIn(kTypingCases), CaseName);
INSTANTIATE_TEST_SUITE_P(WordsAndLines, EditCaseTest, ::testing::ValuesIn(kWordLineCases), CaseName);

}  // namespace
}  // namespace lum::test
