/*
 * Shows real message boxes and checks that the button pressed comes back as the matching answer.
 * MessageBox does not return until its box closes, so PressLater has to queue the click
 * beforehand; the click then runs in the box's own event loop.
 */
#include "platform/qt_user_interface.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace lum {
namespace {

// Presses the given button of the message box once it is up.
void PressLater(QMessageBox::StandardButton button, QString* seenText) {
    QTimer::singleShot(0, [button, seenText] {
        // The test holds no pointer to the box, so it is looked for among the application's
        // windows.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                *seenText = box->text();
                // The text is read before this, since the click closes the box.
                box->button(button)->click();
                return;
            }
        }
    });
}

TEST(QtUserInterfaceTest, AnswersComeBackFromTheButtonPressed) {
    QtUserInterface ui;
    struct Case { MessageButtons buttons; QMessageBox::StandardButton press; MessageAnswer answer; } cases[] = {
        {MessageButtons::YesNo, QMessageBox::Yes, MessageAnswer::Yes},
        {MessageButtons::YesNo, QMessageBox::No, MessageAnswer::No},
        {MessageButtons::YesNoCancel, QMessageBox::Cancel, MessageAnswer::Cancel},
        {MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok},
    };
    for (const Case& c : cases) {
        QString seen;
        PressLater(c.press, &seen);
        EXPECT_EQ(ui.MessageBox("Reload?\nreally", "TALO EDIT", MessageIcon::Question, c.buttons), c.answer);
        EXPECT_EQ(seen, "Reload?\nreally");
    }
}

}  // namespace
}  // namespace lum
