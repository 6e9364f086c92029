// A reload after another program changed the file keeps each view's caret line, top line
// and bookmarks, clamped to the new text.

#include <gtest/gtest.h>

#include "support/view_place_print.h"

#include "resources/command_ids.h"
#include "support/outside_changes.h"
#include "support/temp_dir.h"
#include "view/doc_views.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

// Hands the document's hints to its views, as the program's document manager does.
class ViewsHost final : public IDocumentHost {
public:
    void AddTab(CLumDoc&, const std::string&) override {}
    void RenameTab(CLumDoc&) override {}
    void RemoveTab(CLumDoc&) override {}
    void UpdateAllViews(CLumDoc& doc, int hint) override { DocViews::UpdateAllViews(doc, nullptr, hint, nullptr); }
    void SendToFirstView(CLumDoc&, int) override {}
    void ModifiedChanged(CLumDoc&) override {}
};

std::string Lines(int count, const std::string& word) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += word + " " + std::to_string(i) + "\n";
    return text;
}

struct ReloadCase {
    const char* name;
    int newLines;
    ViewPlace kept;
};

class ReloadPlaceTest : public ViewTest {
protected:
    TempDir dir;
    ViewsHost host;
};

TEST_F(ReloadPlaceTest, TheViewsPlacesSurviveAReloadClampedToTheNewText) {
    // Before: caret at line 40 column 3, top line 31, bookmarks at 5, 40 and 55 of 60 lines.
    const ReloadCase cases[] = {
        {"Longer", 80, {40, 3, 31, {5, 40, 55}}},
        {"ShorterThanTheLastBookmark", 45, {40, 3, 31, {5, 40, 46}}},
        {"ShorterThanTheCaret", 20, {21, 1, 21, {5, 21}}},
        {"Emptied", 0, {1, 1, 1, {1}}},
    };
    for (const ReloadCase& c : cases) {
        const std::string path = dir.File(std::string(c.name) + ".c");
        WriteFileBytes(path, Lines(60, "old"));
        CLumDoc& document = doc;
        document.SetHost(&host);
        ASSERT_TRUE(document.OnOpenDocument(path));
        CLumView& view = views.empty() ? AddView() : *views.front();
        view.OnUpdate(nullptr, kHintEmptied, nullptr);
        view.GoToPlace({40, 3, 31, {5, 40, 55}});
        ASSERT_EQ(view.Place(), (ViewPlace{40, 3, 31, {5, 40, 55}})) << c.name;
        ASSERT_TRUE(ChangeFromOutside(OutsideChange::Rewrite, path, Lines(c.newLines, "a longer new line")));
        ui.QueueAnswer(MessageAnswer::Yes);
        document.NoticeChangeOnDisk();
        Settle();
        EXPECT_EQ(Text().substr(0, 5), c.newLines > 0 ? "a lon" : "") << c.name;
        EXPECT_EQ(view.Place(), c.kept) << c.name;
        ExpectConsistent(view);
        document.SetHost(nullptr);
    }
}

}  // namespace
}  // namespace lum::test
