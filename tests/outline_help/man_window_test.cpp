// F1 on manual pages in a view: the page window with the formatter's styles in the editor's
// font, a SEE ALSO reference clicked to the linked page, Back and Forward, the search within
// the page, and the messages when man or the page is missing. The pages come from a test
// folder on MANPATH.

#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "outline_help/help_choice_dialog.h"
#include "outline_help/help_lookup.h"
#include "outline_help/man_fixture.h"
#include "outline_help/man_page_window.h"
#include "platform/platform_paths.h"
#include "settings/profile.h"
#include "view/view_fixture.h"

namespace lum::test {
namespace {

// Joins a view, the test pages and the profile that F1 reads. Pages are formatted on a worker
// thread, so a test must call WaitUntilShown after each step that opens a page and before it looks
// at the text.
class ManWindowTest : public ViewTest {
protected:
    // The help section is cleared before and after each test, so that F1 uses the built-in choice
    // of sources and a test that writes the section, like the one with two sources, leaves nothing
    // behind.
    ManWindowTest() : profile(ProfilePath()) { profile.DeleteSection(kHelpSection); }
    ~ManWindowTest() override {
        // The worker gets to finish before its window is deleted. The fixture's pages are still
        // there at this point, because members are destroyed after this body. Deleting a null
        // pointer is fine when no window was opened.
        WaitUntilShown();
        delete CurrentManPageWindow();
        profile.DeleteSection(kHelpSection);
    }

    // The bar in marked is where the caret goes. Only the first call opens a view, and path
    // matters only then; later calls put new text into that same view.
    void PressF1(std::string_view marked, const std::string& path = "/src/main.c") {
        CLumView& view = views.empty() ? Open("", path) : *views.front();
        SetMarked(view, marked);
        PressKey(&view, "F1");
    }
    // Lets the worker thread finish the page being formatted.
    static bool WaitUntilShown() {
        // Gives false both when there is no window and when formatting is still going on after 20
        // seconds, so an ASSERT_TRUE on it covers both. Events are processed while waiting, as the
        // window can't take in the result if the main thread only sleeps.
        CManPageWindow* window = CurrentManPageWindow();
        QElapsedTimer timer;
        timer.start();
        while (window != nullptr && window->IsFormatting() && timer.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return window != nullptr && !window->IsFormatting();
    }
    static QString PageText() { return CurrentManPageWindow()->Page()->toPlainText(); }
    // The character format at the first place text is shown in the page.
    static QTextCharFormat FormatAt(const QString& text, int offset = 0) {
        // QTextDocument::find ignores letter case here, so the first match in any spelling is
        // used.
        QTextDocument* document = CurrentManPageWindow()->Page()->document();
        QTextCursor found = document->find(text);
        EXPECT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor at(document);
        // charFormat describes the character before the cursor, hence the + 1. In "initial n"
        // offset 8 is the n, so the cursor goes behind it.
        at.setPosition(found.selectionStart() + offset + 1);
        return at.charFormat();
    }

    ManFixture pages;
    Profile profile;
};

TEST_F(ManWindowTest, F1ShowsThePageInTheEditorsFontWithItsStyles) {
    PressF1("  mem|chr(p, 0, n);");
    CManPageWindow* window = CurrentManPageWindow();
    // The window must exist as soon as F1 returns, although its text comes later.
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntilShown());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle().toStdString(), "memchr(3)");
    EXPECT_EQ(window->CurrentPath(), pages.PagePath("memchr", "3"));
    EXPECT_TRUE(window->Page()->isReadOnly());
    EXPECT_TRUE(PageText().contains("scan memory for a character"));
    // The styles come as bold and underline on top of the view's own font family, so the columns
    // the formatter laid out stay aligned when that font has a fixed width.
    EXPECT_EQ(window->Page()->document()->defaultFont().family(), views.front()->ViewFont().family());

    EXPECT_EQ(FormatAt("DESCRIPTION").fontWeight(), QFont::Bold);
    EXPECT_FALSE(FormatAt("DESCRIPTION").fontUnderline());
    EXPECT_EQ(FormatAt("function scans").fontWeight(), QFont::Normal);
    EXPECT_FALSE(FormatAt("function scans").fontUnderline());
    // ".I n" after "initial": the argument name is underlined, the words around it not.
    EXPECT_TRUE(FormatAt("initial n", 8).fontUnderline());
    EXPECT_FALSE(FormatAt("initial n", 2).fontUnderline());
}

// The longest line of the page shown.
int LongestLine(const QString& text) {
    // Counts characters, not bytes, since the text is a QString, which fits a width given in
    // columns.
    int longest = 0;
    for (const QString& line : text.split('\n'))
        longest = std::max(longest, static_cast<int>(line.size()));
    return longest;
}

TEST_F(ManWindowTest, ThePageIsFormattedOnceForItsWidthAndAgainWhenResized) {
    // A man in front of the real one that notes each formatting run.
    const std::string log = pages.Dir().File("format.log");
    // Copied into a string before PATH changes, since the pointer from getenv need not stay valid
    // after that.
    const std::string realPath = std::getenv("PATH");
    // Only calls whose first argument is --nh are noted; the lookup also runs man but doesn't
    // count as formatting. The script puts the real PATH back before exec, otherwise "man" would
    // find this script again and start it without end.
    const std::string folder = pages.FakeProgram(
        "man", "case \"$1\" in --nh) echo run >>'" + log + "';; esac\nPATH='" + realPath + "' exec man \"$@\"\n");
    ScopedEnv path("PATH", folder + ":" + realPath);
    // Waits out the full 600 ms even if the page is ready sooner, so a second formatting run that
    // is still pending would show up in the log.
    auto settle = [] {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 600)  // past the delay after which a resize formats again
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return WaitUntilShown();
    };
    PressF1("|memchr");
    CManPageWindow* window = CurrentManPageWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(settle());
    // A page formatted first for a default width and again once the window has its size would give
    // two lines here.
    EXPECT_EQ(ReadFileBytes(log), "run\n") << "opening the window formats the page once";
    EXPECT_LE(LongestLine(PageText()), window->Columns());
    EXPECT_GT(LongestLine(PageText()), window->Columns() * 3 / 4);

    // Half the width surely changes the number of columns, so one more run is due, and exactly
    // one.
    window->resize(window->width() / 2, window->height());
    ASSERT_TRUE(settle());
    EXPECT_EQ(ReadFileBytes(log), "run\nrun\n");
    EXPECT_LE(LongestLine(PageText()), window->Columns()) << "formatted again for the narrower window";
}

TEST_F(ManWindowTest, ASeeAlsoLinkOpensThePageAndBackAndForwardReturn) {
    PressF1("|memchr");
    CManPageWindow* window = CurrentManPageWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntilShown());
    EXPECT_FALSE(window->CanGoBack());
    EXPECT_FALSE(window->findChild<QPushButton*>("manBack")->isEnabled());

    // The link is kept as an anchor with "man:" before the reference, which tells it from any
    // other kind of address.
    const QTextCharFormat link = FormatAt("open(2)");
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref().toStdString(), "man:open(2)");
    // The fixture has no strchr page, yet the reference is a link: whether a page exists is found
    // out when it is opened.
    EXPECT_FALSE(FormatAt("strchr(3)").anchorHref().isEmpty()) << "every reference is a link";

    // Click the link as a person would.
    QTextBrowser* page = window->Page();
    QTextCursor at = page->document()->find("open(2)");
    // Two characters into the reference, so the click lands inside the link and not on its edge.
    at.setPosition(at.selectionStart() + 2);
    page->ensureCursorVisible();
    page->setTextCursor(at);
    page->ensureCursorVisible();
    // cursorRect is in viewport coordinates, so the place has to be scrolled into view first and
    // the click has to go to the viewport, not to the browser widget.
    const QPoint point = page->cursorRect(at).center();
    QTest::mouseClick(page->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    ASSERT_TRUE(WaitUntilShown());
    // The section in the link decides. An F1 lookup of the same word below gives open(3).
    EXPECT_EQ(window->CurrentPath(), pages.PagePath("open", "2"));
    EXPECT_EQ(window->windowTitle().toStdString(), "open(2)");
    EXPECT_TRUE(PageText().contains("open and possibly create a file"));
    EXPECT_TRUE(ui.messages.empty());

    QTest::mouseClick(window->findChild<QPushButton*>("manBack"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntilShown());
    EXPECT_EQ(window->CurrentPath(), pages.PagePath("memchr", "3"));
    EXPECT_TRUE(window->CanGoForward());
    window->Forward();
    ASSERT_TRUE(WaitUntilShown());
    EXPECT_EQ(window->CurrentPath(), pages.PagePath("open", "2"));
    EXPECT_FALSE(window->CanGoForward());

    // A new lookup joins the same window's history after the current page.
    window->Back();
    ASSERT_TRUE(WaitUntilShown());
    PressF1("|open", "/src/x.c");
    ASSERT_TRUE(WaitUntilShown());
    EXPECT_EQ(CurrentManPageWindow(), window);
    EXPECT_EQ(window->CurrentPath(), pages.PagePath("open", "3"));
    EXPECT_FALSE(window->CanGoForward()) << "the pages after the one left are dropped";
    window->Back();
    ASSERT_TRUE(WaitUntilShown());
    EXPECT_EQ(window->CurrentPath(), pages.PagePath("memchr", "3"));
}

TEST_F(ManWindowTest, AReferenceWithoutAPageIsReported) {
    PressF1("|memchr");
    CManPageWindow* window = CurrentManPageWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntilShown());
    // A failed reference changes neither the page nor the history; otherwise Back would lead to
    // the page already shown.
    EXPECT_FALSE(window->OpenReference("strchr(3)"));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"No manual entry for strchr(3)"});
    EXPECT_EQ(window->CurrentPath(), pages.PagePath("memchr", "3"));
    EXPECT_FALSE(window->CanGoBack());
}

TEST_F(ManWindowTest, F3AndCtrlF3FindWithinThePage) {
    PressF1("|memchr");
    CManPageWindow* window = CurrentManPageWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntilShown());
    // Letter case aside, as a reader looks for a word: "MEMCHR" in the header counts.
    const auto matches = static_cast<int>(PageText().count("memchr", Qt::CaseInsensitive));
    // With fewer matches the order and the wrap could not be told apart.
    ASSERT_GE(matches, 3);

    QTest::keyClicks(window->FindField(), "memchr");
    std::vector<int> starts;
    // One press more than there are matches: with 3 of them the starts are a, b, c and again a.
    for (int i = 0; i < matches + 1; ++i) {
        // F3 and Ctrl+F3 in turn.
        QTest::keyClick(window->FindField(), Qt::Key_F3, i % 2 ? Qt::ControlModifier : Qt::NoModifier);
        const QTextCursor cursor = window->Page()->textCursor();
        EXPECT_EQ(cursor.selectedText().toLower().toStdString(), "memchr");
        starts.push_back(cursor.selectionStart());
    }
    // Only the first round has to rise. The extra press is left out here, as it goes back to the
    // start.
    for (int i = 1; i < matches; ++i)
        EXPECT_GT(starts[static_cast<std::size_t>(i)], starts[static_cast<std::size_t>(i - 1)]) << i;
    EXPECT_EQ(starts.back(), starts.front()) << "the search wraps to the first match";
    // The cursor is on the first match after the wrap, so searching backwards has to wrap the
    // other way, to the last one.
    QTest::keyClick(window->FindField(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(window->Page()->textCursor().selectionStart(), starts[static_cast<std::size_t>(matches - 1)]);

    window->FindField()->setText("no such text anywhere");
    EXPECT_FALSE(window->FindNext());
}

TEST_F(ManWindowTest, MissingManOrPageSaysSoWithoutAWindow) {
    PressF1("|fopen");
    // man itself is there in this first half, so the message is without the note about a missing
    // man.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"No manual entry for fopen"});
    EXPECT_EQ(CurrentManPageWindow(), nullptr);

    // Cleared so that the count below covers the second F1 alone.
    ui.messages.clear();
    TempDir empty;
    ScopedEnv path("PATH", empty.Path());
    PressF1("|memchr");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, std::string("No manual entry for memchr") + kManMissingNote);
    EXPECT_EQ(CurrentManPageWindow(), nullptr);
}

TEST_F(ManWindowTest, PagesOfTwoSourcesGoToTheChoice) {
    // A semicolon separates the sources of one extension. Each source gives its own page, while
    // "man:2,3" would be a single source that stops at its first hit.
    ASSERT_TRUE(profile.WriteString(kHelpSection, "C", "man:2;man:3"));
    QStringList titles;
    // The lookup runs man before the choice shows: ask until it is there.
    std::function<void(int)> answer = [&](int tries) {
        auto* dialog = qobject_cast<CHelpChoice*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (tries > 0)
                QTimer::singleShot(10, [&, tries] { answer(tries - 1); });
            return;
        }
        // The titles are read before accept, while the dialog still exists, and compared after
        // PressF1 has returned.
        for (int row = 0; row < dialog->Titles()->count(); ++row)
            titles << dialog->Titles()->item(row)->text();
        dialog->Titles()->setCurrentRow(1);
        dialog->accept();
    };
    QTimer::singleShot(10, [&] { answer(500); });
    PressF1("|open");
    EXPECT_EQ(titles, (QStringList{"Manual page open(2)", "Manual page open(3)"}));
    ASSERT_NE(CurrentManPageWindow(), nullptr);
    ASSERT_TRUE(WaitUntilShown());
    EXPECT_EQ(CurrentManPageWindow()->CurrentPath(), pages.PagePath("open", "3"));
}

}  // namespace
}  // namespace lum::test
