/*
 * Drives the document tab bar inside the running program and checks that three things stay in
 * step: the sorted tabs, the selected tab and the active document window. Activating a window
 * selects its tab, while clicking a tab or routing a tab command activates the window. Tests
 * change the state from one side, let the events run and then look at the other side. The last one
 * reads pixels from a grabbed image to check how tabs and buttons are drawn.
 */
#include <QMdiArea>
#include <QTest>

#include "app/app_fixture.h"
#include "app/doc_manager.h"
#include "app/lum_frame.h"
#include "app/main_frame.h"
#include "frame/doc_tab_bar.h"
#include "frame/tab_button.h"
#include "frame/tab_list_widget.h"
#include "resources/command_ids.h"
#include "settings/app_settings.h"
#include "text/lum_doc.h"

namespace lum::test {
namespace {

using namespace cmd;

class DocTabBarTest : public AppTest {
protected:
    // Looked up on each call, because the bar belongs to the main window of the current program
    // run. It throws when there is no bar: the result is a reference, and the exception ends just
    // the one test.
    CDocTabBar& Bar() {
        auto* bar = Frame().findChild<CDocTabBar*>();
        if (!bar)
            throw std::runtime_error("no tab bar");
        return *bar;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const DocTab& tab : Bar().Tabs().Tabs())
            texts.push_back(tab.text);
        return texts;
    }
    // The index from Selected() is optional, so it is used only once a selected document is known
    // to exist.
    std::string SelectedText() {
        CLumDoc* doc = Bar().Tabs().SelectedDocument();
        return doc ? Bar().Tabs().Tabs()[*Bar().Tabs().Selected()].text : "";
    }
    // Documents are found by a key made from the path, not by the path as given.
    CLumDoc* Doc(const std::string& path) { return app->Documents().FindDocument(DocumentPathKey(path)); }
    void Activate(const std::string& path) {
        Frame().ActivateFrame(app->Documents().FramesOf(Doc(path)).front());
        // Lets pending Qt events run, so that window and tab bar have settled before a test looks
        // at them.
        ProcessEvents();
    }
    // Opens zed.c, Alpha.c and beta.c in that order.
    void StartWithThreeFiles() {
        zed = MakeFile("zed.c", "z\n");
        alpha = MakeFile("Alpha.c", "a\n");
        beta = MakeFile("beta.c", "b\n");
        ASSERT_TRUE(Start({zed, alpha, beta}));
        ProcessEvents();
    }
    std::string zed, alpha, beta;
};

TEST_F(DocTabBarTest, OpenedFilesGiveSortedTabsAndTheActiveOneIsSelected) {
    StartWithThreeFiles();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Alpha.c", "beta.c", "zed.c"}));
    // The file opened last is the active one, although its tab stands in the middle.
    EXPECT_EQ(Frame().ActiveDocument(), Doc(beta));
    EXPECT_EQ(SelectedText(), "beta.c");
    EXPECT_EQ(Bar().parentWidget(), &Frame());
    EXPECT_EQ(Frame().toolBarArea(&Bar()), Qt::BottomToolBarArea);

    Activate(zed);
    EXPECT_EQ(SelectedText(), "zed.c");
    Activate(alpha);
    EXPECT_EQ(SelectedText(), "Alpha.c");
}

TEST_F(DocTabBarTest, ClickingATabActivatesItsDocumentEvenWhenMinimised) {
    StartWithThreeFiles();
    CLumFrame* zedFrame = app->Documents().FramesOf(Doc(zed)).front();
    zedFrame->showMinimized();
    // Another window becomes active, so the click has to both restore zed.c and bring it to the
    // front.
    Activate(alpha);
    CTabListWidget& list = Bar().TabList();
    // The widget knows items only by index, so the document is first turned into its place among
    // the sorted tabs.
    const QRect zedTab = list.ItemRect(static_cast<int>(*Bar().Tabs().IndexOf(Doc(zed))));
    QTest::mouseClick(&list, Qt::LeftButton, {}, zedTab.center());
    ProcessEvents();
    EXPECT_EQ(Frame().ActiveDocument(), Doc(zed));
    EXPECT_FALSE(zedFrame->isMinimized());
    EXPECT_EQ(SelectedText(), "zed.c");

    // Beside the tabs nothing happens.
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(list.width() - 2, 2));
    ProcessEvents();
    EXPECT_EQ(Frame().ActiveDocument(), Doc(zed));
}

TEST_F(DocTabBarTest, TheFourButtonsJumpAndStopAtTheEnds) {
    StartWithThreeFiles();
    struct Case {
        int id;
        const char* expected;
    };
    // From beta.c, the middle tab.
    const Case cases[] = {{kTabNext, "zed.c"},       {kTabNext, "zed.c"}, {kTabFirst, "Alpha.c"},
                          {kTabPrevious, "Alpha.c"}, {kTabLast, "zed.c"}, {kTabPrevious, "beta.c"}};
    for (const Case& test : cases) {
        EXPECT_TRUE(Route(test.id));
        ProcessEvents();
        EXPECT_EQ(SelectedText(), test.expected) << test.id;
        // A jump must bring the window along and not just move the mark in the bar.
        EXPECT_EQ(Frame().ActiveDocument(), Bar().Tabs().SelectedDocument());
    }
    // The button itself does the same.
    auto* first = Bar().findChild<CTabButton*>("FIRST");
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first, Qt::LeftButton);
    ProcessEvents();
    EXPECT_EQ(Frame().ActiveDocument(), Doc(alpha));
}

TEST_F(DocTabBarTest, ButtonsDoNothingWithoutDocuments) {
    ASSERT_TRUE(Start({}));
    for (int id : {kTabFirst, kTabPrevious, kTabNext, kTabLast})
        EXPECT_TRUE(Route(id));
    EXPECT_TRUE(Bar().Tabs().Tabs().empty());
    EXPECT_EQ(Frame().ActiveDocument(), nullptr);
}

TEST_F(DocTabBarTest, ClosingADocumentRemovesItsTabAndGoesBackToThePreviousOne) {
    StartWithThreeFiles();
    // The order of use is zed.c, then Alpha.c. After Alpha.c closes, its neighbour in the bar
    // would be beta.c, so ending on zed.c shows that the history decides and not the position.
    Activate(zed);
    Activate(alpha);
    ASSERT_TRUE(Route(kFileClose));
    ProcessEvents();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"beta.c", "zed.c"}));
    EXPECT_EQ(SelectedText(), "zed.c");
    EXPECT_EQ(Frame().ActiveDocument(), Doc(zed));
}

// A document closed behind the one the user is in, by its own window or as a document,
// takes neither the tab selection nor the active window away.
TEST_F(DocTabBarTest, ClosingADocumentThatIsNotSelectedLeavesTheSelection) {
    StartWithThreeFiles();
    const std::string delta = MakeFile("delta.c", "d\n");
    ASSERT_NE(app->OpenDocumentFile(delta), nullptr);
    ProcessEvents();
    Activate(zed);
    Activate(alpha);
    // The remembered document is zed.c, so closing beta.c and delta.c touches neither it nor the
    // selected one.
    ASSERT_EQ(Bar().Tabs().PreviousDocument(), Doc(zed));
    app->Documents().CloseDocument(Doc(beta));
    ProcessEvents();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Alpha.c", "delta.c", "zed.c"}));
    EXPECT_EQ(SelectedText(), "Alpha.c");
    EXPECT_EQ(Frame().ActiveDocument(), Doc(alpha));

    app->Documents().FramesOf(Doc(delta)).front()->close();
    // Closing the frame may take effect only later, so the events run until the document can no
    // longer be found.
    ProcessEventsUntil([&] { return Doc(delta) == nullptr; });
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Alpha.c", "zed.c"}));
    EXPECT_EQ(SelectedText(), "Alpha.c");
    EXPECT_EQ(Frame().ActiveDocument(), Doc(alpha));
}

TEST_F(DocTabBarTest, NewDocumentsAreUntitledUntilSaveAsRenamesTheirTab) {
    const std::string m = MakeFile("m.c", "m\n");
    ASSERT_TRUE(Start({m}));
    Route(kFileNew);
    Route(kFileNew);
    // Both new documents have a tab of their own despite the equal text. They follow "m.c" because
    // case is ignored; by character code a capital U would come first.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"m.c", "Untitled", "Untitled"}));
    CLumDoc* doc = Frame().ActiveDocument();
    EXPECT_EQ(Bar().Tabs().SelectedDocument(), doc);
    // Measured while "Untitled" is the longest text, as the base for both comparisons below.
    const int widthBefore = Bar().TabList().ColumnWidth();

    chooser.QueueSaveName(dir.File("a_much_longer_name.txt"));
    ASSERT_TRUE(Route(kFileSaveAs));
    ProcessEvents();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a_much_longer_name.txt", "m.c", "Untitled"}));
    // The tab moved from the end to the front, and the selection has to follow the document and
    // not the index.
    EXPECT_EQ(Bar().Tabs().SelectedDocument(), doc);
    EXPECT_GT(Bar().TabList().ColumnWidth(), widthBefore);

    chooser.QueueSaveName(dir.File("b.c"));
    ASSERT_TRUE(Route(kFileSaveAs));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"b.c", "m.c", "Untitled"}));
    // The other "Untitled" tab is still there, so the column shrinks back to the old width at
    // most. It would stay wide if it only ever grew.
    EXPECT_LT(Bar().TabList().ColumnWidth(), widthBefore + 1) << "a rename measures again";
}

TEST_F(DocTabBarTest, DocumentTabsCommandHidesAndShowsTheBarAndKeepsItsTabs) {
    StartWithThreeFiles();
    ASSERT_TRUE(g_appSettings.m_showTabBar);
    EXPECT_FALSE(Bar().isHidden());
    // The update route fills in the state a menu would show for the command.
    CmdUI state;
    state.id = kDocumentTabs;
    Frame().Router().RouteUpdate(state);
    EXPECT_TRUE(state.enabled);
    EXPECT_TRUE(state.checked);

    ASSERT_TRUE(Route(kDocumentTabs));
    EXPECT_TRUE(Bar().isHidden());
    EXPECT_FALSE(g_appSettings.m_showTabBar);
    // Set to true first, so that the false below must come from the handler and not from the value
    // left over.
    state.checked = true;
    Frame().Router().RouteUpdate(state);
    EXPECT_FALSE(state.checked);

    ASSERT_TRUE(Route(kDocumentTabs));
    EXPECT_FALSE(Bar().isHidden());
    EXPECT_TRUE(g_appSettings.m_showTabBar);
    // Hiding the bar does not empty it, so the tabs are there at once when it returns.
    EXPECT_EQ(Texts().size(), 3u);
    // The setting reaches the profile at the exit, so the file is looked at only afterwards.
    Exit();
    EXPECT_NE(ProfileText().find("TabBar=1"), std::string::npos);
}

TEST_F(DocTabBarTest, TabBarSettingZeroStartsWithTheBarHidden) {
    // Written before the start, since the bar takes its first state from the profile.
    WriteProfile("[Options]\nTabBar=0\n");
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(Bar().isHidden());
    ASSERT_TRUE(Route(kDocumentTabs));
    EXPECT_FALSE(Bar().isHidden());
}

TEST_F(DocTabBarTest, TheSelectedTabIsDrawnRaisedInTheFaceColour) {
    StartWithThreeFiles();
    CTabListWidget& list = Bar().TabList();
    // Makes sure the tabs have a real width, so the pixels a few columns in from the edge lie
    // inside them.
    ASSERT_GT(list.ColumnWidth(), 10);
    const QImage image = list.grab().toImage();
    const QRect selected = list.ItemRect(1);  // beta.c
    const QRect other = list.ItemRect(2);
    EXPECT_EQ(image.pixel(selected.left() + 3, selected.top() + 1), kTabFace);
    EXPECT_EQ(image.pixel(selected.left(), selected.top() + 1), qRgb(0, 0, 0)) << "its left edge runs to the top";
    // The selected tab uses its rectangle down to the last row, where its black edge runs; the
    // unselected one below shows the window colour there.
    EXPECT_EQ(image.pixel(selected.center().x(), selected.bottom()), qRgb(0, 0, 0));
    const QRgb window = list.palette().color(QPalette::Base).rgb();
    EXPECT_EQ(image.pixel(other.center().x(), other.bottom()), window) << "an unselected tab stands one row higher";
    EXPECT_EQ(image.pixel(other.left() + 3, other.top() + 1), kTabFace);

    auto* next = Bar().findChild<CTabButton*>("NEXT");
    ASSERT_NE(next, nullptr);
    // A raised button from the outside in: a black frame, then the light edge at the top left and
    // the dark edge at the bottom right. The last pixel is at width - 1, so width - 2 is the one
    // just inside the frame.
    const QImage button = next->grab().toImage();
    EXPECT_EQ(button.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(button.pixel(1, 1), kTabHighlight);
    EXPECT_EQ(button.pixel(button.width() - 2, button.height() - 2), kTabShadow);
}

}  // namespace
}  // namespace lum::test
