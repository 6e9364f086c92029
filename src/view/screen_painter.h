#pragma once
// Paints the client area of an editing view: each visible line as displayed (with the
// glyphs of hidden characters when they are shown), in the colours of its syntax classes,
// of a bookmarked line, or plain; the selection in the selection colours; and the
// background wherever no text stands. It reads the view's text, state and geometry and
// asks the view's comment-scan cache whether the top line starts inside a comment.

#include <QRect>
#include <string>
#include <vector>

#include "display/comment_scan.h"
#include "display/syntax_scanner.h"
#include "text/text_buffer.h"
#include "view/view_geometry.h"
#include "view/view_state.h"

class QPainter;

namespace lum {

class CRunPainter;

class CScreenPainter {
public:
    // The display form of the characters shown for blanks, tabs and line ends.
    static constexpr unsigned char kBlankGlyph = 0xB7;
    static constexpr unsigned char kTabGlyph = 0xBB;
    static constexpr unsigned char kLineEndGlyph = 0xB6;

    // The part of the window inside clip; false when the window has no area to paint.
    bool Paint(const TextBuffer& text, const ViewState& state, const CViewGeometry& geometry,
               CCommentScanCache& comments, QPainter& painter, const QRect& clip);

    // Whether replacing the text of a line by after can change the colours of the lines
    // below it: whether the comment state it hands on differs, for either state it may
    // begin with and either way the painter carries the state over a line.
    static bool ChangesLinesBelow(std::string_view before, std::string_view after);

private:
    // Builds m_line from the line at lineStart, and with hidden characters the display
    // column each text character starts at (m_columnOf). Returns the next line's start,
    // or -1 after the last line.
    TextPos BuildDisplayLine(const TextBuffer& text, bool showHidden, TextPos lineStart, std::int32_t& textLength);
    SelectionColumns DisplaySelection(const TextBuffer& text, const ViewState& state, TextPos lineStart,
                                      std::int32_t textLength) const;
    int DrawSyntaxLine(CRunPainter& dc, int x0, int y, const SelectionColumns& selection, int tabStop,
                       bool& inBlockComment);
    static bool CarryBlockComment(std::string_view line, bool inBlockComment);

    std::string m_line;
    std::vector<std::int32_t> m_columnOf;
    std::vector<SyntaxRun> m_runs;
};

}  // namespace lum
