#pragma once
// Tool tips of the toolbar buttons: while the mouse rests on a button of the main window's
// toolbars, a small yellow bubble with the command's short name shows below the pointer
// and the status bar shows its prompt. The first tip waits a second; further tips while the
// mouse stays on the toolbars come after a short pause. A key, a button press, leaving the
// toolbars or the window losing activation end it. All this watches the program's events
// through one application event filter.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

class QAction;
class QToolBar;

namespace lum {

class IAppServices;
struct CommandInfo;

// The bubble window: one line of black text on light yellow, never activated.
class CBubble final : public QWidget {
    Q_OBJECT

public:
    CBubble();
    void SetText(const QString& text);
    QString Text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// The tip of a command: its short name, or the whole prompt when there is none.
std::string TipText(const CommandInfo& info);

class CToolTips final : public QObject {
    Q_OBJECT

public:
    static constexpr int kFirstDelayMs = 1000;
    static constexpr int kNextDelayMs = 100;

    explicit CToolTips(IAppServices& app);
    ~CToolTips() override;

    CBubble& Bubble() { return *m_bubble; }
    bool IsTracking() const { return m_tracking; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnMouseMove(QWidget* widget, QPoint globalPos);
    QToolBar* ToolbarOf(QWidget* widget) const;
    void ShowTip(QPoint point, int id, bool centred);
    void HideTip(bool reset);
    void CancelTips();
    void OnTimer();
    void SendStatus(const QString& text);

    IAppServices& m_app;
    std::unique_ptr<CBubble> m_bubble;
    QTimer m_timer;
    QPointer<QAction> m_current;
    int m_tipId = -1;
    bool m_tracking = false;
    bool m_shown = false;  // a tip was shown since tracking began: the next comes quickly
};

void InstallToolTips(IAppServices& app);

}  // namespace lum
