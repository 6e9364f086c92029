/*
 * Turns a document into printed pages. Begin derives the print font from the screen font, builds
 * the glyph tables and lays out the text once to record where each page starts. PrintPages then
 * walks the chosen range and PrintPage lays out one page again from its recorded start, this time
 * drawing each row. Begin must come before either, since they use its layout, glyphs and page
 * starts, and End releases these. Because a page depends just on its start and the text before it,
 * pages can be drawn in any order.
 */
#include "print/print_job.h"

#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "display/comment_scan.h"
#include "display/glyph_table.h"
#include "display/painter.h"
#include "display/syntax_colors.h"
#include "display/syntax_scanner.h"
#include "settings/print_options.h"
#include "syntax/doc_coloring.h"
#include "tools/placeholders.h"

namespace lum {

// A 16 pixel font at 96 dpi gives 16 * 72 / 96 = 12 points. The division drops fractions, so 15
// pixels give 11 points, not 11.25. The result is at least 1, even for a tiny font.
int PrintPointSize(const QFont& displayFont, int screenDpiY) {
    // The font's em height is its cell height without the internal leading.
    const int emPixels = displayFont.pixelSize() > 0
                             ? displayFont.pixelSize()
                             : static_cast<int>(std::lround(displayFont.pointSizeF() * screenDpiY / 72.0));
    return std::max(1, emPixels * 72 / std::max(1, screenDpiY));
}

// 12 points at 600 dpi give 600 * 12 / 72 = 100 pixels.
int PrintPixelSize(int pointSize, int printerDpiY) {
    return std::max(1, static_cast<int>(static_cast<double>(printerDpiY) * pointSize / 72.0));
}

// The options and profile are kept by reference and the text by pointer, so all three must outlive
// the job.
PrintJob::PrintJob(PrintSource source, const CPrintOptions& options, const Profile& systemProfile)
    : m_source(std::move(source)), m_options(options), m_systemProfile(systemProfile) {}

PrintJob::~PrintJob() = default;

void PrintJob::Begin(QPrinter& printer, bool selectionOnly) {
    // Taken once per job, so that a time in the header or footer is the same on all its pages even
    // when printing takes minutes.
    m_now = std::time(nullptr);
    m_colorPrinter = printer.colorMode() == QPrinter::Color;

    m_printFont = m_source.font;
    m_printFont.setPixelSize(PrintPixelSize(PrintPointSize(m_source.font, m_source.screenDpiY), printer.resolution()));
    m_printGlyphs = std::make_shared<const GlyphTable>(m_printFont, m_source.codePage);
    m_headerGlyphs = m_source.codePage == CodePage::Utf8
                         ? m_printGlyphs
                         : std::make_shared<const GlyphTable>(m_printFont, CodePage::Utf8);
    m_syntaxGlyphs.reset();
    // A second glyph table is built just when a print style is on. A null m_syntaxGlyphs therefore
    // also tells PrintPage and DrawRow that highlighted text keeps the plain font.
    if (m_source.syntaxColor && (m_options.m_printBold || m_options.m_printItalic || m_options.m_printUnderline)) {
        QFont syntaxFont = m_printFont;
        syntaxFont.setWeight(m_options.m_printBold ? QFont::Bold : m_printFont.weight());
        syntaxFont.setItalic(m_options.m_printItalic);
        syntaxFont.setUnderline(m_options.m_printUnderline);
        m_syntaxGlyphs = std::make_shared<const GlyphTable>(syntaxFont, m_source.codePage);
    }

    // Tab stops scale with the print font: an average width of 50 pixels and a tab length of 8
    // give 400 pixels. The clamp keeps a zero or huge setting from breaking the layout.
    m_printTabPx = std::max(1, m_printGlyphs->AverageCharWidth() * std::clamp(m_source.tabLength, 1, 32));
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    m_geometry.lineHeight = std::max(1, m_printGlyphs->Height());
    m_geometry.pageWidth = page.width();
    m_geometry.pageHeight = page.height();
    m_geometry.hasHeader = !m_options.m_header.empty();

    const TextBuffer& text = *m_source.text;
    TextPos from = 0;
    TextPos to = text.Length();
    // A missing or empty selection falls through to the whole text, even when selectionOnly is
    // set.
    if (selectionOnly && m_source.selStart >= 0 && m_source.selEnd > m_source.selStart) {
        from = m_source.selStart;
        to = SelectionRangeEnd(text, m_source.selEnd);
    }
    // The measuring function keeps this raw pointer, so the layout must not be used once
    // m_printGlyphs is released.
    const GlyphTable* glyphs = m_printGlyphs.get();
    const int tabPx = m_printTabPx;
    m_layout = std::make_unique<PageLayout>(
        text, m_geometry, m_options.m_printLineNumbers, from, to,
        [glyphs, tabPx](int x, std::string_view run) { return glyphs->AdvanceTabbed(x, run, tabPx, 0); });

    // An empty range still prints one page with its header and footer.
    m_pageStarts.clear();
    LayoutCursor cursor = m_layout->Start();
    do {
        // The cursor is stored before its page is laid out, so entry 0 is the start of page 1 and
        // the number of entries is the page count.
        m_pageStarts.push_back(cursor);
        cursor = m_layout->LayPage(cursor);
    } while (!m_layout->AtEnd(cursor));
}

std::string PrintJob::Expanded(const std::string& text, int page) const {
    PlaceholderFacts facts;
    facts.hasView = true;
    facts.documentPath = m_source.path;
    facts.fileTime = m_source.fileTime;
    facts.now = m_now;
    facts.currentDir = CurrentDirectory();
    return ExpandForPrint(text, facts, page, m_systemProfile);
}

void PrintJob::DrawAligned(QPainter& painter, int style, int y, const std::string& text) {
    RunPainter dc(painter, *m_headerGlyphs, m_geometry.lineHeight);
    dc.SetColors(Qt::black, Qt::white);
    // Measured and drawn with the same tab stops, so that a right-aligned text ends at
    // the right edge even when it holds tabs.
    const int width = m_headerGlyphs->AdvanceTabbed(0, text, m_printTabPx, 0);
    const int x = AlignedX(style, m_geometry.pageWidth, width);
    dc.TabbedTextOut(x, y, text, m_printTabPx, x);
    dc.Flush();
}

void PrintJob::DrawRule(QPainter& painter, int y) {
    painter.save();
    painter.setPen(QPen(Qt::black, std::max(1, m_geometry.lineHeight / 16)));
    painter.drawLine(0, y, m_geometry.pageWidth, y);
    painter.restore();
}

void PrintJob::DrawRow(QPainter& painter, RunPainter& dc, RunPainter* syntaxDc, const LayoutRow& row, bool highlight,
                       bool& inBlockComment) {
    int x = DrawTextRun(dc, 0, row.y, row.prefix, -1, -1, m_printTabPx, 0);
    if (!highlight) {
        DrawTextRun(dc, x, row.y, row.text, -1, -1, m_printTabPx, 0);
        dc.Flush();
        return;
    }
    std::vector<SyntaxRun> runs;
    // Grammar colours are looked up by text position. ScanLine sees one row at a time instead, so
    // it carries an open block comment to the next row through inBlockComment.
    if (m_source.coloring != nullptr)
        m_source.coloring->LineRuns(row.textStart, static_cast<std::int32_t>(row.text.size()), runs);
    else
        ScanLine(row.text, inBlockComment, runs);
    // The same painter draws all rows of the page, so its colours are kept here and put back after
    // the runs. Otherwise the last run's colours would tint the next row's prefix.
    const QColor plainText = dc.TextColor();
    const QColor plainBack = dc.BackColor();
    std::vector<std::pair<int, int>> underlined;
    for (const SyntaxRun& run : runs) {
        const std::string_view piece = RunText(row.text, run);
        if (run.syntaxClass == SyntaxClass::Plain) {
            dc.SetColors(plainText, plainBack);
            x += DrawTextRun(dc, x, row.y, piece, -1, -1, m_printTabPx, 0);
            continue;
        }
        RunPainter& runDc = syntaxDc ? *syntaxDc : dc;
        // Without colour the run may still differ by bold, italic or underline, since the glyph
        // choice above does not depend on the printer's colour mode.
        if (m_colorPrinter && m_options.m_printColor) {
            const ClassColors colors = ColorsOf(run.syntaxClass);
            runDc.SetColors(SlotColor(colors.text), SlotColor(colors.back));
        } else {
            runDc.SetColors(plainText, plainBack);
        }
        const int width = DrawTextRun(runDc, x, row.y, piece, -1, -1, m_printTabPx, 0);
        if (syntaxDc && m_options.m_printUnderline)
            underlined.emplace_back(x, x + width);
        x += width;
    }
    dc.SetColors(plainText, plainBack);
    dc.Flush();
    if (syntaxDc)
        syntaxDc->Flush();
    // Glyph runs carry no underline of their own; drawn after the row's fills.
    if (!underlined.empty()) {
        // The line sits below the baseline in proportion to the row: a height of 120 pixels puts
        // it 10 below, and the pen is 6 thick.
        const int y = row.y + m_syntaxGlyphs->Ascent() + std::max(1, m_geometry.lineHeight / 12);
        painter.save();
        painter.setPen(QPen(Qt::black, std::max(1, m_geometry.lineHeight / 20)));
        for (const auto& [left, right] : underlined)
            painter.drawLine(left, y, right, y);
        painter.restore();
    }
}

void PrintJob::PrintPage(QPainter& painter, int n) {
    if (n < 1 || n > PageCount())
        return;
    const LayoutCursor start = m_pageStarts[static_cast<std::size_t>(n - 1)];
    const bool colorApplies = m_source.syntaxColor && m_colorPrinter && m_options.m_printColor;
    // Colour or a font style is enough to split rows into runs. With neither, the scan for an open
    // comment is skipped and rows are drawn whole.
    const bool highlight = colorApplies || m_syntaxGlyphs != nullptr;
    // A page may start inside a block comment opened on an earlier one, so the state is worked out
    // from the text before it.
    bool inBlockComment = highlight && ScanBlockCommentBefore(*m_source.text, start.pos);

    const int lh = m_geometry.lineHeight;
    RunPainter dc(painter, *m_printGlyphs, lh);
    dc.SetColors(Qt::black, Qt::white);
    std::unique_ptr<RunPainter> syntaxDc;
    if (m_syntaxGlyphs)
        syntaxDc = std::make_unique<RunPainter>(painter, *m_syntaxGlyphs, lh);

    if (!m_options.m_header.empty()) {
        DrawAligned(painter, m_options.m_headerStyle, 0, Expanded(m_options.m_header, n));
        DrawRule(painter, m_geometry.HeaderRuleY());
    }
    // Starting from the stored cursor with the same geometry repeats the page break found in
    // Begin.
    m_layout->LayPage(
        start, [&](const LayoutRow& row) { DrawRow(painter, dc, syntaxDc.get(), row, highlight, inBlockComment); });
    if (!m_options.m_footer.empty()) {
        DrawRule(painter, m_geometry.FooterRuleY());
        DrawAligned(painter, m_options.m_footerStyle, m_geometry.FooterY(), Expanded(m_options.m_footer, n));
    }
}

bool PrintJob::PrintPages(QPrinter& printer, const PageProgress& progress) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    int first = 1;
    int last = PageCount();
    // Qt reports page 0 when no range was set, and all pages print then. A range of 5 to 9 in a 7
    // page job prints 5 to 7, and an end before the start is raised to the start.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(last, std::max(first, printer.toPage()));
    }
    for (int n = first; n <= last; ++n) {
        if (progress && !progress(n, first, last))
            break;
        // An opened painter already stands on a first page, so a new page is asked for just
        // between pages. Otherwise the job would begin with a blank sheet.
        if (n > first)
            printer.newPage();
        PrintPage(painter, n);
    }
    return painter.end();
}

void PrintJob::End() {
    // Goes first because its measuring function points into m_printGlyphs.
    m_layout.reset();
    m_syntaxGlyphs.reset();
    m_headerGlyphs.reset();
    m_printGlyphs.reset();
    m_pageStarts.clear();
}

}  // namespace lum
