/*
 * Times a run from construction; each Cancelled call either returns at once or opens the window if
 * needed and handles events, and a cancel once seen stays.
 */
#include "search/long_run_cancel.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace lum {

LongRunCancel::LongRunCancel(QWidget* parent, const QString& text, int showAfterMs)
    : m_parent(parent), m_text(text), m_showAfterMs(showAfterMs) {
    m_started.start();
}

// The pointer is null if the parent has already destroyed the window, and deleting null does
// nothing.
LongRunCancel::~LongRunCancel() { delete m_window.data(); }

void LongRunCancel::Show() {
    auto* window = new QProgressDialog(m_text, QStringLiteral("Cancel"), 0, 0, m_parent);
    window->setObjectName(QStringLiteral("longRunCancel"));
    window->setWindowTitle(QCoreApplication::applicationName());
    window->setWindowModality(Qt::ApplicationModal);
    window->setMinimumDuration(0);
    window->setAutoReset(false);
    window->setAutoClose(false);
    window->show();
    m_window = window;
}

bool LongRunCancel::Cancelled() {
    if (m_cancelled)
        return true;
    if (!m_window) {
        if (m_started.elapsed() < m_showAfterMs)
            return false;
        Show();
    } else if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kEventsEveryMs) {
        return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_sinceEvents.start();
    // Handling events can destroy the window along with its parent; the null pointer then counts
    // as cancelled.
    m_cancelled = !m_window || m_window->wasCanceled();
    return m_cancelled;
}

}  // namespace lum
