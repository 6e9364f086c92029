#pragma once
// A PDF file printed through the safe replacement. The printer writes a fresh hidden file
// beside the PDF's name, which keeps its old content meanwhile; only a job that ended
// complete puts the new file in its place. A cancelled or failed job, or one that never
// started, leaves the old file as it was and no new file behind (a program stopped
// midway leaves its fresh file, which the next open of a file in that folder clears).

#include <QString>
#include <string>

#include "platform/file_error.h"

class QPrinter;

namespace lum {

class PdfOutput {
public:
    // Lends printer a fresh file beside its PDF file, when it writes one.
    explicit PdfOutput(QPrinter& printer);
    // A job not finished counts as failed.
    ~PdfOutput();
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    // False when the printer writes a PDF file and no fresh file could be made beside it:
    // the job must not start.
    bool Ready() const { return m_ready; }
    // Gives the printer its PDF file's name back; a complete job's file takes that name.
    // The failure of putting it there, None otherwise.
    FileError Finish(bool complete);
    // The PDF file the printer writes; empty when it writes none.
    const std::string& Target() const { return m_target; }

private:
    QPrinter& m_printer;
    bool m_ready = true;
    bool m_finished = false;
    std::string m_target;
    std::string m_fresh;
};

}  // namespace lum
