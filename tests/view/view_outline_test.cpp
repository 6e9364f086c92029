// The Outline command of a view with the real outliner libraries: choosing the library by
// extension, its list window, going to a line from it, and the refusals.

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "outline_help/outliner_host.h"
#include "platform/platform_paths.h"
#include "plugins/outline_list_window.h"
#include "resources/command_ids.h"
#include "settings/profile.h"
#include "view/view_fixture.h"

namespace lum::test {
namespace {

constexpr const char* kCSource =
    "#include <stdio.h>\n"            // 1
    "\n"                              // 2
    "static int add(int a, int b)\n"  // 3
    "{\n"                             // 4
    "    return a + b;\n"             // 5
    "}\n"                             // 6
    "\n"                              // 7
    "int main(int argc,\n"            // 8
    "         char **argv)\n"         // 9
    "{\n"                             // 10
    "    if (argc > 1) {\n"           // 11
    "        printf(\"%d\\n\", add(1, 2));\n"
    "    }\n"
    "    return 0;\n"
    "}\n";

constexpr const char* kIniText =
    "[Options]\n"
    "TabLength=4\n"
    " [Indented]\n"
    "[Colors] ; screen\n"
    "[Broken\n"
    "Text=1\n";

class ViewOutlineTest : public ViewTest {
protected:
    ViewOutlineTest() : profile(ProfilePath()) { profile.DeleteSection(kOutlinerSection); }
    ~ViewOutlineTest() override { profile.DeleteSection(kOutlinerSection); }

    void Configure(const char* extension, const std::string& library) {
        ASSERT_TRUE(profile.WriteString(kOutlinerSection, extension, library));
    }

    // Runs the Outline command and waits until the library's scan is done: its window is
    // shown or gone.
    static void Outline(CLumView& view) {
        view.OnCommand(cmd::kOutline);
        QPointer<QWidget> window = view.OutlineWindow();
        for (int i = 0; i < 500 && window && !window->isVisible(); ++i)
            QTest::qWait(10);
        Settle();
    }

    // A view of source closed while its outline is still being scanned takes the window
    // along and leaves no wait cursor.
    void CloseDuringTheScan(const std::string& source, const std::string& path) {
        CLumView& view = Open(source, path);
        view.OnCommand(cmd::kOutline);
        QPointer<QWidget> pending = view.OutlineWindow();
        ASSERT_TRUE(pending);
        views.back().reset();
        EXPECT_FALSE(pending);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    static QListView* ListOf(CLumView& view) { return qobject_cast<QListView*>(view.OutlineWindow()); }

    static int Count(QListView* list) { return list->model() ? list->model()->rowCount() : 0; }
    static QModelIndex Row(QListView* list, int row) { return list->model()->index(row, 0); }

    static std::vector<std::string> Entries(QListView* list) {
        std::vector<std::string> texts;
        for (int i = 0; i < Count(list); ++i)
            texts.push_back(Row(list, i).data().toString().toStdString());
        return texts;
    }

    static void Press(QListView* list, QPoint point) {
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, point);
        Settle();
    }

    // Runs the Outline command and closes the message box a library shows meanwhile,
    // returning its title and text ("" when there was none).
    static std::string OutlineClosingLibraryMessage(CLumView& view) {
        std::string seen;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = box->windowTitle().toStdString() + ": " + box->text().toStdString();
                box->accept();
            }
        });
        closer.start(10);
        Outline(view);
        return seen;
    }

    Profile profile;
};

TEST_F(ViewOutlineTest, CSourceListsItsFunctionsInAWindowOwnedByTheView) {
    // A profile written for the original program names the library "CSKETCH.DLL", and the
    // key's letter case does not matter.
    Configure("C", "CSKETCH.DLL");
    CLumView& view = Open(kCSource, "/tmp/outline/TEST.c");
    CmdUI update;
    update.id = cmd::kOutline;
    ASSERT_TRUE(view.OnUpdateCommand(update));
    EXPECT_TRUE(update.enabled);

    Outline(view);
    QListView* list = ListOf(view);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->isWindow());
    EXPECT_EQ(list->parentWidget(), &view);
    EXPECT_EQ(list->windowTitle().toStdString(), "Outlining /tmp/outline/TEST.c");
    EXPECT_EQ(Entries(list),
              (std::vector<std::string>{"3 static int add(int a, int b)", "9 int main(int argc, char **argv)"}));
    // Beside the view where the screen has room: level with its top, to its right.
    const QRect viewOnScreen(view.mapToGlobal(QPoint(0, 0)), view.size());
    ASSERT_LE(viewOnScreen.right() + 240, view.screen()->availableGeometry().right());
    EXPECT_EQ(list->geometry().topLeft(), QPoint(viewOnScreen.right() + 1, viewOnScreen.top()));
    EXPECT_EQ(list->height(), view.height());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ViewOutlineTest, PressingAnEntryPutsItsLineAtTheTopOfTheView) {
    Configure("c", "csketch.so");
    CLumView& view = Open(std::string(kCSource) + std::string(60, '\n'), "/tmp/outline/main.c");
    Outline(view);
    QListView* list = ListOf(view);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));

    Press(list, list->visualRect(Row(list, 1)).center());
    EXPECT_EQ(view.CaretLine(), 9);
    EXPECT_EQ(view.CaretColumn(), 1);
    EXPECT_EQ(view.TopPos(), doc.Buffer().MoveLines(0, 8));
    ExpectConsistent(view);
    EXPECT_EQ(view.OutlineWindow(), list) << "the window stays after a jump";

    // A press below the last entry goes nowhere.
    const QRect last = list->visualRect(Row(list, Count(list) - 1));
    ASSERT_LT(last.bottom() + 10, list->viewport()->height());
    Press(list, QPoint(last.center().x(), last.bottom() + 10));
    EXPECT_EQ(view.CaretLine(), 9);

    // Enter on the selected entry goes there as well.
    list->setCurrentIndex(Row(list, 0));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    Settle();
    EXPECT_EQ(view.CaretLine(), 3);
}

// A view as wide as the screen, as in a maximised window, gets the list over its lower
// right: the line a press jumps to, at the view's top, and the caret stay in sight, and
// nothing above the view is covered.
TEST_F(ViewOutlineTest, TheListNeverHidesTheLineItJumpsTo) {
    Configure("C", "csketch.so");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    CLumView& view = Open(std::string(kCSource) + std::string(60, '\n'), "/tmp/outline/wide.c",
                          QSize(screen.width(), screen.height() - 100));
    view.move(screen.left(), screen.top() + 60);
    Settle();
    Outline(view);
    QListView* list = ListOf(view);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    const QRect viewOnScreen(view.mapToGlobal(QPoint(0, 0)), view.size());
    EXPECT_GE(list->geometry().top(), viewOnScreen.top() + viewOnScreen.height() / 3) << "over the menus or the top";
    EXPECT_GE(list->geometry().left(), viewOnScreen.left() + viewOnScreen.width() / 2);
    for (int row : {1, 0}) {
        Press(list, list->visualRect(Row(list, row)).center());
        const QRect caret(view.viewport()->mapToGlobal(QPoint(view.CaretX(), view.CaretY())),
                          QSize(view.CharWidth(), view.LineHeight()));
        const QRect lineRow(viewOnScreen.left(), caret.top(), viewOnScreen.width() / 2, view.LineHeight());
        EXPECT_FALSE(list->geometry().intersects(caret)) << "row " << row;
        EXPECT_FALSE(list->geometry().intersects(lineRow)) << "row " << row;
    }
    EXPECT_EQ(view.CaretLine(), 3);
}

TEST_F(ViewOutlineTest, ANewOutlineClosesTheLastWindowAndClosingTheViewClosesItsWindow) {
    Configure("C", "csketch.so");
    CLumView& first = Open(kCSource, "/tmp/outline/a.c");
    Outline(first);
    QPointer<QWidget> firstWindow = first.OutlineWindow();
    ASSERT_TRUE(firstWindow);

    CLumView& second = AddView();
    Outline(second);
    QPointer<QWidget> secondWindow = second.OutlineWindow();
    ASSERT_TRUE(secondWindow);
    EXPECT_FALSE(firstWindow) << "one list window per library";
    EXPECT_EQ(first.OutlineWindow(), nullptr);

    // The first view still holds the library and outlines again.
    Outline(first);
    ASSERT_NE(first.OutlineWindow(), nullptr);
    EXPECT_FALSE(secondWindow);

    QPointer<QWidget> again = first.OutlineWindow();
    views.front().reset();
    EXPECT_FALSE(again);
    // The other view's library is still loaded and working.
    Outline(second);
    EXPECT_NE(second.OutlineWindow(), nullptr);
}

TEST_F(ViewOutlineTest, IniFileListsItsSectionsBesideTheView) {
    Configure("INI", "plancfg.so");
    CLumView& view = Open(kIniText, "/tmp/outline/lum.ini");
    view.move(0, 40);
    Settle();
    Outline(view);
    QListView* list = ListOf(view);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle().toStdString(), "/tmp/outline/lum.ini");
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"1 [Options]", "4 [Colors] ; screen"}));
    // A view at the left edge of the screen gets the window beside its right edge, not over
    // the starts of its lines.
    const QPoint viewOrigin = view.mapToGlobal(QPoint(0, 0));
    ASSERT_LT(viewOrigin.x(), 200);
    EXPECT_EQ(list->geometry(), QRect(viewOrigin.x() + view.width(), viewOrigin.y(), 200, 300));

    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    Press(list, list->visualRect(Row(list, 1)).center());
    EXPECT_EQ(view.CaretLine(), 4);
}

TEST_F(ViewOutlineTest, NothingFoundIsToldByTheLibraryAndLeavesNoWindow) {
    Configure("ini", "plancfg.so");
    CLumView& view = Open("no sections here\n", "/tmp/outline/empty.ini");
    EXPECT_EQ(OutlineClosingLibraryMessage(view), "INI File Outliner: Nothing found!");
    EXPECT_EQ(view.OutlineWindow(), nullptr);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ViewOutlineTest, ExtensionWithoutLibraryIsRefused) {
    Configure("C", "csketch.so");
    // Ctrl+W is the view's own key for the command.
    PressKey(&Open("int f(void) {}\n", "/tmp/outline/key.h"), "C-w");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "There is no outliner plug-in specified for this extension.");
    for (const char* path : {"/tmp/outline/notes.txt", "/tmp/outline.d/Makefile", ""}) {
        ui.messages.clear();
        CLumView& view = Open("int f(void) {}\n", path);
        Outline(view);
        ASSERT_EQ(ui.messages.size(), 1u) << path;
        EXPECT_EQ(ui.messages[0].text, "There is no outliner plug-in specified for this extension.") << path;
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(view.OutlineWindow(), nullptr);
    }
}

TEST_F(ViewOutlineTest, LibraryThatCannotServeIsRefused) {
    for (const std::string& library : {std::string("nothere.so"), std::string(LUM_OUTLINER_DIR "/nothere.so"),
                                       std::string("no_outline.so"), std::string(LUM_OUTLINER_DIR "/no_outline.so")}) {
        ui.messages.clear();
        Configure("C", library);
        CLumView& view = Open("int f(void) {}\n", "/tmp/outline/f.c");
        Outline(view);
        ASSERT_EQ(ui.messages.size(), 1u) << library;
        EXPECT_EQ(ui.messages[0].text, "The plug-in specified for this extension exports no outline function.")
            << library;
        EXPECT_EQ(view.OutlineWindow(), nullptr);
    }
}

TEST_F(ViewOutlineTest, AViewKeepsTheLibraryItLoadedFirst) {
    Configure("C", "csketch.so");
    CLumView& view = Open(kCSource, "/tmp/outline/keep.c");
    Outline(view);
    ASSERT_NE(view.OutlineWindow(), nullptr);
    // Saved under another name and with the section gone, the view still outlines as C.
    profile.DeleteSection(kOutlinerSection);
    doc.SetPathName("/tmp/outline/keep.ini");
    Outline(view);
    QListView* list = ListOf(view);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Count(list), 2);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ViewOutlineTest, TheScanReadsACopyWithTheWaitCursorAndTheViewMayGoMeanwhile) {
    Configure("C", "csketch.so");
    std::string source;
    for (int i = 0; i < 20000; ++i)
        source += "int f" + std::to_string(i) + "(void)\n{\n}\n";
    CLumView& view = Open(source, "/tmp/outline/copy.c");
    view.OnCommand(cmd::kOutline);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Editing at once changes nothing of the outline under way.
    view.OnCommand(cmd::kSelectAll);
    view.OnCommand(cmd::kDelete);
    ASSERT_EQ(doc.Buffer().Length(), 0);
    QPointer<QWidget> window = view.OutlineWindow();
    for (int i = 0; i < 500 && window && !window->isVisible(); ++i)
        QTest::qWait(10);
    QListView* list = ListOf(view);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Count(list), 20000);
    EXPECT_EQ(Row(list, 19999).data().toString().toStdString(), "59998 int f19999(void)");
    EXPECT_EQ(Row(list, 19999).data(outliner::kLineRole).toLongLong(), 59998);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    CloseDuringTheScan(source, "/tmp/outline/gone.c");
}

TEST_F(ViewOutlineTest, ClosingTheViewDuringTheScanOfALargeTextStopsTheScan) {
    // 40 MB of definitions: the scan is far from done when the view goes, and the window
    // stops it instead of waiting for it; the library then serves the next view as before.
    Configure("C", "csketch.so");
    std::string source;
    source.reserve(48u << 20);
    for (int i = 0; source.size() < (40u << 20); ++i)
        source += "int f" + std::to_string(i) + "(void)\n{\n}\n";
    CloseDuringTheScan(source, "/tmp/outline/large.c");

    CLumView& next = Open("int g(void)\n{\n}\n", "/tmp/outline/next.c");
    Outline(next);
    QListView* list = ListOf(next);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Count(list), 1);
    EXPECT_EQ(Row(list, 0).data().toString().toStdString(), "1 int g(void)");
}

TEST_F(ViewOutlineTest, TheLibrariesAreBuiltIntoThePluginFolder) {
    EXPECT_TRUE(QFile::exists(LUM_OUTLINER_DIR "/csketch.so"));
    EXPECT_TRUE(QFile::exists(LUM_OUTLINER_DIR "/plancfg.so"));
}

}  // namespace
}  // namespace lum::test
