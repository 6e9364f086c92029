/*
 * Runs the whole program twice or more within a test to check that the open documents, their
 * windows and their places survive a restart. A test opens files, arranges the windows and closes
 * the program, then reads the saved LUM.INI and starts again to compare. ZOrder in the Settings
 * section lists record numbers bottom-most first, and each number picks the DocPath, TpltID,
 * Placement and Place keys of one window in the Desktop section. Other tests write a damaged or
 * partial profile by hand before the start.
 */
#include "frame/desktop_qt.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <unistd.h>
#include <algorithm>

#include "app/app_fixture.h"
#include "app/doc_manager.h"
#include "app/lum_frame.h"
#include "app/main_frame.h"
#include "frame/desktop_placement.h"
#include "frame/desktop_session.h"
#include "settings/options.h"
#include "settings/profile.h"
#include "support/view_place_print.h"
#include "text/lum_doc.h"
#include "text/recent_places.h"
#include "view/lum_view.h"

namespace lum::test {
namespace {

// Compared as a whole before and after a restart, so a lost path, rectangle or state fails the
// same check.
struct WindowShape {
    std::string path;
    QRect normal;
    Qt::WindowStates states;
    bool operator==(const WindowShape&) const = default;
};

class DesktopTest : public AppTest {
protected:
    DesktopTest() {
        a = MakeFile("a.c", "int a;\n");
        b = MakeFile("b.c", "int b;\n");
        c = MakeFile("c.c", "int c;\n");
    }

    // Ends the run the way the user does: the main window closes with its documents still
    // open, then the exit step writes the settings.
    void CloseProgram() {
        Frame().close();
        app->ExitInstance();
        // The program object must go before the next Start, which then has only the saved files to
        // work from.
        app.reset();
        ProcessEvents();
    }

    // Opening makes the new window the active one, which is how the frame is found. A failed open
    // is recorded with EXPECT because ASSERT cannot be used in a function that returns a value.
    CLumFrame* Open(const std::string& path, const QRect& rect) {
        EXPECT_NE(app->OpenDocumentFile(path), nullptr) << path;
        CLumFrame* frame = Frame().ActiveFrame();
        frame->setGeometry(rect);
        return frame;
    }

    // The document windows bottom-most first, each with its normal rectangle and state.
    std::vector<WindowShape> Shapes() {
        std::vector<WindowShape> shapes;
        for (QMdiSubWindow* window : Frame().MdiArea()->subWindowList(QMdiArea::StackingOrder)) {
            auto* frame = qobject_cast<CLumFrame*>(window);
            // The placement gives the normal rectangle even while the window is maximized or
            // minimized, when geometry() would give the current one. It holds edges, so width and
            // height are differences: 305 - 5 = 300.
            const WindowPlacement placement = PlacementOfSubWindow(*frame);
            shapes.push_back({frame->GetDocument().PathName(),
                              QRect(placement.left, placement.top, placement.right - placement.left,
                                    placement.bottom - placement.top),
                              frame->windowState()});
        }
        return shapes;
    }

    std::string ActivePath() {
        CLumDoc* doc = Frame().ActiveDocument();
        return doc ? doc->PathName() : std::string();
    }

    std::string Key(const std::string& section, const std::string& key) {
        Profile profile(dir.File("LUM.INI"));
        return profile.GetString(section, key, "<none>");
    }

    std::string a, b, c;
};

TEST_F(DesktopTest, DocumentsComeBackWithTheirPlacesAndStackingOrder) {
    ASSERT_TRUE(Start());
    Frame().setGeometry(40, 30, 900, 700);
    Open(a, QRect(5, 6, 300, 200));
    Open(b, QRect(50, 60, 320, 210));
    Open(c, QRect(100, 110, 340, 220));
    // b goes on top; a stays at the bottom.
    Frame().ActivateFrame(app->Documents().FramesOf(app->Documents().FindDocument(b)).front());
    ProcessEvents();
    // Taken after the events have run, so that the activation of b is already part of the stacking
    // order.
    const std::vector<WindowShape> before = Shapes();
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(before.back().path, b);
    CloseProgram();

    // Bottom-most first, and one record each.
    const std::vector<std::string> order = SplitZOrder(Key("Settings", "ZOrder"));
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(Key("Desktop", "DocPath" + order[0]), a);
    EXPECT_EQ(Key("Desktop", "DocPath" + order[1]), c);
    EXPECT_EQ(Key("Desktop", "DocPath" + order[2]), b);
    EXPECT_EQ(Key("Desktop", "TpltID" + order[2]), "3");
    // Left, top, right, bottom: a 300 x 200 window at (5, 6) ends at 305 and 206.
    EXPECT_EQ(Key("Desktop", "Placement" + order[0]), "0005 0006 0305 0206 0000 0000");
    EXPECT_EQ(Key("Settings", "SaveDesktop"), "1");
    EXPECT_EQ(Key("Settings", "MainFrame"), "0040 0030 0940 0730 0000 0000");

    ASSERT_TRUE(Start());
    ProcessEvents();
    EXPECT_EQ(Frame().geometry(), QRect(40, 30, 900, 700));
    EXPECT_EQ(Shapes(), before);
    EXPECT_EQ(ActivePath(), b);
    // A restore that works must not put up any message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DesktopTest, MaximisedAndMinimisedWindowsKeepTheirStateAndNormalRectangle) {
    ASSERT_TRUE(Start());
    Frame().setGeometry(20, 25, 700, 560);
    // The normal rectangle is set first; maximizing must keep it as the one to go back to.
    Frame().showMaximized();
    Open(a, QRect(10, 20, 300, 200));
    CLumFrame* minimised = Open(b, QRect(30, 40, 310, 210));
    minimised->showMinimized();
    CLumFrame* top = Open(c, QRect(60, 70, 320, 220));
    top->showMaximized();
    ProcessEvents();
    ASSERT_EQ(ActivePath(), c);
    const std::vector<WindowShape> before = Shapes();
    CloseProgram();

    const std::vector<std::string> order = SplitZOrder(Key("Settings", "ZOrder"));
    ASSERT_EQ(order.size(), 3u);
    // The maximized window is stored with its normal rectangle, 60 + 320 = 380 and 70 + 220 = 290,
    // and only the last flag says that it fills the area.
    EXPECT_EQ(Key("Desktop", "Placement" + order[2]), "0060 0070 0380 0290 0000 0001");
    EXPECT_EQ(Key("Settings", "MainFrame"), "0020 0025 0720 0585 0000 0001");
    // The test does not fix where the minimized window lands in the stacking order, so its record
    // is looked up by path.
    const auto minimisedKey =
        std::ranges::find_if(order, [&](const std::string& n) { return Key("Desktop", "DocPath" + n) == b; });
    ASSERT_NE(minimisedKey, order.end());
    EXPECT_EQ(Key("Desktop", "Placement" + *minimisedKey), "0030 0040 0340 0250 0001 0000");

    ASSERT_TRUE(Start());
    ProcessEvents();
    EXPECT_EQ(Shapes(), before);
    EXPECT_EQ(ActivePath(), c);
    EXPECT_TRUE(Frame().ActiveFrame()->isMaximized());
    EXPECT_TRUE(Frame().isMaximized());
    // Being maximized again is not enough: the rectangle to return to must have survived as well.
    EXPECT_EQ(Frame().normalGeometry(), QRect(20, 25, 700, 560));
}

TEST_F(DesktopTest, AWindowMinimisedFromMaximisedComesBackRestoringToMaximised) {
    ASSERT_TRUE(Start());
    Open(a, QRect(10, 20, 300, 200));
    CLumFrame* frame = Open(b, QRect(30, 40, 310, 210));
    // The order of these two calls matters: the window is minimized out of the maximized state, so
    // both flags have to be saved.
    frame->showMaximized();
    frame->showMinimized();
    ProcessEvents();
    CloseProgram();
    const std::vector<std::string> order = SplitZOrder(Key("Settings", "ZOrder"));
    const auto key =
        std::ranges::find_if(order, [&](const std::string& n) { return Key("Desktop", "DocPath" + n) == b; });
    ASSERT_NE(key, order.end());
    EXPECT_EQ(Key("Desktop", "Placement" + *key), "0030 0040 0340 0250 0001 0001");

    ASSERT_TRUE(Start());
    ProcessEvents();
    CLumFrame* restored = app->Documents().FramesOf(app->Documents().FindDocument(b)).front();
    EXPECT_TRUE(restored->isMinimized());
    // Qt shows the window as minimized only, so the pending return to maximized is checked through
    // the placement.
    EXPECT_EQ(PlacementOfSubWindow(*restored), (WindowPlacement{30, 40, 340, 250, true, true}));
}

TEST_F(DesktopTest, NothingIsRestoredWithTheFlagOffOrWithSlashD) {
    ASSERT_TRUE(Start());
    Open(a, QRect(10, 20, 300, 200));
    Open(b, QRect(30, 40, 300, 200));
    CloseProgram();
    // Kept so that the run with "/d" can be undone in the file below, whatever that run leaves
    // there.
    const std::string saved = ProfileText();

    // "/d" leaves the desktop alone this once.
    ASSERT_TRUE(Start({"/d"}));
    EXPECT_TRUE(Paths().empty());
    app.reset();
    // With the saved profile back in place, the next start must find both documents again, which
    // shows that "/d" did not depend on the records being absent.
    WriteProfile(saved);

    // Turning "Restore desktop" off: the exit writes the flag and an empty order.
    ASSERT_TRUE(Start());
    ASSERT_EQ(Paths().size(), 2u);
    // Set while the program runs, after the start has reopened both files, so that only the coming
    // exit is affected.
    g_options.m_restoreDesktop = false;
    CloseProgram();
    EXPECT_EQ(Key("Settings", "SaveDesktop"), "0");
    EXPECT_EQ(Key("Settings", "ZOrder"), "");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Paths().empty());
    app.reset();

    // A profile that says SaveDeskTop=0 but still holds an order reopens nothing either.
    WriteProfile("[Settings]\nSaveDeskTop=0\nZOrder=1\n[Desktop]\nDocPath1=" + a + "\nTpltID1=3\n");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Paths().empty());
}

TEST_F(DesktopTest, AVanishedFileIsSkippedAndTheOthersOpen) {
    ASSERT_TRUE(Start());
    Open(a, QRect(10, 20, 300, 200));
    Open(b, QRect(30, 40, 300, 200));
    Open(c, QRect(50, 60, 300, 200));
    CloseProgram();
    // Removed between the two runs: the record for b is still in the profile, but its path leads
    // nowhere.
    ASSERT_EQ(::unlink(b.c_str()), 0);

    ASSERT_TRUE(Start());
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, c}));
    EXPECT_EQ(ActivePath(), c);
    // One message for the one missing file, and none for the two that open.
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(DesktopTest, ADamagedDesktopSectionOpensWhatItCanAndNeverCrashes) {
    // The order leads to records 7 (a folder), 9 (c), 1 (a, named twice), 2 (an empty path), 3
    // (another template number), 4 (a template that is no number) and 5 (c again). The other items
    // have no record. Placement1 has its right edge left of its left edge, and Placement5 is too
    // short to be read.
    WriteProfile(
        "[Settings]\nSaveDeskTop=1\nZOrder=,x,,7,9,1,1,2,3,4,5,-1,99999999999999999999\n"
        "MainFrame=-900 -900 -800 -800 0000 0000 and more\n"
        "[Desktop]\n"
        "DocPath1=" +
        a +
        "\nTpltID1=3\nPlacement1=0010 0020 0005 0001 0000 0000\n"
        "DocPath2=\nTpltID2=3\n"
        "DocPath3=" +
        b +
        "\nTpltID3=4\n"
        "DocPath4=" +
        c +
        "\nTpltID4=abc\n"
        "DocPath5=" +
        c +
        "\nTpltID5=3\nPlacement5=12 34\n"
        "DocPath7=" +
        dir.Path() +
        "\nTpltID7=3\n"
        "DocPath9=" +
        c + "\nTpltID9=3\nPlacement9=99999999999999999999999999999\n");
    ASSERT_TRUE(Start());
    ProcessEvents();
    // The main window stays on the screen.
    EXPECT_NE(QGuiApplication::screenAt(Frame().geometry().center()), nullptr);
    // c (twice: two windows of the same document) and a; the folder is refused.
    std::vector<std::string> paths = Paths();
    std::ranges::sort(paths);
    EXPECT_EQ(paths, (std::vector<std::string>{a, c}));
    // Records 9, 1 and 5 give one window each. The second mention of 1 adds none.
    EXPECT_EQ(Frame().Frames().size(), 3u);
    // Record 5 is the last in the order that can be opened, so its window ends up on top.
    EXPECT_EQ(ActivePath(), c);
}

TEST_F(DesktopTest, AnUntitledDocumentLeavesAnEmptyItem) {
    ASSERT_TRUE(Start());
    Open(a, QRect(10, 20, 300, 200));
    // The new document has no path, so it gets no record, but its place in the stacking order
    // still shows as an empty item after the comma.
    app->NewDocument();
    CloseProgram();
    const std::string zorder = Key("Settings", "ZOrder");
    EXPECT_EQ(std::ranges::count(zorder, ','), 1);
    // Splitting drops the empty item, so only the record of a is left to reopen.
    EXPECT_EQ(SplitZOrder(zorder).size(), 1u);

    ASSERT_TRUE(Start());
    EXPECT_EQ(Paths(), std::vector<std::string>{a});
}

// Builds a text with one numbered declaration per line, "int v1 = 1;" first, so that a caret or
// bookmark far down has a line to stand on.
std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    return text;
}

CLumView& ActiveViewOf(CMainFrame& frame) {
    CLumView* view = frame.ActiveFrame()->ActiveView();
    EXPECT_NE(view, nullptr);
    return *view;
}

TEST_F(DesktopTest, CaretsTopLinesAndBookmarksComeBackAfterARestart) {
    const std::string d = MakeFile("d.c", NumberedLines(90));
    ASSERT_TRUE(Start());
    Frame().setGeometry(40, 30, 900, 700);
    Open(a, QRect(5, 6, 300, 200));
    ActiveViewOf(Frame()).GoToPlace({1, 5, 1, {1}});
    Open(d, QRect(50, 60, 600, 400));
    ProcessEvents();
    const ViewPlace place{60, 7, 52, {3, 60, 88}};
    ActiveViewOf(Frame()).GoToPlace(place);
    // Makes sure the view really took this place; otherwise the comparison after the restart would
    // fail for a reason unrelated to saving.
    ASSERT_EQ(ActiveViewOf(Frame()).Place(), place);
    CloseProgram();
    const std::vector<std::string> order = SplitZOrder(Key("Settings", "ZOrder"));
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(Key("Desktop", "Place" + order[0]), "1 5 1 1");
    // The numbers are parted by spaces and the bookmarks by commas. d.c was opened last, so it is
    // on top and its record is the last in the order.
    EXPECT_EQ(Key("Desktop", "Place" + order[1]), "60 7 52 3,60,88");
    // Only the desktop brings them back: the places of closed files are forgotten.
    ::unlink(RecentPlaces::DefaultPath().c_str());

    ASSERT_TRUE(Start());
    ProcessEvents();
    ASSERT_EQ(ActivePath(), d);
    EXPECT_EQ(ActiveViewOf(Frame()).Place(), place);
    EXPECT_EQ(ActiveViewOf(Frame()).CaretLine(), 60);
    // This window is not the active one, so its view is reached through its document. Places must
    // come back for windows in the background too.
    const CLumDoc* first = app->Documents().FindDocument(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(app->Documents().FramesOf(first).front()->ActiveView()->Place(), (ViewPlace{1, 5, 1, {1}}));
}

TEST_F(DesktopTest, ARecordWithoutAPlaceOrWithADamagedOneOpensAtTheStart) {
    // Record 1 has no Place key, and the one of record 2 breaks off at "x". Neither has a
    // Placement, which must not stop the files from opening.
    WriteProfile("[Settings]\nSaveDesktop=1\nZOrder=1,2\n[Desktop]\nDocPath1=" + a + "\nTpltID1=3\nDocPath2=" + b +
                 "\nTpltID2=3\nPlace2=12 x 1\n");
    ASSERT_TRUE(Start());
    ProcessEvents();
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, b}));
    // The leading 12 is not used by itself: a place that cannot be read in full counts as none.
    EXPECT_EQ(ActiveViewOf(Frame()).Place(), ViewPlace{});
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace lum::test
