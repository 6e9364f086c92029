/*
 * Drives the progress window from the callback PrintJob calls before each page. Each update also
 * handles pending events, which is how a click on Cancel reaches m_cancelled and stops the job at
 * the next answer.
 */
#include "print/print_progress.h"

#include <QCoreApplication>

namespace lum {

QString PrintProgressText(int page, int last) { return QStringLiteral("Printing page %1 of %2").arg(page).arg(last); }

PrintProgress::PrintProgress(QWidget* parent)
    : m_dialog(std::make_unique<QProgressDialog>(QString(), QStringLiteral("Cancel"), 0, 1, parent)) {
    m_dialog->setObjectName(QStringLiteral("printProgress"));
    m_dialog->setWindowTitle(QStringLiteral("Printing"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // A short job ends before the window would show.
    m_dialog->setMinimumDuration(500);
    QObject::connect(m_dialog.get(), &QProgressDialog::canceled, m_dialog.get(), [this] { m_cancelled = true; });
}

PrintProgress::~PrintProgress() = default;

PrintJob::PageProgress PrintProgress::Callback() {
    // The callback holds this object's address, so it must not be called after the window object
    // is gone.
    return [this](int page, int first, int last) { return OnPage(page, first, last); };
}

bool PrintProgress::OnPage(int page, int first, int last) {
    // Fast pages skip the update until 50 ms have passed since the last, while the first page
    // always gets one.
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kEventsEveryMs && page != first)
        return !m_cancelled;
    // For pages 5 to 9 the maximum is 5, and page 7 sets the value 2, the pages already done.
    m_dialog->setMaximum(last - first + 1);
    m_dialog->setLabelText(PrintProgressText(page, last));
    // setValue lets the window answer (Cancel, repaints) and shows it once a job lasts.
    m_dialog->setValue(page - first);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_sinceEvents.start();
    return !m_cancelled;
}

}  // namespace lum
