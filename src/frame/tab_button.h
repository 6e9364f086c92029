#pragma once
// One of the four buttons at the left of the tab bar: a grey square with a bevel and an
// arrow picture (to the first, previous, next or last tab).

#include <QAbstractButton>

#include "frame/doc_tab_list.h"

namespace lum {

class CTabButton final : public QAbstractButton {
    Q_OBJECT

public:
    CTabButton(TabJump which, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawArrows(QPainter& painter, QPoint centre) const;

    TabJump m_which;
};

}  // namespace lum
