#include "plugins/outline_list_window.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <thread>

namespace lum::outliner {
namespace {

std::atomic<bool> g_askedToStop{false};

// A scan that runs until it is asked to stop; were nobody to ask, it would end by itself
// after a while, unstopped, so that a fault shows as a failure rather than a hang.
std::vector<OutlineEntry> ScanUntilAskedToStop(std::string_view, ScanStop* stop) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (stop != nullptr && stop->ShouldStop()) {
            g_askedToStop = true;
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
}

ListWindowLook Look(QWidget*, const char*) { return {QStringLiteral("Outline"), QRect(0, 0, 200, 200), "Nothing"}; }

// Beside the view where the screen has room, else over its lower right: never over the
// view's left half or top third, where a jump puts its line and the caret, nor above the
// view, where the menus are.
TEST(OutlineListWindowTest, TheWindowGoesBesideTheViewOrOverItsLowerRight) {
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        const char* name;
        QRect view;
        QSize size;
        Side preferred;
        QRect placed;
    } cases[] = {
        {"room on the right", QRect(100, 100, 600, 500), QSize(300, 500), Side::Right, QRect(700, 100, 300, 500)},
        {"room on the left only", QRect(500, 100, 700, 500), QSize(300, 500), Side::Right, QRect(200, 100, 300, 500)},
        {"the preferred side", QRect(300, 100, 600, 500), QSize(200, 300), Side::Left, QRect(100, 100, 200, 300)},
        {"the other side", QRect(100, 100, 600, 500), QSize(200, 300), Side::Left, QRect(700, 100, 200, 300)},
        {"no room: lower right", QRect(0, 80, 1280, 900), QSize(420, 900), Side::Right, QRect(860, 380, 420, 600)},
        {"a narrow view", QRect(0, 80, 1280, 300), QSize(200, 300), Side::Left, QRect(1080, 180, 200, 200)},
        {"level, within the screen", QRect(100, 900, 600, 100), QSize(300, 400), Side::Right,
         QRect(700, 624, 300, 400)},
    };
    for (const Case& c : cases) {
        const QRect placed = PlaceBesideView(c.view, screen, c.size, c.preferred);
        EXPECT_EQ(placed, c.placed) << c.name;
        EXPECT_TRUE(screen.contains(placed)) << c.name;
        const QRect leftHalf(c.view.left(), c.view.top(), c.view.width() / 2, c.view.height());
        const QRect topThird(c.view.left(), c.view.top(), c.view.width(), c.view.height() / 3);
        EXPECT_FALSE(placed.intersects(leftHalf)) << c.name;
        EXPECT_FALSE(placed.intersects(topThird)) << c.name;
    }
}

// The window's worker runs code of the library, which may go with the window: a window
// closed during its scan asks the scan to stop instead of waiting for its end.
TEST(OutlineListWindowTest, AWindowClosedDuringItsScanAsksTheScanToStop) {
    QWidget host;
    QPointer<QWidget> window = Outline(&host, "/tmp/list.c", "int f() {}\n", Look, ScanUntilAskedToStop);
    ASSERT_TRUE(window);
    delete window.data();
    EXPECT_TRUE(g_askedToStop);
}

}  // namespace
}  // namespace lum::outliner
