#pragma once
// Work kept when the program is ended from outside. Every signal that ends a program by
// default and is sent to it from outside (SIGTERM at a shutdown, SIGHUP from a closed
// terminal, SIGINT and SIGQUIT from its keyboard, kill with any of the others: EndSignals)
// and the session manager's request to save (logout) write the temporary copy of every
// modified document, asking nothing, and keep the session (the open windows, the
// settings), so that the next start opens the files again and offers their copies. After
// a signal the program then ends at once as that signal ends it, leaving the copies in
// place: whoever sent it sees it in the exit status. A signal the program was started
// with ignored (nohup, a background job of a script) or caught (a profiler) is left so.
//
// SIGPIPE and SIGXFSZ end nothing once CatchWriteFailureSignals ran: a write to a closed
// pipe or past the file-size limit fails with its error (EPIPE, EFBIG) instead, and the
// save that made it reports it.
//
// A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP: faults of the
// program itself) needs nothing here: the copies the automatic save wrote stay where
// they are.

#include <QObject>

#include <functional>
#include <vector>

class QSessionManager;
class QSocketNotifier;

namespace lum {

class CDocManager;

// The signals that keep the work before the program ends, the real-time ones included.
std::vector<int> EndSignals();
// For the whole run, from the program's first step: a handler that does nothing for
// SIGPIPE and SIGXFSZ (a handler, unlike ignoring them, is not passed on to the programs
// the program starts).
void CatchWriteFailureSignals();

class CSessionEnd final : public QObject {
    Q_OBJECT

public:
    // keepSession writes what the next start needs of this one: the desktop, the settings.
    CSessionEnd(CDocManager& documents, std::function<void()> keepSession, QObject* parent);
    // Gives the signals back as they were.
    ~CSessionEnd() override;

    // How the program ends after the signal; by default at once, as the signal's own
    // action ends it, without the clean-up that would delete the copies. Tests replace it.
    std::function<void(int signal)> endProgram;

    // Writes the copies and keeps the session without a word to the person: failures
    // go to standard error.
    void KeepWork();

private:
    void CatchSignals();
    void OnSignal();

    CDocManager& m_documents;
    std::function<void()> m_keepSession;
    QSocketNotifier* m_notifier;  // null when the signals could not be caught
};

}  // namespace lum
