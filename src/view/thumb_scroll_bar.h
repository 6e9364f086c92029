#pragma once
// The scroll bars of an editing view. When only the value moves, a bar repaints the
// thumb's old and new place instead of the whole bar: the styles fill a tall groove with
// a gradient and lines that the raster engine spreads over its thread pool, which made
// every jump's repaint cost more than the window's text. At either end the arrows are
// repainted too; anything else (range, page, style, size, a transient bar) repaints the
// whole bar as before.

#include <QScrollBar>
#include <QStyle>

namespace lum {

class CThumbScrollBar : public QScrollBar {
public:
    explicit CThumbScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The thumb's rectangle at slider position position, widened by a pixel or two at
    // each end for a style that draws a border or shadow around it.
    QRect ThumbRectAt(int position) const;
    QRect PartRect(QStyle::SubControl part, int position) const;
    bool AtEnd(int position) const;

    int m_shownPosition;  // where the bar last showed its thumb
};

}  // namespace lum
