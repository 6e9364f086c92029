// The Cancel window of a long run on the GUI thread.

#include "search/long_run_cancel.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

namespace lum {
namespace {

QProgressDialog* WindowOf(QWidget& parent) {
    return parent.findChild<QProgressDialog*>(QStringLiteral("longRunCancel"));
}

TEST(LongRunCancelTest, AQuickRunShowsNothing) {
    QWidget parent;
    LongRunCancel cancel(&parent, QStringLiteral("Replacing..."));
    EXPECT_FALSE(cancel.Cancelled());
    EXPECT_EQ(WindowOf(parent), nullptr);
}

TEST(LongRunCancelTest, ALongRunShowsAWindowWhoseCancelStopsIt) {
    QWidget parent;
    {
        LongRunCancel cancel(&parent, QStringLiteral("Replacing..."), 0);
        EXPECT_FALSE(cancel.Cancelled());
        QProgressDialog* window = WindowOf(parent);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->labelText(), "Replacing...");
        EXPECT_TRUE(window->isModal()) << "the document is not to be typed into meanwhile";
        window->findChild<QPushButton*>()->click();
        // The run hears of it at its next question once the window has answered again.
        QElapsedTimer waited;
        waited.start();
        bool stopped = false;
        while (!stopped && waited.elapsed() < 2000)
            stopped = cancel.Cancelled();
        EXPECT_TRUE(stopped);
        EXPECT_TRUE(cancel.Cancelled()) << "and keeps the answer";
    }
    EXPECT_EQ(WindowOf(parent), nullptr) << "the window goes with the run";
}

}  // namespace
}  // namespace lum
