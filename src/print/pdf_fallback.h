#pragma once
// Printing on a system without a printer: rather than a job that silently prints nothing,
// the person is told and may print to a PDF file instead. The printer is lent to that file
// for one job only, so that a printer set up later is used by the next Print.

#include <QString>
#include <functional>
#include <string>

#include "platform/file_chooser.h"

class QPrinter;

namespace lum {

inline constexpr const char* kNoPrinterMessage = "No printer is set up. Print to a PDF file instead?";
inline constexpr const char* kPrintToPdfTitle = "Print to PDF";

// True when printer would reach no device: the system has no printer (hasPrinter tells)
// and printer has no PDF file to write either.
bool NeedsPdfFallback(const QPrinter& printer, const std::function<bool()>& hasPrinter);

// The question of the chooser: FILE.pdf beside the document, Untitled.pdf for a document
// without a name.
SaveNameRequest PdfNameRequest(const std::string& documentPath);

// The message of a job the printer did not start.
std::string PrintNotStartedMessage(const QPrinter& printer);

// Says there is no printer, offers a PDF file and asks for its name; true when printer now
// writes the chosen file. The printer's former output and pages come back when this ends.
class PdfFallback {
public:
    explicit PdfFallback(QPrinter& printer) : m_printer(printer) {}
    ~PdfFallback();
    PdfFallback(const PdfFallback&) = delete;
    PdfFallback& operator=(const PdfFallback&) = delete;

    bool Offer(const std::string& documentPath);

private:
    QPrinter& m_printer;
    bool m_lent = false;
    int m_formerFormat = 0;  // a QPrinter::OutputFormat
    QString m_formerFile;
    int m_formerRange = 0;  // a QPrinter::PrintRange, and its pages
    int m_formerFrom = 0;
    int m_formerTo = 0;
};

// Whether the system has a printer Qt can print on.
bool SystemHasPrinter();

}  // namespace lum
