/*
 * Shows the core's messages as Qt message boxes and its passing notes in a main window's status
 * bar. Both message methods meet in Ask, which converts the enumerations with the ToQt overloads,
 * runs the box and turns the pressed button back with FromQt. ShowStatus looks for a status bar
 * when called and, finding none, tries once more from the event loop. m_parent is read at each
 * use, so SetParent applies from the next box or note on.
 */
#include "platform/user_interface_qt.h"

#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

namespace lum {
namespace {

QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ToQt(MessageAnswer answer) {
    switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    case MessageAnswer::Cancel: break;
    }
    return QMessageBox::Cancel;
}

MessageAnswer FromQt(int button) {
    switch (button) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    // Cancel and any value that is none of the buttons above end here, so an unexpected result
    // never passes for consent.
    default: return MessageAnswer::Cancel;
    }
}

}  // namespace

MessageAnswer QtUserInterface::MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                          MessageButtons buttons) {
    // The empty optional means that no default was named, which differs from naming Cancel as the
    // default.
    return Ask(text, caption, icon, buttons, std::nullopt);
}

MessageAnswer QtUserInterface::MessageBoxWithDefault(const std::string& text, const std::string& caption,
                                                     MessageIcon icon, MessageButtons buttons,
                                                     MessageAnswer byDefault) {
    return Ask(text, caption, icon, buttons, byDefault);
}

// Without a default answer Qt's own choice stands (the first affirmative button).
MessageAnswer QtUserInterface::Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                                   MessageButtons buttons, std::optional<MessageAnswer> byDefault) {
    QMessageBox box(ToQt(icon), QString::fromStdString(caption), QString::fromLocal8Bit(text.c_str()), ToQt(buttons),
                    m_parent);
    if (byDefault)
        box.setDefaultButton(ToQt(*byDefault));
    // exec runs an event loop of its own until the box closes, so timers and other events are
    // handled while the caller waits.
    return FromQt(box.exec());
}

void QtUserInterface::Beep() { QApplication::beep(); }

QStatusBar* QtUserInterface::StatusBar() const {
    QWidget* window = m_parent ? m_parent->window() : QApplication::activeWindow();
    // The cast gives null for a missing window and for one that is no main window, such as a
    // dialog; only then does the loop below take the first visible main window.
    auto* main = qobject_cast<QMainWindow*>(window);
    // While the program starts, a dialog may be the active window and the parent unset.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (main == nullptr && top->isVisible())
            main = qobject_cast<QMainWindow*>(top);
    // QMainWindow makes a status bar when it has none, so null here means that no main window was
    // found.
    return main ? main->statusBar() : nullptr;
}

void QtUserInterface::ShowStatus(const std::string& text) {
    constexpr int kShownMs = 5000;
    // The deferred call below keeps its own copy of this text, as the caller's string may be gone
    // by then.
    const QString shown = QString::fromStdString(text);
    if (QStatusBar* bar = StatusBar()) {
        bar->showMessage(shown, kShownMs);
        return;
    }
    // Told while the program starts, before its main window is known (a file of the
    // command line being opened): shown once the event loop runs.
    QTimer::singleShot(0, qApp, [this, shown] {
        // The bar is looked up afresh, and a note that still finds none is dropped.
        if (QStatusBar* bar = StatusBar())
            bar->showMessage(shown, kShownMs);
    });
}

// Qt keeps override cursors on a stack, which makes nested calls work: each Begin pushes one and
// needs its own End to pop it.
void QtUserInterface::BeginWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

void QtUserInterface::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace lum
