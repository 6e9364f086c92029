// The commands a person reaches through the Window, View and File menus with several
// documents open: the Window menu's list of windows, Save all, Cascade, Arrange icons, the
// status bar's toggle, Print Setup and the About box.
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>

#include <unistd.h>

#include "app/about_dialog.h"
#include "app/doc_manager.h"
#include "app/lum_frame.h"
#include "app/main_frame.h"
#include "app_fixture.h"
#include "resources/command_ids.h"
#include "text/lum_doc.h"

namespace lum::test {
namespace {

using namespace cmd;

// Each test starts the program through StartWith or Start, sends commands through Route and reads
// the outcome from the main frame, the documents, or the messages and save requests that the base
// fixture records.
class WindowCommandsTest : public AppTest {
protected:
    // The title is compared as stored, mnemonic ampersand included, so callers must ask for
    // "&Window" and not "Window". Null means that no popup has that title.
    QMenu* Popup(const QString& title) {
        for (QMenu* menu : Frame().MenuBarPopups())
            if (menu->title() == title)
                return menu;
        return nullptr;
    }
    // The Window menu as it opens: its list of windows, after the last separator.
    std::vector<QAction*> WindowList() {
        QMenu* window = Popup("&Window");
        if (!window)
            return {};
        // The menu is never popped up here, so the signal that would announce its opening is sent
        // by hand. Without it the actions would be those of an earlier opening.
        Q_EMIT window->aboutToShow();
        std::vector<QAction*> items;
        for (QAction* action : window->actions()) {
            // Each separator throws away what was gathered before it, so only the visible actions
            // behind the last one are returned. Visibility is not asked of the separators
            // themselves.
            if (action->isSeparator())
                items.clear();
            else if (action->isVisible())
                items.push_back(action);
        }
        return items;
    }
    static QStringList Texts(const std::vector<QAction*>& items) {
        QStringList texts;
        for (QAction* item : items)
            texts << item->text();
        return texts;
    }
    static std::vector<bool> Checks(const std::vector<QAction*>& items) {
        std::vector<bool> checks;
        for (QAction* item : items)
            checks.push_back(item->isChecked());
        return checks;
    }
    // Runs the command while a modal dialog it opens is handed to look; look closes it.
    template <typename Dialog>
    bool RouteWithDialog(int id, const std::function<void(Dialog&)>& look) {
        // Stays false when no modal dialog of the wanted type is up as the timer fires. Callers
        // must check the result, because the expectations inside look have not run then.
        bool seen = false;
        // The timer has to be queued before Route: a modal dialog keeps Route from returning and
        // runs its own event loop, and it is in that loop that the timer fires and look can work
        // the dialog.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            look(*dialog);
        });
        Route(id);
        return seen;
    }
    // The viewport's rectangle, starting at (0, 0), is what the geometry of the document windows
    // is measured in.
    QRect Area() { return Frame().MdiArea()->viewport()->rect(); }
    // Starts the program on a file for each name, holding its first letter and a line
    // feed, in a main window of 900 by 700 pixels; files holds their paths.
    void StartWith(const std::vector<std::string>& names) {
        // A file named "b&c.txt" holds "b\n". The ASSERT below leaves only this function, which is
        // why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        for (const std::string& name : names)
            files.push_back(MakeFile(name, name.substr(0, 1) + "\n"));
        ASSERT_TRUE(Start(files));
        // A fixed size keeps the room for document windows independent of any default size of the
        // main window.
        Frame().resize(900, 700);
        ProcessEvents();
    }

    // In the order of the names given to StartWith, so files[2] is the path of the third name.
    std::vector<std::string> files;
};

TEST_F(WindowCommandsTest, TheWindowListNamesEveryWindowTicksTheActiveOneAndActivatesTheChosen) {
    ASSERT_NO_FATAL_FAILURE(StartWith({"a.c", "b&c.txt", "c.h"}));
    const std::string a = files[0];
    const std::string c = files[2];
    std::vector<QAction*> items = WindowList();
    // Qt takes a single ampersand in an action's text as the mark of a mnemonic. The one before
    // the number is meant so, while the one in the file name must be doubled to be shown: b&c.txt
    // appears as b&&c.txt.
    EXPECT_EQ(Texts(items),
              (QStringList{QString::fromStdString("&1 " + a), QString::fromStdString("&2 " + dir.File("b&&c.txt")),
                           QString::fromStdString("&3 " + c)}));
    EXPECT_EQ(Checks(items), (std::vector<bool>{false, false, true})) << "the last one opened is active";

    items[0]->trigger();
    ProcessEvents();
    EXPECT_EQ(Frame().ActiveDocument()->PathName(), a);
    // The actions are fetched again because opening the menu rebuilds the list, so the earlier
    // pointers must not be used after this.
    items = WindowList();
    EXPECT_EQ(items.size(), 3u) << "the list is made anew, not added to";
    EXPECT_EQ(Checks(items), (std::vector<bool>{true, false, false}));

    // a.c was made active above, so the new window is a second view of that document. It comes
    // fourth in the list, with ":2" behind the path.
    Route(kWindowNew);
    ProcessEvents();
    EXPECT_EQ(Texts(WindowList()).back(), QString::fromStdString("&4 " + a + ":2")) << "a second window of a.c";
    app->Documents().CloseAllDocuments(false);
    ProcessEvents();
    EXPECT_TRUE(WindowList().empty());
}

// Eleven files are two more than the list takes. The entries are the first nine opened, f1.c to
// f9.c, so the active window, f11.c, is not among them.
TEST_F(WindowCommandsTest, TheWindowListStopsAtNine) {
    std::vector<std::string> names;
    for (int i = 1; i <= 11; ++i)
        names.push_back("f" + std::to_string(i) + ".c");
    ASSERT_NO_FATAL_FAILURE(StartWith(names));
    const QStringList texts = Texts(WindowList());
    ASSERT_EQ(texts.size(), 9);
    EXPECT_EQ(texts.front(), QString::fromStdString("&1 " + files[0]));
    EXPECT_EQ(texts.back(), QString::fromStdString("&9 " + files[8]));
}

TEST_F(WindowCommandsTest, SaveAllWritesEveryModifiedDocumentWithAPathAndGoesOnPastAFailure) {
    ASSERT_NO_FATAL_FAILURE(StartWith({"a.c", "b.c", "c.c"}));
    const std::string a = files[0];
    const std::string b = files[1];
    const std::string c = files[2];
    // Adds a fourth document that has no path. It becomes docs[3], behind the three files in the
    // order they were opened.
    Route(kFileNew);
    std::vector<CLumDoc*> docs = app->Documents().Documents();
    ASSERT_EQ(docs.size(), 4u);
    // The last argument is the length of the text. Three documents are now modified: the one that
    // will fail, one behind it that can be saved, and the one without a path.
    docs[0]->InsertString(0, "1", 1);
    docs[2]->InsertString(0, "3", 1);
    docs[3]->InsertString(0, "untitled", 8);
    // b is left alone, and another program has changed its file since; a cannot be
    // written any more: its folder went away.
    WriteFileBytes(b, "b as another program left it\n");
    ::unlink(a.c_str());
    // The folder exists while the document is given its path and is removed right after, so it is
    // the save that meets the missing folder.
    const std::string gone = dir.File("gone");
    ::mkdir(gone.c_str(), 0700);
    docs[0]->SetPathName(gone + "/a.c");
    ::rmdir(gone.c_str());

    Route(kSaveAll);
    // One message for three modified documents: only a's save fails, and neither b nor the
    // untitled document is reported.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              gone + "/a.c\nCannot find the folder of this file.\nPlease verify that the correct path is given.");
    // A failed save must leave the document marked as modified, or its text could later be dropped
    // without a question.
    EXPECT_TRUE(docs[0]->IsModified());
    EXPECT_EQ(ReadFileBytes(b), "b as another program left it\n") << "an unmodified document is not written";
    // c comes behind the failing document, so finding "3" in front of its old "c\n" shows that the
    // command went on after the failure.
    EXPECT_EQ(ReadFileBytes(c), "3c\n");
    EXPECT_FALSE(docs[2]->IsModified());
    EXPECT_TRUE(docs[3]->IsModified()) << "a document without a path is passed over";
    EXPECT_TRUE(chooser.saveRequests.empty()) << "Save all asks for no names";
}

TEST_F(WindowCommandsTest, CascadeStacksTheWindowsDownAndToTheRight) {
    ASSERT_NO_FATAL_FAILURE(StartWith({"a.c", "b.c", "c.c"}));
    // Tiling first gives the windows other places and sizes, so the layout checked below has to
    // come from Cascade itself.
    Route(kTileVertical);
    Route(kCascade);
    ProcessEvents();
    std::vector<QRect> places;
    for (CLumFrame* frame : Frame().Frames())
        places.push_back(frame->geometry());
    ASSERT_EQ(places.size(), 3u);
    // The order of Frames() need not be the order of the cascade, so the windows are sorted from
    // top to bottom before neighbours are compared.
    std::sort(places.begin(), places.end(), [](const QRect& l, const QRect& r) { return l.y() < r.y(); });
    // The size of the step is left open; it only has to be positive both ways and the same twice.
    // With a step of (20, 25) the corners would be (0, 0), (20, 25) and (40, 50).
    const QPoint step = places[1].topLeft() - places[0].topLeft();
    EXPECT_GT(step.x(), 0);
    EXPECT_GT(step.y(), 0);
    EXPECT_EQ(places[2].topLeft() - places[1].topLeft(), step);
    EXPECT_EQ(places[0].topLeft(), QPoint(0, 0));
    EXPECT_EQ(places[0].size(), places[2].size());
}

// Closing the maximised window, by File Close or by its own close button, shows the window
// that comes next maximised too; a window closed behind it leaves it as it is.
TEST_F(WindowCommandsTest, ClosingAMaximisedWindowKeepsTheNextOneMaximised) {
    // Four windows for three closes, so that after each one a window is left to be looked at.
    ASSERT_NO_FATAL_FAILURE(StartWith({"a.c", "b.c", "c.c", "d.c"}));
    Frame().ActiveFrame()->showMaximized();
    ProcessEvents();
    // The first two ways close the active window, by command and by the window itself. The third
    // closes the document of the first frame in the list.
    const std::function<void()> closes[] = {
        [&] { Route(kFileClose); },
        [&] { Frame().ActiveFrame()->close(); },
        [&] { app->Documents().CloseDocument(&Frame().Frames().front()->GetDocument()); },
    };
    for (const std::function<void()>& close : closes) {
        CLumFrame* before = Frame().ActiveFrame();
        ASSERT_NE(before, nullptr);
        // Each round relies on the one before having left a maximised window, so a lost state
        // stops the test here.
        ASSERT_TRUE(before->isMaximized());
        const std::size_t count = Frame().Frames().size();
        close();
        // A window may leave the list only once later events have run, so the loop waits for the
        // count to drop. The further round of events lets the next window take its final state and
        // size.
        ProcessEventsUntil([&] { return Frame().Frames().size() < count; });
        ProcessEvents();
        ASSERT_EQ(Frame().Frames().size(), count - 1);
        CLumFrame* next = Frame().ActiveFrame();
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(next->isMaximized()) << count << " windows before";
        // The maximised flag alone could be set on a window still at its normal size, so its size
        // is compared with the whole area too.
        EXPECT_EQ(next->geometry().size(), Area().size()) << count << " windows before";
    }
}

TEST_F(WindowCommandsTest, ArrangeIconsLinesTheMinimisedWindowsUpAlongTheBottom) {
    ASSERT_NO_FATAL_FAILURE(StartWith({"a.c", "b.c", "c.c"}));
    std::vector<CLumFrame*> frames = Frame().Frames();
    ASSERT_EQ(frames.size(), 3u);
    frames[0]->showMinimized();
    frames[2]->showMinimized();
    // Both minimised windows are moved off the bottom, and frames[0] is put to the right of
    // frames[2], so neither stands where the command should place it.
    frames[0]->move(300, 20);
    frames[2]->move(40, 200);
    const QRect open = frames[1]->geometry();
    Route(kArrangeIcons);
    const QRect first = frames[0]->geometry();
    const QRect second = frames[2]->geometry();
    // In an area 600 high, an icon 30 high would stand at y 570.
    EXPECT_EQ(first.topLeft(), QPoint(0, Area().height() - first.height()));
    // The icons follow the order of the frames, not their former places: frames[0] stood at x 300
    // and frames[2] at x 40, yet frames[0] comes first and the other starts where it ends.
    EXPECT_EQ(second.topLeft(), QPoint(first.width(), Area().height() - second.height()));
    EXPECT_EQ(frames[1]->geometry(), open) << "a window that is not minimised stays";
}

TEST_F(WindowCommandsTest, TheStatusBarToggleHidesAndShowsItWithItsCheckMark) {
    ASSERT_TRUE(Start({}));
    QAction* item = Frame().Action(kViewStatusBar);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "&Status Bar");
    // The check mark is brought up to date here, so this call comes before each look at it.
    Frame().UpdateCommandUi();
    EXPECT_TRUE(item->isChecked());
    // isHidden tells whether the bar itself was hidden, while isVisible would also depend on the
    // main window being shown.
    EXPECT_FALSE(Frame().statusBar()->isHidden());
    Route(kViewStatusBar);
    Frame().UpdateCommandUi();
    EXPECT_TRUE(Frame().statusBar()->isHidden());
    EXPECT_FALSE(item->isChecked());
    Route(kViewStatusBar);
    Frame().UpdateCommandUi();
    EXPECT_FALSE(Frame().statusBar()->isHidden());
    EXPECT_TRUE(item->isChecked());
}

TEST_F(WindowCommandsTest, PrintSetupChangesThePrinterThatPrintingUses) {
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(Frame().Action(kPrintSetup)->text(), "P&rint Setup...");
    QPrinter& printer = app->Printer();
    // A known start, so that Landscape further down can only come from the dialog.
    printer.setPageOrientation(QPageLayout::Portrait);
    const bool seen = RouteWithDialog<QPageSetupDialog>(kPrintSetup, [&](QPageSetupDialog& dialog) {
        EXPECT_EQ(dialog.printer(), &printer);
        // The radio buttons belong to Qt's own dialog and are found by their object names, so this
        // depends on how Qt builds that dialog.
        auto* landscape = dialog.findChild<QRadioButton*>("landscape");
        ASSERT_NE(landscape, nullptr);
        landscape->click();
        dialog.accept();
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(app->Printer().pageLayout().orientation(), QPageLayout::Landscape);

    // The printer is at Landscape now. Portrait is chosen and then rejected, so an orientation
    // still at Landscape shows that the choice was dropped.
    const bool cancelled = RouteWithDialog<QPageSetupDialog>(kPrintSetup, [](QPageSetupDialog& dialog) {
        dialog.findChild<QRadioButton*>("portrait")->click();
        dialog.reject();
    });
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(app->Printer().pageLayout().orientation(), QPageLayout::Landscape) << "Cancel changes nothing";
}

TEST_F(WindowCommandsTest, AboutShowsTheProgramsNameVersionAndBuildUntilOk) {
    ASSERT_TRUE(Start({}));
    const bool seen = RouteWithDialog<CAboutDialog>(kAbout, [&](CAboutDialog& about) {
        EXPECT_EQ(about.windowTitle(), "About TALO EDIT");
        EXPECT_EQ(about.parentWidget(), &Frame());
        QStringList lines;
        // The labels are gathered without regard to order or layout, and empty ones are left out,
        // so the box may be rearranged without breaking the test.
        for (QLabel* label : about.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                lines << label->text();
        EXPECT_TRUE(lines.contains("TALO EDIT Version 2.0")) << lines.join("|").toStdString();
        EXPECT_TRUE(std::ranges::any_of(lines, [](const QString& line) { return line.startsWith("Built "); }))
            << lines.join("|").toStdString();
        QPushButton* ok = nullptr;
        // The ampersand is removed before comparing, because a button's text may carry a mnemonic,
        // as in "&OK".
        for (QPushButton* button : about.findChildren<QPushButton*>())
            if (button->text().remove('&') == "OK")
                ok = button;
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "OK closed the box";
}

}  // namespace
}  // namespace lum::test
