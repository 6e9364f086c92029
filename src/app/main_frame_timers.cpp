// The main window's timers and its answer to the program losing and regaining the focus:
// the automatic temporary copies once a minute, the idle update of bars and panes, saving
// on focus loss, the current directory kept across activations, and the question about
// files changed on disk.
#include "app/main_frame.h"

#include <QApplication>
#include <QTimer>

#include <unistd.h>

#include "app/doc_manager.h"
#include "app/lum_app.h"
#include "settings/options.h"

namespace lum {

bool g_activating = false;
std::string g_savedDir;
int g_minuteCount = 0;

namespace {

constexpr int kMinuteMs = 60000;
// How often bars and panes are brought up to date while the program is idle.
constexpr int kIdleUpdateMs = 250;

std::string CurrentDirectory() {
    std::string dir(4096, '\0');
    if (!::getcwd(dir.data(), dir.size()))
        return {};
    dir.resize(std::char_traits<char>::length(dir.c_str()));
    return dir;
}

}  // namespace

void CMainFrame::StartTimers() {
    m_minuteTimer = new QTimer(this);
    m_minuteTimer->setObjectName("minuteTimer");
    m_minuteTimer->setInterval(kMinuteMs);
    connect(m_minuteTimer, &QTimer::timeout, this, &CMainFrame::OnMinuteTimer);
    m_minuteTimer->start();
    m_timerOn = true;

    m_idleTimer = new QTimer(this);
    m_idleTimer->setInterval(kIdleUpdateMs);
    connect(m_idleTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommandUi);
    m_idleTimer->start();

    m_applicationActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &CMainFrame::ApplicationStateChanged);
}

// With Intervall 0 every minute counts; the documents stay modified and their files are
// not touched.
void CMainFrame::OnMinuteTimer() {
    ++g_minuteCount;
    if (g_minuteCount >= g_options.m_autoSaveMinutes) {
        g_minuteCount = 0;
        if (g_options.m_autoSave)
            m_app.Documents().WriteTemporaryCopies();
    }
    UpdatePanes();
}

void CMainFrame::ApplicationStateChanged(Qt::ApplicationState state) {
    const bool active = state == Qt::ApplicationActive;
    if (active == m_applicationActive)
        return;
    m_applicationActive = active;
    OnActivateApp(active);
}

void CMainFrame::OnActivateApp(bool active) {
    if (g_activating || m_closing)
        return;
    g_activating = true;
    if (!active) {
        g_savedDir = CurrentDirectory();
        if (g_options.m_saveOnFocusLoss)
            SaveAll();
    } else {
        if (!g_savedDir.empty() && ::chdir(g_savedDir.c_str()) != 0) {
            // The folder went away meanwhile: stay where the program is.
        }
        // Asked once the activation is complete, so that the question has a window to sit on.
        QMetaObject::invokeMethod(this, &CMainFrame::CheckChangedOnDisk, Qt::QueuedConnection);
    }
    g_activating = false;
}

void CMainFrame::CheckChangedOnDisk() {
    if (!m_closing)
        m_app.Documents().CheckChangedOnDisk();
}

}  // namespace lum
