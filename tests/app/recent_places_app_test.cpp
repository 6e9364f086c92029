// A file opened again comes back where it was left: from the recent files, the Open
// command or a second start, with its caret, top line and bookmarks.

#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/doc_manager.h"
#include "app/lum_app.h"
#include "app/lum_frame.h"
#include "app/main_frame.h"
#include "resources/command_ids.h"
#include "support/view_place_print.h"
#include "view/lum_view.h"

namespace lum::test {
namespace {

class RecentPlacesAppTest : public AppTest {
protected:
    std::string Lines(int count) {
        std::string text;
        for (int i = 1; i <= count; ++i)
            text += "line " + std::to_string(i) + "\n";
        return text;
    }
    CLumView& ViewOf(const std::string& path) {
        CLumDoc* doc = app->Documents().FindDocument(path);
        EXPECT_NE(doc, nullptr) << path;
        return *app->Documents().FramesOf(doc).front()->ActiveView();
    }
    void Close(const std::string& path) { app->Documents().CloseDocument(app->Documents().FindDocument(path)); }
};

TEST_F(RecentPlacesAppTest, AFileOpenedAgainComesBackWhereItWasLeft) {
    const std::string a = MakeFile("a.c", Lines(70));
    const std::string b = MakeFile("b.c", Lines(70));
    ASSERT_TRUE(Start());
    ASSERT_NE(app->OpenDocumentFile(a), nullptr);
    ASSERT_NE(app->OpenDocumentFile(b), nullptr);
    const ViewPlace placeA{33, 4, 30, {2, 33}};
    ViewOf(a).GoToPlace(placeA);
    ViewOf(b).GoToPlace({12, 1, 5, {}});
    Close(a);
    Close(b);
    // By the recent files (a is the second entry), and by the Open command.
    ASSERT_EQ(app->RecentFiles().Entries().at(1), a);
    ASSERT_TRUE(Route(cmd::kMruFile1 + 1));
    EXPECT_EQ(ViewOf(a).Place(), placeA);
    ASSERT_NE(app->OpenDocumentFile(b), nullptr);
    EXPECT_EQ(ViewOf(b).Place(), (ViewPlace{12, 1, 5, {}}));
    // A file never closed before opens at its start.
    const std::string c = MakeFile("c.c", Lines(10));
    ASSERT_NE(app->OpenDocumentFile(c), nullptr);
    EXPECT_EQ(ViewOf(c).Place(), ViewPlace{});
}

TEST_F(RecentPlacesAppTest, APlaceIsKeptInsideAFileThatShrankMeanwhile) {
    const std::string a = MakeFile("a.c", Lines(70));
    ASSERT_TRUE(Start());
    ASSERT_NE(app->OpenDocumentFile(a), nullptr);
    ViewOf(a).GoToPlace({60, 3, 55, {10, 60}});
    Close(a);
    WriteFileBytes(a, Lines(20));
    ASSERT_NE(app->OpenDocumentFile(a), nullptr);
    EXPECT_EQ(ViewOf(a).Place(), (ViewPlace{21, 1, 21, {10, 21}}));
}

}  // namespace
}  // namespace lum::test
