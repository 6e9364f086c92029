// The view's set-up when its document is ready, the settings command and the shapes of
// the caret.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "resources/command_ids.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"
#include "view/doc_views.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

using UpdateTest = ViewTest;

TEST_F(UpdateTest, InitialUpdateNamesAndColoursTheDocument) {
    CLumView& untitled = Open("int x;");
    EXPECT_EQ(doc.Title(), "Untitled");
    EXPECT_EQ(untitled.windowTitle(), "Untitled");
    EXPECT_FALSE(untitled.IsSyntaxColored());
    // With its views gone the document still holds the text, so the next AddView runs the set-up
    // again under the new path.
    views.clear();
    // The upper-case extension still has to select colouring. The test writes no file here, so the
    // name alone decides.
    doc.SetPathName("/tmp/Upper.CPP");
    CLumView& named = AddView();
    EXPECT_EQ(doc.Title(), "/tmp/Upper.CPP");
    EXPECT_TRUE(named.IsSyntaxColored());
    views.clear();
    // The colour mode overrides the extension: the path still ends in .CPP, yet the next view
    // comes up plain.
    g_appSettings.m_colorMode = false;
    EXPECT_FALSE(AddView().IsSyntaxColored());
}

TEST_F(UpdateTest, InitialUpdateTakesTheReadOnlyAttributeFromDisk) {
    TempDir dir;
    // Root can write to a file whatever its mode bits say, so 0444 amounts to read-only just for
    // an ordinary user.
    OrdinaryUser user(dir.Path());
    const std::string path = dir.File("locked.c");
    WriteFileBytes(path, "int x;\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // The flag starts opposite to the file's mode, so the true expected below can come just from
    // the disk. The second half does the same the other way round.
    doc.SetReadOnly(false);
    doc.SetPathName(path);
    Open("int x;\n");
    EXPECT_TRUE(doc.IsReadOnly());
    // The attribute is read again because no view is left. With one still open, AddView would keep
    // the document's flag, as the next test shows.
    views.clear();
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    doc.SetReadOnly(true);
    AddView();
    EXPECT_FALSE(doc.IsReadOnly());
}

TEST_F(UpdateTest, ASecondViewKeepsAReadOnlyChoice) {
    TempDir dir;
    const std::string path = dir.File("open.c");
    WriteFileBytes(path, "int x;\n");
    doc.SetPathName(path);
    Open("int x;\n");
    EXPECT_FALSE(doc.IsReadOnly());
    doc.SetReadOnly(true);  // "Read Only" ticked when the file was opened
    // The file is writable, so reading the disk again for this second view would wrongly undo the
    // choice.
    AddView();
    EXPECT_TRUE(doc.IsReadOnly());
}

TEST_F(UpdateTest, ReloadSettingsPicksUpTabLengthAndColourMode) {
    g_options.m_tabLength = 8;
    CLumView& view = Open("\tx", "/tmp/reload.c");
    PressKey(&view, "End");
    // Columns count from 1: the tab fills 1 to 8, x takes 9 and the caret stands at 10. With tabs
    // of 4 the same sum gives 6.
    EXPECT_EQ(view.CaretColumn(), 10);
    const int x8 = view.CaretX();
    g_options.m_tabLength = 4;
    g_appSettings.m_colorMode = false;
    ASSERT_TRUE(view.OnCommand(cmd::kReloadSettings));
    EXPECT_EQ(view.CaretColumn(), 6);
    // The tab shrinks from 8 cells to 4, so the caret moves left by four character widths though
    // its text position is unchanged.
    EXPECT_EQ(view.CaretX(), x8 - 4 * view.CharWidth());
    EXPECT_FALSE(view.IsSyntaxColored());
    g_appSettings.m_colorMode = true;
    view.OnCommand(cmd::kReloadSettings);
    EXPECT_TRUE(view.IsSyntaxColored());
}

// A new default font chosen in the options reaches the open views with the reload the
// options sheet sends them; a reload without a new default leaves each view's font alone.
TEST_F(UpdateTest, ReloadSettingsGivesEveryViewANewDefaultFont) {
    // A negative height is a size in pixels: the -24 set later must give a pixelSize of 24.
    g_appSettings.m_fontHeight = -12;
    CLumView& view = Open("\tx\nsecond line\n");
    CLumView& other = AddView();
    const int oldHeight = view.LineHeight();
    const QFont before = view.ViewFont();
    view.OnCommand(cmd::kReloadSettings);
    EXPECT_EQ(view.ViewFont(), before) << "nothing new, nothing changed";

    g_appSettings.m_fontHeight = -24;
    // Each view gets the command itself, since the reload acts on the view that receives it.
    for (CLumView* v : {&view, &other}) {
        ASSERT_TRUE(v->OnCommand(cmd::kReloadSettings));
        EXPECT_EQ(v->ViewFont().pixelSize(), 24);
        EXPECT_GT(v->LineHeight(), oldHeight) << "the view measures the new font";
        ExpectConsistent(*v);
    }
}

TEST_F(UpdateTest, NotebookCursorIsABlockOneCharacterWide) {
    g_options.m_notebookCursor = true;
    g_options.m_highlightCurrentLine = false;  // the block inverts the white background
    // Blanks draw no glyph pixels, so the samples show nothing but caret or background.
    CLumView& view = Open("   ");
    const QImage image = Grab(view);
    const int x = view.CaretX();
    // The last pixel column inside the block is black; the next sample lies just past its right
    // edge.
    EXPECT_EQ(image.pixelColor(x + view.CharWidth() - 1, 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(x + view.CharWidth() + 1, 1), SlotColor(kColorTextBk));
}

TEST_F(UpdateTest, WholeTextUpdateKeepsTheTopOnALineStartAndClearsTheSelection) {
    CLumView& view = Open("ab\ncd\nef\n");
    // Lines start at 0, 3 and 6: the caret is inside "cd" and the selection covers that line's
    // text.
    view.SetCaretAndSelection(4, 3, 5);
    // This moves the top from 0 to 3, so a view that merely jumped back to the start would fail.
    view.OnVScroll(CLumView::VScrollCode::LineDown);
    DocViews::UpdateAllViews(doc, nullptr, kHintSavedAs, nullptr);
    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(view.TopPos(), 3);
    EXPECT_EQ(view.CaretPos(), 4);
}

}  // namespace
}  // namespace lum::test
