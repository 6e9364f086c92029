#pragma once
// The list of a tool's output lines: painted straight from the kept lines, so that a
// flood of output costs the screen only the rows in sight, whatever the number of lines
// kept. A row per line, coloured by what the line says; bytes that are no UTF-8 and
// control bytes show as the replacement character. A current line with a selection of
// lines around it: the arrow and page keys move it (Shift extends), Ctrl+C copies the
// selected lines, Return or a double click activates the current line. While the last
// line is in sight the list follows the output as it grows.

#include <QAbstractScrollArea>

#include <optional>
#include <string_view>

#include "tools/build_output.h"

namespace lum {

// Lines are shown up to this many bytes; the rest of a longer one stays in the output.
inline constexpr std::size_t kShownLineBytes = 4096;

// The text of a line as the list shows it: tabs expanded to every eighth column.
QString ShownOutputLine(std::string_view bytes);

class COutputView final : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit COutputView(const BuildOutput& output, QWidget* parent = nullptr);

    // The output changed: new lines at the bottom, maybe old ones gone at the top.
    void OutputChanged();
    // The output was started again: nothing of the last run is left to stand on.
    void Restart();

    std::optional<OutputLineId> CurrentLine() const;
    // Makes id the current line, alone selected, and scrolls it into sight.
    void SetCurrentLine(OutputLineId id);
    // The selected lines' texts, one per line, as shown.
    QString SelectedText() const;
    // The line's row on the viewport (empty when it is not in sight).
    QRect RowRect(OutputLineId id) const;
    OutputLineId TopLine() const { return m_top; }
    int VisibleRows() const;

Q_SIGNALS:
    void lineActivated(lum::OutputLineId id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int RowHeight() const;
    std::optional<OutputLineId> LineAt(QPoint at) const;
    // Moves the current line to id (kept within the lines), extending the selection or not.
    void MoveCurrent(OutputLineId id, bool extend);
    void ScrollToLine(OutputLineId id);
    bool ShowsLastLine() const;
    void UpdateScrollBars();
    void MeasureNewLines();
    void CopySelection() const;

    const BuildOutput& m_output;
    OutputLineId m_top = 0;       // the line of the first row in sight
    OutputLineId m_measured = 0;  // lines below this one are measured for the width
    int m_widestColumns = 0;
    std::optional<OutputLineId> m_current;
    OutputLineId m_anchor = 0;  // the other end of the selection
    bool m_following = true;    // the last line was in sight: keep it so as lines come
    bool m_syncing = false;     // scroll bars set by the program, not the person
};

}  // namespace lum
