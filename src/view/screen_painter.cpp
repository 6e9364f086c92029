/*
 * Paints the lines of a window from the top position down to its bottom edge. Paint builds a
 * line's display form in m_line, works out its selected columns and draws it in bookmark colours,
 * in a DocColoring's runs, in the scanner's runs or plain; long lines go to PaintLongRow instead.
 * m_line, m_columnOf and the run lists are reused from line to line, so a line must be built
 * before its selection or runs are worked out. The scanner's block comment state passes from row
 * to row, through rows outside the clip as well.
 */
#include "view/screen_painter.h"

#include <QPainter>
#include <algorithm>

#include "display/code_page.h"
#include "display/glyph_table.h"
#include "display/painter.h"
#include "display/syntax_colors.h"
#include "settings/app_settings.h"
#include "settings/options.h"
#include "text/utf8.h"

namespace lum {
namespace {

// Appends the glyph shown for a hidden character: its byte in the one-byte sets, its
// UTF-8 form in a UTF-8 document.
void AppendHiddenGlyph(std::string& line, unsigned char glyph, bool utf8) {
    // In UTF-8 one glyph may take several bytes, so a character's place in m_line can differ from
    // its place in the text. m_columnOf keeps track of that.
    if (utf8)
        utf8::Append(line, DecodeByte(CodePage::Ansi, glyph));
    else
        line += static_cast<char>(glyph);
}

}  // namespace

// Columns count from the run's start. A selection of 5 to 12 becomes 0 to 4 in a run that starts
// at 8, and -1 to -1, no selection, in one that starts at 20. The last column is not cut at the
// run's end.
SelectionColumns ScreenPainter::ShiftedSelection(const SelectionColumns& line, std::int32_t offset) {
    SelectionColumns run;
    if (line.first < 0 || line.last < 0)
        return run;
    run.first = std::max(line.first - offset, 0);
    run.last = line.last - offset;
    if (run.last < run.first)
        run.first = run.last = -1;
    return run;
}

// Judges a line by its first opening and first closing marker, without scanning it. An opening
// marker alone, or one after the first closing marker, leaves a comment open. A closing marker
// alone, or one after the first opening marker, leaves none. With neither, both are -1 and the
// state comes through unchanged.
bool ScreenPainter::CarryBlockComment(std::string_view line, bool inBlockComment) {
    // Compared as signed numbers, -1 standing for "absent".
    auto find = [line](const char* marker) {
        std::size_t at = line.find(marker);
        return at == std::string_view::npos ? std::int64_t{-1} : static_cast<std::int64_t>(at);
    };
    const std::int64_t open = find("/*");
    const std::int64_t close = find("*/");
    if (close < open)
        return true;
    if (open < close && close != -1)
        return false;
    return inBlockComment;
}

// The state in which the line starts is not known here, so both are tried. Both ways of passing a
// line are compared, because Paint scans the rows it draws in syntax colours but takes bookmarked
// rows and rows outside the clip through CarryBlockComment.
bool ScreenPainter::ChangesLinesBelow(std::string_view before, std::string_view after) {
    for (bool start : {false, true}) {
        if (BlockCommentAfterLine(before, start) != BlockCommentAfterLine(after, start) ||
            CarryBlockComment(before, start) != CarryBlockComment(after, start))
            return true;
    }
    return false;
}

// Returns the start of the next line, or kNoPos after the last. For "ab\ncd" from 0, textLength is
// 2 and the result 3. A text that ends in a line feed still gets an empty last line, since the
// start returned then equals the text's length.
TextPos ScreenPainter::BuildDisplayLine(const TextBuffer& text, bool showHidden, TextPos lineStart,
                                        std::int32_t& textLength) {
    TextPos lineFeed = text.FindForward(lineStart, text.Length(), '\n');
    TextPos lineEnd = lineFeed < 0 ? text.Length() : lineFeed;
    textLength = lineEnd - lineStart;
    m_line.clear();
    if (!showHidden) {
        text.ForEachRun(lineStart, lineEnd, [this](const char* data, std::size_t size) { m_line.append(data, size); });
    } else {
        m_columnOf.clear();
        std::int64_t col = 1;
        AppendShown(text, lineStart, lineEnd, col, true);
    }
    return lineFeed < 0 ? kNoPos : lineFeed + 1;
}

void ScreenPainter::AppendShown(const TextBuffer& text, TextPos from, TextPos to, std::int64_t& col, bool lineEnd) {
    const int tab = text.TabLength();
    const bool utf8 = text.IsUtf8();
    for (TextPos p = from; p < to; ++p) {
        m_columnOf.push_back(static_cast<std::int32_t>(m_line.size()));
        unsigned char ch = text.CharAt(p);
        if (ch == ' ') {
            AppendHiddenGlyph(m_line, kBlankGlyph, utf8);
            ++col;
        } else if (ch == '\t') {
            // With a tab length of 8, column 3 has its stop at 3 + 8 - 2 = 9. The glyph fills one
            // column and a real tab covers the rest. From column 8 the glyph alone reaches the
            // stop at 9, and a tab after it would jump to the next one.
            std::int64_t stop = col + tab - ((col - 1) % tab);
            AppendHiddenGlyph(m_line, kTabGlyph, utf8);
            if (col + 1 < stop)
                m_line += '\t';  // drawing goes on at the tab stop
            col = stop;
        } else {
            m_line += static_cast<char>(ch);
            ++col;
        }
    }
    // One entry more than there are characters, so that the end of the last one, where the
    // line-end glyph begins, can be looked up too.
    m_columnOf.push_back(static_cast<std::int32_t>(m_line.size()));
    if (lineEnd)
        AppendHiddenGlyph(m_line, kLineEndGlyph, utf8);
}

SelectionColumns ScreenPainter::DisplaySelection(const TextBuffer& text, const ViewState& state, TextPos lineStart,
                                                 std::int32_t textLength) const {
    SelectionColumns columns = state.SelectionColumnsOnLine(lineStart, textLength);
    if (!state.m_showHidden)
        return columns;
    // The display columns that show the selected characters; the line-end glyph shows
    // the line feed and is selected with it.
    SelectionColumns shown;
    shown.runOn = columns.runOn;
    if (columns.first >= 0 && columns.first <= columns.last) {
        shown.first = m_columnOf[static_cast<std::size_t>(columns.first)];
        // The last column is the one before the next character's start, so a character shown by
        // several bytes is marked whole. In "a\tb", with the tab shown as a one-byte glyph and a
        // tab, m_columnOf is 0, 1, 3, 4, and selecting the tab gives 1 to 2.
        shown.last = m_columnOf[static_cast<std::size_t>(columns.last) + 1] - 1;
    }
    const TextPos lineFeed = lineStart + textLength;
    // The last line has no feed to select; the test against the text's length keeps its glyph
    // unmarked.
    if (state.m_selStart <= lineFeed && lineFeed < state.m_selEnd && lineFeed < text.Length()) {
        if (shown.first < 0)
            shown.first = m_columnOf[static_cast<std::size_t>(textLength)];
        shown.last = static_cast<std::int32_t>(m_line.size()) - 1;
    }
    return shown;
}

int ScreenPainter::DrawSyntaxLine(RunPainter& dc, int x0, int y, const SelectionColumns& selection, int tabStop,
                                  bool& inBlockComment) {
    ScanLine(m_line, inBlockComment, m_runs);
    return DrawRuns(dc, x0, y, m_runs, selection, tabStop);
}

int ScreenPainter::DrawColouredLine(RunPainter& dc, DocColoring& coloring, bool showHidden, TextPos lineStart,
                                    std::int32_t textLength, int x0, int y, const SelectionColumns& selection,
                                    int tabStop) {
    coloring.LineRuns(lineStart, textLength, m_textRuns);
    if (!showHidden) {
        m_runs.swap(m_textRuns);
    } else {
        // The glyphs stand where their characters' display columns say; the line end's
        // glyph after the text is plain.
        m_runs.clear();
        for (const SyntaxRun& run : m_textRuns) {
            const auto start = static_cast<std::size_t>(m_columnOf[run.start]);
            const auto end = static_cast<std::size_t>(m_columnOf[run.start + run.length]);
            m_runs.push_back({start, end - start, run.syntaxClass});
        }
        const auto shown = static_cast<std::size_t>(m_columnOf[static_cast<std::size_t>(textLength)]);
        if (shown < m_line.size())
            m_runs.push_back({shown, m_line.size() - shown, SyntaxClass::Plain});
    }
    return DrawRuns(dc, x0, y, m_runs, selection, tabStop);
}

// Limits the colouring to the lines the clip touches: with 16-pixel rows, a clip from 40 to 79
// covers rows 2 to 4. Lines above are only stepped over, and if the text ends before the clip
// nothing is prepared.
void ScreenPainter::PrepareColours(const TextBuffer& text, TextPos top, const ViewGeometry& geometry, const QRect& clip,
                                   DocColoring& coloring) {
    const int lineHeight = std::max(geometry.LineHeight(), 1);
    const int firstRow = std::max(clip.top(), 0) / lineHeight;
    const int lastRow = std::max(clip.bottom(), 0) / lineHeight;
    TextPos from = top;
    for (int row = 0; row < firstRow && from >= 0; ++row) {
        const TextPos lineFeed = text.FindForward(from, text.Length(), '\n');
        from = lineFeed < 0 ? kNoPos : lineFeed + 1;
    }
    if (from < 0)
        return;
    TextPos to = from;
    for (int row = firstRow; row <= lastRow; ++row) {
        const TextPos lineFeed = text.FindForward(to, text.Length(), '\n');
        to = lineFeed < 0 ? text.Length() : lineFeed + 1;
        if (lineFeed < 0)
            break;
    }
    coloring.Prepare(from, to);
}

int ScreenPainter::DrawRuns(RunPainter& dc, int x0, int y, const std::vector<SyntaxRun>& runs,
                            const SelectionColumns& selection, int tabStop) const {
    int x = x0;
    // These are the row's colours as Paint set them, perhaps with the current line's background.
    // They are put back after each run, so a plain run does not inherit the class colours before
    // it.
    const QColor plainText = dc.TextColor();
    const QColor plainBack = dc.BackColor();
    for (const SyntaxRun& run : runs) {
        SelectionColumns part = ShiftedSelection(selection, static_cast<std::int32_t>(run.start));
        if (run.syntaxClass != SyntaxClass::Plain) {
            ClassColors colors = ColorsOf(run.syntaxClass);
            const QColor back = SlotColor(colors.back);
            // A class on the text's own background takes the row's.
            dc.SetColors(SlotColor(colors.text), back == m_textBack ? plainBack : back);
        }
        x += DrawTextRun(dc, x, y, RunText(m_line, run), part.first, part.last, tabStop, x0);
        dc.SetColors(plainText, plainBack);
    }
    return x - x0;
}

void ScreenPainter::SetUpColors(RunPainter& dc, const QRect& clip) {
    m_textBack = SlotColor(kColorTextBk);
    m_currentBack = SlotColor(kColorCurrentLineBk);
    m_showCurrentLine = g_options.m_highlightCurrentLine;
    dc.SetColors(SlotColor(kColorText), m_textBack);
    dc.SetMarkedColors(SlotColor(kColorMarked), SlotColor(kColorMarkedBk));
    // QRect's right() is the last pixel inside, hence the 1 added for a span that ends before its
    // limit.
    dc.SetVisibleSpan(clip.left(), clip.right() + 1);
}

QColor ScreenPainter::RowBack(const ViewState& state, TextPos lineStart, TextPos lineEnd) const {
    // lineEnd counts as part of the line, so a caret at the line's end still marks it. The next
    // line starts one position later, so two rows are not marked at once.
    const bool current = m_showCurrentLine && lineStart <= state.m_caretPos && state.m_caretPos <= lineEnd;
    return current ? m_currentBack : m_textBack;
}

bool ScreenPainter::Paint(const TextBuffer& text, const ViewState& state, const ViewGeometry& geometry,
                          CommentScanCache& comments, DocColoring* coloring, QPainter& painter, const QRect& clip) {
    const QRect& client = geometry.ClientRect();
    if (client.width() <= 0 || client.height() <= 0)
        return false;
    const QColor bookmarkBack = SlotColor(kColorBookmarkBk);
    const QColor markedBack = SlotColor(kColorMarkedBk);
    const int lineHeight = geometry.LineHeight();
    RunPainter dc(painter, geometry.Glyphs(), lineHeight);
    SetUpColors(dc, clip);

    if (!state.m_syntaxColor)
        coloring = nullptr;
    if (coloring != nullptr)
        PrepareColours(text, state.m_topPos, geometry, clip, *coloring);
    // The grammar's colours know nothing of the scanner's comment state.
    bool inBlockComment = state.m_syntaxColor && coloring == nullptr && comments.StateAt(text, state.m_topPos);
    const int right = geometry.ClientRight();
    const int bottom = geometry.ClientBottom();
    const int x0 = ViewGeometry::NearestPixel(geometry.TextOrigin());
    const int tabStop = geometry.TabWidthPx();
    const bool selection = state.m_selStart != state.m_selEnd;
    int y = 0;
    TextPos offset = state.m_topPos;
    while (y < bottom && offset >= 0) {
        const TextPos lineStart = offset;
        if (IsLongLine(text, lineStart)) {
            offset = PaintLongRow(text, state, geometry, dc, clip, lineStart, y, inBlockComment);
            y += lineHeight;
            continue;
        }
        std::int32_t textLength = 0;
        offset = BuildDisplayLine(text, state.m_showHidden, lineStart, textLength);
        SelectionColumns columns;
        if (selection)
            columns = DisplaySelection(text, state, lineStart, textLength);
        const QRect row(QPoint(x0, y), QPoint(right - 1, y + lineHeight - 1));
        if (!row.intersects(clip)) {
            // A row that is not drawn may still open or close a comment, and the rows below depend
            // on it.
            inBlockComment = CarryBlockComment(m_line, inBlockComment);
            y += lineHeight;
            continue;
        }
        const bool bookmarked = state.IsBookmarked(lineStart);
        const QColor rowBack = RowBack(state, lineStart, lineStart + textLength);
        dc.SetColors(dc.TextColor(), rowBack);
        int drawn = 0;
        if (bookmarked) {
            const QColor oldText = dc.TextColor();
            const QColor oldBack = dc.BackColor();
            dc.SetColors(SlotColor(kColorBookmark), bookmarkBack);
            drawn = DrawTextRun(dc, x0, y, m_line, columns.first, columns.last, tabStop, x0);
            dc.SetColors(oldText, oldBack);
            // A bookmarked row is drawn in one colour without the scanner, so its comment state
            // has to be carried here.
            inBlockComment = CarryBlockComment(m_line, inBlockComment);
        } else if (coloring != nullptr) {
            drawn = DrawColouredLine(dc, *coloring, state.m_showHidden, lineStart, textLength, x0, y, columns, tabStop);
        } else if (state.m_syntaxColor) {
            drawn = DrawSyntaxLine(dc, x0, y, columns, tabStop, inBlockComment);
        } else {
            drawn = DrawTextRun(dc, x0, y, m_line, columns.first, columns.last, tabStop, x0);
        }
        // What is left of the row takes the selection's background when the selection runs on past
        // the line, even in a bookmarked row.
        const QColor rest = columns.runOn ? markedBack : bookmarked ? bookmarkBack : rowBack;
        dc.Fill(x0 + drawn, y, right, y + lineHeight, rest);
        if (geometry.m_hScroll == 0)
            dc.Fill(0, y, geometry.CharWidth(), y + lineHeight, rowBack);
        dc.Flush();
        dc.SetColors(dc.TextColor(), m_textBack);
        y += lineHeight;
    }
    dc.Fill(0, y, right, bottom, m_textBack);
    dc.Flush();
    return true;
}

}  // namespace lum
