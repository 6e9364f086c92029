#include "platform/user_interface_qt.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace lum {
namespace {

// Presses the given button of the message box once it is up.
void PressLater(QMessageBox::StandardButton button, QString* seenText) {
    QTimer::singleShot(0, [button, seenText] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                *seenText = box->text();
                box->button(button)->click();
                return;
            }
        }
    });
}

TEST(QtUserInterfaceTest, AnswersComeBackFromTheButtonPressed) {
    QtUserInterface ui;
    struct Case {
        MessageButtons buttons;
        QMessageBox::StandardButton press;
        MessageAnswer answer;
    } cases[] = {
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

// Return takes the default button: Cancel where the question asks for it, else Qt's own
// choice, the first affirmative one.
TEST(QtUserInterfaceTest, ReturnGivesTheDefaultAnswerAskedFor) {
    QtUserInterface ui;
    auto pressReturnLater = [] {
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(box, &press);
                    return;
                }
            }
        });
    };
    pressReturnLater();
    EXPECT_EQ(ui.MessageBoxWithDefault("Overwrite?", "TALO EDIT", MessageIcon::Question, MessageButtons::YesNoCancel,
                                       MessageAnswer::Cancel),
              MessageAnswer::Cancel);
    pressReturnLater();
    EXPECT_EQ(ui.MessageBox("Reload?", "TALO EDIT", MessageIcon::Question, MessageButtons::YesNoCancel),
              MessageAnswer::Yes);
}

// A status text told before the main window is known, as while the program opens the
// files of its command line, shows once the window is there.
TEST(QtUserInterfaceTest, AStatusToldBeforeTheMainWindowShowsOnceItIs) {
    QtUserInterface ui;
    ui.ShowStatus("early news");
    QMainWindow window;
    ui.SetParent(&window);
    QApplication::processEvents();
    EXPECT_EQ(window.statusBar()->currentMessage(), "early news");
    ui.ShowStatus("later news");
    EXPECT_EQ(window.statusBar()->currentMessage(), "later news") << "with the window known, at once";
}

}  // namespace
}  // namespace lum
