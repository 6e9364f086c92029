// F1 in a view: the help files of the document's extension, the help index window that
// stands in for the help viewer, the choice among several files, and the refusals.

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include "outline_help/help_choice_dialog.h"
#include "outline_help/help_file.h"
#include "outline_help/help_index_window.h"
#include "outline_help/help_lookup.h"
#include "outline_help/hlp_writer.h"
#include "platform/platform_paths.h"
#include "resources/command_ids.h"
#include "settings/profile.h"
#include "support/temp_dir.h"
#include "view/view_fixture.h"

namespace lum::test {
namespace {

// For a lookup of "printf", "sprintf" and "malloc" are the titles that must not match: the word
// has to begin where a word of the title begins, which "printf_s" does and "sprintf" does not.
const std::vector<std::string> kLibraryTopics = {"malloc",  "printf",   "The printf family",
                                                 "sprintf", "printf_s", "Formatting with printf"};
// "printf in Windows" makes "printf" a word of both files, while "CreateWindow" and "ShowWindow"
// occur here alone; the tests with several files rely on that split.
const std::vector<std::string> kWindowsTopics = {"CreateWindow", "printf in Windows", "ShowWindow"};

class HelpWindowTest : public ViewTest {
protected:
    // The help section is cleared first so that entries left in the profile cannot decide which
    // files a test sees. Both help files are built here, but no extension refers to them until a
    // test calls Configure.
    HelpWindowTest() : profile(ProfilePath()) {
        profile.DeleteSection(kHelpSection);
        library = HelpFile("clib.hlp", "C Library Reference", kLibraryTopics);
        windows = HelpFile("win.hlp", "Windows API", kWindowsTopics);
    }
    // This body runs before the base fixture is torn down, so the help window goes while the view
    // or main window that parents it still exists. Deleting a null pointer is harmless when a test
    // left no window open.
    ~HelpWindowTest() override {
        delete CurrentHelpIndexWindow();
        profile.DeleteSection(kHelpSection);
    }

    // Builds a complete help file with a title tree and a "|SYSTEM" title, and returns its full
    // path, ready to be passed to Configure.
    std::string HelpFile(const std::string& name, const std::string& title, const std::vector<std::string>& topics) {
        HlpWriter writer;
        writer.AddTitles(topics);
        writer.AddSystem(SystemWithHeaderTitle(title));
        return Write(name, writer.Build().bytes);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = dir.File(name);
        WriteFileBytes(path, bytes);
        return path;
    }
    // The files are one string with semicolons between the paths. A failed ASSERT_TRUE leaves this
    // helper but not the calling test, which goes on with the failure recorded.
    void Configure(const char* extension, const std::string& files) {
        ASSERT_TRUE(profile.WriteString(kHelpSection, extension, files));
    }
    // F1 with the caret or selection as marked in a C source.
    void PressF1(std::string_view marked, const std::string& path = "/src/main.c") {
        // The path counts only for the first call of a test, which opens the view. Later calls
        // reuse that view with new text, so a test cannot change the extension by passing another
        // path.
        CLumView& view = views.empty() ? Open("", path) : *views.front();
        SetMarked(view, marked);
        PressKey(&view, "F1");
    }
    static std::vector<std::string> Items(QListWidget* list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list->count(); ++i)
            texts.push_back(list->item(i)->text().toStdString());
        return texts;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const ShownMessage& m : ui.messages)
            texts.push_back(m.text);
        return texts;
    }
    // Answers the next "Search" dialog once it shows: records its titles and keyword, then
    // picks row (or cancels when row is negative).
    void AnswerChoice(int row, int tries = 200) {
        // Must be called before PressF1: the dialog is modal, so the answer has to come from a
        // timer that fires while the key press is still being handled.
        QTimer::singleShot(10, [this, row, tries] {
            auto* dialog = qobject_cast<CHelpChoice*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                // With the default of 200 retries at 10 ms apart, the wait ends after about two
                // seconds. If no dialog came up by then, the recorded choice fields keep their old
                // values.
                if (tries > 0)
                    AnswerChoice(row, tries - 1);
                return;
            }
            // Everything is recorded before the row is changed below, so choiceRow holds the
            // dialog's own preselection and not the answer.
            choiceTitles = Items(dialog->Titles());
            choiceRow = dialog->Chosen();
            choiceKeyword = dialog->findChild<QLineEdit*>("helpKeyword")->text().toStdString();
            if (row < 0) {
                dialog->reject();
                return;
            }
            dialog->Titles()->setCurrentRow(row);
            dialog->accept();
        });
    }

    // Declared first and therefore destroyed last of these members, so the help files stay on disk
    // as long as the paths to them are in use.
    TempDir dir;
    Profile profile;
    std::string library;
    std::string windows;
    std::vector<std::string> choiceTitles;
    // Stays -1 until a dialog has been answered, so an expected 0 also proves that the dialog
    // appeared.
    int choiceRow = -1;
    std::string choiceKeyword;
};

// The caret stands inside the word, which is taken to both sides of it: "pri|ntf" looks up
// "printf". The four matching titles keep the order they have in the file.
TEST_F(HelpWindowTest, OneHelpFileShowsItsIndexAtTheWord) {
    Configure("C", library);
    PressF1("int main() { pri|ntf(\"x\"); }");
    CHelpIndexWindow* window = CurrentHelpIndexWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle().toStdString(), "C Library Reference");
    EXPECT_EQ(window->File(), library);
    EXPECT_EQ(Items(window->Topics()),
              (std::vector<std::string>{"printf", "The printf family", "printf_s", "Formatting with printf"}));
    EXPECT_EQ(window->Topics()->currentRow(), 0);
    EXPECT_EQ(window->findChild<QLineEdit*>("helpKeyword")->text().toStdString(), "printf");
    EXPECT_EQ(window->parentWidget(), views.front().get()) << "the view owns the help of its only file";
}

// The "*" entry serves extensions without an entry of their own, here that of notes.txt. The
// window is deleted after each case so that one left from the case before cannot satisfy the next
// check.
TEST_F(HelpWindowTest, TheWordComesFromTheCaretOrTheSelection) {
    Configure("*", library);
    struct Case {
        const char* marked;
        const char* keyword;
    } cases[] = {
        {"x = printf| + 1;", "printf"},         // just behind the word
        {"|printf(1);", "printf"},              // at its start
        {"[The printf] family", "The printf"},  // the selected text as it stands
    };
    for (const Case& c : cases) {
        PressF1(c.marked, "/doc/notes.txt");
        CHelpIndexWindow* window = CurrentHelpIndexWindow();
        ASSERT_NE(window, nullptr) << c.marked;
        EXPECT_EQ(window->findChild<QLineEdit*>("helpKeyword")->text().toStdString(), c.keyword) << c.marked;
        delete window;
    }
    EXPECT_TRUE(ui.messages.empty());
}

// Neither the caret among blanks nor a selection of 201 characters gives a keyword. Both end
// silently, unlike a valid word that is not found, which brings a message.
TEST_F(HelpWindowTest, NoWordOrTooLongASelectionDoesNothing) {
    Configure("C", library);
    PressF1("a =   |  ;");
    PressF1("[" + std::string(201, 'p') + "]");
    EXPECT_EQ(CurrentHelpIndexWindow(), nullptr);
    EXPECT_TRUE(ui.messages.empty());
}

// Only H has an entry and there is no "*" default, so a C source has no help files at all. The
// lookup stops at this message before any file is searched.
TEST_F(HelpWindowTest, WithoutHelpFilesTheUserIsToldWhereToSetThemUp) {
    Configure("H", library);
    PressF1("|printf");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "There are no help files defined for this extension, nor are\n"
              "there any default help files specified. Please use \"Helpfiles...\"\n"
              "from the Options menu to define help files.");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(CurrentHelpIndexWindow(), nullptr);
}

// One file and several files are both tried, as they are handled differently when the word is
// found, yet must end in the same message here. The messages are cleared because they would add up
// over the two passes.
TEST_F(HelpWindowTest, AWordFoundNowhereIsReported) {
    for (const std::string& files : {library, library + ";" + windows}) {
        ui.messages.clear();
        Configure("C", files);
        PressF1("|fprintf_unknown");
        EXPECT_EQ(Messages(), (std::vector<std::string>{"No help found for fprintf_unknown"})) << files;
        EXPECT_EQ(CurrentHelpIndexWindow(), nullptr) << files;
    }
}

// No AnswerChoice is scheduled, since a single file with a match must open without a dialog. With
// several files configured the window belongs to the view's top-level window instead of the view.
TEST_F(HelpWindowTest, OfSeveralFilesTheOnlyOneMentioningTheWordOpensDirectly) {
    Configure("C", library + ";" + windows);
    PressF1("|CreateWindow");
    CHelpIndexWindow* window = CurrentHelpIndexWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(window->windowTitle().toStdString(), "Windows API");
    EXPECT_EQ(Items(window->Topics()), (std::vector<std::string>{"CreateWindow"}));
    EXPECT_EQ(window->parentWidget(), views.front()->window());
}

// The dialog lists the files by title in the order they are configured, so row 1 stands for the
// Windows file and row 0 for the library.
TEST_F(HelpWindowTest, AWordInSeveralFilesLetsTheUserChoose) {
    Configure("C", library + ";" + windows);
    AnswerChoice(1);
    PressF1("|printf");
    EXPECT_EQ(choiceTitles, (std::vector<std::string>{"C Library Reference", "Windows API"}));
    EXPECT_EQ(choiceRow, 0) << "the first title is selected";
    EXPECT_EQ(choiceKeyword, "printf");
    CHelpIndexWindow* window = CurrentHelpIndexWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->File(), windows);
    EXPECT_EQ(Items(window->Topics()), (std::vector<std::string>{"printf in Windows"}));

    // A new lookup replaces the window; "Cancel" shows nothing.
    AnswerChoice(0);
    PressF1("|printf");
    ASSERT_NE(CurrentHelpIndexWindow(), nullptr);
    EXPECT_EQ(CurrentHelpIndexWindow()->File(), library);
    // A count of one shows that the second lookup removed the window of the first instead of
    // adding another beside it.
    EXPECT_EQ(views.front()->window()->findChildren<CHelpIndexWindow*>().size(), 1);
    // Without this the window of the last lookup would still be current, and the null check after
    // the cancelled dialog would prove nothing.
    delete CurrentHelpIndexWindow();
    AnswerChoice(-1);
    PressF1("|printf");
    EXPECT_EQ(CurrentHelpIndexWindow(), nullptr);
    EXPECT_TRUE(ui.messages.empty());
}

// Help files damaged in the ways a file on disk can be: each gets its message and no window.
TEST_F(HelpWindowTest, DamagedHelpFilesAreReportedNeverShown) {
    const BuiltHelpFile good = [] {
        HlpWriter writer;
        writer.AddTitles({"printf"});
        writer.AddSystem(SystemWithHeaderTitle("Good"));
        return writer.Build();
    }();
    std::string badMagic = good.bytes;
    Poke32(badMagic, 0, 0x12345678);
    std::string wildDirectory = good.bytes;
    // The directory offset is stored at byte 4 of the file header; this value lies far beyond the
    // end of the file.
    Poke32(wildDirectory, 4, 0x7FFFFFF0);
    std::string wildRoot = good.bytes;
    // The root page number follows 26 bytes into the tree header (2+2+2+16+2+2), which itself
    // comes after the 9 bytes of the internal file header. The directory has a single page, so
    // page 0xFFF0 does not exist.
    Poke16(wildRoot, good.directory + kInternalHeader + 26, 0xFFF0);
    HlpWriter noTitles;
    noTitles.AddSystem(SystemWithHeaderTitle("No titles"));

    struct Case {
        const char* name;
        std::string bytes;
        // Null accepts any text, as long as there is exactly one message. It is used for the file
        // cut in half, whose header still points to a directory that lay near the end and is now
        // gone.
        const char* message;
    } cases[] = {
        {"magic.hlp", badMagic, "This is not a Windows help file."},
        {"notitles.hlp", noTitles.Build().bytes, "Can't locate |TTLBTREE file"},
        {"directory.hlp", wildDirectory, "Can't locate |TTLBTREE file"},
        {"root.hlp", wildRoot, "Can't locate |TTLBTREE file"},
        {"cut.hlp", good.bytes.substr(0, good.bytes.size() / 2), nullptr},
        {"empty.hlp", "", "This is not a Windows help file."},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        Configure("C", Write(c.name, c.bytes));
        PressF1("|printf");
        EXPECT_EQ(CurrentHelpIndexWindow(), nullptr) << c.name;
        ASSERT_EQ(ui.messages.size(), 1u) << c.name;
        if (c.message != nullptr) {
            EXPECT_EQ(ui.messages[0].text, c.message) << c.name;
        }
    }

    ui.messages.clear();
    // The path is configured but nothing is written there, so this is the case of a file that
    // cannot be opened, as opposed to one with bad contents.
    Configure("C", dir.File("missing.hlp"));
    PressF1("|printf");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"can't open file"}));
}

// The missing file is reported, the junk file is passed over without a message, and the search
// still reaches the third. "ShowWindow" occurs in that one alone, so no dialog comes up.
TEST_F(HelpWindowTest, ADamagedFileAmongSeveralIsSkipped) {
    Configure("C", dir.File("missing.hlp") + ";" + Write("junk.hlp", std::string(3000, '\xff')) + ";" + windows);
    PressF1("|ShowWindow");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"can't open file"}));
    ASSERT_NE(CurrentHelpIndexWindow(), nullptr);
    EXPECT_EQ(CurrentHelpIndexWindow()->File(), windows);
}

}  // namespace
}  // namespace lum::test
