// The block commands in a real view: case, number base, blanks and tabs and reformat as a
// table of marked texts (caret and selection after each, and undo gives the text back),
// the reformat dialog's checks, inserting a file, and opening the file under the caret.

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <optional>

#include "resources/command_ids.h"
#include "services/document_opener.h"
#include "support/recording_host.h"
#include "support/scripted_file_chooser.h"
#include "support/temp_dir.h"
#include "view/reformat_dialog.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

// The length is text and not a number, so that a test can also enter something like "seven", which
// the dialog has to refuse.
struct ReformatAnswer {
    const char* length;
    bool keep = false;
};

// Fills the next Reformat dialog with each answer in turn and presses OK after each; the
// messages the dialog showed meanwhile are left in ui.
void AnswerReformat(std::vector<ReformatAnswer> answers, bool* seen = nullptr) {
    // The dialog is modal and blocks the command that opens it. The timer has to be queued before
    // that command, so that it fires inside the dialog's own event loop. What seen points to must
    // live until then.
    QTimer::singleShot(0, [answers = std::move(answers), seen] {
        auto* dialog = qobject_cast<CReformatDialog*>(QApplication::activeModalWidget());
        // With no Reformat dialog on screen nothing is filled in and seen stays false, which lets
        // the caller tell that the answers were never used.
        if (dialog == nullptr)
            return;
        if (seen != nullptr)
            *seen = true;
        auto* field = dialog->findChild<QLineEdit*>("lineLength");
        auto* keep = dialog->findChild<QCheckBox*>("keepLineBreaks");
        // A fresh dialog starts at 0 with the box unchecked. These are read before the first
        // answer overwrites them.
        EXPECT_EQ(field->text(), "0");
        EXPECT_FALSE(keep->isChecked());
        for (const ReformatAnswer& answer : answers) {
            field->setText(answer.length);
            keep->setChecked(answer.keep);
            // An answer that fails the checks leaves the dialog open, so the next one goes into
            // the same dialog.
            dialog->accept();
        }
        // When the last answer was refused too, the dialog is cancelled here. Without this the
        // command would wait forever and the test would hang.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// One row: the marked text before and after a command, with "|" for the caret and brackets around
// the selection. The last two members have defaults, so that rows name them only when they matter.
struct BlockCase {
    const char* name;
    const char* in;
    int command;
    const char* out;
    int tabLength = 8;
    // Empty for commands that open no dialog; a kReformat row needs an answer here, because nobody
    // else would close the dialog.
    std::optional<ReformatAnswer> reformat = std::nullopt;
};

using namespace cmd;

// With tab length 4, the blanks in "a   b" fill columns 1 to 3 and end at the stop, so they become
// one tab, while the single blank in "abc d" stays although it ends at a stop too. Tabs are
// measured from the line start even when the selection starts later: in "a[b\tc" the tab stands at
// column 2 and becomes six blanks. With length 10, "aaa bbb" is 7 long and " ccc" would make it
// 11, so the line breaks there.
const BlockCase kBlockCases[] = {
    {"UppercaseAtCaret", "|abc", kUppercase, "|Abc"},
    {"UppercaseLeavesAccentedLetters", "|\xE4x", kUppercase, "|\xE4x"},
    {"UppercaseAtTextEnd", "ab|", kUppercase, "ab|"},
    {"UppercaseSelectionStaysSelected", "x[aBc1|]y", kUppercase, "x[ABC1|]y"},
    {"LowercaseSelection", "[|AbC\nD]e", kLowercase, "[|abc\nd]e"},
    {"HexOf255", "[255|]", kToHexadecimal, "[0xFF|]"},
    {"DecimalOfHex", "x = [|0x1F];", kToDecimal, "x = [31|];"},
    {"OctalOf8", "[8|]", kToOctal, "[010|]"},
    {"DecimalOfTrailingH", "[1Fh|]", kToDecimal, "[31|]"},
    {"TextAfterTheNumberGoes", "a [12 apples|] b", kToHexadecimal, "a [0xC|] b"},
    {"NoNumberConversionWithoutSelection", "|255", kToHexadecimal, "|255"},
    {"EightBlanksBecomeTwoTabs", "[        x|]", kBlanksToTabs, "[|\t\tx]", 4},
    {"ThreeBlanksToTheStop", "[a   b|]", kBlanksToTabs, "[|a\tb]", 4},
    {"SingleBlankBeforeStopStays", "[abc d|]", kBlanksToTabs, "[|abc d]", 4},
    {"ColumnsRestartAfterEveryLine", "[        x\n\n        y|]", kBlanksToTabs, "[|\t\tx\n\n\t\ty]", 4},
    {"TabToSevenBlanks", "[a\tb|]", kTabsToBlanks, "[|a       b]"},
    {"TabsCountFromTheLineStart", "a[b\tc|]", kTabsToBlanks, "a[|b      c]"},
    {"ReformatBreaksAtBlank", "[aaa bbb ccc ddd|]", kReformat, "|aaa bbb\nccc ddd", 8, ReformatAnswer{"10"}},
    {"ReformatSplitsLongWord", "[abcdefghijklmno|]", kReformat, "|abcdefghij\nklmno", 8, ReformatAnswer{"10"}},
    {"ReformatKeepsShortLines", "[aa\nbb cc dd ee ff gg|]", kReformat, "|aa\nbb cc dd\nee ff gg", 8,
     ReformatAnswer{"10", true}},
    {"ReformatJoinsAndEndsParagraph", "[aaa bbb\nccc ddd eee|]\nnext", kReformat, "|aaa bbb\nccc ddd\neee\n\nnext", 8,
     ReformatAnswer{"10"}},
    {"ReformatWithNothingTooLong", "[short|]\n", kReformat, "[short|]\n", 8, ReformatAnswer{"10"}},
    {"ReformatCancelled", "[aaa bbb ccc ddd|]", kReformat, "[aaa bbb ccc ddd|]", 8, ReformatAnswer{"x"}},
};

class BlockCaseTest : public ViewTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockCaseTest, CaretSelectionAndUndo) {
    const BlockCase& c = GetParam();
    // A global option, set for each row, so that no row depends on the tab length another one left
    // behind.
    g_options.m_tabLength = c.tabLength;
    CLumView& view = Open("");
    SetMarked(view, c.in);
    const std::string before = Text();
    // Has to come before the command, which does not return until its dialog is closed.
    if (c.reformat)
        AnswerReformat({*c.reformat});
    ASSERT_TRUE(view.OnCommand(c.command));
    EXPECT_EQ(Marked(view), c.out);
    ExpectConsistent(view);
    // One Undo takes the command back whole, however many records it left; one Redo makes
    // it again.
    const std::string after = Text();
    // Commands that change nothing are left out, since there is no step of theirs to take back.
    // For the others CanUndo must be false after a single Undo, which also shows that filling in
    // the marked text left no step of its own.
    if (after != before) {
        view.OnCommand(kUndo);
        EXPECT_EQ(Text(), before);
        EXPECT_FALSE(doc.CanUndo());
        EXPECT_FALSE(doc.IsModified()) << "back to the text as it was";
        ExpectConsistent(view);
        view.OnCommand(kRedo);
        EXPECT_EQ(Text(), after);
        EXPECT_FALSE(doc.CanRedo());
        ExpectConsistent(view);
    }
    // After the Redo above there is again a step to take back, so this ends at the starting text
    // for changed and unchanged rows alike.
    while (doc.CanUndo())
        view.OnCommand(kUndo);
    EXPECT_EQ(Text(), before);
    ExpectConsistent(view);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockCaseTest, ::testing::ValuesIn(kBlockCases),
                         [](const auto& param) { return std::string(param.param.name); });

class BlockTest : public ViewTest {};

TEST_F(BlockTest, ReadOnlyDocumentsAreLeftAlone) {
    CLumView& view = Open("");
    SetMarked(view, "[abc 255\tx|]");
    doc.SetReadOnly(true);
    // The commands are sent although the document is read-only, so each must refuse by itself
    // instead of relying on a disabled menu entry. The text holds letters, a number and a tab, to
    // give most of them something they could change.
    for (int command : {kUppercase, kLowercase, kToDecimal, kToHexadecimal, kToOctal, kBlanksToTabs, kTabsToBlanks})
        view.OnCommand(command);
    EXPECT_EQ(Marked(view), "[abc 255\tx|]");
    // For these two only the menu state is asked, so no dialog comes up that the test would have
    // to answer.
    for (int command : {kReformat, kInsertFile}) {
        CmdUI state;
        state.id = command;
        ASSERT_TRUE(view.OnUpdateCommand(state));
        EXPECT_FALSE(state.enabled) << command;
    }
    doc.SetReadOnly(false);
    CmdUI reformat;
    reformat.id = kReformat;
    view.OnUpdateCommand(reformat);
    EXPECT_TRUE(reformat.enabled);
    // Without a selection there is nothing to reformat, so a document that can be written is not
    // enough to enable the command.
    SetMarked(view, "ab|c");
    view.OnUpdateCommand(reformat);
    EXPECT_FALSE(reformat.enabled);
}

TEST_F(BlockTest, ReformatDialogKeepsAskingUntilTheLengthFits) {
    CLumView& view = Open("");
    SetMarked(view, "[aaa bbb ccc ddd|]");
    bool seen = false;
    // 9 and 32001 lie just outside the range and 32000 is its upper end. 70000 does not fit into
    // 16 bits and must still get the range message, not pass as a wrapped smaller number. Four
    // refusals give four messages; the fifth answer closes the dialog.
    AnswerReformat({{"9"}, {"32001"}, {"seven"}, {"70000"}, {"32000"}}, &seen);
    view.OnCommand(kReformat);
    // Shows that the answers reached a dialog, so that missing messages below cannot come from one
    // that never opened.
    EXPECT_TRUE(seen);
    ASSERT_EQ(ui.messages.size(), 4u);
    EXPECT_EQ(ui.messages[0].text, "Please enter an integer between 10 and 32000.");
    EXPECT_EQ(ui.messages[1].text, "Please enter an integer between 10 and 32000.");
    EXPECT_EQ(ui.messages[2].text, "Please enter an integer.");
    EXPECT_EQ(ui.messages[3].text, "Please enter an integer between 10 and 32000.");
    // 32000 is accepted and nothing is that long.
    EXPECT_EQ(Marked(view), "[aaa bbb ccc ddd|]");
}

TEST_F(BlockTest, BookmarksStayOnTheirLinesThroughBlanksToTabs) {
    g_options.m_tabLength = 4;
    CLumView& view = Open("    a\n    b\n    c\n");
    view.SetCaretAndSelection(6, kNoPos, kNoPos);
    view.OnCommand(kToggleBookmark);
    view.SetCaretAndSelection(12, kNoPos, kNoPos);
    view.OnCommand(kToggleBookmark);
    view.OnCommand(kSelectAll);
    view.OnCommand(kBlanksToTabs);
    EXPECT_EQ(Text(), "\ta\n\tb\n\tc\n");
    // Each line shrinks from six bytes to three, so the marks at 6 and 12 belong at 3 and 6.
    // Offset 6 is marked before and after, but for a different line.
    EXPECT_TRUE(view.IsBookmarked(3));
    EXPECT_TRUE(view.IsBookmarked(6));
    EXPECT_FALSE(view.IsBookmarked(12));
}

TEST_F(BlockTest, ReformatMovesTheBookmarksBehindIt) {
    CLumView& view = Open("aaa bbb ccc ddd\nnext\n");
    view.SetCaretAndSelection(16, kNoPos, kNoPos);
    view.OnCommand(kToggleBookmark);
    // Selects the 15 bytes of the first line without its line feed, so the marked line at 16 lies
    // wholly behind the reformatted range.
    view.SetCaretAndSelection(0, 0, 15);
    AnswerReformat({{"10"}});
    view.OnCommand(kReformat);
    // The paragraph ended at a line feed, so an empty line follows it now.
    ASSERT_EQ(Text(), "aaa bbb\nccc ddd\n\nnext\n");
    // The break replaces a blank and changes no length; the added empty line is one byte, which
    // moves the mark from 16 to 17. It also has to stay in its slot, the first.
    EXPECT_TRUE(view.IsBookmarked(17));
    EXPECT_EQ(view.Bookmarks()[0], 17);
}

TEST_F(BlockTest, OtherViewsFollowTheNumberConversion) {
    CLumView& a = Open("255 tail");
    CLumView& b = AddView();
    // b's caret stands at the text end. "0xFF" is one byte longer than "255", so the caret goes
    // from 8 to 9 and stays at the end.
    b.SetCaretAndSelection(8, kNoPos, kNoPos);
    a.SetCaretAndSelection(3, 0, 3);
    a.OnCommand(kToHexadecimal);
    EXPECT_EQ(Text(), "0xFF tail");
    EXPECT_EQ(b.CaretPos(), 9);
    EXPECT_FALSE(b.HasSelection());
}

class InsertFileTest : public ViewTest {
protected:
    TempDir dir;
    ScriptedFileChooser chooser;
};

TEST_F(InsertFileTest, InsertsInFrontOfTheCaretAndUndoTakesItOut) {
    const std::string path = dir.File("part.txt");
    WriteFileBytes(path, "one\ntwo\n");
    CLumView& view = Open("ab\ncd");
    view.SetCaretAndSelection(4, kNoPos, kNoPos);
    // The answer has to be queued before the command asks for a file name.
    chooser.QueueOpenNames(OpenNamesAnswer{{path}, false});
    ASSERT_TRUE(view.OnCommand(cmd::kInsertFile));
    // The caret stays in front of what was inserted, unlike with typing or pasting, so its line is
    // still 2.
    EXPECT_EQ(Marked(view), "ab\nc|one\ntwo\nd");
    EXPECT_EQ(view.CaretLine(), 2);
    ASSERT_EQ(chooser.openRequests.size(), 1u);
    EXPECT_TRUE(chooser.openRequests[0].fileMustExist);
    EXPECT_FALSE(chooser.openRequests[0].allowMultiple);
    EXPECT_EQ(chooser.openRequests[0].filters, g_appSettings.m_fileFilters);
    view.OnCommand(cmd::kUndo);
    EXPECT_EQ(Text(), "ab\ncd");
}

TEST_F(InsertFileTest, CancelOrAnUnreadableFileInsertsNothing) {
    CLumView& view = Open("abc");
    // An empty answer stands for the cancelled dialog. The one message counted below belongs to
    // the missing file, so cancelling stays silent, and neither attempt leaves an undo step.
    chooser.QueueOpenNames(std::nullopt);
    view.OnCommand(cmd::kInsertFile);
    chooser.QueueOpenNames(OpenNamesAnswer{{dir.File("missing.txt")}, false});
    view.OnCommand(cmd::kInsertFile);
    EXPECT_EQ(Text(), "abc");
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(ui.messages.size(), 1u);
}

// Records the paths the view asks to open and answers with one document.
class OpenAtCaretTest : public ViewTest {
protected:
    // Registers a function that notes each path and hands back the same document, so that the
    // tests see what would be opened without a second window. It captures this, which is why the
    // destructor has to clear it under the same key.
    OpenAtCaretTest() {
        opened.SetHost(&host);
        SetDocumentOpener(this, [this](const std::string& path) {
            paths.push_back(path);
            return &opened;
        });
    }
    ~OpenAtCaretTest() override { ClearDocumentOpener(this); }

    // The line the opened document was asked to show, -1 for none.
    int RequestedLine() const { return host.Has({"Send", {}, cmd::kGotoRequestedLine}) ? opened.HintValue() : -1; }

    TempDir dir;
    // Declared before opened, which keeps a pointer to it: members are destroyed in reverse order,
    // so the host outlives the document.
    RecordingHost host;
    CLumDoc opened;
    std::vector<std::string> paths;
};

TEST_F(OpenAtCaretTest, IncludeIsFoundThroughTheIncludeDirectories) {
    WriteFileBytes(dir.File("stdio.h"), "int printf();\n");
    // Directories are separated by semicolons. The first does not exist, so the search has to go
    // on to the second.
    ScopedEnv include("INCLUDE", "/nonexistent;" + dir.Path());
    CLumView& view = Open("#include <stdio.h>\n");
    view.SetCaretAndSelection(12, kNoPos, kNoPos);
    PressKey(&view, "A-F5");
    EXPECT_EQ(paths, std::vector<std::string>{dir.File("stdio.h")});
    // The line request is sent even though the text names no line, and then carries 0; -1 would
    // mean that no request was sent.
    EXPECT_EQ(RequestedLine(), 0);
}

TEST_F(OpenAtCaretTest, CompilerMessageOpensAtItsLine) {
    WriteFileBytes(dir.File("main.c"), "int main() {}\n");
    ScopedEnv include("INCLUDE", dir.Path());
    CLumView& view = Open("main.c(120): error C2065\n");
    view.SetCaretAndSelection(2, kNoPos, kNoPos);
    PressKey(&view, "A-F5");
    EXPECT_EQ(paths, std::vector<std::string>{dir.File("main.c")});
    // The number is taken from the message as it stands. The file has a single line, so nothing
    // here limits it to the file's length.
    EXPECT_EQ(RequestedLine(), 120);
}

TEST_F(OpenAtCaretTest, ShiftDoubleClickOpensTheNameClickedOn) {
    WriteFileBytes(dir.File("notes.txt"), "x");
    ScopedEnv include("INCLUDE", dir.Path());
    CLumView& view = Open("see notes.txt\n");
    const QPoint at(view.CharWidth() * 12 + view.CharWidth() / 2, view.LineHeight() / 2);  // on the final "t"
    // Qt sends a double-click event in place of the second press, so the full sequence is press,
    // release, double click, release. A release reports no button as held.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), Qt::LeftButton, held,
                          Qt::ShiftModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    EXPECT_EQ(paths, std::vector<std::string>{dir.File("notes.txt")});
    // Neither Shift, which extends a selection on a click, nor the double click may leave text
    // selected.
    EXPECT_FALSE(view.HasSelection());
}

TEST_F(OpenAtCaretTest, SelectionNamesTheFileWithoutALine) {
    WriteFileBytes(dir.File("notes.txt"), "x");
    CLumView& view = Open("see " + dir.File("notes.txt") + " line 7");
    view.SetCaretAndSelection(4, 4, 4 + static_cast<TextPos>(dir.File("notes.txt").size()));
    view.OnCommand(cmd::kOpenFileAtCaret);
    EXPECT_EQ(paths, std::vector<std::string>{dir.File("notes.txt")});
    EXPECT_EQ(RequestedLine(), -1);
}

TEST_F(OpenAtCaretTest, NothingHappensWithoutAFileOrAName) {
    // Both search variables point to the empty directory, so that no file of the machine running
    // the test can match a name by chance.
    ScopedEnv include("INCLUDE", dir.Path());
    ScopedEnv path("PATH", dir.Path());
    CLumView& view = Open("#include <nosuch.h>\n \n");
    view.SetCaretAndSelection(12, kNoPos, kNoPos);
    view.OnCommand(cmd::kOpenFileAtCaret);
    // Offset 20 is the second line, which holds a single blank and so offers no name. The first
    // try has a name but no file, and the last an empty selection inside "include". All three stay
    // silent.
    view.SetCaretAndSelection(20, kNoPos, kNoPos);
    view.OnCommand(cmd::kOpenFileAtCaret);
    view.SetCaretAndSelection(5, 5, 5);
    view.OnCommand(cmd::kOpenFileAtCaret);
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace lum::test
