// Rows of lines too long to be built whole for every paint: only the characters the clip
// box reaches are built and drawn, found by their widths (display/line_widths.h), so that
// a row of a line of any length costs what it shows. Such a line is drawn in the plain
// colours, without syntax colours: to colour a stretch of it, the scanner would have to
// read the line from its start up to where the colours of the stretch are decided, which
// may be its end. The comment state it hands on to the lines below is still worked out,
// once for each way the line may begin, and kept until the line changes.

#include <QPainter>
#include <array>
#include <string>

#include "display/line_widths.h"
#include "display/painter.h"
#include "display/syntax_colors.h"
#include "settings/app_settings.h"
#include "view/screen_painter.h"

namespace lum {

bool ScreenPainter::IsLongLine(const TextBuffer& text, TextPos lineStart) {
    const std::int64_t limit = static_cast<std::int64_t>(lineStart) + s_longLineBytes + 1;
    return limit <= text.Length() && text.FindForward(lineStart, static_cast<TextPos>(limit), '\n') < 0;
}

void ScreenPainter::BuildShownPart(const TextBuffer& text, bool showHidden, const LinePlace& from, TextPos to,
                                   bool toLineEnd) {
    m_line.clear();
    if (!showHidden) {
        text.ForEachRun(from.pos, to, [this](const char* data, std::size_t size) { m_line.append(data, size); });
        return;
    }
    m_columnOf.clear();
    std::int64_t col = from.column;
    AppendShown(text, from.pos, to, col, toLineEnd);
}

bool ScreenPainter::CarryOverLongLine(const TextBuffer& text, LineWidths& widths, TextPos lineStart, TextPos lineEnd,
                                      bool inBlockComment, bool scanned) {
    LineCommentCarry& carry = widths.CommentCarry(text, lineStart);
    std::array<std::int8_t, 2>& known = scanned ? carry.scanned : carry.markers;
    if (known[inBlockComment] < 0) {
        // The line in one piece: where it lies, or copied when the gap splits it.
        std::string copy;
        std::string_view line;
        int runs = 0;
        text.ForEachRun(lineStart, lineEnd, [&](const char* data, std::size_t size) {
            line = std::string_view(data, size);
            ++runs;
        });
        if (runs > 1) {
            copy = text.GetText(lineStart, lineEnd);
            line = copy;
        }
        for (bool start : {false, true})
            known[start] = scanned ? BlockCommentAfterLine(line, start) : CarryBlockComment(line, start);
    }
    return known[inBlockComment] != 0;
}

TextPos ScreenPainter::PaintLongRow(const TextBuffer& text, const ViewState& state, const ViewGeometry& geometry,
                                    RunPainter& dc, const QRect& clip, TextPos lineStart, int y, bool& inBlockComment) {
    LineWidths& widths = geometry.Widths();
    const TextPos lineEnd = widths.LineEnd(text, lineStart);
    const TextPos nextLine = lineEnd < text.Length() ? lineEnd + 1 : kNoPos;
    const int right = geometry.ClientRight();
    const int lineHeight = geometry.LineHeight();
    const std::int64_t x0 = geometry.TextOrigin();
    const bool bookmarked = state.IsBookmarked(lineStart);
    const QRect row(QPoint(ViewGeometry::NearestPixel(x0), y), QPoint(right - 1, y + lineHeight - 1));
    const bool drawn = row.intersects(clip);
    // Only the lines below need the state this one hands on.
    if (state.m_syntaxColor && nextLine >= 0)
        inBlockComment = CarryOverLongLine(text, widths, lineStart, lineEnd, inBlockComment, drawn && !bookmarked);
    if (!drawn)
        return nextLine;

    // The characters from the one under the clip's left edge to the one under its right.
    const LineLayout layout = geometry.ShownLayout(state.m_showHidden);
    TextPos after = lineStart;
    LinePlace first{lineStart, 0, 1};
    if (const std::int64_t left = clip.left() - x0 - 1; left >= 0)
        first = widths.PlaceAt(text, layout, lineStart, left, after);
    TextPos to = lineStart;
    if (const std::int64_t last = clip.right() - x0; last >= 0)
        widths.PlaceAt(text, layout, lineStart, last, to);
    to = std::max(to, first.pos);
    BuildShownPart(text, state.m_showHidden, first, to, to == lineEnd);

    SelectionColumns columns;
    if (state.m_selStart != state.m_selEnd) {
        columns = DisplaySelection(text, state, first.pos, to - first.pos);
        columns.runOn = state.SelectionColumnsOnLine(lineStart, lineEnd - lineStart).runOn;
    }
    const QColor textBack = RowBack(state, lineStart, lineEnd);
    const QColor plainText = dc.TextColor();
    const QColor plainBack = dc.BackColor();
    dc.SetColors(plainText, textBack);
    if (bookmarked)
        dc.SetColors(SlotColor(kColorBookmark), SlotColor(kColorBookmarkBk));
    // The tab stops of the row, counted from a near origin that lies on them.
    const int tabStop = geometry.TabWidthPx();
    const int tabOrigin = tabStop > 0 ? static_cast<int>((x0 % tabStop + tabStop) % tabStop) : 0;
    const int x = ViewGeometry::NearestPixel(x0 + first.width);
    const int shown = DrawTextRun(dc, x, y, m_line, columns.first, columns.last, tabStop, tabOrigin);
    dc.SetColors(plainText, plainBack);
    // Right of the line's end, the rest of the row.
    if (to == lineEnd) {
        const QColor rest = columns.runOn ? SlotColor(kColorMarkedBk)
                            : bookmarked  ? SlotColor(kColorBookmarkBk)
                                          : textBack;
        dc.Fill(x + shown, y, right, y + lineHeight, rest);
    }
    if (geometry.m_hScroll == 0)
        dc.Fill(0, y, geometry.CharWidth(), y + lineHeight, textBack);
    dc.Flush();
    return nextLine;
}

}  // namespace lum
