// The File Search dialog and the results window on a started program: OK lists exactly the
// engine's hit lines, Goto opens the file at its line, Touch dates it, and a bad pattern or
// an empty field gives its one message with the dialog left open.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "app/app_fixture.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "resources/command_ids.h"
#include "search/file_search_command.h"
#include "search/file_search_dialog.h"
#include "search/pattern_report.h"
#include "search/search_results_window.h"
#include "settings/options.h"
#include "text/lum_doc.h"
#include "view/lum_view.h"

namespace lum::test {
namespace {

// Sends each engine hit through the same two formatting functions that shape a list entry, so its
// lines can be compared directly with the window's entries, order included.
class CollectingSink final : public IFileSearchSink {
public:
    void OnHit(const FileSearchHit& hit) override { lines.push_back(ResultListEntry(FormatHitLine(hit))); }
    std::vector<std::string> lines;
};

// Starts the program on a small tree of sources and drives the real dialog and results window.
// Widgets are looked up by object name, and the helpers do not check the lookup: renaming a widget
// in the dialog makes findChild return null here and the test crash.
class FileSearchDialogTest : public AppTest {
protected:
    // The tree is made to tell cases apart: notes.txt contains "count" but has an extension the
    // default patterns leave out, and util.cpp ends without a line feed, so its last line is
    // tested as well.
    void SetUp() override {
        ASSERT_EQ(::mkdir(dir.File("src").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(dir.File("inc").c_str(), 0755), 0);
        mainC = MakeFile("src/main.c", "#include <stdio.h>\nint main()\n{\n\treturn Count();\n}\n");
        utilCpp = MakeFile("src/util.cpp", "int count;\nint Count() { return count; }");
        MakeFile("src/notes.txt", "count me out\n");
        header = MakeFile("inc/util.h", "int Count();\n");
        ASSERT_TRUE(Start({}));
        g_searchResults.clear();
    }
    // Deletes the window that g_pResultsWindow points at. A test that opens a second one has to
    // delete the older itself.
    void TearDown() override {
        if (g_pResultsWindow)
            delete g_pResultsWindow.data();
    }

    // A dialog as the command makes it, filled as a user would.
    std::unique_ptr<CFileSearch> Dialog(const std::string& text, const std::string& directories) {
        auto dialog = std::make_unique<CFileSearch>(&Frame());
        Fill(*dialog, text, directories);
        return dialog;
    }
    static void Fill(CFileSearch& dialog, const std::string& text, const std::string& directories) {
        Field(dialog, "searchFor")->setText(QString::fromStdString(text));
        Field(dialog, "directory")->setText(QString::fromStdString(directories));
    }
    static QLineEdit* Field(CFileSearch& dialog, const char* name) {
        return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    static QCheckBox* Box(CFileSearch& dialog, const char* name) {
        return dialog.findChild<QCheckBox*>(QString::fromLatin1(name));
    }
    // Runs the engine without the dialog to get the expected lines, so the tests compare what the
    // window shows with what the search itself finds.
    std::vector<std::string> EngineLines(const FindInFilesRequest& request) {
        CollectingSink sink;
        EXPECT_EQ(FindInFiles(request, sink), FileSearchOutcome::Completed);
        return sink.lines;
    }
    // Reads the texts of the list widget, which are what the user sees, whereas Entries() gives
    // the window's own data.
    std::vector<std::string> ListTexts() {
        std::vector<std::string> texts;
        auto* list = g_pResultsWindow->findChild<QListWidget*>(QStringLiteral("results"));
        for (int row = 0; row < list->count(); ++row)
            texts.push_back(list->item(row)->text().toStdString());
        return texts;
    }
    // Gives the first entry that begins with the prefix. If there is none, it records a failure
    // and returns row 0, so that the test can run on.
    int RowOf(const std::string& prefix) {
        const std::vector<std::string>& entries = g_pResultsWindow->Entries();
        for (std::size_t row = 0; row < entries.size(); ++row)
            if (entries[row].rfind(prefix, 0) == 0)
                return static_cast<int>(row);
        ADD_FAILURE() << "no entry " << prefix;
        return 0;
    }

    static std::string Cwd() {
        char buffer[4096];
        return ::getcwd(buffer, sizeof buffer) ? buffer : "";
    }

    std::string mainC, utilCpp, header;
};

TEST_F(FileSearchDialogTest, TheCommandOpensAFreshDialogAndOkListsTheEngineHits) {
    const std::string directories = dir.File("src") + ";" + dir.File("inc");
    const std::string before = Cwd();
    bool filled = false;
    // The command opens a modal dialog and does not return until that closes, so the dialog has to
    // be operated from inside its event loop. The timer fires there. A failed ASSERT leaves only
    // this lambda, which is why the flag is checked again outside.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CFileSearch*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Field(*dialog, "filePatterns")->text(), "*.c *.cpp");
        EXPECT_EQ(Field(*dialog, "directory")->text().toStdString(), Cwd()) << "the current directory";
        EXPECT_TRUE(Field(*dialog, "searchFor")->text().isEmpty());
        Fill(*dialog, "count", directories);
        Box(*dialog, "headersBox")->click();
        Box(*dialog, "ignoreCaseBox")->click();
        filled = true;
        // The click runs the search and closes the dialog, which lets the Route call below return.
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    ASSERT_TRUE(Route(cmd::kFindInFiles));
    ASSERT_TRUE(filled);
    ASSERT_TRUE(g_pResultsWindow);
    EXPECT_TRUE(g_pResultsWindow->isVisible());
    EXPECT_TRUE(ui.messages.empty());
    // Searching in other directories must leave the current directory of the process alone.
    EXPECT_EQ(Cwd(), before);

    FindInFilesRequest request{"count", "*.c *.cpp *.h", directories, true, false};
    const std::vector<std::string> expected = EngineLines(request);
    ASSERT_EQ(expected.size(), 4u) << "main.c once, util.cpp twice, util.h once";
    EXPECT_EQ(g_pResultsWindow->Entries(), expected);
    EXPECT_EQ(ListTexts(), expected);
    EXPECT_EQ(expected[0], dir.File("src") + "/main.c: 4  return Count();") << "tab shown as a blank";
    EXPECT_EQ(expected[2], dir.File("src") + "/util.cpp: 2 int Count() { return count; }");
    EXPECT_TRUE(g_searchResults.empty()) << "the window took the hit lines";
}

// An encoding the profile forces holds for every file searched, as for every file loaded.
TEST_F(FileSearchDialogTest, TheRequestCarriesTheEncodingTheProfileForces) {
    const auto dialog = Dialog("caf\xC3\xA9", dir.File("src"));
    // The same dialog is asked three times, so the request has to read the option when it is built
    // and not when the dialog is made.
    g_options.m_encoding = "windows-1252";
    EXPECT_EQ(dialog->Request().encoding, TextEncoding::Ansi);
    g_options.m_encoding = "UTF-8";
    EXPECT_EQ(dialog->Request().encoding, TextEncoding::Utf8);
    g_options.m_encoding = "auto";
    EXPECT_EQ(dialog->Request().encoding, std::nullopt);
}

TEST_F(FileSearchDialogTest, GotoOpensTheFileAtItsLineAndThenOnlyActivatesIt) {
    auto dialog = Dialog("Count", dir.File("src"));
    dialog->PressOk();
    ASSERT_TRUE(g_pResultsWindow);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    CSearchResults& results = *g_pResultsWindow;

    results.SelectEntry(RowOf(dir.File("src") + "/util.cpp"));
    results.Goto();
    CLumDoc* util = Frame().ActiveDocument();
    ASSERT_NE(util, nullptr);
    EXPECT_EQ(util->PathName(), utilCpp);
    EXPECT_EQ(Frame().ActiveView()->CaretLine(), 2);

    results.SelectEntry(RowOf(dir.File("src") + "/main.c"));
    auto* list = results.findChild<QListWidget*>(QStringLiteral("results"));
    Q_EMIT list->itemActivated(list->currentItem());  // a double click
    EXPECT_EQ(Frame().ActiveDocument()->PathName(), mainC);
    EXPECT_EQ(Frame().ActiveView()->CaretLine(), 4);

    results.SelectEntry(RowOf(dir.File("src") + "/util.cpp"));
    results.findChild<QPushButton*>(QStringLiteral("gotoButton"))->click();
    // Comparing the document pointers shows that the file was not opened a second time; the count
    // of two documents confirms it.
    EXPECT_EQ(Frame().ActiveDocument(), util) << "an open document is activated";
    EXPECT_EQ(app->Documents().Documents().size(), 2u);
    EXPECT_TRUE(results.isVisible()) << "the window stays open";

    list->clearSelection();
    results.Goto();
    EXPECT_EQ(Frame().ActiveDocument(), util) << "nothing happens without a selection";
}

TEST_F(FileSearchDialogTest, TouchDatesTheSelectedFileNow) {
    // Dates the file to January 1970, so that a modification time within the last minute can only
    // come from the button.
    struct utimbuf old {
        1000000, 1000000
    };
    ASSERT_EQ(::utime(header.c_str(), &old), 0);
    auto dialog = Dialog("Count", dir.File("inc"));
    // The default patterns have no *.h and would not find util.h; this box sets them to all files.
    Box(*dialog, "allBox")->click();
    dialog->PressOk();
    ASSERT_TRUE(g_pResultsWindow);
    g_pResultsWindow->SelectEntry(0);
    g_pResultsWindow->findChild<QPushButton*>(QStringLiteral("touchButton"))->click();
    struct stat st {};
    ASSERT_EQ(::stat(header.c_str(), &st), 0);
    EXPECT_GT(st.st_mtime, time(nullptr) - 60);
    EXPECT_EQ(ReadFileBytes(header), "int Count();\n") << "touching keeps the bytes";

    // The global pointer moves on to the newest window, so the older one is held here. A QPointer
    // turns null if the window is deleted, and the check below relies on that.
    QPointer<CSearchResults> older = g_pResultsWindow;
    Dialog("return", dir.File("src"))->PressOk();
    ASSERT_TRUE(older);
    EXPECT_TRUE(older->isVisible()) << "an older results window stays open";
    EXPECT_EQ(older->Entries(), std::vector<std::string>{dir.File("inc") + "/util.h: 1 int Count();"});
    ASSERT_NE(g_pResultsWindow, older);
    EXPECT_EQ(g_pResultsWindow->Entries().size(), 2u);
    // By now the global pointer names the newer window, so TearDown would not delete this one.
    delete older.data();
}

// The caption counts hits and files; the window shows every line whole where the screen
// has room, and a size the user gives it is the one later windows open at.
TEST_F(FileSearchDialogTest, TheResultsWindowCountsItsHitsAndOpensLargeEnoughForThem) {
    ASSERT_EQ(::mkdir(dir.File("many").c_str(), 0755), 0);
    std::string first, second;
    for (int i = 0; i < 12; ++i)
        first += "int hit_" + std::to_string(i) + ";\n";
    for (int i = 0; i < 7; ++i)
        second += "long hit_" + std::to_string(i) + ";\n";
    // This line makes b.c the file with the widest entry, against which the width of the window is
    // checked. It also brings the hits of b.c to eight, and with the twelve of a.c to the 20 in
    // the caption.
    second += "char hit_long[] = \"" + std::string(60, 'w') + "\";\n";
    MakeFile("many/a.c", first);
    MakeFile("many/b.c", second);
    MakeFile("many/one.c", "hit\n");
    // Listing "*.c" twice searches every file twice: 12 + 8 + 1 hits are 21, doubled 42, while the
    // number of files remains 3.
    struct Case {
        const char* patterns;
        const char* caption;
    } cases[] = {
        {"a.c b.c", "Search results - 20 hits in 2 files"},
        {"one.c", "Search results - 1 hit in 1 file"},
        {"*.c *.c", "Search results - 42 hits in 3 files"},  // a file listed twice counts once
    };
    for (const Case& c : cases) {
        auto dialog = Dialog("hit", dir.File("many"));
        Field(*dialog, "filePatterns")->setText(c.patterns);
        dialog->PressOk();
        ASSERT_TRUE(g_pResultsWindow) << c.patterns;
        CSearchResults& results = *g_pResultsWindow;
        // Lets Qt carry out the pending layout; the sizes read below are not settled before that.
        ProcessEvents();
        EXPECT_EQ(results.windowTitle().toStdString(), c.caption);
        EXPECT_GE(results.width(), 600);
        EXPECT_GE(results.height(), 300);
        auto* list = results.findChild<QListWidget*>(QStringLiteral("results"));
        int widest = 0;
        for (int row = 0; row < list->count(); ++row)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(row)->text()));
        const QSize room = results.screen()->availableGeometry().size();
        const int rows = list->count() * list->sizeHintForRow(0);
        // The height is checked only where the lines clearly fit, with 150 pixels to spare for the
        // rest of the window within 80 percent of the screen. This keeps the test independent of
        // the screen and font it runs with.
        if (rows + 150 < room.height() * 8 / 10) {
            EXPECT_GE(list->viewport()->height(), rows) << c.patterns;
            EXPECT_FALSE(list->verticalScrollBar()->isVisible()) << c.patterns;
        }
        if (widest + 60 < room.width() * 9 / 10) {
            EXPECT_GE(list->viewport()->width(), widest) << c.patterns;
            EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << c.patterns;
        } else {
            // The one pixel allows for rounding of the 90 percent.
            EXPECT_GE(results.width(), room.width() * 9 / 10 - 1) << "as wide as the screen allows";
        }
        EXPECT_LE(results.height(), room.height());
        EXPECT_LE(results.width(), room.width());
        // Each case begins without a window, so the pointer check after OK proves that this search
        // opened one.
        delete g_pResultsWindow.data();
    }

    // Hits that stream in while the window is up make it grow, and it stays on the screen.
    g_searchResults = {"/x/a.c: 1 one"};
    auto* growing = new CSearchResults(&Frame());
    growing->show();
    const QRect room = growing->screen()->availableGeometry();
    // Puts the lower edge of the window on the lower edge of the screen, so that growing downwards
    // alone would push it out. QRect::bottom() names the last row inside the rectangle, hence the
    // + 1.
    growing->move(room.left() + 10, room.bottom() + 1 - growing->frameGeometry().height());
    ProcessEvents();
    const int before = growing->height();
    // Thirty lines of a second file join the one already shown, which makes the 31 hits in 2 files
    // of the caption.
    for (int i = 0; i < 30; ++i)
        g_searchResults.push_back("/x/b.c: " + std::to_string(i + 1) + " two");
    growing->AppendResults();
    ProcessEvents();
    EXPECT_GT(growing->height(), before);
    EXPECT_TRUE(room.contains(growing->frameGeometry()));
    EXPECT_EQ(growing->windowTitle().toStdString(), "Search results - 31 hits in 2 files");
    delete growing;

    // The user's size, kept when the window closes.
    Dialog("hit", dir.File("many"))->PressOk();
    ASSERT_TRUE(g_pResultsWindow);
    g_pResultsWindow->show();
    // Slightly above the 600 by 300 checked as the minimum earlier, so the window can take exactly
    // this size.
    g_pResultsWindow->resize(640, 310);
    g_pResultsWindow->close();
    ProcessEvents();
    // Closing the window is enough to write the size to the profile; the program is still running.
    EXPECT_NE(ProfileText().find("[Settings]\nSearchResultsWidth=640\nSearchResultsHeight=310\n"), std::string::npos)
        << ProfileText();
    Dialog("hit", dir.File("many"))->PressOk();
    ASSERT_TRUE(g_pResultsWindow);
    EXPECT_EQ(g_pResultsWindow->size(), QSize(640, 310)) << "the user's size wins over the lines";
}

TEST_F(FileSearchDialogTest, TheExtensionBoxesAndDirectoryButtonsFillTheFields) {
    // The variable separates its directories with a colon, but the field must show them with a
    // semicolon.
    ScopedEnv include("INCLUDE", dir.File("inc") + ":" + dir.File("src"));
    CFileSearch dialog(&Frame());
    Box(dialog, "headersBox")->click();
    EXPECT_EQ(Field(dialog, "filePatterns")->text(), "*.c *.cpp *.h");
    // The box for all files and the two extension boxes exclude each other: checking it clears
    // both, and checking the header box afterwards clears it in turn.
    Box(dialog, "allBox")->click();
    EXPECT_EQ(Field(dialog, "filePatterns")->text(), "*.*");
    EXPECT_FALSE(Box(dialog, "cAndCppBox")->isChecked());
    EXPECT_FALSE(Box(dialog, "headersBox")->isChecked());
    Box(dialog, "headersBox")->click();
    // Only the header box is checked now, so the pattern keeps its leading blank.
    EXPECT_EQ(Field(dialog, "filePatterns")->text(), " *.h");
    EXPECT_FALSE(Box(dialog, "allBox")->isChecked());

    dialog.findChild<QPushButton*>(QStringLiteral("includeButton"))->click();
    EXPECT_EQ(Field(dialog, "directory")->text().toStdString(), dir.File("inc") + ";" + dir.File("src"));
    dialog.findChild<QPushButton*>(QStringLiteral("currentButton"))->click();
    EXPECT_EQ(Field(dialog, "directory")->text().toStdString(), Cwd());
}

// Takes the expected text for a bad pattern from the shared report and not from a literal, so the
// dialog is held to the same wording.
TEST_F(FileSearchDialogTest, EachRefusalShowsItsOneMessageAndTheDialogStaysOpen) {
    // The search only returns the bad pattern; the one report of it is the Find dialog's too.
    FindInFilesRequest bad{"a$b", "*.c", dir.File("src"), false, true};
    CollectingSink sink;
    ASSERT_EQ(FindInFiles(bad, sink), FileSearchOutcome::InvalidPattern);
    ASSERT_TRUE(ui.messages.empty());
    ReportInvalidPattern();
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string engineMessage = ui.messages.front().text;
    // The message was only fetched for comparison and must not count towards the cases below.
    ui.messages.clear();

    struct Case {
        std::string text;
        bool regex;
        std::string message;
    };
    const Case cases[] = {
        {"a$b", true, engineMessage},
        {"", false, FileSearchMessage(FileSearchMessageId::NoSearchText)},
        {"nowhere", false, FileSearchMessage(FileSearchMessageId::NoMatches)},
    };
    for (const Case& c : cases) {
        // Starts each case at zero, so that exactly one message can be demanded of it.
        ui.messages.clear();
        auto dialog = Dialog(c.text, dir.File("src"));
        if (c.regex)
            Box(*dialog, "regexBox")->click();
        dialog->show();
        dialog->PressOk();
        ASSERT_EQ(ui.messages.size(), 1u) << c.text;
        EXPECT_EQ(ui.messages.front().text, c.message);
        EXPECT_TRUE(dialog->isVisible()) << c.text;
        EXPECT_FALSE(g_pResultsWindow) << c.text;
        EXPECT_EQ(Field(*dialog, "searchFor")->text().toStdString(), c.text) << "values are kept";
    }
    auto dialog = Dialog("x", dir.File("src"));
    Field(*dialog, "filePatterns")->clear();
    dialog->PressOk();
    // The loop left the message of its last case in the list, so the refusal for the empty file
    // patterns is the second.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages.back().text, FileSearchMessage(FileSearchMessageId::NoFilePatterns));
}

// Three dialogs are opened one after another, each showing what the one before left behind: OK
// stores the state of the box, Cancel does not.
TEST_F(FileSearchDialogTest, IncludeSubfoldersIsRememberedAndListsPathsBelowTheDirectory) {
    ASSERT_EQ(::mkdir(dir.File("src/lib").c_str(), 0755), 0);
    MakeFile("src/lib/count.c", "long count;\n");
    CFileSearch first(&Frame());
    EXPECT_FALSE(Box(first, "subfoldersBox")->isChecked()) << "unchecked by default";
    Fill(first, "count", dir.File("src"));
    Box(first, "subfoldersBox")->click();
    first.PressOk();
    ASSERT_TRUE(g_pResultsWindow);
    // The hit from the subfolder comes last, after those of the files directly in the directory.
    EXPECT_EQ(g_pResultsWindow->Entries().back(), dir.File("src") + "/lib/count.c: 1 long count;");

    CFileSearch second(&Frame());
    EXPECT_TRUE(Box(second, "subfoldersBox")->isChecked()) << "the last choice";
    Fill(second, "count", dir.File("src"));
    Box(second, "subfoldersBox")->click();
    second.PressOk();
    // The last entry is now from util.cpp, so the file in the subfolder, which would follow it,
    // was not searched.
    EXPECT_EQ(g_pResultsWindow->Entries().back().rfind(dir.File("src") + "/util.cpp", 0), 0u)
        << "unchecked: the top folder only";
    CFileSearch third(&Frame());
    EXPECT_FALSE(Box(third, "subfoldersBox")->isChecked());
    Box(third, "subfoldersBox")->click();
    third.PressCancel();
    EXPECT_FALSE(g_options.m_includeSubfolders) << "only OK keeps the box";
    // The profile is read after the program has ended. The value is 0 because the second dialog
    // was the last one closed with OK.
    Exit();
    EXPECT_NE(ProfileText().find("[Search]\nIncludeSubfolders=0\n"), std::string::npos) << ProfileText();
}

TEST_F(FileSearchDialogTest, CancelDuringTheSearchStopsItWithoutAMessage) {
    // These names sort before z.c, so the only file with a hit is the last to be searched and many
    // files are left to skip when the cancel arrives.
    for (int i = 0; i < 20; ++i)
        MakeFile("src/f" + std::to_string(100 + i) + ".c", "nothing here\n");
    MakeFile("src/z.c", "needle\n");
    auto dialog = Dialog("needle", dir.File("src"));
    dialog->show();
    // Delivered while the first file is announced, as a click on Cancel would be.
    QMetaObject::invokeMethod(
        dialog.get(), [&] { dialog->PressCancel(); }, Qt::QueuedConnection);
    // This call returns only when the search has ended, and the queued PressCancel is delivered
    // inside it. Called directly beforehand, PressCancel would meet no running search and close
    // the dialog.
    dialog->PressOk();
    EXPECT_FALSE(dialog->IsSearching());
    EXPECT_FALSE(g_pResultsWindow) << "the hit in the last file was never reached";
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(dialog->isVisible()) << "a cancelled search leaves the dialog open";
    dialog->PressCancel();
    EXPECT_FALSE(dialog->isVisible()) << "Cancel outside a search closes it";
}

// The name after "Searching:" changes while the user may reach for Cancel: a long one is
// cut at the dialog's edge instead of widening the dialog and moving the button away.
TEST_F(FileSearchDialogTest, ALongNameBeingSearchedLeavesTheDialogItsWidth) {
    auto dialog = Dialog("needle", dir.File("src"));
    dialog->show();
    // Lets the first layout finish, so that the width and the button position recorded next are
    // the settled ones.
    QApplication::processEvents();
    const int width = dialog->width();
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"));
    const QRect place = cancel->geometry();
    // As the search shows a file deep in a tree.
    dialog->findChild<QLabel*>(QStringLiteral("searchingName"))->setText(QString(300, QLatin1Char('n')));
    // A label that asked for more room would widen the dialog only during this event processing,
    // so the comparison has to come after it.
    QApplication::processEvents();
    EXPECT_EQ(dialog->width(), width);
    EXPECT_EQ(cancel->geometry(), place);
}

TEST_F(FileSearchDialogTest, TheSyntaxIsChosenBesideTheRegexBoxAndKeptByOk) {
    auto syntaxOf = [](CFileSearch& dialog) { return dialog.findChild<QComboBox*>(QStringLiteral("regexSyntax")); };
    // The groups and the alternatives are written for the Perl syntax. They match "int main()" at
    // the end of its line and "int Count() {" in util.cpp, but not "return Count();", where a
    // semicolon follows.
    auto first = Dialog("(Count|main)\\(\\)($| \\{)", dir.File("src"));
    QComboBox* syntax = syntaxOf(*first);
    ASSERT_NE(syntax, nullptr);
    EXPECT_EQ(syntax->currentText(), "Classic") << "the default";
    EXPECT_FALSE(syntax->isEnabled()) << "without a regular expression there is nothing to choose";
    Box(*first, "regexBox")->click();
    EXPECT_TRUE(syntax->isEnabled());
    syntax->setCurrentText(QStringLiteral("Perl"));
    EXPECT_EQ(first->Request().syntax, RegexSyntax::Perl);
    // The engine gets the dialog's own request, so the comparison below also shows that the chosen
    // syntax reaches the search.
    const std::vector<std::string> expected = EngineLines(first->Request());
    ASSERT_EQ(expected.size(), 2u) << "main() and Count() {";
    first->PressOk();
    ASSERT_TRUE(g_pResultsWindow);
    EXPECT_EQ(ListTexts(), expected);

    auto second = Dialog("(Count", dir.File("src"));
    EXPECT_EQ(syntaxOf(*second)->currentText(), "Perl") << "the last choice";
    Box(*second, "regexBox")->click();
    second->PressOk();
    ASSERT_EQ(ui.messages.size(), 1u);
    // The pattern is six bytes long, so offset 6 is its end, where the closing parenthesis is
    // still expected.
    EXPECT_EQ(ui.messages[0].text, "Invalid regular expression: missing closing parenthesis at offset 6");

    // Chooses the other syntax and cancels: both the remembered choice and the profile must still
    // hold Perl from the last OK.
    auto third = Dialog("x", dir.File("src"));
    Box(*third, "regexBox")->click();
    syntaxOf(*third)->setCurrentText(QStringLiteral("Classic"));
    third->PressCancel();
    EXPECT_EQ(RememberedRegexSyntax(), RegexSyntax::Perl) << "only OK keeps the choice";
    Exit();
    EXPECT_NE(ProfileText().find("RegexSyntax=1\n"), std::string::npos) << ProfileText();
}

}  // namespace
}  // namespace lum::test
