// Every menu and every dialog of the program can be worked from the keyboard: each item and
// control has its letter, and no two shown together share one.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app/about_dialog.h"
#include "app/document_properties.h"
#include "app/main_frame.h"
#include "app_fixture.h"
#include "frame/tips_dialog.h"
#include "options/add_extension_dialog.h"
#include "options/options_sheet.h"
#include "outline_help/help_choice_dialog.h"
#include "outline_help/help_index_window.h"
#include "resources/command_ids.h"
#include "search/file_search_dialog.h"
#include "search/find_dialog.h"
#include "search/search_results_window.h"
#include "settings/profile.h"
#include "support/access_keys.h"
#include "text/lum_doc.h"
#include "tools/edit_workset_dialog.h"
#include "tools/tools_menu.h"
#include "view/context_menu_items.h"
#include "view/goto_line_dialog.h"
#include "view/lum_view.h"
#include "view/reformat_dialog.h"

namespace lum::test {
namespace {

using namespace cmd;

// Gives an empty string when there are no faults, so a comparison with "" passes then and
// otherwise prints each fault on its own line.
std::string Joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults)
        text += "\n  " + fault;
    return text;
}

class AccessKeysTest : public AppTest {
protected:
    // Runs start, which opens a modal dialog; checks the dialog and closes it.
    void CheckModal(const char* what, const std::function<void()>& start) {
        // A modal dialog keeps start from returning, so the checks run from a timer inside the
        // dialog's own event loop. The timer has to be started before start is called.
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || seen)
                return;
            // Set before the checks, so later ticks leave the dialog alone, even if a check runs
            // events itself.
            seen = true;
            EXPECT_EQ(Joined(DialogAccessKeyFaults(*dialog)), "") << what;
            if (auto* sheet = qobject_cast<COpProperties*>(dialog))
                CheckPages(*sheet);
            // Closing the dialog is what lets start return; without it the test would hang here.
            if (auto* modal = qobject_cast<QDialog*>(dialog))
                modal->reject();
        });
        poll.start(10);
        start();
        // When start opens nothing it returns at once, and the timer may never have fired.
        EXPECT_TRUE(seen) << what << " showed no dialog";
    }
    void CheckPages(COpProperties& sheet) {
        for (int i = 0; i < sheet.Tabs()->count(); ++i) {
            // Brings each page to the front before the check, so its controls are judged together
            // with those the sheet shows around the pages.
            sheet.Tabs()->setCurrentIndex(i);
            EXPECT_EQ(Joined(DialogAccessKeyFaults(sheet)), "") << sheet.Tabs()->tabText(i).toStdString();
        }
    }
    void CheckMenuBar(const char* what) {
        for (QMenu* popup : Frame().MenuBarPopups()) {
            Q_EMIT popup->aboutToShow();  // the Tools and Window menus fill themselves here
            EXPECT_EQ(Joined(MenuAccessKeyFaults(*popup)), "") << what << " " << popup->title().toStdString();
        }
        // A throwaway menu takes the popups as submenus, so that their titles can be checked
        // against each other like items. QMenu::addMenu takes no ownership, so the frame's popups
        // outlive it.
        QMenu bar;
        for (QMenu* popup : Frame().MenuBarPopups())
            bar.addMenu(popup);
        std::vector<std::string> faults = MenuAccessKeyFaults(bar);
        // Keeps the faults whose text contains "share" and drops the other kinds, as only clashes
        // between titles matter here.
        std::erase_if(faults, [](const std::string& f) { return f.find("share") == std::string::npos; });
        EXPECT_EQ(Joined(faults), "") << what << " menu bar";
    }
};

TEST_F(AccessKeysTest, NoTwoItemsOfOneMenuShareALetter) {
    // The profile is written before Start and gives the tools an entry of their own, whose letter
    // M then takes part in the check.
    WriteProfile("[Tools]\nTool1=&Make;make;;1;0;0\n");
    ASSERT_TRUE(Start({}));
    CheckMenuBar("without documents");
    Route(kFileNew);
    Route(kFileNew);
    // The second look comes after two new documents, as popups that fill themselves on aboutToShow
    // can hold other items by then.
    CheckMenuBar("with documents");
}

TEST_F(AccessKeysTest, TheViewsContextMenusGiveEachItemItsOwnLetter) {
    for (bool selection : {false, true}) {
        QMenu menu;
        for (const ContextMenuItem& item : ContextMenuItems(selection)) {
            // An id of 0 stands for a separator, which has no text and needs no letter.
            if (item.id == 0)
                menu.addSeparator();
            else
                menu.addAction(QString::fromUtf8(item.text));
        }
        EXPECT_EQ(Joined(MenuAccessKeyFaults(menu)), "") << (selection ? "with" : "without") << " a selection";
    }
}

TEST_F(AccessKeysTest, EveryDialogReachesEachControlByItsOwnLetter) {
    ASSERT_TRUE(Start({}));
    CheckModal("About", [&] { Route(kAbout); });
    for (int page : {kOptionsSettings, kOptionsColors})
        CheckModal("Options", [&] { Route(page); });

    const std::string path = MakeFile("a.c", "int a;\nint b;\n");
    // Opened before the commands below, which are routed with this document in place.
    app->OpenDocumentFile(path);
    CheckModal("Properties", [&] { Route(kProperties); });
    CheckModal("Goto line", [&] { Route(kGotoLine); });
    CheckModal("Find in files", [&] { Route(kFindInFiles); });
    CheckModal("Parameters", [&] { AskToolArguments(&Frame()); });
    // Built and run directly instead of through a command; exec blocks like the routed dialogs, so
    // CheckModal still fits.
    CheckModal("Reformat", [&] {
        CReformatDialog dialog(&Frame());
        dialog.exec();
    });

    for (bool replace : {false, true}) {
        // Shown with show, which returns at once, so the check can follow directly without
        // CheckModal's timer.
        CFindDialog find(replace, CodePage::Ansi, &Frame());
        find.show();
        EXPECT_EQ(Joined(DialogAccessKeyFaults(find)), "") << (replace ? "Replace" : "Find");
    }
    // Holds functions instead of dialogs, so each one is built at its turn in the loop below and
    // destroyed before the next appears.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> dialogs = {
        {"Edit workset", [] { return std::make_unique<CEditWorksetDialog>(""); }},
        {"Search results", [] { return std::make_unique<CSearchResults>(); }},
        {"Help choice",
         [] {
             return std::make_unique<CHelpChoice>("printf", std::vector<std::string>{"C", "Win"}, nullptr);
         }},
        {"Help index",
         [] {
             return std::make_unique<CHelpIndexWindow>("c.hlp", "C", "printf", std::vector<std::string>{"printf"},
                                                       nullptr);
         }},
        {"Add extension",
         [] {
             // The last member is a callback that gives no value; the check does not press
             // anything that would need one.
             AddExtensionRequest request{"Add Outliner DLL", "&Outliner:", 255,
                                         [] { return std::optional<std::string>(); }};
             return std::make_unique<CAddExtensionDialog>(request, nullptr);
         }},
        {"Tips", [this] { return std::make_unique<CTipsDialog>(app->AppProfile(), dir.File("none.tip")); }},
    };
    for (const auto& [what, make] : dialogs) {
        std::unique_ptr<QWidget> dialog = make();
        dialog->show();
        EXPECT_EQ(Joined(DialogAccessKeyFaults(*dialog)), "") << what;
    }
}

TEST_F(AccessKeysTest, AModelessDialogWithTheFocusTakesItsOwnLettersBeforeTheMenuBar) {
    ASSERT_TRUE(Start({}));
    app->OpenDocumentFile(MakeFile("a.c", "word words\nword\n"));
    Frame().show();
    // Runs once for Find and once for Replace; the pass value is printed with the first
    // expectation to tell them apart.
    for (bool replace : {false, true}) {
        Route(replace ? kReplace : kFind);
        ASSERT_NE(g_pFindDialog, nullptr);
        CFindDialog& dialog = *g_pFindDialog;
        dialog.activateWindow();
        // Key events reach shortcuts only in an active window, so the test stops here if the
        // dialog does not become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* findWhat = dialog.findChild<QLineEdit*>("findWhat");
        findWhat->setFocus();
        findWhat->setText("word");
        // Lives for one pass and is captured by reference, so the dialog must be gone before the
        // pass ends.
        int notices = 0;
        QObject::connect(dialog.findChild<QPushButton*>("findNext"), &QPushButton::clicked, [&] { ++notices; });

        // The dialog may start with the options of the last search.
        auto* wholeWord = dialog.findChild<QCheckBox*>("wholeWord");
        // The state before the key is remembered, so the test asks for a change and not for a
        // fixed value.
        const bool wasWholeWord = wholeWord->isChecked();
        const bool wasRegex = dialog.m_bRegex;

        QTest::keyClick(findWhat, Qt::Key_W, Qt::AltModifier);
        EXPECT_NE(wholeWord->isChecked(), wasWholeWord) << replace;
        // Sent to whichever widget holds the focus by now, since the key before may have moved it
        // away from the field.
        QTest::keyClick(dialog.focusWidget(), Qt::Key_X, Qt::AltModifier);
        EXPECT_NE(dialog.m_bRegex, wasRegex) << "the box of the regular expression has its letter too";
        EXPECT_EQ(findWhat->text(), "word") << "the letters do not land in the field";
        // The reference may be used only while this dialog is still the open one.
        if (g_pFindDialog == &dialog) {
            QTest::keyClick(dialog.focusWidget(), Qt::Key_F, Qt::AltModifier);
            EXPECT_EQ(notices, 1) << "Alt+F presses Find Next";
        }
        EXPECT_EQ(Frame().menuBar()->activeAction(), nullptr) << "no menu of the main window opened";
        CFindDialog::CloseOpen();
        // A plain processing of events may skip deferred deletions, so they are sent explicitly; a
        // dialog given to deleteLater is then gone before the next pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
}  // namespace lum::test
