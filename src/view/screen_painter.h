#pragma once
// Paints the client area of an editing view: each visible line as displayed (with the
// glyphs of hidden characters when they are shown), in the colours of its syntax classes,
// of a bookmarked line, or plain; the selection in the selection colours; and the
// background wherever no text stands. The caret's line stands on the current line's
// background wherever the text's own background would show, unless that is turned off. It reads the view's text, state and geometry and
// asks the view's comment-scan cache whether the top line starts inside a comment. A view
// coloured by a grammar hands its document's colours instead, which replace the scanner.

#include <QColor>
#include <QRect>
#include <string>
#include <vector>

#include "display/comment_scan.h"
#include "display/syntax_scanner.h"
#include "syntax/doc_coloring.h"
#include "text/text_buffer.h"
#include "view/view_geometry.h"
#include "view/view_state.h"
#include "view/wrap_rows.h"

class QPainter;

namespace lum {

class RunPainter;
struct LinePlace;

class ScreenPainter {
public:
    // The display form of the characters shown for blanks, tabs and line ends.
    static constexpr unsigned char kBlankGlyph = 0xB7;
    static constexpr unsigned char kTabGlyph = 0xBB;
    static constexpr unsigned char kLineEndGlyph = 0xB6;

    // The part of the window inside clip; false when the window has no area to paint.
    bool Paint(const TextBuffer& text, const ViewState& state, const ViewGeometry& geometry, CommentScanCache& comments,
               DocColoring* coloring, QPainter& painter, const QRect& clip);

    // The same with long lines wrapped into the rows of rows, the window's top row the one
    // that holds the state's top position (screen_painter_wrapped.cpp).
    bool PaintWrapped(const TextBuffer& text, const ViewState& state, const ViewGeometry& geometry, WrapRows& rows,
                      CommentScanCache& comments, DocColoring* coloring, QPainter& painter, const QRect& clip);

    // Whether replacing the text of a line by after can change the colours of the lines
    // below it: whether the comment state it hands on differs, for either state it may
    // begin with and either way the painter carries the state over a line.
    static bool ChangesLinesBelow(std::string_view before, std::string_view after);

    // Lines of more bytes than this are drawn from the part the window shows, in the
    // plain colours (screen_painter_long_lines.cpp). Tests lower it to compare the two
    // ways of drawing a line.
    static constexpr std::int32_t kLongLineBytes = 32767;
    static void SetLongLineBytes(std::int32_t bytes) { s_longLineBytes = bytes; }
    static bool IsLongLine(const TextBuffer& text, TextPos lineStart);

private:
    // Builds m_line from the line at lineStart, and with hidden characters the display
    // column each text character starts at (m_columnOf). Returns the next line's start,
    // or -1 after the last line.
    TextPos BuildDisplayLine(const TextBuffer& text, bool showHidden, TextPos lineStart, std::int32_t& textLength);
    SelectionColumns DisplaySelection(const TextBuffer& text, const ViewState& state, TextPos lineStart,
                                      std::int32_t textLength) const;
    int DrawSyntaxLine(RunPainter& dc, int x0, int y, const SelectionColumns& selection, int tabStop,
                       bool& inBlockComment);
    // The line at lineStart in its grammar's colours, its runs turned into display
    // offsets when hidden characters are shown.
    int DrawColouredLine(RunPainter& dc, DocColoring& coloring, bool showHidden, TextPos lineStart,
                         std::int32_t textLength, int x0, int y, const SelectionColumns& selection, int tabStop);
    // Colours the text of the rows that clip touches, for DrawColouredLine.
    static void PrepareColours(const TextBuffer& text, TextPos top, const ViewGeometry& geometry, const QRect& clip,
                               DocColoring& coloring);
    // Draws runs of m_line in their classes' colours from x0, tab stops counted from x0.
    int DrawRuns(RunPainter& dc, int x0, int y, const std::vector<SyntaxRun>& runs, const SelectionColumns& selection,
                 int tabStop) const;
    // The plain colours and the backgrounds of the text and of the current line.
    void SetUpColors(RunPainter& dc, const QRect& clip);
    // The selection of a run that starts at display column offset: shifted left, its first
    // column clamped at 0; an emptied pair draws no selection.
    static SelectionColumns ShiftedSelection(const SelectionColumns& line, std::int32_t offset);
    // The background of the row of the line from lineStart to lineEnd (its line feed).
    QColor RowBack(const ViewState& state, TextPos lineStart, TextPos lineEnd) const;
    static bool CarryBlockComment(std::string_view line, bool inBlockComment);
    // The displayed form of the characters [from, to), with hidden characters shown:
    // appended to m_line, with the display column each starts at (and the one after them)
    // in m_columnOf, and the line end's glyph when lineEnd. col is the painter's column
    // count at from, and at to on return.
    void AppendShown(const TextBuffer& text, TextPos from, TextPos to, std::int64_t& col, bool lineEnd);

    // screen_painter_long_lines.cpp: a row of a long line. Returns the next line's start,
    // or -1 after the last line.
    TextPos PaintLongRow(const TextBuffer& text, const ViewState& state, const ViewGeometry& geometry, RunPainter& dc,
                         const QRect& clip, TextPos lineStart, int y, bool& inBlockComment);
    void BuildShownPart(const TextBuffer& text, bool showHidden, const LinePlace& from, TextPos to, bool toLineEnd);
    static bool CarryOverLongLine(const TextBuffer& text, LineWidths& widths, TextPos lineStart, TextPos lineEnd,
                                  bool inBlockComment, bool scanned);
    static inline std::int32_t s_longLineBytes = kLongLineBytes;

    // screen_painter_wrapped.cpp: the rows of one line from row down, as far as the window
    // goes; y and row move on with them. False after the text's last row.
    bool PaintWrappedLine(const TextBuffer& text, const ViewState& state, const ViewGeometry& geometry, WrapRows& rows,
                          RunPainter& dc, const QRect& clip, WrapRow& row, int& y, bool& inBlockComment);
    void PaintRow(const TextBuffer& text, const ViewState& state, const ViewGeometry& geometry, RunPainter& dc,
                  const WrapRow& row, int y, bool bookmarked, bool colored);
    // The runs of the line scanned whole, cut to the row shown in m_line.
    void CutRunsToRow(const WrapRow& row, bool showHidden);
    std::string m_lineText;
    std::vector<SyntaxRun> m_lineRuns;
    std::vector<WrapRow> m_lineRows;
    DocColoring* m_wrappedColoring = nullptr;  // of the wrapped paint under way

    // The text's background and the current line's, as the paint under way found them.
    QColor m_textBack;
    QColor m_currentBack;
    bool m_showCurrentLine = false;
    std::string m_line;
    std::vector<std::int32_t> m_columnOf;
    std::vector<SyntaxRun> m_runs;
    std::vector<SyntaxRun> m_textRuns;
};

}  // namespace lum
