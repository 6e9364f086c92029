/*
 * Prints a PDF into a fresh sibling file and puts it in the target's place once the job is
 * complete. The constructor swaps the printer's file name, and Finish, called by the caller or
 * else by the destructor, swaps it back before moving or deleting the file.
 */
#include "print/pdf_output.h"

#include <unistd.h>
#include <QPrinter>
#include <utility>

#include "platform/path_text.h"
#include "platform/safe_save.h"
#include "platform/sibling_files.h"

namespace lum {

PdfOutput::PdfOutput(QPrinter& printer) : m_printer(printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return;
    m_target = PathBytes(printer.outputFileName());
    const int fd = CreateSibling(m_target, m_fresh);
    m_ready = fd >= 0;
    if (!m_ready) {
        m_fresh.clear();
        return;
    }
    ::close(fd);
    printer.setOutputFileName(PathText(m_fresh));
}

PdfOutput::~PdfOutput() {
    if (!m_finished)
        Finish(false);
}

FileError PdfOutput::Finish(bool complete) {
    m_finished = true;
    if (m_fresh.empty())
        return FileError::None;
    m_printer.setOutputFileName(PathText(m_target));
    // Emptying m_fresh makes a second Finish return None at once.
    const std::string fresh = std::exchange(m_fresh, std::string());
    if (!complete) {
        ::unlink(fresh.c_str());
        return FileError::None;
    }
    SafeSave request;
    request.path = m_target;
    return ReplaceWithFile(request, fresh);
}

}  // namespace lum
