/*
 * Offers to print to a PDF file when there is no printer. NeedsPdfFallback tells whether to ask;
 * Offer asks the user, takes a file name and switches the printer to it; the destructor puts the
 * former settings back. A PdfFallback must therefore live until the print job is finished, and the
 * printer must outlive it.
 */
#include "print/pdf_fallback.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "platform/path_text.h"
#include "platform/user_interface.h"

namespace lum {

bool SystemHasPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool NeedsPdfFallback(const QPrinter& printer, const std::function<bool()>& hasPrinter) {
    // A PDF file already chosen is a device; without a printer Qt makes its printer a PDF
    // writer that has no file to write.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return false;
    // A given hasPrinter replaces the system query; an empty one falls back to it.
    return !(hasPrinter ? hasPrinter() : SystemHasPrinter());
}

SaveNameRequest PdfNameRequest(const std::string& documentPath) {
    SaveNameRequest request;
    request.title = kPrintToPdfTitle;
    // The document's own extension stays, so "notes.txt" suggests "notes.txt.pdf".
    request.suggestedName = (documentPath.empty() ? std::string("Untitled") : documentPath) + ".pdf";
    request.filters = {{"PDF files", "*.pdf"}};
    return request;
}

std::string PrintNotStartedMessage(const QPrinter& printer) {
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    const QString target = toFile ? printer.outputFileName() : printer.printerName();
    if (target.isEmpty())
        return "The print job could not be started.";
    return std::string(toFile ? "The PDF file " : "The printer ") + "\"" + PathBytes(target) +
           "\" could not start the print job.";
}

PdfFallback::~PdfFallback() {
    // Without a successful Offer nothing was saved, so the printer is left alone.
    if (!m_lent)
        return;
    m_printer.setOutputFormat(static_cast<QPrinter::OutputFormat>(m_formerFormat));
    m_printer.setOutputFileName(m_formerFile);
    // Offer does not change the page range, but restoring it drops what was set on the printer for
    // the PDF job.
    m_printer.setPrintRange(static_cast<QPrinter::PrintRange>(m_formerRange));
    m_printer.setFromTo(m_formerFrom, m_formerTo);
}

bool PdfFallback::Offer(const std::string& documentPath) {
    if (ShowMessage(kNoPrinterMessage, MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;
    std::optional<std::string> file = FileChooser().ChooseSaveName(PdfNameRequest(documentPath));
    if (!file)
        return false;
    // Saved only after both questions were answered, so a refusal or cancel changes nothing. Offer
    // should succeed only once per object: a second success would save the PDF settings as the
    // former ones.
    m_formerFormat = m_printer.outputFormat();
    m_formerFile = m_printer.outputFileName();
    m_formerRange = m_printer.printRange();
    m_formerFrom = m_printer.fromPage();
    m_formerTo = m_printer.toPage();
    m_lent = true;
    // Set explicitly because Qt infers PDF from the file name only when it ends in ".pdf".
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(PathText(*file));
    return true;
}

}  // namespace lum
