#pragma once
// A Cancel for a long run on the GUI thread, such as a Replace all over a big document.
// The run asks Cancelled() between its steps. Once the run has taken longer than a moment, a
// small modal window with a Cancel button shows what is going on; from then on the window
// and the program answer every few dozen milliseconds (input to other windows waits), and
// Cancelled() says whether the button was pressed. A quick run shows nothing.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace lum {

class LongRunCancel {
public:
    static constexpr int kShowAfterMs = 400;
    static constexpr int kEventsEveryMs = 50;

    LongRunCancel(QWidget* parent, const QString& text, int showAfterMs = kShowAfterMs);
    ~LongRunCancel();
    LongRunCancel(const LongRunCancel&) = delete;
    LongRunCancel& operator=(const LongRunCancel&) = delete;

    bool Cancelled();

private:
    void Show();

    QPointer<QWidget> m_parent;
    QString m_text;
    int m_showAfterMs;
    QElapsedTimer m_started;
    QElapsedTimer m_sinceEvents;
    QPointer<QProgressDialog> m_window;
    bool m_cancelled = false;
};

}  // namespace lum
