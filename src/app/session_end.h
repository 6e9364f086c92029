#pragma once
// Work kept when the program is ended from outside. SIGTERM and SIGHUP (a shutdown, a
// closed terminal, kill) and the session manager's request to save (logout) write the
// temporary copy of every modified document, asking nothing, and keep the session (the
// open windows, the settings), so that the next start opens the files again and offers
// their copies; after a signal the
// program then ends at once, leaving the copies in place. A crash needs nothing
// here: the copies the automatic save wrote stay where they are.

#include <QObject>

#include <functional>

class QSessionManager;
class QSocketNotifier;

namespace lum {

class CDocManager;

class CSessionEnd final : public QObject {
    Q_OBJECT

public:
    // keepSession writes what the next start needs of this one: the desktop, the settings.
    CSessionEnd(CDocManager& documents, std::function<void()> keepSession, QObject* parent);
    // Gives the signals back to the system.
    ~CSessionEnd() override;

    // How the program ends after a signal, with the exit status; by default at once,
    // without the clean-up that would delete the copies. Tests replace it.
    std::function<void(int status)> endProgram;

    // Writes the copies and keeps the session without a word to the person: failures
    // go to standard error.
    void KeepWork();

private:
    void OnSignal();

    CDocManager& m_documents;
    std::function<void()> m_keepSession;
    QSocketNotifier* m_notifier;
};

}  // namespace lum
