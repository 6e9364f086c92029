/*
 * Paints a scrolling row of equally wide document tabs and turns a left click into a call with the
 * clicked document. Tabs and selection are read from the referenced DocTabList at each paint, so
 * no copy can go stale; the widget's own state is the column width, the item height and the first
 * column in sight. ItemRect() and IndexAt() convert between index and pixels with these values.
 * After a change to the list, Refresh() has to run, as it brings the first column back into range.
 */
#include "frame/tab_list_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "frame/doc_tab_list.h"
#include "platform/path_text.h"

namespace lum {
namespace {

// Room around the text, so that the cut corner and the edges never touch it.
constexpr int kTextMargin = 8;

QString TabLabel(const std::string& text) { return PathText(text); }

}  // namespace

// The list is held by reference and must outlive the widget.
CTabListWidget::CTabListWidget(const DocTabList& tabs, QWidget* parent) : QWidget(parent), m_tabs(tabs) {
    setObjectName("tabList");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setFont(QFont());  // the system's proportional font
}

void CTabListWidget::SetColumnWidth(int width) {
    m_columnWidth = width;
    Refresh();
}

void CTabListWidget::SetItemHeight(int height) {
    m_itemHeight = std::max(1, height);
    update();
}

int CTabListWidget::TextWidth(const std::string& text) const {
    return fontMetrics().horizontalAdvance(TabLabel(text)) + kTextMargin;
}

// Counts whole columns: a width of 350 with columns of 100 gives 3. The result is at least 1, also
// while no column width is set, which avoids a division by zero.
int CTabListWidget::VisibleColumns() const { return m_columnWidth > 0 ? std::max(1, width() / m_columnWidth) : 1; }

QRect CTabListWidget::ItemRect(int index) const {
    return QRect((index - m_firstVisible) * m_columnWidth, 0, m_columnWidth, m_itemHeight);
}

// The inverse of ItemRect(), or -1 where no tab lies. With first column 2 and a column width of
// 100, x = 250 gives 2 + 2 = 4, provided the list has a tab 4.
int CTabListWidget::IndexAt(QPoint point) const {
    if (m_columnWidth <= 0 || point.y() >= m_itemHeight || point.x() < 0)
        return -1;
    const int index = m_firstVisible + point.x() / m_columnWidth;
    return index < static_cast<int>(m_tabs.Tabs().size()) ? index : -1;
}

void CTabListWidget::Refresh() {
    const int count = static_cast<int>(m_tabs.Tabs().size());
    const int columns = VisibleColumns();
    // The inner max matters when the tabs fit or the list is empty: std::clamp needs an upper
    // limit that is not below the lower one.
    m_firstVisible = std::clamp(m_firstVisible, 0, std::max(0, count - columns));
    // Scrolls no further than needed. With 4 columns from column 0, selecting tab 6 gives 6 - 4 +
    // 1 = 3, so tabs 3 to 6 are in sight.
    if (auto selected = m_tabs.Selected()) {
        const int s = static_cast<int>(*selected);
        if (s < m_firstVisible)
            m_firstVisible = s;
        if (s >= m_firstVisible + columns)
            m_firstVisible = s - columns + 1;
    }
    update();
}

void CTabListWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Refresh();
}

void CTabListWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const int index = IndexAt(event->position().toPoint());
    if (index < 0 || !m_onClick)
        return;
    m_onClick(m_tabs.Tabs()[static_cast<std::size_t>(index)].doc);
}

void CTabListWidget::wheelEvent(QWheelEvent* event) {
    // One wheel notch is 120 units, hence one column; turning it away from the user scrolls to the
    // left.
    const int steps = event->angleDelta().y() / 120;
    const int count = static_cast<int>(m_tabs.Tabs().size());
    // Unlike Refresh(), this does not follow the selection, so the wheel may move the selected tab
    // out of sight until the next Refresh().
    m_firstVisible = std::clamp(m_firstVisible - steps, 0, std::max(0, count - VisibleColumns()));
    update();
}

void CTabListWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const int count = static_cast<int>(m_tabs.Tabs().size());
    const std::optional<std::size_t> selected = m_tabs.Selected();
    for (int i = m_firstVisible; i < count; ++i) {
        const QRect item = ItemRect(i);
        // A column that is partly in sight at the right edge is still painted.
        if (item.left() >= width())
            break;
        if (selected && static_cast<int>(*selected) == i)
            DrawSelectedTab(painter, item);
        else
            DrawOtherTab(painter, item, i);
        DrawText(painter, item, i);
    }
}

// Corners are those of the item: l, t inside, r and b the last column and row.
void CTabListWidget::DrawSelectedTab(QPainter& painter, QRect item) const {
    const int l = item.left(), t = item.top(), r = item.right(), b = item.bottom();
    // The polyline is not closed, so the top edge stays open, while the lower left corner is cut
    // by 3 pixels.
    const QPoint outline[] = {{l, t}, {l, b - 3}, {l + 3, b}, {r, b}, {r, t}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kTabFace));
    painter.drawPolygon(outline, 5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    painter.drawPolyline(outline, 5);
    painter.setPen(QColor(kTabHighlight));
    const QPoint light[] = {{l + 1, t}, {l + 1, b - 4}, {l + 4, b - 1}};
    painter.drawPolyline(light, 3);
    painter.setPen(QColor(kTabShadow));
    const QPoint dark[] = {{l + 4, b - 1}, {r - 1, b - 1}, {r - 1, t}};
    painter.drawPolyline(dark, 3);
}

// An unselected tab lies one row higher, behind its neighbours: its edges are cut short
// where the next tab overlaps them.
void CTabListWidget::DrawOtherTab(QPainter& painter, QRect item, int index) const {
    const int l = item.left(), t = item.top(), r = item.right(), b = item.bottom();
    // Clears the rows around the lower edge first, since this tab's face ends at b - 1, one row
    // above that of a selected tab.
    painter.fillRect(QRect(QPoint(l, b - 1), QPoint(r + 1, b + 1)), palette().color(QPalette::Base));
    const QPoint face[] = {{l, t}, {l, b - 4}, {l + 3, b - 1}, {r + 1, b - 1}, {r + 1, t}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kTabFace));
    painter.drawPolygon(face, 5);
    painter.setBrush(Qt::NoBrush);

    const std::optional<std::size_t> selected = m_tabs.Selected();
    const bool afterSelected = selected && static_cast<int>(*selected) + 1 == index;
    const bool last = index + 1 == static_cast<int>(m_tabs.Tabs().size());
    // A side shared with another unselected tab starts 6 pixels lower. The left side has its full
    // height at the first column in sight and beside the selected tab, the right side at the last
    // tab.
    const int leftTop = index == m_firstVisible || afterSelected ? t : t + 6;
    const int rightTop = last ? t : t + 6;
    painter.setPen(Qt::black);
    const QPoint edge[] = {{l, leftTop}, {l, afterSelected ? b : b - 4}, {l + 3, b - 1}, {r, b - 1}, {r, rightTop}};
    painter.drawPolyline(edge, 5);
    painter.setPen(QColor(kTabShadow));
    const QPoint dark[] = {{l + 1, leftTop}, {l + 1, b - 4}, {l + 4, b - 1}};
    painter.drawPolyline(dark, 3);
}

void CTabListWidget::DrawText(QPainter& painter, QRect item, int index) const {
    const QRect clip(QPoint(item.left() + 1, item.top() + 4), QPoint(item.right() - 1, item.bottom() - 2));
    // Without the save and restore, the clip would also cut off the tabs painted after this one.
    painter.save();
    painter.setClipRect(clip);
    painter.setPen(Qt::black);
    const QRect line(item.left(), item.top() + 4, item.width(), fontMetrics().height());
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop,
                     TabLabel(m_tabs.Tabs()[static_cast<std::size_t>(index)].Label()));
    painter.restore();
}

}  // namespace lum
