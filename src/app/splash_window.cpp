/*
 * Paints the start-up picture in code, at a fixed size and centred on the primary screen.
 */
#include "app/splash_window.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "app/command_icons.h"

namespace lum {

CSplashWindow::CSplashWindow(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("splash");
    // Closing only hides the window; its parent or creator still has to delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(PictureSize());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        // On a 1920 by 1080 area the centres are (959, 539) and (209, 119), so the window goes to
        // (750, 420).
        move(area.center() - rect().center());
    }
}

void CSplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0, 64, 96));
    sky.setColorAt(1, QColor(0, 128, 128));
    painter.fillRect(rect(), sky);
    painter.setPen(QColor(255, 255, 255));
    ProgramIcon().paint(&painter, QRect(24, 24, 64, 64));
    QFont title = font();
    title.setPixelSize(34);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(104, 24, width() - 120, 64), Qt::AlignVCenter | Qt::AlignLeft, "TALO EDIT");
    QFont line = font();
    line.setPixelSize(15);
    painter.setFont(line);
    painter.drawText(QRect(24, 110, width() - 48, 24), Qt::AlignLeft, "Version 2.0");
    painter.drawText(QRect(24, 140, width() - 48, 48), Qt::AlignLeft | Qt::TextWordWrap,
                     "The programmer's editor: many files, fast, and not a byte lost.");
    painter.setPen(QColor(255, 255, 255, 160));
    // A one-pixel outline falls one pixel beyond the rectangle's right and bottom, so it is shrunk
    // to stay visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace lum
