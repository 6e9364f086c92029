// Widths of lines of any length: where a text position stands, which position a click
// hits, and the sideways scrolling that brings the caret into the window, each costing
// what the window shows and at most one walk along the caret's line, however long.

#include <QScrollBar>
#include <algorithm>

#include "settings/options.h"
#include "view/lum_view.h"
#include "view/screen_painter.h"

namespace lum {
namespace {

// Pixels far outside any window stand at these, with room for the arithmetic of a row.
constexpr std::int64_t kFarPixel = std::int64_t{1} << 30;

std::int64_t StepsToCover(std::int64_t distance, std::int64_t step) { return (distance + step - 1) / step; }

}  // namespace

LineLayout CLumView::TextLayout() const {
    LineLayout layout;
    layout.glyphs = m_glyphs.get();
    layout.tabStop = m_tabWidthPx;
    layout.tabLength = TabLength();
    return layout;
}

LineLayout CLumView::ShownLayout() const {
    LineLayout layout = TextLayout();
    if (m_showHidden) {
        layout.blankGlyph = CScreenPainter::kBlankGlyph;
        layout.tabGlyph = CScreenPainter::kTabGlyph;
    }
    return layout;
}

std::int64_t CLumView::TextX(TextPos p) const {
    return TextOrigin() + m_lineWidths.WidthTo(Text(), TextLayout(), m_lineWidths.LineStartOf(Text(), p), p);
}

int CLumView::NearestPixel(std::int64_t x) { return static_cast<int>(std::clamp(x, -kFarPixel, kFarPixel)); }

std::int64_t CLumView::HitWidth(int x) const { return x - (TextOrigin() + m_charWidth); }

TextPos CLumView::PositionFromPoint(int x, TextPos lineStart) const {
    if (HitWidth(x) < 0)
        return lineStart;
    TextPos next = 0;
    m_lineWidths.PlaceAt(Text(), TextLayout(), lineStart, HitWidth(x), next);
    return next;
}

std::int32_t CLumView::LineBreaksBetween(TextPos from, TextPos to) const {
    if (m_lineWidths.KnownWithoutLineFeed(Text(), from, to))
        return 0;
    return Text().CountLineBreaks(from, to);
}

std::optional<std::string> CLumView::LineBeforeEdit(TextPos pos) const {
    if (!m_syntaxColor || CScreenPainter::IsLongLine(Text(), m_lineWidths.LineStartOf(Text(), pos)))
        return std::nullopt;
    return LineTextAt(pos);
}

bool CLumView::CommentsMayChangeBelow(TextPos pos, const std::optional<std::string>& lineBefore) const {
    const TextPos lineStart = m_lineWidths.LineStartOf(Text(), pos);
    if (lineBefore && !CScreenPainter::IsLongLine(Text(), lineStart))
        return CScreenPainter::ChangesLinesBelow(*lineBefore, LineTextAt(pos));
    return m_lineWidths.LineEnd(Text(), lineStart) < Text().Length();
}

void CLumView::PageSidewaysToShow(TextPos pos) {
    // The steps are counted, not taken: the offset and the thumb come out as stepping would
    // leave them, without measuring the line once a step.
    const std::int64_t width = TextX(pos) - TextOrigin();
    const int pageColumns = horizontalScrollBar()->pageStep();
    const std::int64_t page = std::int64_t{pageColumns} * m_charWidth;
    std::int64_t thumb = horizontalScrollBar()->value();
    bool moved = false;
    if (TextOrigin() + width < 0 && m_hScroll != 0) {
        const std::int64_t steps = std::min(StepsToCover(-(TextOrigin() + width), page), StepsToCover(-m_hScroll, page));
        m_hScroll = std::min<std::int64_t>(m_hScroll + steps * page, 0);
        thumb = std::max<std::int64_t>(thumb - steps * pageColumns, 0);
        moved = true;
    }
    if (TextOrigin() + width > ClientRight()) {
        const std::int64_t steps = StepsToCover(TextOrigin() + width - ClientRight(), page);
        m_hScroll -= steps * page;
        thumb += steps * pageColumns;
        moved = true;
    }
    if (moved) {
        RepaintAll();
        SetHThumb(static_cast<int>(std::min<std::int64_t>(thumb, horizontalScrollBar()->maximum())));
        UpdateCaretPos();
    }
    m_caretX = NearestPixel(TextOrigin() + width);
}

}  // namespace lum
