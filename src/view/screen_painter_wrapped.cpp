// The window with long lines wrapped: each line in the rows WrapRows finds for it, the
// rows after the first indented, each row laid out by itself (its tab stops from its own
// start, as the rows are measured). A line is scanned for its colours whole, so that a
// comment or a string goes on in the colours it began with on the rows below; its runs
// are cut to each row; a grammar's colours are asked for the line whole the same way.
// Lines too long to scan for every paint are drawn in the plain
// colours, as when nothing wraps (screen_painter_long_lines.cpp).

#include <QPainter>
#include <algorithm>

#include "display/painter.h"
#include "display/syntax_colors.h"
#include "settings/app_settings.h"
#include "view/screen_painter.h"

namespace lum {

bool ScreenPainter::PaintWrapped(const TextBuffer& text, const ViewState& state, const ViewGeometry& geometry,
                                 WrapRows& rows, CommentScanCache& comments, DocColoring* coloring, QPainter& painter,
                                 const QRect& clip) {
    const QRect& client = geometry.ClientRect();
    if (client.width() <= 0 || client.height() <= 0)
        return false;
    RunPainter dc(painter, geometry.Glyphs(), geometry.LineHeight());
    SetUpColors(dc, clip);
    WrapRow row = rows.RowAt(text, std::min(state.m_topPos, text.Length()));
    m_wrappedColoring = state.m_syntaxColor ? coloring : nullptr;
    bool inBlockComment = state.m_syntaxColor && m_wrappedColoring == nullptr && comments.StateAt(text, row.lineStart);
    int y = 0;
    while (y < geometry.ClientBottom() &&
           PaintWrappedLine(text, state, geometry, rows, dc, clip, row, y, inBlockComment)) {}
    dc.Fill(0, y, geometry.ClientRight(), geometry.ClientBottom(), m_textBack);
    dc.Flush();
    return true;
}

bool ScreenPainter::PaintWrappedLine(const TextBuffer& text, const ViewState& state, const ViewGeometry& geometry,
                                     WrapRows& rows, RunPainter& dc, const QRect& clip, WrapRow& row, int& y,
                                     bool& inBlockComment) {
    const int lineHeight = geometry.LineHeight();
    const int bottom = geometry.ClientBottom();
    // The line's rows the window shows, and whether the clip reaches any of them.
    m_lineRows.clear();
    for (int rowY = y;; rowY += lineHeight) {
        m_lineRows.push_back(row);
        if (row.last || rowY + lineHeight >= bottom)
            break;
        rows.Next(text, row);
    }
    const int linesBottom = y + static_cast<int>(m_lineRows.size()) * lineHeight;
    const bool drawn = clip.intersects(QRect(0, y, geometry.ClientRight(), linesBottom - y));
    const TextPos lineStart = row.lineStart;
    const bool bookmarked = state.IsBookmarked(lineStart);
    const bool longLine = IsLongLine(text, lineStart);
    const bool colored = state.m_syntaxColor && !bookmarked && !longLine && drawn;
    if (state.m_syntaxColor) {
        if (longLine) {
            const TextPos lineEnd = geometry.Widths().LineEnd(text, lineStart);
            if (lineEnd < text.Length())
                inBlockComment = CarryOverLongLine(text, geometry.Widths(), lineStart, lineEnd, inBlockComment,
                                                   drawn && !bookmarked);
        } else {
            const TextPos lineEnd = text.LineEndOf(lineStart);
            m_lineText = text.GetText(lineStart, lineEnd);
            if (colored && m_wrappedColoring != nullptr)
                m_wrappedColoring->LineRuns(lineStart, lineEnd - lineStart, m_lineRuns);
            else if (colored)
                ScanLine(m_lineText, inBlockComment, m_lineRuns);
            else
                inBlockComment = CarryBlockComment(m_lineText, inBlockComment);
        }
    }
    for (const WrapRow& shown : m_lineRows) {
        if (clip.intersects(QRect(0, y, geometry.ClientRight(), lineHeight)))
            PaintRow(text, state, geometry, dc, shown, y, bookmarked, colored);
        y += lineHeight;
    }
    if (!row.last)
        return false;  // the window ends inside the line
    if (row.end >= text.Length())
        return false;
    row = rows.FirstRow(text, row.end + 1);
    return true;
}

void ScreenPainter::CutRunsToRow(const WrapRow& row, bool showHidden) {
    const auto from = static_cast<std::size_t>(row.start - row.lineStart);
    const auto to = static_cast<std::size_t>(row.end - row.lineStart);
    auto shown = [&](std::size_t offset) {
        return showHidden ? static_cast<std::size_t>(m_columnOf[offset - from]) : offset - from;
    };
    m_runs.clear();
    for (const SyntaxRun& run : m_lineRuns) {
        const std::size_t a = std::max(run.start, from);
        const std::size_t b = std::min(run.start + run.length, to);
        if (a < b)
            m_runs.push_back({shown(a), shown(b) - shown(a), run.syntaxClass});
    }
    // The line end's glyph, after the last character shown.
    const std::size_t end = m_runs.empty() ? 0 : m_runs.back().start + m_runs.back().length;
    if (end < m_line.size())
        m_runs.push_back({end, m_line.size() - end, SyntaxClass::Plain});
}

void ScreenPainter::PaintRow(const TextBuffer& text, const ViewState& state, const ViewGeometry& geometry,
                             RunPainter& dc, const WrapRow& row, int y, bool bookmarked, bool colored) {
    const int lineHeight = geometry.LineHeight();
    const int right = geometry.ClientRight();
    const int x0 = ViewGeometry::NearestPixel(geometry.TextOrigin() + row.indent);
    const int tabStop = geometry.TabWidthPx();
    BuildShownPart(text, state.m_showHidden, LinePlace{row.start, 0, 1}, row.end, row.last);
    SelectionColumns columns;
    if (state.m_selStart != state.m_selEnd)
        columns = DisplaySelection(text, state, row.start, row.end - row.start);
    // While wrapping, the current line is the caret's row: moving the caret repaints the
    // row it left and the row it reached, as it does without wrapping.
    const bool caretRow =
        row.start <= state.m_caretPos && (state.m_caretPos < row.end || (row.last && state.m_caretPos == row.end));
    const QColor rowBack = m_showCurrentLine && caretRow ? m_currentBack : m_textBack;
    const QColor backBefore = dc.BackColor();
    dc.SetColors(dc.TextColor(), rowBack);
    int drawn = 0;
    if (colored) {
        CutRunsToRow(row, state.m_showHidden);
        drawn = DrawRuns(dc, x0, y, m_runs, columns, tabStop);
    } else {
        const QColor plainText = dc.TextColor();
        if (bookmarked)
            dc.SetColors(SlotColor(kColorBookmark), SlotColor(kColorBookmarkBk));
        drawn = DrawTextRun(dc, x0, y, m_line, columns.first, columns.last, tabStop, x0);
        dc.SetColors(plainText, rowBack);
    }
    const QColor rest = columns.runOn ? SlotColor(kColorMarkedBk) : bookmarked ? SlotColor(kColorBookmarkBk) : rowBack;
    dc.Fill(x0 + drawn, y, right, y + lineHeight, rest);
    // The margin and the indent of a continuation row.
    dc.Fill(0, y, x0, y + lineHeight, rowBack);
    dc.Flush();
    dc.SetColors(dc.TextColor(), backBefore);
}

}  // namespace lum
