// The Print and Print Preview commands of a started program, printing to PDF.

#include "print/print_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <filesystem>

#include "app/app_fixture.h"
#include "app/main_frame.h"
#include "frame/doc_tab_bar.h"
#include "pdf_text.h"
#include "print/pdf_fallback.h"
#include "resources/command_ids.h"
#include "view/lum_view.h"

namespace lum {
namespace {

// Drives the printing commands inside a started application. Tests replace the command object's
// function members (m_hasPrinter, m_choosePrinter and the like) with lambdas that stand for the
// machine's printers and for the person at the dialogs, then read the resulting PDF back. The
// replacing must follow Start, because Commands() looks the object up among the children of app.
class PrintCommandsTest : public test::AppTest {
protected:
    CPrintCommands* Commands() { return app->findChild<CPrintCommands*>(); }

    void PrintToPdf(QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
    }

    // Sends a fresh CmdUI through the frame's router, and the answer is whatever the update pass
    // left in enabled.
    bool Enabled(int id) {
        CmdUI state;
        state.id = id;
        Frame().Router().RouteUpdate(state);
        return state.enabled;
    }

    // Names a file in the test's own folder; nothing exists there until a job or the test writes
    // it.
    std::string pdf = dir.File("printed.pdf");
    // The third line is indented by four blanks, so offset 4 in it is the "r" of "return".
    const std::string code = "int main(void)\n{\n    return 0;\n}\n";
};

TEST_F(PrintCommandsTest, PrintOffersTheSelectionAndPrintsWhatTheDialogChose) {
    const std::string path = MakeFile("demo.c", code);
    ASSERT_TRUE(Start({path}));
    ASSERT_NE(Commands(), nullptr);
    Commands()->m_hasPrinter = [] { return true; };
    std::vector<bool> offered;
    bool accept = true;
    // One lambda serves all three prints below. It records whether a selection was offered, picks
    // that range, and returns accept by reference, so a later change of accept turns the same
    // dialog into a cancelled one.
    Commands()->m_choosePrinter = [&](QPrinter& printer, bool hasSelection, QWidget*) {
        offered.push_back(hasSelection);
        PrintToPdf(printer);
        printer.setPrintRange(hasSelection ? QPrinter::Selection : QPrinter::AllPages);
        return accept;
    };

    EXPECT_TRUE(Route(cmd::kPrint));
    std::string text = test::PdfText(pdf);
    EXPECT_NE(text.find(path), std::string::npos) << text;  // the default header's $File$
    EXPECT_NE(text.find("int main(void)"), std::string::npos);
    EXPECT_NE(text.find("return 0;"), std::string::npos);
    EXPECT_NE(text.find("-1-"), std::string::npos);

    CLumView* view = Frame().ActiveView();
    ASSERT_NE(view, nullptr);
    const TextPos line3 = view->GetDocument().Buffer().MoveLines(0, 2);
    view->SetCaretAndSelection(line3 + 4, line3 + 4, line3 + 8);
    EXPECT_TRUE(Route(cmd::kPrint));
    text = test::PdfText(pdf);
    EXPECT_NE(text.find("return 0;"), std::string::npos);
    EXPECT_EQ(text.find("int main"), std::string::npos);
    // Compared before the third print, which would add another entry.
    EXPECT_EQ(offered, (std::vector<bool>{false, true}));

    // Cancelling the dialog prints nothing.
    std::filesystem::remove(pdf);
    // The old PDF was removed first, so a file found afterwards could have come only from this
    // cancelled print.
    accept = false;
    EXPECT_TRUE(Route(cmd::kPrint));
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// With no dialog in the way, the output file has to be set on the application's own printer
// beforehand. The Selection range is put there on purpose: the whole text must still come out,
// whatever range the printer was left with.
TEST_F(PrintCommandsTest, ShellPrintPrintsTheWholeDocumentWithoutAsking) {
    const std::string path = MakeFile("demo.c", code);
    ASSERT_TRUE(Start({}));
    bool asked = false;
    // The assignment is also the return value, so a dialog that did open would be recorded and
    // accepted.
    Commands()->m_choosePrinter = [&](QPrinter&, bool, QWidget*) { return asked = true; };
    PrintToPdf(app->Printer());
    app->Printer().setPrintRange(QPrinter::Selection);
    EXPECT_TRUE(app->OnDDECommand("print(" + path + ")"));
    EXPECT_FALSE(asked);
    const std::string text = test::PdfText(pdf);
    EXPECT_NE(text.find("int main(void)"), std::string::npos) << text;
    EXPECT_NE(text.find("return 0;"), std::string::npos);
}

// Without a printer the person is told and may choose a PDF file; the printer is lent to
// that file for the one job.
TEST_F(PrintCommandsTest, WithoutAPrinterPrintOffersAPdfFileBesideTheDocument) {
    const std::string path = MakeFile("demo.c", code);
    ASSERT_TRUE(Start({path}));
    // Remembered so that the end of the job can be compared with the state before the printer was
    // lent to the PDF file.
    const QPrinter::OutputFormat format = app->Printer().outputFormat();
    bool dialogShown = false;
    Commands()->m_hasPrinter = [] { return false; };
    Commands()->m_choosePrinter = [&](QPrinter&, bool, QWidget*) { return dialogShown = true; };
    bool acceptRange = true;
    int rangesAsked = 0;
    // Stands in for the dialog that chooses the pages. It counts its calls, which shows below how
    // far each refused print got.
    Commands()->m_choosePdfRange = [&](QPrinter& printer, bool, QWidget*) {
        ++rangesAsked;
        printer.setPrintRange(QPrinter::AllPages);
        return acceptRange;
    };

    // Answers are queued before the command is routed, since the question and the file chooser
    // come up while Route is still running.
    ui.QueueAnswer(MessageAnswer::Yes);
    chooser.QueueSaveName(pdf);
    EXPECT_TRUE(Route(cmd::kPrint));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, kNoPrinterMessage);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
    ASSERT_EQ(chooser.saveRequests.size(), 1u);
    // The suffix is added to the full name rather than replacing ".c": demo.c suggests demo.c.pdf
    // in the same folder.
    EXPECT_EQ(chooser.saveRequests[0].suggestedName, path + ".pdf");
    EXPECT_EQ(chooser.saveRequests[0].title, kPrintToPdfTitle);
    EXPECT_NE(test::PdfText(pdf).find("return 0;"), std::string::npos);
    EXPECT_NE(test::PdfText(pdf).find("int main(void)"), std::string::npos);
    EXPECT_FALSE(dialogShown) << "the print dialog has no printer to offer";
    EXPECT_EQ(app->Printer().outputFormat(), format) << "the next Print asks again";
    EXPECT_EQ(app->Printer().outputFileName(), "");

    EXPECT_EQ(rangesAsked, 1);

    // No, a cancelled chooser and cancelled pages print nothing.
    std::filesystem::remove(pdf);
    // The three refusals stop one step later each time: at the question, at the file chooser, and
    // at the choice of pages.
    ui.QueueAnswer(MessageAnswer::No);
    EXPECT_TRUE(Route(cmd::kPrint));
    ui.QueueAnswer(MessageAnswer::Yes);
    chooser.QueueSaveName(std::nullopt);
    EXPECT_TRUE(Route(cmd::kPrint));
    acceptRange = false;
    ui.QueueAnswer(MessageAnswer::Yes);
    chooser.QueueSaveName(pdf);
    EXPECT_TRUE(Route(cmd::kPrint));
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // One request from the successful print and two from the refusals, since the No answer never
    // reaches the chooser. By the same count there are 1 + 3 questions and 1 + 1 range choices.
    EXPECT_EQ(chooser.saveRequests.size(), 3u);
    EXPECT_EQ(ui.messages.size(), 4u);
    EXPECT_EQ(rangesAsked, 2);
    EXPECT_EQ(app->Printer().outputFileName(), "");
}

// Answers the next print range dialog: what it offered, then choose on it before OK.
struct RangeDialogAnswer {
    bool selectionEnabled = false;
    bool selectionChosen = false;
    bool allChosen = false;
    // Stays false until the dialog was found and read, so a caller can tell a dialog that never
    // came up from one with nothing chosen.
    bool shown = false;
};

// Must be called before the command is routed: the zero timer fires once an event loop runs, which
// here is the modal dialog's own loop. choose is copied into the timer, but seen is held by
// reference and has to live until the dialog closes.
void AnswerRangeDialog(QObject* context, RangeDialogAnswer& seen, const std::function<void(QDialog&)>& choose) {
    QTimer::singleShot(0, context, [&seen, choose] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), "printRangeDialog");
        auto* selection = dialog->findChild<QRadioButton*>("selection");
        auto* all = dialog->findChild<QRadioButton*>("allPages");
        ASSERT_NE(selection, nullptr);
        ASSERT_NE(all, nullptr);
        // Read before choose runs, so it holds the dialog's own defaults and not what the test
        // then picks.
        seen = {selection->isEnabled(), selection->isChecked(), all->isChecked(), true};
        choose(*dialog);
        // Closes the dialog, which lets the waiting Route call return.
        dialog->findChild<QPushButton*>("ok")->click();
    });
}

// Without a printer a selection prints as with one: the pages of the PDF file are chosen
// as in the print dialog, the selection first when there is one, else all pages.
TEST_F(PrintCommandsTest, WithoutAPrinterTheSelectionAllPagesOrAPageRangePrint) {
    std::string bytes;
    for (int i = 1; i <= 200; ++i)
        bytes += "line" + std::to_string(i) + ";\n";
    const std::string path = MakeFile("long.c", bytes);
    ASSERT_TRUE(Start({path}));
    Commands()->m_hasPrinter = [] { return false; };
    CLumView* view = Frame().ActiveView();
    ASSERT_NE(view, nullptr);
    const TextBuffer& text = view->GetDocument().Buffer();
    const TextPos line40 = text.MoveLines(0, 39);
    view->SetCaretAndSelection(line40, line40, text.MoveLines(0, 42));  // lines 40 to 42
    // Runs one complete print: arms the dialog's answer, queues Yes and the file name, routes the
    // command and returns what the dialog offered. Each call writes to the same file, so its
    // content has to be read before the next call.
    auto print = [&](const std::function<void(QDialog&)>& choose) {
        RangeDialogAnswer seen;
        AnswerRangeDialog(app.get(), seen, choose);
        ui.QueueAnswer(MessageAnswer::Yes);
        chooser.QueueSaveName(pdf);
        EXPECT_TRUE(Route(cmd::kPrint));
        EXPECT_TRUE(seen.shown);
        return seen;
    };
    // Collects the numbers after "line" in page order. stoi stops at the semicolon, so "line40;"
    // gives 40, and rows without the word, such as the footer, are passed over.
    auto printedLines = [&] {
        std::vector<int> lines;
        for (const auto& page : test::PdfPages(pdf))
            for (const std::string& row : page)
                if (const auto at = row.find("line"); at != std::string::npos)
                    lines.push_back(std::stoi(row.substr(at + 4)));
        return lines;
    };
    auto linesFromTo = [](int from, int to) {
        std::vector<int> lines;
        for (int i = from; i <= to; ++i)
            lines.push_back(i);
        return lines;
    };

    RangeDialogAnswer seen = print([](QDialog&) {});
    EXPECT_TRUE(seen.selectionEnabled);
    EXPECT_TRUE(seen.selectionChosen);
    EXPECT_EQ(printedLines(), linesFromTo(40, 42));
    EXPECT_EQ(test::PdfPages(pdf).size(), 1u);

    print([](QDialog& dialog) { dialog.findChild<QRadioButton*>("allPages")->setChecked(true); });
    EXPECT_EQ(printedLines(), linesFromTo(1, 200));
    // Kept in memory because the next print overwrites the file; its second page is the yardstick
    // for the page range.
    const auto allPages = test::PdfPages(pdf);
    ASSERT_GE(allPages.size(), 3u);

    print([](QDialog& dialog) {
        dialog.findChild<QSpinBox*>("fromPage")->setValue(2);  // typing a page chooses the range
        dialog.findChild<QSpinBox*>("toPage")->setValue(2);
    });
    const auto secondPage = test::PdfPages(pdf);
    ASSERT_EQ(secondPage.size(), 1u);
    // Compares whole rows, header and footer included, so the page must keep its number 2 although
    // it is the sole page in the file.
    EXPECT_EQ(secondPage[0], allPages[1]);

    // The printer's own choice stays for the next job.
    EXPECT_NE(app->Printer().printRange(), QPrinter::PageRange);

    // Without a selection there is none to choose.
    view->SetCaretAndSelection(0, -1, -1);
    seen = print([](QDialog&) {});
    EXPECT_FALSE(seen.selectionEnabled);
    EXPECT_TRUE(seen.allChosen);
    EXPECT_EQ(printedLines(), linesFromTo(1, 200));
}

TEST_F(PrintCommandsTest, WithoutAPrinterShellPrintAsksForAPdfFileOfTheWholeDocument) {
    const std::string path = MakeFile("demo.c", code);
    ASSERT_TRUE(Start({}));
    Commands()->m_hasPrinter = [] { return false; };
    // A question and a file name are all that is prepared. No answer is armed for a range dialog,
    // because the shell's print takes the whole document without asking for pages.
    ui.QueueAnswer(MessageAnswer::Yes);
    chooser.QueueSaveName(pdf);
    EXPECT_TRUE(app->OnDDECommand("print(" + path + ")"));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages[0].text, kNoPrinterMessage);
    const std::string text = test::PdfText(pdf);
    EXPECT_NE(text.find("int main(void)"), std::string::npos) << text;
    EXPECT_NE(text.find("return 0;"), std::string::npos);
}

// A PDF file keeps its old content while a job writes its new one: a cancelled job leaves
// it as it was, a complete one replaces it whole and keeps its permissions, and no fresh
// file of either stays beside it.
TEST_F(PrintCommandsTest, APdfFileIsReplacedOnlyByACompleteJob) {
    const std::string path = MakeFile("demo.c", code);
    ASSERT_TRUE(Start({path}));
    Commands()->m_hasPrinter = [] { return true; };
    Commands()->m_choosePrinter = [&](QPrinter& printer, bool, QWidget*) {
        PrintToPdf(printer);
        return true;
    };
    // Long enough that even a partly written new file would differ from it in size or content.
    const std::string oldPdf =
        "%PDF-1.4 an older print, longer than the pages made before a cancel " + std::string(100000, '.');
    test::WriteFileBytes(pdf, oldPdf);
    // An unusual mode, so that the check after the complete job can tell kept permissions from
    // those a new file would get by default.
    ASSERT_EQ(::chmod(pdf.c_str(), 0640), 0);
    std::string seenDuringJob;
    // Fires while the job is running, when its progress dialog handles events. It first reads the
    // target file as it stands mid-job, and then clicks the dialog's button to cancel.
    QTimer::singleShot(0, app.get(), [&] {
        seenDuringJob = test::ReadFileBytes(pdf);
        auto* progress = app->MainWindow()->findChild<QProgressDialog*>("printProgress");
        ASSERT_NE(progress, nullptr);
        auto* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    EXPECT_TRUE(Route(cmd::kPrint));
    // Compared inside EXPECT_TRUE, so a failure does not print two strings of 100,000 characters.
    EXPECT_TRUE(seenDuringJob == oldPdf) << "the job writes elsewhere";
    EXPECT_TRUE(test::ReadFileBytes(pdf) == oldPdf) << "a cancelled job leaves the file";
    // A cancelled job is no error and shows no message.
    EXPECT_TRUE(ui.messages.empty());
    // Looks for names that begin with ".lum-" in the folder of the PDF; checked after the
    // cancelled job and again after the complete one.
    auto noFreshFileLeft = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".lum-")) << entry.path();
    };
    noFreshFileLeft();
    EXPECT_EQ(app->Printer().outputFileName().toStdString(), pdf) << "the next job writes the same file";

    // No timer is armed this time, so the job runs to its end and replaces the file.
    EXPECT_TRUE(Route(cmd::kPrint));
    EXPECT_NE(test::PdfText(pdf).find("return 0;"), std::string::npos);
    EXPECT_EQ(
        std::filesystem::status(pdf).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
    noFreshFileLeft();
}

TEST_F(PrintCommandsTest, AJobThatCannotStartIsReported) {
    ASSERT_TRUE(Start({MakeFile("demo.c", code)}));
    Commands()->m_hasPrinter = [] { return false; };
    Commands()->m_choosePdfRange = [](QPrinter&, bool, QWidget*) { return true; };
    // The folder in this path does not exist, so the file cannot be created.
    const std::string unwritable = dir.File("no such folder/demo.pdf");
    ui.QueueAnswer(MessageAnswer::Yes);
    chooser.QueueSaveName(unwritable);
    EXPECT_TRUE(Route(cmd::kPrint));
    // The first message is the question about the missing printer, the second the report of the
    // failed start.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, "The PDF file \"" + unwritable + "\" could not start the print job.");
    EXPECT_EQ(ui.messages[1].icon, MessageIcon::Exclamation);

    // The same from the print dialog's choice.
    ui.messages.clear();
    Commands()->m_hasPrinter = [] { return true; };
    Commands()->m_choosePrinter = [&](QPrinter& printer, bool, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(unwritable));
        return true;
    };
    EXPECT_TRUE(Route(cmd::kPrint));
    // With a printer present there is no question beforehand, so the report is the sole message.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("could not start the print job"), std::string::npos);
}

// The preview has the window to itself: the second toolbar, the document tab bar and the
// file-open window go while it is up and come back after it; the first toolbar stays.
TEST_F(PrintCommandsTest, PreviewHidesTheSideBarsWhileItIsUp) {
    ASSERT_TRUE(Start({MakeFile("demo.c", code)}));
    // A child widget counts as visible only when its window is shown too, so without this the
    // checks on the bars would fail.
    Frame().show();
    QToolBar* toolbar = Frame().SecondToolbar();
    ASSERT_NE(toolbar, nullptr);
    auto* tabBar = Frame().findChild<CDocTabBar*>();
    ASSERT_NE(tabBar, nullptr);
    auto* fileWindow = Frame().findChild<QDockWidget*>();
    ASSERT_NE(fileWindow, nullptr);
    const std::vector<QWidget*> bars = {toolbar, tabBar, fileWindow};
    // The bars are shown first and checked, so that finding them hidden during the preview and
    // visible after it means something.
    for (QWidget* bar : bars) {
        bar->show();
        ASSERT_TRUE(bar->isVisible()) << bar->metaObject()->className();
    }
    std::vector<bool> visibleDuringPreview;
    bool firstToolbarShown = false;
    // Takes the preview window's place: it notes what is visible while the preview is up, then
    // calls the paint function it was given on a PDF printer. The text read at the end therefore
    // comes from the preview's own painting.
    Commands()->m_showPreview = [&](QPrinter& printer, QWidget*, const std::function<void(QPrinter&)>& paint) {
        for (QWidget* bar : bars)
            visibleDuringPreview.push_back(bar->isVisible());
        firstToolbarShown = Frame().FirstToolbar()->isVisible();
        PrintToPdf(printer);
        paint(printer);
    };
    EXPECT_TRUE(Route(cmd::kPrintPreview));
    EXPECT_EQ(visibleDuringPreview, (std::vector<bool>{false, false, false})) << "toolbar, tab bar, file-open window";
    EXPECT_TRUE(firstToolbarShown);
    for (QWidget* bar : bars)
        EXPECT_TRUE(bar->isVisible()) << bar->metaObject()->className() << " came back";
    // The list of hidden bars is emptied once they are shown again, so a later preview starts
    // afresh.
    EXPECT_TRUE(Commands()->HiddenForPreview().empty());
    EXPECT_NE(test::PdfText(pdf).find("return 0;"), std::string::npos);
}

TEST_F(PrintCommandsTest, EnabledOnlyWithADocumentWindowAndInstalledOnce) {
    ASSERT_TRUE(Start({}));
    EXPECT_FALSE(Enabled(cmd::kPrint));
    EXPECT_FALSE(Enabled(cmd::kPrintPreview));
    // Opens a document window, the one thing that changes between the disabled and the enabled
    // checks.
    Route(cmd::kFileNew);
    EXPECT_TRUE(Enabled(cmd::kPrint));
    EXPECT_TRUE(Enabled(cmd::kPrintPreview));

    // Starting the application has already installed the commands; a second call must leave the
    // one object and add none.
    InstallPrinting(*app);
    EXPECT_EQ(app->findChildren<CPrintCommands*>().size(), 1);
}

}  // namespace
}  // namespace lum
