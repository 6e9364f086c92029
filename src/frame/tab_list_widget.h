#pragma once
// The row of document tabs in the tab bar: one equally wide column per tab, drawn as file
// folder tabs, the selected one raised. A click on a tab asks for its document; the list
// scrolls so that the selected tab stays in sight.

#include <QWidget>

#include <functional>

namespace lum {

class DocTabList;
class CLumDoc;

// The colours the tabs are drawn in.
inline constexpr QRgb kTabFace = qRgb(192, 192, 192);
inline constexpr QRgb kTabHighlight = qRgb(255, 255, 255);
inline constexpr QRgb kTabShadow = qRgb(128, 128, 128);

class CTabListWidget final : public QWidget {
    Q_OBJECT

public:
    explicit CTabListWidget(const DocTabList& tabs, QWidget* parent = nullptr);

    // Called with the document of a clicked tab.
    void SetOnClick(std::function<void(CLumDoc*)> onClick) { m_onClick = std::move(onClick); }

    int ColumnWidth() const { return m_columnWidth; }
    void SetColumnWidth(int width);
    void SetItemHeight(int height);
    // The width a tab needs for text.
    int TextWidth(const std::string& text) const;
    // The rectangle of the tab at index as it is drawn now (it may lie outside the widget).
    QRect ItemRect(int index) const;
    // The tabs changed: keep the selected one in sight and repaint.
    void Refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int VisibleColumns() const;
    int IndexAt(QPoint point) const;
    void DrawSelectedTab(QPainter& painter, QRect item) const;
    void DrawOtherTab(QPainter& painter, QRect item, int index) const;
    void DrawText(QPainter& painter, QRect item, int index) const;

    const DocTabList& m_tabs;
    std::function<void(CLumDoc*)> m_onClick;
    int m_columnWidth = 0;
    int m_itemHeight = 16;
    int m_firstVisible = 0;
};

}  // namespace lum
