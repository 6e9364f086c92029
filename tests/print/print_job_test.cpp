// Printing a small C document to a PDF file and reading it back.

#include "print/print_job.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <thread>

#include "display/syntax_colors.h"
#include "pdf_text.h"
#include "settings/print_options.h"
#include "settings/profile.h"
#include "support/temp_dir.h"
#include "syntax/doc_coloring.h"
#include "syntax/grammar_table.h"
#include "syntax/language_grammar.h"
#include "text/lum_doc.h"

namespace lum {
namespace {

using test::PdfPages;
using test::PdfText;
using test::PdfWord;
using test::PdfWords;

// Both ends are included. The semicolon closes the number, so a search for "item1;" does not match
// "item10;".
std::string NumberedLines(int from, int to, const char* word = "row") {
    std::string s;
    for (int i = from; i <= to; ++i)
        s += std::string(word) + std::to_string(i) + ";\n";
    return s;
}

// For a row of blanks alone find_first_not_of gives npos, the erase takes everything, and the
// result is empty.
std::string Trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

bool Contains(const std::vector<std::string>& rows, const std::string& piece) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const std::string& r) { return r.find(piece) != std::string::npos; });
}

// Holds all that a print job needs. A test changes options, source or choose and calls Print,
// which writes to the one file pdf, so a second Print replaces the first one's pages.
class PrintJobTest : public ::testing::Test {
protected:
    // The profile is a file name in the temporary folder, which keeps the machine's own settings
    // out of the tests. The header and footer both carry the page number, so any page read back
    // can be told from the others.
    PrintJobTest() : systemProfile(dir.File("WIN.INI")), pdf(dir.File("out.pdf")) {
        options.m_header = "$FileName$ page $Page$";
        options.m_footer = "-$Page$-";
        source.path = "/src/demo.c";
    }

    // Prints text as the document of source onto an A6 page; the number of pages.
    int Print(const std::string& bytes, bool selectionOnly = false, bool color = false,
              const PrintJob::PageProgress& progress = {}) {
        EXPECT_TRUE(text.Assign(bytes));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        // The small page makes a few dozen short lines run over several pages.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                          QPageLayout::Millimeter));
        printer.setColorMode(color ? QPrinter::Color : QPrinter::GrayScale);
        // Called after the defaults are set and before the job begins, so it can override them.
        if (choose)
            choose(printer);
        source.text = &text;
        source.font = QFont("DejaVu Sans Mono");
        // 13 pixels at 96 dpi become 9 points on paper.
        source.font.setPixelSize(13);
        source.screenDpiY = 96;
        PrintJob job(source, options, systemProfile);
        job.Begin(printer, selectionOnly);
        // The count is known after Begin and goes back to 0 with End, so it has to be read in
        // between.
        const int pages = job.PageCount();
        EXPECT_TRUE(job.PrintPages(printer, progress));
        job.End();
        EXPECT_EQ(job.PageCount(), 0);
        return pages;
    }

    // What the print dialog chose, applied to the printer before the job begins.
    std::function<void(QPrinter&)> choose;
    // Declared before systemProfile and pdf because members are built in this order and both take
    // their names from it.
    test::TempDir dir;
    Profile systemProfile;
    std::string pdf;
    TextBuffer text;
    PrintSource source;
    CPrintOptions options;
};

TEST(PrintFont, DisplayFontScalesToThePrinterByWholePoints) {
    QFont font("DejaVu Sans Mono");
    font.setPixelSize(13);
    EXPECT_EQ(PrintPointSize(font, 96), 9);  // 13 * 72 / 96 = 9.75, cut
    EXPECT_EQ(PrintPixelSize(9, 1200), 150);
    EXPECT_EQ(PrintPixelSize(9, 300), 37);  // 37.5 cut toward zero
    font.setPointSize(12);
    // A size given in points is taken as it is; the screen's resolution plays no part.
    EXPECT_EQ(PrintPointSize(font, 96), 12);
}

TEST_F(PrintJobTest, AStoppedJobEndsItsDocumentWithThePagesSoFar) {
    std::vector<std::vector<int>> asked;
    const int pages = Print(NumberedLines(1, 200), false, false, [&](int page, int first, int last) {
        asked.push_back({page, first, last});
        // The question comes before the page is printed, so refusing page 3 leaves two pages in
        // the file. PrintPages still returns true for a job stopped this way, as Print expects.
        return page < 3;
    });
    ASSERT_GE(pages, 4);
    EXPECT_EQ(asked, (std::vector<std::vector<int>>{{1, 1, pages}, {2, 1, pages}, {3, 1, pages}}));
    const auto rows = PdfPages(pdf);
    ASSERT_EQ(rows.size(), 2u) << "a readable document of the two pages printed";
    EXPECT_TRUE(Contains(rows[1], "demo.c page 2"));
}

TEST_F(PrintJobTest, HeaderAndFooterAreExpandedAndAligned) {
    options.m_headerStyle = kAlignRight;
    options.m_footerStyle = kAlignCenter;
    const int pages = Print(NumberedLines(1, 60));
    ASSERT_GE(pages, 2);
    const auto rows = PdfPages(pdf);
    ASSERT_EQ(static_cast<int>(rows.size()), pages);
    for (int n = 1; n <= pages; ++n) {
        const auto& page = rows[static_cast<std::size_t>(n - 1)];
        EXPECT_TRUE(Contains(page, "demo.c page " + std::to_string(n))) << n;
        EXPECT_TRUE(Contains(page, "-" + std::to_string(n) + "-")) << n;
    }

    // A6 is 297.6 points wide with 10 mm (28.35 points) margins on both sides.
    const double margin = 10 / 25.4 * 72;
    bool sawHeader = false, sawFooter = false;
    for (const test::PdfWord& word : PdfWords(pdf)) {
        if (word.page != 1)
            continue;
        // The tool splits the header into words, and its last one is the bare page number. The
        // limit of two margins, about 57 points from the top, keeps other words that read "1" out.
        if (word.text == "1" && word.yMin < 2 * margin) {  // the header's page number ends the text
            sawHeader = true;
            // Right alignment puts the end of the text on the margin: 297.6 - 28.3 gives about
            // 269.3 points, with 3 points allowed for rounding and glyph edges.
            EXPECT_NEAR(word.xMax, word.pageWidth - margin, 3.0);
        }
        if (word.text == "-1-") {
            sawFooter = true;
            // The middle of the word's box is compared with the middle of the page, which works
            // because the margins are equal.
            EXPECT_NEAR((word.xMin + word.xMax) / 2, word.pageWidth / 2, 3.0);
        }
        if (word.text == "row1;") {
            EXPECT_NEAR(word.xMin, margin, 1.5);
        }
    }
    // Without these flags the loop would also pass if the words were missing from the page.
    EXPECT_TRUE(sawHeader);
    EXPECT_TRUE(sawFooter);
}

// The body reads in the document's encoding, the header's file name as UTF-8 and its text
// as the Printing page wrote it, whatever the document's encoding.
TEST_F(PrintJobTest, HeaderPiecesAndBodyAreEachReadInTheirOwnEncoding) {
    struct Case {
        CodePage page;
        const char* body;
    } cases[] = {
        {CodePage::Ansi, "caf\xE9;\n"},
        {CodePage::Utf8, "caf\xC3\xA9;\n"},
        {CodePage::Oem, "caf\x82;\n"},
    };
    // The section sign is the single byte A7 here, while the file name below is UTF-8, so reading
    // both pieces in one encoding would spoil one of them.
    options.m_header = "$FileName$ \xA7$Page$";
    for (const Case& c : cases) {
        source.codePage = c.page;
        // The literal is split because a hex escape takes all hex digits that follow, and the "e"
        // would otherwise become part of \x9F.
        source.path =
            "/src/gr\xC3\xBC\xC3\x9F"
            "e.c";
        Print(c.body);
        const auto rows = PdfPages(pdf).at(0);
        EXPECT_TRUE(Contains(rows,
                             "gr\xC3\xBC\xC3\x9F"
                             "e.c \xC2\xA7"
                             "1"))
            << EncodingName(c.page) << ": " << rows.at(0);
        // The body's last letter is stored as E9, C3 A9 or 82 depending on the code page, and has
        // to come back as the same UTF-8 pair in all three cases.
        EXPECT_TRUE(Contains(rows, "caf\xC3\xA9;")) << EncodingName(c.page);
    }
}

TEST_F(PrintJobTest, DefaultHeaderNamesTheFileAndEmptyHeaderMovesTheBodyUp) {
    // Drops the header and footer set by the fixture in favour of the defaults.
    options = CPrintOptions();
    Print(NumberedLines(1, 3));
    auto page = PdfPages(pdf).at(0);
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page[0].find("/src/demo.c"), std::string::npos) << page[0];
    EXPECT_TRUE(Contains(page, "-1-"));

    options.m_header.clear();
    options.m_footer.clear();
    Print(NumberedLines(1, 3));
    page = PdfPages(pdf).at(0);
    ASSERT_FALSE(page.empty());
    // With no header the first row of the page is already the text.
    EXPECT_EQ(Trimmed(page[0]), "row1;");
    EXPECT_FALSE(Contains(page, "-1-"));
}

TEST_F(PrintJobTest, PagesFollowEachOtherWithoutLosingOrRepeatingARow) {
    const int pages = Print(NumberedLines(1, 90));
    const auto rows = PdfPages(pdf);
    ASSERT_EQ(static_cast<int>(rows.size()), pages);
    ASSERT_GE(pages, 3);
    // Runs on across the page breaks, so a row lost or printed twice at a break shows up as a
    // wrong number.
    int expected = 1;
    std::size_t rowsOnFirstPage = 0;
    for (std::size_t p = 0; p < rows.size(); ++p) {
        std::size_t onPage = 0;
        for (const std::string& row : rows[p]) {
            const std::string body = Trimmed(row);
            // Tests whether the row begins with "row", which passes over the header, the footer
            // and blank rows.
            if (body.rfind("row", 0) != 0)
                continue;
            EXPECT_EQ(body, "row" + std::to_string(expected) + ";");
            ++expected;
            ++onPage;
        }
        if (p == 0)
            rowsOnFirstPage = onPage;
        else if (p + 1 < rows.size()) {
            EXPECT_EQ(onPage, rowsOnFirstPage);  // full pages hold the same number of rows
        }
    }
    // One past the last row: 90 rows were counted from 1.
    EXPECT_EQ(expected, 91);
}

TEST_F(PrintJobTest, APageRangePrintsThosePagesWithTheirOwnNumbers) {
    const std::string bytes = NumberedLines(1, 160);
    // Printed before choose is set, so it gives all pages and serves as the pattern for the
    // ranges.
    const int pages = Print(bytes);
    ASSERT_GE(pages, 4);
    const std::vector<std::vector<std::string>> all = PdfPages(pdf);
    struct Case {
        int from;
        int to;
        std::vector<int> printed;  // the page numbers that come out, in order
    } cases[] = {
        {2, 3, {2, 3}}, {3, 3, {3}},
        {1, 1, {1}},    {pages - 1, pages + 5, {pages - 1, pages}},  // past the end: up to the last page
        {0, 0, {}},                                                  // no range chosen: every page
    };
    for (const Case& c : cases) {
        std::vector<int> printed = c.printed;
        // An empty list in the table stands for all pages, whose number is not known until the
        // full print is done.
        if (printed.empty())
            for (int n = 1; n <= pages; ++n)
                printed.push_back(n);
        // Captures the current case by reference; it is replaced in the next round before Print
        // uses it again.
        choose = [&](QPrinter& printer) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(c.from, c.to);
        };
        // PageCount covers the whole document even when fewer pages come out. With 6 pages, the
        // range 5 to 11 prints pages 5 and 6 and the count is still 6.
        EXPECT_EQ(Print(bytes), pages) << "the job still counts every page";
        const std::vector<std::vector<std::string>> got = PdfPages(pdf);
        ASSERT_EQ(got.size(), printed.size()) << c.from << "-" << c.to;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The page as it was in the full print, header and footer numbers included.
            EXPECT_EQ(got[i], all.at(printed[i] - 1)) << c.from << "-" << c.to << ", page " << printed[i];
            EXPECT_TRUE(Contains(got[i], "-" + std::to_string(printed[i]) + "-")) << printed[i];
        }
    }
}

TEST_F(PrintJobTest, LineNumbersAndWrappedLongLines) {
    options.m_printLineNumbers = true;
    std::string wide;
    for (int i = 0; i < 20; ++i)
        wide += "abcdefghij";
    Print("int a;\nint b;\n" + wide + "\nint d;\n");
    const auto page = PdfPages(pdf).at(0);
    std::vector<std::string> body;
    for (const std::string& row : page)
        if (!Trimmed(row).empty())
            body.push_back(Trimmed(row));
    // Header, rule-less text rows, footer.
    ASSERT_GE(body.size(), 7u);
    EXPECT_EQ(body[1].substr(0, 1), "1");
    EXPECT_NE(body[1].find("int a;"), std::string::npos);
    EXPECT_EQ(body[2].substr(0, 1), "2");
    ASSERT_EQ(body[3].substr(0, 1), "3");
    // Cuts off the line number and the blanks after it, leaving the first piece of the long line.
    std::string joined = Trimmed(body[3].substr(1));
    std::size_t i = 4;
    int continuations = 0;
    // Continuation rows consist of the letters a to j alone, so the loop ends at the row that
    // starts with the digit 4.
    for (; i < body.size() && body[i].find_first_not_of("abcdefghij") == std::string::npos; ++i, ++continuations)
        joined += body[i];
    EXPECT_GE(continuations, 2);
    // The pieces together must give all 200 characters, so nothing is lost or doubled where the
    // line wraps.
    EXPECT_EQ(joined, wide);
    ASSERT_LT(i, body.size());
    EXPECT_EQ(body[i].substr(0, 1), "4");
    EXPECT_NE(body[i].find("int d;"), std::string::npos);
}

TEST_F(PrintJobTest, SelectionPrintsFromItsStartToTheEndOfItsLastLine) {
    options.m_printLineNumbers = true;
    const std::string bytes = NumberedLines(1, 50, "item");
    // Assigned here already because the selection's positions are worked out from it. Print
    // assigns the same bytes again, so the positions still fit.
    ASSERT_TRUE(text.Assign(bytes));
    source.selStart = text.MoveLines(0, 39) + 2;  // "em40;"
    source.selEnd = text.MoveLines(0, 41) + 1;
    Print(bytes, true);
    const std::string all = PdfText(pdf);
    EXPECT_NE(all.find("em40;"), std::string::npos);
    // The row starts two characters into the line, so "em40;" is there but "item40;" is not.
    EXPECT_EQ(all.find("item40;"), std::string::npos);
    EXPECT_NE(all.find("item41;"), std::string::npos);
    EXPECT_NE(all.find("item42;"), std::string::npos);
    EXPECT_EQ(all.find("item39;"), std::string::npos);
    EXPECT_EQ(all.find("item43;"), std::string::npos);
    const auto page = PdfPages(pdf).at(0);
    // The number is that of the line in the document, although the print begins in the middle of
    // it.
    EXPECT_TRUE(Contains(page, "40"));
    // Without the selection choice the whole text prints.
    Print(bytes, false);
    EXPECT_NE(PdfText(pdf).find("item1;"), std::string::npos);
}

TEST_F(PrintJobTest, MonochromeSyntaxBoldPrintsKeywordsInTheBoldFace) {
    const std::string code = "#include <stdio.h>\nint main(void) { return 0; } /* done */\n";
    source.syntaxColor = true;
    Print(code);
    // pdffonts lists the fonts the PDF uses, so a bold face shows up by its name.
    EXPECT_EQ(test::CommandOutput("pdffonts '" + pdf + "'").find("Bold"), std::string::npos);

    options.m_printBold = true;
    Print(code);
    EXPECT_NE(test::CommandOutput("pdffonts '" + pdf + "'").find("Bold"), std::string::npos);
    const std::string all = PdfText(pdf);
    EXPECT_NE(all.find("main(void)"), std::string::npos);
    EXPECT_NE(all.find("/* done */"), std::string::npos);

    // On a colour printer the runs print in their colours, the text all the same.
    options.m_printBold = false;
    // The last argument makes it a colour printer.
    Print(code, false, true);
    EXPECT_NE(PdfText(pdf).find("int main(void) { return 0; } /* done */"), std::string::npos);

    // Without syntax colouring there is no syntax font.
    options.m_printBold = true;
    source.syntaxColor = false;
    Print(code);
    EXPECT_EQ(test::CommandOutput("pdffonts '" + pdf + "'").find("Bold"), std::string::npos);
}

// Whether page n of the PDF uses a bold font.
bool PageUsesBold(const std::string& pdf, int n) {
    // Given as both first and last page, it limits pdffonts to the fonts of that one page.
    const std::string page = std::to_string(n);
    return test::CommandOutput("pdffonts -f " + page + " -l " + page + " '" + pdf + "'").find("Bold") !=
           std::string::npos;
}

// A page that begins inside a block comment prints it as a comment, as the screen shows
// it: with the bold syntax font every run of a comment is bold, while identifiers that are
// no keywords print in the plain face. Each page is scanned from its own start.
TEST_F(PrintJobTest, APageThatBeginsInsideABlockCommentPrintsItAsAComment) {
    source.syntaxColor = true;
    options.m_printBold = true;
    const std::string plainLines = NumberedLines(1, 60, "plain");
    // The comment opens on page 1 and closes on page 3; the pages after hold plain code.
    const std::string code = "/* opened here\n" + NumberedLines(1, 60, "note") + "*/\n" + plainLines;
    const int pages = Print(code);
    ASSERT_GE(pages, 4);
    const auto rows = PdfPages(pdf);
    // Makes sure that the page shows the comment's text without its opening mark; otherwise the
    // check for bold would prove nothing.
    ASSERT_TRUE(Contains(rows.at(1), "note") && !Contains(rows.at(1), "/*")) << "page 2 starts inside the comment";
    // The words on this page are plain identifiers, so bold can come only from knowing that a
    // comment is still open from page 1.
    EXPECT_TRUE(PageUsesBold(pdf, 2)) << "printed as code";
    EXPECT_FALSE(PageUsesBold(pdf, pages)) << "the comment ended before the last page";
    // The same rows outside a comment print in the plain face.
    EXPECT_GE(Print(NumberedLines(1, 60, "note") + plainLines), 2);
    EXPECT_FALSE(PageUsesBold(pdf, 2));
}

// Pixels of the first page rendered at 300 dpi that lie near colour.
int PixelsNear(const std::string& pdf, const std::string& stem, QColor colour) {
    // Called for its effect, not its output: pdftoppm writes the picture itself, and -singlefile
    // makes the name exactly the stem plus ".png", without a page number.
    test::CommandOutput("pdftoppm -r 300 -png -f 1 -l 1 -singlefile '" + pdf + "' '" + stem + "'");
    QImage image(QString::fromStdString(stem + ".png"));
    int near = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds up the differences of the three channels. The limit of 60 takes in slightly
            // blended pixels at glyph edges.
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                60)
                ++near;
        }
    return near;
}

TEST_F(PrintJobTest, ColourPrintersShowKeywordsInTheirColoursAndPlainTextStaysBlack) {
    const QColor keyword = SlotColor(kColorCText);
    // PixelsNear accepts a distance below 60 from its colour. A keyword colour at least 120 away
    // from black cannot share a pixel with it, so the two counts below stay apart.
    if (keyword.red() + keyword.green() + keyword.blue() < 120)
        GTEST_SKIP() << "the keyword colour is too dark to tell from black";
    options.m_header.clear();
    options.m_footer.clear();
    source.syntaxColor = true;
    const std::string code = "int xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx;\n";
    Print(code, false, true);
    // Taken before the comparison with black, which renders the same PDF again under the same
    // name.
    const int coloured = PixelsNear(pdf, dir.File("color"), keyword);
    EXPECT_GT(coloured, 20);
    // The forty x's after the keyword stay black: far more black pixels than coloured.
    EXPECT_GT(PixelsNear(pdf, dir.File("color"), Qt::black), 4 * coloured);
    Print(code, false, false);
    // On a greyscale printer the keyword's colour must not appear at all.
    EXPECT_EQ(PixelsNear(pdf, dir.File("gray"), keyword), 0);
}

TEST_F(PrintJobTest, AGrammarColouredDocumentPrintsInItsGrammarsColours) {
    const QColor string = SlotColor(kColorString);
    options.m_header.clear();
    options.m_footer.clear();
    source.syntaxColor = true;
    source.path = "/src/demo.py";
    const std::string code = "x = \"ssssssssssssssssssssssssssssssss\"\n";
    CLumDoc doc;
    // The colouring is worked out on this document, while Print uses the fixture's own buffer.
    // Both must hold the same bytes for the coloured ranges to fall on the right characters.
    ASSERT_TRUE(doc.Buffer().Assign(code));
    const GrammarPackage& grammar = *GrammarOf(Language::Python);
    ColoringSetup setup;
    setup.language = grammar.language();
    setup.query = grammar.highlights;
    DocColoring coloring(doc, setup, [] {});
    // Waits at most 3000 times 10 ms, about 30 seconds, polling so that the colouring can move on
    // to its settled state.
    for (int wait = 0; wait < 3000 && !coloring.Settled(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        coloring.Poll();
    }
    ASSERT_EQ(coloring.State(), ColoringState::Coloured);
    // Only a pointer is handed over, so doc and coloring have to outlive the Print call; it is set
    // back to null before they go out of scope.
    source.coloring = &coloring;
    Print(code, false, true);
    EXPECT_GT(PixelsNear(pdf, dir.File("grammar"), string), 20);
    // The keyword scanner alone knows no strings.
    source.coloring = nullptr;
    Print(code, false, true);
    // The same text without the grammar's colouring has no pixel in the string colour, so the ink
    // counted above came from the grammar.
    EXPECT_EQ(PixelsNear(pdf, dir.File("scanner"), string), 0);
}

// The first page rendered at 300 dpi.
QImage RenderFirstPage(const std::string& pdf, const std::string& stem) {
    test::CommandOutput("pdftoppm -r 300 -gray -png -f 1 -l 1 -singlefile '" + pdf + "' '" + stem + "'");
    return QImage(QString::fromStdString(stem + ".png")).convertToFormat(QImage::Format_Grayscale8);
}

// Pixels dark in with that are not dark in without, as points.
std::vector<QPoint> AddedInk(const QImage& without, const QImage& with) {
    // Walks the second picture and looks up the same point in the first, so both must have the
    // same size. A grey value below 128 counts as dark.
    std::vector<QPoint> added;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (qGray(with.pixel(x, y)) < 128 && qGray(without.pixel(x, y)) >= 128)
                added.emplace_back(x, y);
    return added;
}

TEST_F(PrintJobTest, SyntaxUnderlineDrawsALineUnderTheKeywordsAndNothingElse) {
    options.m_header.clear();
    options.m_footer.clear();
    source.syntaxColor = true;
    const std::string code = "int xxxxxxxxxxxxxxxxxxxx;\n";
    Print(code);
    // The reference print without the underline option; whatever the later picture adds to it must
    // be the underline.
    const QImage plain = RenderFirstPage(pdf, dir.File("plain"));
    ASSERT_FALSE(plain.isNull());

    options.m_printUnderline = true;
    Print(code);
    const QImage underlined = RenderFirstPage(pdf, dir.File("underlined"));
    ASSERT_EQ(underlined.size(), plain.size());
    EXPECT_NE(PdfText(pdf).find("int xxxxxxxxxxxxxxxxxxxx;"), std::string::npos) << "the text is unchanged";
    const std::vector<PdfWord> words = PdfWords(pdf);
    ASSERT_GE(words.size(), 2u);
    ASSERT_EQ(words[0].text, "int");
    // The word boxes are in points, 72 to the inch, and the picture has 300 pixels to the inch. A
    // word at 28.35 points therefore starts near pixel 118.
    const double scale = 300.0 / 72.0;
    const int left = static_cast<int>(words[0].xMin * scale);
    const int right = static_cast<int>(words[0].xMax * scale);
    const int rest = static_cast<int>(words[1].xMin * scale);

    const std::vector<QPoint> added = AddedInk(plain, underlined);
    ASSERT_FALSE(added.empty()) << "no underline";
    std::map<int, std::vector<int>> rows;
    for (const QPoint& p : added) {
        EXPECT_LT(p.x(), rest) << "ink under the plain text at x " << p.x();
        // Four pixels of slack for rounding and for a line that starts slightly before the glyph.
        EXPECT_GE(p.x(), left - 4);
        EXPECT_GT(p.y(), static_cast<int>(words[0].yMin * scale)) << "an underline lies below the top of the word";
        // Groups the added points by picture row, so that the height and the width of the line can
        // be measured.
        rows[p.y()].push_back(p.x());
    }
    // Twelve rows at 300 dpi are about 1 mm.
    EXPECT_LE(rows.size(), 12u) << "a line, not a second glyph";
    std::size_t widest = 0;
    for (const auto& [y, xs] : rows)
        widest = std::max(widest, xs.size());
    // The longest row must cover at least 80 percent of the word: for a keyword 100 pixels wide,
    // 80 pixels.
    EXPECT_GE(static_cast<int>(widest), (right - left) * 8 / 10) << "the line runs under the whole keyword";

    // Without syntax colouring nothing is underlined.
    source.syntaxColor = false;
    Print(code);
    // The underline option is still on here, so an unchanged picture shows that it needs syntax
    // colouring to have an effect.
    EXPECT_TRUE(AddedInk(plain, RenderFirstPage(pdf, dir.File("uncoloured"))).empty());
}

TEST_F(PrintJobTest, EmptyDocumentPrintsOnePageWithItsFooter) {
    // An empty text has no rows to lay out, yet the job counts and prints one page.
    EXPECT_EQ(Print(""), 1);
    EXPECT_TRUE(Contains(PdfPages(pdf).at(0), "-1-"));
}

}  // namespace
}  // namespace lum
