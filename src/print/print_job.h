#pragma once
// One print or preview job of a document: the print fonts and measures, the pagination of
// the whole text or of the selection, and the drawing of each page with its header,
// footer, line numbers and syntax highlighting. Everything lives from Begin to End.

#include <QFont>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/code_page.h"
#include "print/page_layout.h"
#include "text/text_buffer.h"

class QPainter;
class QPrinter;

namespace lum {

class DocColoring;
class GlyphTable;
class RunPainter;
class Profile;
struct CPrintOptions;

// What the job needs to know about the printed view.
struct PrintSource {
    const TextBuffer* text = nullptr;
    QFont font;           // the view's display font
    int screenDpiY = 96;  // the screen's vertical pixels per inch
    CodePage codePage = CodePage::Ansi;
    bool syntaxColor = false;
    DocColoring* coloring = nullptr;  // the document's grammar colours, when they colour the view
    std::string path;                 // the document's full path; empty when untitled
    std::optional<std::time_t> fileTime;
    TextPos selStart = kNoPos;
    TextPos selEnd = kNoPos;
    int tabLength = 8;
};

class PrintJob {
public:
    PrintJob(PrintSource source, const CPrintOptions& options, const Profile& systemProfile);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Builds the fonts and measures for printer and paginates; selectionOnly prints from
    // the selection's start to the end of the line that holds its end.
    void Begin(QPrinter& printer, bool selectionOnly);
    int PageCount() const { return static_cast<int>(m_pageStarts.size()); }
    // Draws page n (from 1) on a painter that is open on the printer of Begin.
    void PrintPage(QPainter& painter, int n);
    // Asked before each page with its number and the range's first and last; false stops
    // the job there.
    using PageProgress = std::function<bool(int page, int first, int last)>;
    // Prints the pages of the printer's page range (all when it names none); false when
    // the printer could not be opened. A job that progress stops still ends its document,
    // holding the pages printed so far.
    bool PrintPages(QPrinter& printer, const PageProgress& progress = {});
    void End();

private:
    // Draws a header or footer, UTF-8 text (ExpandForPrint), at y.
    void DrawAligned(QPainter& painter, int style, int y, const std::string& text);
    void DrawRule(QPainter& painter, int y);
    void DrawRow(QPainter& painter, RunPainter& dc, RunPainter* syntaxDc, const LayoutRow& row, bool highlight,
                 bool& inBlockComment);
    std::string Expanded(const std::string& text, int page) const;

    PrintSource m_source;
    const CPrintOptions& m_options;
    const Profile& m_systemProfile;
    std::time_t m_now = 0;
    bool m_colorPrinter = false;

    QFont m_printFont;
    std::shared_ptr<const GlyphTable> m_printGlyphs;
    std::shared_ptr<const GlyphTable> m_syntaxGlyphs;
    // The header and footer are UTF-8 whatever the document's encoding.
    std::shared_ptr<const GlyphTable> m_headerGlyphs;
    PageGeometry m_geometry;
    int m_printTabPx = 1;
    std::unique_ptr<PageLayout> m_layout;
    std::vector<LayoutCursor> m_pageStarts;
};

// The print size of a display font: its height without internal leading in points, as
// whole points, then that many points in pixels at the printer's resolution.
int PrintPointSize(const QFont& displayFont, int screenDpiY);
int PrintPixelSize(int pointSize, int printerDpiY);

}  // namespace lum
