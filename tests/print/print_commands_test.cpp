// The Print and Print Preview commands of a started program, printing to PDF.

#include "print/print_commands.h"

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QPrinter>
#include <QToolBar>
#include <filesystem>

#include "app/app_fixture.h"
#include "app/main_frame.h"
#include "frame/doc_tab_bar.h"
#include "pdf_text.h"
#include "resources/command_ids.h"
#include "view/lum_view.h"

namespace lum {
namespace {

// Starts the program through AppTest and replaces the dialogs of CPrintCommands by functions of
// the test, which send the output to the file pdf. A test then reads that file back to see what
// was printed.
class PrintCommandsTest : public test::AppTest {
protected:
    // The commands object is looked up as a child of the application, so this works only after
    // Start and gives null when there is none.
    CPrintCommands* Commands() { return app->findChild<CPrintCommands*>(); }

    void PrintToPdf(QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
    }

    // Sends an update request for the command along the frame's router and reports the state the
    // handlers left in it.
    bool Enabled(int id) {
        CCmdUI state;
        state.id = id;
        Frame().Router().RouteUpdate(state);
        return state.enabled;
    }

    // dir belongs to the base class and so exists before this initializer uses it.
    std::string pdf = dir.File("printed.pdf");
    const std::string code = "int main(void)\n{\n    return 0;\n}\n";
};

TEST_F(PrintCommandsTest, PrintOffersTheSelectionAndPrintsWhatTheDialogChose) {
    const std::string path = MakeFile("demo.c", code);
    ASSERT_TRUE(Start({path}));
    ASSERT_NE(Commands(), nullptr);
    std::vector<bool> offered;
    bool accept = true;
    // Takes the place of the print dialog. accept is captured by reference, so setting it to false
    // further down makes this same function act as a cancelled dialog.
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
    // The second print went to the same file, so the text read now is that of the selection alone.
    text = test::PdfText(pdf);
    EXPECT_NE(text.find("return 0;"), std::string::npos);
    EXPECT_EQ(text.find("int main"), std::string::npos);
    EXPECT_EQ(offered, (std::vector<bool>{false, true}));

    // Cancelling the dialog prints nothing.
    std::filesystem::remove(pdf);
    // The file of the earlier print was removed first, as it would otherwise still be there. The
    // command counts as handled even though nothing is printed.
    accept = false;
    EXPECT_TRUE(Route(cmd::kPrint));
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrintCommandsTest, ShellPrintPrintsTheWholeDocumentWithoutAsking) {
    const std::string path = MakeFile("demo.c", code);
    ASSERT_TRUE(Start({}));
    bool asked = false;
    // The assignment is also the return value, so a dialog that did come up would be accepted and
    // show in asked alone.
    Commands()->m_choosePrinter = [&](QPrinter&, bool, QWidget*) { return asked = true; };
    PrintToPdf(app->Printer());
    // A Selection range left in the application's printer must not narrow a shell print.
    app->Printer().setPrintRange(QPrinter::Selection);
    // The program was started without a file, so the document has to come from the path inside the
    // command.
    EXPECT_TRUE(app->OnDDECommand("print(" + path + ")"));
    EXPECT_FALSE(asked);
    const std::string text = test::PdfText(pdf);
    EXPECT_NE(text.find("int main(void)"), std::string::npos) << text;
    EXPECT_NE(text.find("return 0;"), std::string::npos);
}

// The preview has the window to itself: the second toolbar, the document tab bar and the
// file-open window go while it is up and come back after it; the first toolbar stays.
TEST_F(PrintCommandsTest, PreviewHidesTheSideBarsWhileItIsUp) {
    ASSERT_TRUE(Start({MakeFile("demo.c", code)}));
    // isVisible is true only when the parents are shown too, so the frame must be up before the
    // bars are checked.
    Frame().show();
    QToolBar* toolbar = Frame().SecondToolbar();
    ASSERT_NE(toolbar, nullptr);
    auto* tabBar = Frame().findChild<CDocTabBar*>();
    ASSERT_NE(tabBar, nullptr);
    auto* fileWindow = Frame().findChild<QDockWidget*>();
    ASSERT_NE(fileWindow, nullptr);
    const std::vector<QWidget*> bars = {toolbar, tabBar, fileWindow};
    for (QWidget* bar : bars) {
        bar->show();
        ASSERT_TRUE(bar->isVisible()) << bar->metaObject()->className();
    }
    std::vector<bool> visibleDuringPreview;
    bool firstToolbarShown = false;
    // Visibility has to be noted in here, while the preview is up, because the bars are back once
    // Route returns. Calling paint does what a preview would do to draw its pages, here into the
    // PDF.
    Commands()->m_showPreview = [&](QPrinter& printer, QWidget*, const std::function<void(QPrinter&)>& paint) {
        for (QWidget* bar : bars) visibleDuringPreview.push_back(bar->isVisible());
        firstToolbarShown = Frame().FirstToolbar()->isVisible();
        PrintToPdf(printer);
        paint(printer);
    };
    EXPECT_TRUE(Route(cmd::kPrintPreview));
    EXPECT_EQ(visibleDuringPreview, (std::vector<bool>{false, false, false})) << "toolbar, tab bar, file-open window";
    EXPECT_TRUE(firstToolbarShown);
    for (QWidget* bar : bars) EXPECT_TRUE(bar->isVisible()) << bar->metaObject()->className() << " came back";
    // The list of hidden widgets must be empty again, or a later preview would start with widgets
    // left over from this one.
    EXPECT_TRUE(Commands()->HiddenForPreview().empty());
    EXPECT_NE(test::PdfText(pdf).find("return 0;"), std::string::npos);
}

TEST_F(PrintCommandsTest, EnabledOnlyWithADocumentWindowAndInstalledOnce) {
    ASSERT_TRUE(Start({}));
    EXPECT_FALSE(Enabled(cmd::kPrint));
    EXPECT_FALSE(Enabled(cmd::kPrintPreview));
    // A new, empty document is enough to enable both commands.
    Route(cmd::kFileNew);
    EXPECT_TRUE(Enabled(cmd::kPrint));
    EXPECT_TRUE(Enabled(cmd::kPrintPreview));

    // Starting the program has already installed the commands; a second call must not add another
    // object.
    InstallPrinting(*app);
    EXPECT_EQ(app->findChildren<CPrintCommands*>().size(), 1);
}

}  // namespace
}  // namespace lum
