#pragma once
// The progress window of a print or preview job: the page being printed out of the range,
// and Cancel, which stops the job before its next page. It keeps the program answering
// between pages, at most every 50 ms, and shows itself only when a job takes longer
// than a moment.

#include <QElapsedTimer>
#include <QProgressDialog>
#include <memory>

#include "print/print_job.h"

class QWidget;

namespace lum {

class PrintProgress {
public:
    explicit PrintProgress(QWidget* parent);
    ~PrintProgress();
    PrintProgress(const PrintProgress&) = delete;
    PrintProgress& operator=(const PrintProgress&) = delete;

    // What the job asks before each page; false once the user cancelled.
    PrintJob::PageProgress Callback();
    // Whether the user cancelled: the pages printed end before the range does.
    bool WasCancelled() const { return m_cancelled; }

private:
    bool OnPage(int page, int first, int last);

    static constexpr int kEventsEveryMs = 50;

    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceEvents;
    bool m_cancelled = false;
};

// The text beside the bar: "Printing page 3 of 12".
QString PrintProgressText(int page, int last);

}  // namespace lum
