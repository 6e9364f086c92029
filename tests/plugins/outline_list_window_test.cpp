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
