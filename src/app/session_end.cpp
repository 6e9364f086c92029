#include "app/session_end.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <utility>

#include "app/doc_manager.h"
#include "platform/user_interface.h"

namespace lum {
namespace {

// The signals whose default action ends a program (signal(7)), beside the real-time ones,
// less SIGKILL and SIGSTOP, which no program can catch, the faults a program causes itself
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP), and the two that report a
// failed write (kWriteFailureSignals).
constexpr int kNamedEndSignals[] = {
    SIGHUP,    SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGXCPU,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Sent for a write to a pipe nobody reads and for a write past the file-size limit; with a
// handler that does nothing the write fails with EPIPE or EFBIG instead, and is reported.
constexpr int kWriteFailureSignals[] = {SIGPIPE, SIGXFSZ};

// A signal handler may do almost nothing: it hands the signal's number to the event loop
// through a pipe, whose reading end the notifier watches.
int g_signalPipe[2] = {-1, -1};
// A child between fork and exec still runs the handler, with the pipe of its parent.
pid_t g_signalOwner = 0;
// The signals are caught while any CSessionEnd lives (tests make several applications, one
// after another and for a moment side by side); the last one gives them back.
int g_sessionEnds = 0;
std::vector<std::pair<int, struct sigaction>> g_replaced;

void RestoreDefault(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void OnEndSignal(int signal) {
    const int saved = errno;
    if (::getpid() == g_signalOwner) {
        const unsigned char number = static_cast<unsigned char>(signal);
        [[maybe_unused]] ssize_t written = ::write(g_signalPipe[1], &number, 1);
    } else {
        RestoreDefault(signal);
        ::raise(signal);
    }
    errno = saved;
}

void OnWriteFailureSignal(int) {}

bool MakeSignalPipe() {
    if (g_signalPipe[0] >= 0)
        return true;
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_signalPipe[0] = g_signalPipe[1] = -1;
        return false;
    }
    return true;
}

// Ends the program as the signal's default action does, so that its status names the signal.
void EndAsSignalled(int signal) {
    RestoreDefault(signal);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);  // not reached: each of these signals ends a program by default
}

// Only a signal that still has its default action: one that was ignored or caught before
// the program came here is someone's choice.
bool CatchIfDefault(int signal, void (*handler)(int), struct sigaction& previous) {
    if (::sigaction(signal, nullptr, &previous) != 0 || (previous.sa_flags & SA_SIGINFO) != 0 ||
        previous.sa_handler != SIG_DFL)
        return false;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(signal, &action, nullptr) == 0;
}

}  // namespace

void CatchWriteFailureSignals() {
    for (int signal : kWriteFailureSignals) {
        struct sigaction previous {};
        CatchIfDefault(signal, OnWriteFailureSignal, previous);
    }
}

std::vector<int> EndSignals() {
    std::vector<int> signals(std::begin(kNamedEndSignals), std::end(kNamedEndSignals));
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        signals.push_back(signal);
    return signals;
}

CSessionEnd::CSessionEnd(CDocManager& documents, std::function<void()> keepSession, QObject* parent)
    : QObject(parent), m_documents(documents), m_keepSession(std::move(keepSession)), m_notifier(nullptr) {
    endProgram = EndAsSignalled;
    if (MakeSignalPipe()) {
        m_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &CSessionEnd::OnSignal);
        CatchSignals();
    }
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(
            gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { KeepWork(); },
            Qt::DirectConnection);
    }
}

CSessionEnd::~CSessionEnd() {
    if (m_notifier == nullptr || --g_sessionEnds > 0)
        return;
    for (const auto& [signal, previous] : g_replaced)
        ::sigaction(signal, &previous, nullptr);
    g_replaced.clear();
}

void CSessionEnd::CatchSignals() {
    if (g_sessionEnds++ > 0)
        return;
    g_signalOwner = ::getpid();
    for (int signal : EndSignals()) {
        struct sigaction previous {};
        if (CatchIfDefault(signal, OnEndSignal, previous))
            g_replaced.emplace_back(signal, previous);
    }
}

void CSessionEnd::KeepWork() {
    IUserInterface* previous = SetUi(nullptr);
    m_documents.WriteTemporaryCopies();
    if (m_keepSession)
        m_keepSession();
    SetUi(previous);
}

void CSessionEnd::OnSignal() {
    unsigned char number = 0;
    if (::read(g_signalPipe[0], &number, 1) != 1)
        return;
    KeepWork();
    endProgram(number);
}

}  // namespace lum
