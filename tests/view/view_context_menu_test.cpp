// The menu of the right button: which items it offers with and without a selection, that
// it leaves the caret alone, and that a chosen item runs like its key or menu command.

#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include "resources/command_ids.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

class ContextMenuTest : public ViewTest {
protected:
    // Right-clicks the middle of the view, notes the items without their access keys ("-"
    // for a separator) and chooses the item called choose, or closes the menu when it is empty.
    std::vector<std::string> RightClick(CLumView& view, const std::string& choose = {}) {
        std::vector<std::string> items;
        QTimer::singleShot(0, [&items, choose] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                const std::string plain = QString(action->text()).remove('&').toStdString();
                items.push_back(action->isSeparator() ? "-" : plain);
                if (!action->isEnabled())
                    items.back() += " (disabled)";
                if (!action->isSeparator() && plain == choose)
                    chosen = action;
            }
            if (chosen != nullptr)
                chosen->trigger();
            menu->close();
        });
        const QPoint point = view.viewport()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, view.viewport()->mapToGlobal(point));
        QApplication::sendEvent(view.viewport(), &event);
        return items;
    }
};

TEST_F(ContextMenuTest, ItemsFollowTheSelection) {
    CLumView& view = Open("");
    SetMarked(view, "ab|c");
    EXPECT_EQ(RightClick(view), (std::vector<std::string>{"Help", "Paste", "Insert file", "Select all", "-",
                                                          "Uppercase", "Lowercase", "-", "Properties...", "-",
                                                          "Go to definition", "Find references", "Rename symbol..."}));
    EXPECT_EQ(Marked(view), "ab|c");
    SetMarked(view, "[ab|]c");
    EXPECT_EQ(RightClick(view), (std::vector<std::string>{
                                    "Help", "Cut", "Copy", "Paste", "Append", "Select all", "-", "Uppercase",
                                    "Lowercase", "Convert to decimal", "Convert to hex", "Convert to octal", "-",
                                    "Properties...", "-", "Go to definition", "Find references", "Rename symbol..."}));
    EXPECT_EQ(Marked(view), "[ab|]c");
}

TEST_F(ContextMenuTest, ChosenItemsRunInTheViewOrGoToTheRouter) {
    CLumView& view = Open("");
    RecordingRouter router;
    view.SetRouter(&router);
    SetMarked(view, "x [255|] y");
    RightClick(view, "Convert to hex");
    EXPECT_EQ(Marked(view), "x [0xFF|] y");
    RightClick(view, "Uppercase");
    EXPECT_EQ(Marked(view), "x [0XFF|] y");
    EXPECT_TRUE(router.routed.empty());
    RightClick(view, "Properties...");
    RightClick(view, "Help");  // looked up by the view itself
    EXPECT_EQ(router.routed, (std::vector<int>{cmd::kProperties}));
    // Offered on a read-only document too, the conversions then change nothing.
    doc.SetReadOnly(true);
    RightClick(view, "Lowercase");
    EXPECT_EQ(Marked(view), "x [0XFF|] y");
}

}  // namespace
}  // namespace lum::test
