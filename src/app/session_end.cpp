/*
 * Keeps unsaved work when the program is told to end. A signal's number travels from OnEndSignal
 * through the pipe to the notifier, and OnSignal, back in the event loop, calls KeepWork and then
 * endProgram. A session manager's request calls KeepWork directly and does not end the program.
 * The pipe is shared by the whole process and made once, before the handlers that write to it are
 * installed.
 */
#include "app/session_end.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

#include "app/doc_manager.h"
#include "platform/user_interface.h"

namespace lum {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP};

// A signal handler may do almost nothing: it hands the signal's number to the event loop
// through a pipe, whose reading end the notifier watches.
int g_signalPipe[2] = {-1, -1};

void OnEndSignal(int signal) {
    const unsigned char number = static_cast<unsigned char>(signal);
    const int saved = errno;
    // The pipe does not block, so a full one drops the byte instead of hanging the handler; errno
    // is restored for the interrupted code.
    [[maybe_unused]] ssize_t written = ::write(g_signalPipe[1], &number, 1);
    errno = saved;
}

bool MakeSignalPipe() {
    if (g_signalPipe[0] >= 0) return true;
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_signalPipe[0] = g_signalPipe[1] = -1;
        return false;
    }
    return true;
}

}  // namespace

CSessionEnd::CSessionEnd(CDocManager& documents, std::function<void()> keepSession, QObject* parent)
    : QObject(parent), m_documents(documents), m_keepSession(std::move(keepSession)), m_notifier(nullptr) {
    endProgram = [](int status) { ::_exit(status); };
    if (MakeSignalPipe()) {
        m_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &CSessionEnd::OnSignal);
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : kEndSignals) ::sigaction(signal, &action, nullptr);
    }
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Direct, so that the work is kept before the request returns to the session manager.
        connect(gui, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { KeepWork(); }, Qt::DirectConnection);
    }
}

CSessionEnd::~CSessionEnd() {
    for (int signal : kEndSignals) std::signal(signal, SIG_DFL);
}

void CSessionEnd::KeepWork() {
    // Without an interface nothing can ask a question meanwhile; the previous one is put back
    // afterwards.
    IUserInterface* previous = SetUi(nullptr);
    m_documents.WriteTemporaryCopies();
    if (m_keepSession) m_keepSession();
    SetUi(previous);
}

void CSessionEnd::OnSignal() {
    unsigned char number = 0;
    if (::read(g_signalPipe[0], &number, 1) != 1) return;
    KeepWork();
    // The shell's convention for death by signal: SIGTERM, 15, gives 143 and SIGHUP, 1, gives 129.
    endProgram(128 + number);
}

}  // namespace lum
