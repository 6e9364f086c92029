#pragma once
// The splash window shown while the program starts: a borderless picture in the middle of
// the screen. The application object decides when it closes.

#include <QWidget>

namespace lum {

class CSplashWindow final : public QWidget {
    Q_OBJECT

public:
    explicit CSplashWindow(QWidget* parent = nullptr);

    static QSize PictureSize() { return {420, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lum
