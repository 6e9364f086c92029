#pragma once
// The gutter at the left of an editing view: a column for the marks other features put
// beside lines (text/gutter_marks.h), then the line numbers, right-aligned and as wide as
// the last line's. A bookmarked line's number shows in the bookmark colours, the caret's
// line's in the current line's. A press on a number selects its line, a drag the lines it
// passes over, Shift+press extends the selection by lines.
//
// The gutter stands beside the view's text area: the view moves its viewport right by
// the gutter's width (QAbstractScrollArea::setViewportMargins), so the text's pixels and
// every position measured in them (caret, clicks, selection, drops, sideways scrolling)
// are the same with it as without it.

#include <QWidget>
#include <cstdint>
#include <vector>

#include "text/gutter_marks.h"
#include "text/text_pos.h"

namespace lum {

class CLumView;

// Where the parts of the gutter stand, from its left edge.
struct GutterLayout {
    int markWidth = 0;    // the mark column: 0 up to markWidth
    int numberRight = 0;  // the numbers end here
    int width = 0;        // the whole gutter, its dividing line at width - 1

    // For a font whose characters are charWidth wide and a text of lastLine lines.
    static GutterLayout For(int charWidth, std::int32_t lastLine);
    bool operator==(const GutterLayout&) const = default;
};

// One row of the window as the gutter shows it. A wrapped line fills several rows; only
// its first carries the number and the marks.
struct GutterRow {
    TextPos lineStart = 0;
    std::int32_t line = 0;
    bool first = true;
};

// The digits the gutter makes room for: those of lastLine, and never fewer than two.
int GutterDigits(std::int32_t lastLine);

class CLineGutter final : public QWidget {
public:
    explicit CLineGutter(CLumView& view);

    const GutterLayout& Layout() const { return m_layout; }
    void SetLayout(const GutterLayout& layout) { m_layout = layout; }
    // Asks to paint the rows first..last again (row 0 is the window's top line).
    void RepaintRows(int firstRow, int lastRow);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void PaintNumbers(QPainter& painter);
    void PaintMarks(QPainter& painter);
    // The window row whose first row is line's, or -1 when none of m_rows is.
    int RowOfLine(std::int32_t line) const;
    void ShowNotes(const QPoint& at, const QPoint& globalAt);

    CLumView& m_view;
    GutterLayout m_layout;
    bool m_dragging = false;
    // Kept to save allocations between paints: the marks and the rows being painted, the
    // first of them at m_firstRow.
    std::vector<GutterMark> m_marks;
    std::vector<GutterRow> m_rows;
    int m_firstRow = 0;
};

}  // namespace lum
