/*
 * Draws the raised or pushed buttons that jump through a row of tabs. The TabJump given at
 * construction selects an entry of kLooks, which supplies the name, the arrow's direction and the
 * stop bar. paintEvent fills the face, has DrawArrows add the symbol, then draws the border and
 * the bevel over it.
 */
#include "frame/tab_button.h"

#include <QPainter>
#include <QPolygon>

#include "frame/tab_list_widget.h"

namespace lum {
namespace {

struct ButtonLook {
    TabJump which;
    const char* name;
    bool pointsLeft;
    bool bar;  // a stop line at the tip: to the very first or last tab
};

// Found by value, not position, so the order is free; a value without an entry gets the look of
// kFirst.
constexpr ButtonLook kLooks[] = {
    {TabJump::kFirst, "FIRST", true, true},
    {TabJump::kPrevious, "PREVIOUS", true, false},
    {TabJump::kNext, "NEXT", false, false},
    {TabJump::kLast, "LAST", false, true},
};

const ButtonLook& LookOf(TabJump which) {
    for (const ButtonLook& look : kLooks) {
        if (look.which == which)
            return look;
    }
    return kLooks[0];
}

}  // namespace

CTabButton::CTabButton(TabJump which, QWidget* parent) : QAbstractButton(parent), m_which(which) {
    setObjectName(LookOf(which).name);
    setToolTip(LookOf(which).name);
    setFocusPolicy(Qt::NoFocus);
}

// Square, following the current height.
QSize CTabButton::sizeHint() const { return {height(), height()}; }

void CTabButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect box = rect();
    painter.fillRect(box, QColor(kTabFace));
    const bool pushed = isDown();
    DrawArrows(painter, box.center() + (pushed ? QPoint(1, 1) : QPoint(0, 0)));

    painter.setPen(Qt::black);
    // A one-pixel pen draws on the right and bottom edges too, so the rectangle is shrunk by one
    // to stay inside the widget.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const QRect inner = box.adjusted(1, 1, -1, -1);
    if (pushed) {
        painter.setPen(QColor(kTabShadow));
        painter.drawLine(inner.topLeft(), inner.topRight());
        painter.drawLine(inner.topLeft(), inner.bottomLeft());
        return;
    }
    // Two nested rings make the raised edge two pixels thick. Shadow is drawn after highlight and
    // so takes the corners they share.
    for (int i = 0; i < 2; ++i) {
        const QRect ring = inner.adjusted(i, i, -i, -i);
        painter.setPen(QColor(kTabHighlight));
        painter.drawLine(ring.topLeft(), ring.topRight());
        painter.drawLine(ring.topLeft(), ring.bottomLeft());
        painter.setPen(QColor(kTabShadow));
        painter.drawLine(ring.bottomLeft(), ring.bottomRight());
        painter.drawLine(ring.topRight(), ring.bottomRight());
    }
}

// A solid triangle pointing the button's way, with a stop bar for first and last.
void CTabButton::DrawArrows(QPainter& painter, QPoint centre) const {
    const ButtonLook& look = LookOf(m_which);
    // A height of 20 gives half = 4: the arrow is 4 pixels long, from 2 behind the centre to 2
    // ahead, and spans 4 above and below.
    const int half = std::max(2, height() / 5);
    const int dir = look.pointsLeft ? -1 : 1;
    const QPoint tip = centre + QPoint(dir * half / 2, 0);
    const QPoint back = centre - QPoint(dir * half / 2, 0);
    const QPolygon arrow({tip, back + QPoint(0, -half), back + QPoint(0, half)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow);
    if (look.bar)
        painter.drawRect(QRect(tip.x() + (look.pointsLeft ? -2 : 1), centre.y() - half, 2, 2 * half + 1));
    // paintEvent goes on with the same painter; a brush left black would make its drawRect fill
    // the whole button.
    painter.setBrush(Qt::NoBrush);
}

}  // namespace lum
