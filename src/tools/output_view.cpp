/*
 * Paints the lines of a BuildOutput and lets the user scroll, select, copy and activate them.
 * Lines go by id, from FirstId() up to but not including EndId(), and m_top is the id in the top
 * row. The owner calls OutputChanged after the output has changed and Restart to begin anew. While
 * m_following is set, the view keeps to the end of the output; scrolling away clears it and
 * scrolling back sets it. Keys and mouse move the selection, m_anchor to m_current, through
 * MoveCurrent, which also scrolls. Enter and a double click emit lineActivated.
 */
#include "tools/output_view.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

#include "display/code_page_qt.h"
#include "text/utf8.h"

namespace lum {
namespace {

constexpr int kTabStop = 8;
constexpr int kMargin = 4;
constexpr char16_t kReplacement = 0xFFFD;

// Nothing for Info and Plain, which paintEvent draws in the palette's text colour.
std::optional<QColor> ColourOf(BuildSeverity severity) {
    switch (severity) {
    case BuildSeverity::Error: return QColor(0xB0, 0x00, 0x00);
    case BuildSeverity::Warning: return QColor(0x96, 0x5A, 0x00);
    case BuildSeverity::Note: return QColor(0x00, 0x55, 0x99);
    case BuildSeverity::Include: return QColor(0x60, 0x60, 0x60);
    case BuildSeverity::Banner: return QColor(0x00, 0x70, 0x70);
    case BuildSeverity::Info:
    case BuildSeverity::Plain: break;
    }
    return std::nullopt;
}

// At most limit bytes, not ending inside a character.
std::string_view CutAtCharacter(std::string_view bytes, std::size_t limit) {
    if (bytes.size() <= limit)
        return bytes;
    return bytes.substr(0, utf8::CharStart(bytes, limit));
}

// About the columns a line takes on screen: what the width of the list follows.
int ColumnsOf(std::string_view bytes) {
    // The same limit as in ShownOutputLine, so that bytes which are not drawn do not widen the
    // list.
    bytes = bytes.substr(0, std::min(bytes.size(), kShownLineBytes));
    // Compilers print few tabs: look for one at memchr's speed before counting them.
    if (!std::memchr(bytes.data(), '\t', bytes.size()))
        return static_cast<int>(bytes.size());
    // Each tab counts as a full 8 columns: "a", tab, "b" gives 3 + 7 = 10, though it is shown in
    // 9. The scroll range may be a little wide for it, but the text is not cut short.
    const auto tabs = std::count(bytes.begin(), bytes.end(), '\t');
    return static_cast<int>(bytes.size() + static_cast<std::size_t>(tabs) * (kTabStop - 1));
}

}  // namespace

QString ShownOutputLine(std::string_view bytes) {
    // Cut before decoding, so a huge line costs no more than kShownLineBytes each time it is
    // painted.
    const QString decoded = ShownText(CodePage::Utf8, CutAtCharacter(bytes, kShownLineBytes));
    QString shown;
    shown.reserve(decoded.size());
    for (QChar c : decoded) {
        // A tab fills up to the next multiple of 8 in what is shown so far: after 2 characters it
        // adds 6 spaces, after 8 it adds 8.
        if (c == u'\t')
            shown.append(QString(kTabStop - shown.size() % kTabStop, u' '));
        else if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            shown.append(QChar(kReplacement));  // a control byte has no glyph of its own
        else
            shown.append(c);
    }
    return shown;
}

COutputView::COutputView(const BuildOutput& output, QWidget* parent) : QAbstractScrollArea(parent), m_output(output) {
    setObjectName("outputLines");
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    verticalScrollBar()->setSingleStep(1);
    OutputChanged();
}

// At least 1, because other methods divide by it.
int COutputView::RowHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

// Counts whole rows: a height of 310 with rows of 15 gives 20, and the 10 pixels left over are
// painted but not counted. At least 1, so that a tiny viewport still has a row to scroll by.
int COutputView::VisibleRows() const { return std::max(1, viewport()->height() / RowHeight()); }

// Also true when all lines fit, so short output is followed from the start.
bool COutputView::ShowsLastLine() const { return m_top + VisibleRows() >= m_output.EndId(); }

void COutputView::Restart() {
    // m_measured goes back together with m_widestColumns, so that the width is worked out afresh
    // from the lines now there.
    m_top = m_measured = 0;
    m_widestColumns = 0;
    m_current.reset();
    m_anchor = 0;
    m_following = true;
    horizontalScrollBar()->setValue(0);
    OutputChanged();
}

void COutputView::OutputChanged() {
    // Comes before UpdateScrollBars, which needs the new width.
    MeasureNewLines();
    // With ids up to 149, EndId() is 150, and 20 visible rows put m_top at 130. Fewer lines than
    // rows leave it at FirstId().
    if (m_following)
        m_top = std::max(m_output.FirstId(), m_output.EndId() - VisibleRows());
    // FirstId() can rise past m_top when old lines are dropped. The inner max matters for empty
    // output, where EndId() - 1 would lie below FirstId() and std::clamp needs ordered bounds.
    m_top = std::clamp(m_top, m_output.FirstId(), std::max(m_output.FirstId(), m_output.EndId() - 1));
    // The selection goes once its current line is gone. An anchor alone may stay below FirstId();
    // SelectedText allows for that.
    if (m_current && *m_current < m_output.FirstId())
        m_current.reset();
    UpdateScrollBars();
    viewport()->update();
}

void COutputView::MeasureNewLines() {
    // Goes on where the last call stopped, so each line is measured once however often the output
    // grows. Every id in the range must have a line, as the result of Line is used unchecked.
    for (OutputLineId id = std::max(m_measured, m_output.FirstId()); id < m_output.EndId(); ++id)
        m_widestColumns = std::max(m_widestColumns, ColumnsOf(m_output.Line(id)->text));
    m_measured = m_output.EndId();
}

void COutputView::UpdateScrollBars() {
    // Setting ranges and values can call scrollContentsBy, which would take a half-updated bar for
    // the user's scrolling and overwrite m_top.
    m_syncing = true;
    const OutputLineId rows = m_output.EndId() - m_output.FirstId();
    QScrollBar* vertical = verticalScrollBar();
    // The bar counts rows from FirstId(), not ids: 100 lines with 20 visible give 0 to 80, and 80
    // shows the last 20.
    vertical->setRange(0, static_cast<int>(std::max<OutputLineId>(0, rows - VisibleRows())));
    vertical->setPageStep(VisibleRows());
    vertical->setValue(static_cast<int>(m_top - m_output.FirstId()));
    const int charWidth = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('x')));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, m_widestColumns * charWidth + 2 * kMargin - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(charWidth);
    m_syncing = false;
}

void COutputView::scrollContentsBy(int, int) {
    // Only scrolling from outside UpdateScrollBars moves m_top; reaching the last line turns
    // following on again.
    if (!m_syncing) {
        m_top = m_output.FirstId() + verticalScrollBar()->value();
        m_following = ShowsLastLine();
    }
    viewport()->update();
}

void COutputView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes VisibleRows(), so the top row has to move for the last line to stay in
    // sight.
    if (m_following)
        m_top = std::max(m_output.FirstId(), m_output.EndId() - VisibleRows());
    UpdateScrollBars();
}

void COutputView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int height = RowHeight();
    const int ascent = fontMetrics().ascent();
    const int x = kMargin - horizontalScrollBar()->value();
    // Without a current line the range is -1 to -2, which is empty, so no row counts as selected.
    const OutputLineId selFirst = m_current ? std::min(m_anchor, *m_current) : -1;
    const OutputLineId selLast = m_current ? std::max(m_anchor, *m_current) : -2;
    // Runs on to a last row that is only partly visible, one more than VisibleRows() may count.
    for (int row = 0; row * height < viewport()->height(); ++row) {
        const OutputLineId id = m_top + row;
        const OutputLine* line = m_output.Line(id);
        if (!line)
            break;
        const QRect rect(0, row * height, viewport()->width(), height);
        const bool selected = id >= selFirst && id <= selLast;
        if (selected)
            painter.fillRect(rect,
                             palette().brush(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
        const std::optional<QColor> colour = ColourOf(line->severity);
        // The highlight's text colour wins over the severity's, to stay readable on the highlight.
        painter.setPen(selected ? palette().color(QPalette::HighlightedText)
                                : colour.value_or(palette().color(QPalette::Text)));
        painter.drawText(QPoint(x, rect.top() + ascent), ShownOutputLine(line->text));
        if (m_current && id == *m_current && hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
            // One pixel smaller, since drawRect puts its right and bottom edges just outside the
            // rectangle's size.
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    }
}

std::optional<OutputLineId> COutputView::LineAt(QPoint at) const {
    // Division rounds towards zero, so a point just above the viewport would otherwise hit the top
    // row.
    if (at.y() < 0)
        return std::nullopt;
    const OutputLineId id = m_top + at.y() / RowHeight();
    return id < m_output.EndId() ? std::optional(id) : std::nullopt;
}

QRect COutputView::RowRect(OutputLineId id) const {
    // Empty for a line that is scrolled out or only partly shown at the bottom.
    if (id < m_top || id >= m_top + VisibleRows() || !m_output.Line(id))
        return {};
    return QRect(0, static_cast<int>(id - m_top) * RowHeight(), viewport()->width(), RowHeight());
}

std::optional<OutputLineId> COutputView::CurrentLine() const { return m_current; }

void COutputView::SetCurrentLine(OutputLineId id) { MoveCurrent(id, false); }

void COutputView::MoveCurrent(OutputLineId id, bool extend) {
    if (m_output.EndId() == m_output.FirstId())
        return;
    // Callers may pass ids past either end, as Page Up and Page Down do; the check above makes
    // sure there is a line to clamp to.
    id = std::clamp(id, m_output.FirstId(), m_output.EndId() - 1);
    // A plain move brings the anchor along and selects one line; an extending move leaves it, so
    // the selection grows or shrinks from there.
    if (!extend || !m_current)
        m_anchor = id;
    m_current = id;
    ScrollToLine(id);
    viewport()->update();
}

void COutputView::ScrollToLine(OutputLineId id) {
    if (id < m_top)
        m_top = id;
    else if (id >= m_top + VisibleRows())
        m_top = id - VisibleRows() + 1;
    m_following = ShowsLastLine();
    UpdateScrollBars();
}

void COutputView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        if (m_output.EndId() > m_output.FirstId()) {
            m_anchor = m_output.FirstId();
            MoveCurrent(m_output.EndId() - 1, true);
        }
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // Without a current line the keys start from the top row; Up and Down then select that row
    // itself instead of stepping off it.
    const OutputLineId current = m_current.value_or(m_top);
    switch (event->key()) {
    case Qt::Key_Up: MoveCurrent(m_current ? current - 1 : current, extend); return;
    case Qt::Key_Down: MoveCurrent(m_current ? current + 1 : current, extend); return;
    case Qt::Key_PageUp: MoveCurrent(current - VisibleRows(), extend); return;
    case Qt::Key_PageDown: MoveCurrent(current + VisibleRows(), extend); return;
    case Qt::Key_Home: MoveCurrent(m_output.FirstId(), extend); return;
    case Qt::Key_End: MoveCurrent(m_output.EndId() - 1, extend); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_current)
            Q_EMIT lineActivated(*m_current);
        return;
    default: QAbstractScrollArea::keyPressEvent(event);
    }
}

void COutputView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    if (std::optional<OutputLineId> id = LineAt(event->position().toPoint()))
        MoveCurrent(*id, event->modifiers() & Qt::ShiftModifier);
}

void COutputView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    // Dragging above the viewport goes one line up with each mouse move. Below it, LineAt still
    // gives ids past the visible rows, so the list scrolls down; past the last line, that line is
    // taken.
    if (at.y() < 0)
        MoveCurrent(m_top - 1, true);
    else if (std::optional<OutputLineId> id = LineAt(at))
        MoveCurrent(*id, true);
    else
        MoveCurrent(m_output.EndId() - 1, true);
}

void COutputView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (std::optional<OutputLineId> id = LineAt(event->position().toPoint())) {
        // Without extending, so that the activated line is the only one selected.
        MoveCurrent(*id, false);
        Q_EMIT lineActivated(*id);
    }
}

QString COutputView::SelectedText() const {
    if (!m_current)
        return {};
    QStringList lines;
    const OutputLineId last = std::max(m_anchor, *m_current);
    // The selection may have been made upwards, so its ends are put in order, and lines dropped
    // from the front are skipped. Text is taken as shown: tabs as spaces, long lines cut.
    for (OutputLineId id = std::max(std::min(m_anchor, *m_current), m_output.FirstId()); id <= last; ++id)
        if (const OutputLine* line = m_output.Line(id))
            lines << ShownOutputLine(line->text);
    return lines.join(u'\n');
}

void COutputView::CopySelection() const {
    // Without a selection the clipboard keeps what it has.
    if (m_current)
        QGuiApplication::clipboard()->setText(SelectedText());
}

}  // namespace lum
