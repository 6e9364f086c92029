#include "view/thumb_scroll_bar.h"

#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace lum {
namespace {

// Room around the thumb for a border, shadow or glow a style draws outside its rectangle.
constexpr int kThumbMargin = 2;

}  // namespace

CThumbScrollBar::CThumbScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent), m_shownPosition(sliderPosition()) {}

QRect CThumbScrollBar::PartRect(QStyle::SubControl part, int position) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.sliderPosition = position;
    option.sliderValue = position;
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
}

QRect CThumbScrollBar::ThumbRectAt(int position) const {
    const QRect thumb = PartRect(QStyle::SC_ScrollBarSlider, position);
    if (orientation() == Qt::Vertical)
        return QRect(0, thumb.top() - kThumbMargin, width(), thumb.height() + 2 * kThumbMargin);
    return QRect(thumb.left() - kThumbMargin, 0, thumb.width() + 2 * kThumbMargin, height());
}

bool CThumbScrollBar::AtEnd(int position) const { return position <= minimum() || position >= maximum(); }

void CThumbScrollBar::sliderChange(SliderChange change) {
    const int oldPosition = m_shownPosition;
    m_shownPosition = sliderPosition();
    // A transient bar fades in on its own when it moves.
    if (change != SliderValueChange || style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this) != 0) {
        QScrollBar::sliderChange(change);
        return;
    }
    update(ThumbRectAt(oldPosition));
    update(ThumbRectAt(m_shownPosition));
    // A style may show the arrows as disabled while the thumb stands at an end.
    if (AtEnd(oldPosition) || AtEnd(m_shownPosition)) {
        for (QStyle::SubControl arrow : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine,
                                         QStyle::SC_ScrollBarFirst, QStyle::SC_ScrollBarLast})
            update(PartRect(arrow, m_shownPosition));
    }
}

void CThumbScrollBar::paintEvent(QPaintEvent* event) {
    // A whole repaint shows the thumb where it is, however it got there (a slider move
    // without tracking repaints the bar without a value change).
    if (event->rect().contains(rect()))
        m_shownPosition = sliderPosition();
    QScrollBar::paintEvent(event);
}

}  // namespace lum
