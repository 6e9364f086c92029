#pragma once
// A tool run for the output window. It starts in a session of its own, so that Stop
// reaches it and every program it started (make's compilers, a shell's pipeline); its
// standard output and error come merged, in the order it printed them, and its standard
// input is empty. Nothing here waits for the program: output and the end arrive as signals.

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>

#include <string>
#include <vector>

#include "tools/tool_run_report.h"

class QProcess;

namespace lum {

// How long a tool may take to end after Stop asked it to before it is killed.
inline constexpr int kStopGraceMs = 2000;

class CToolProcess final : public QObject {
    Q_OBJECT

public:
    explicit CToolProcess(QObject* parent = nullptr);
    // Kills what still runs, with everything it started.
    ~CToolProcess() override;

    // Starts words[0] (looked for on PATH) with the rest as its arguments in folder.
    // Does nothing while a tool runs; the outcome arrives as ended() when it cannot start.
    void Start(const std::vector<std::string>& words, const std::string& folder);
    bool IsRunning() const;
    // Asks the tool and its children to end (SIGTERM to its process group), and kills
    // them (SIGKILL) when they are still there after kStopGraceMs.
    void Stop();
    double ElapsedSeconds() const;

Q_SIGNALS:
    void output(const QByteArray& bytes);
    void ended(const lum::ToolEnd& end);

private:
    void SignalGroup(int signal);
    void ReadOutput();
    void OnFinished(int code, int status);
    void OnError(int error);

    QProcess* m_process = nullptr;
    QElapsedTimer m_clock;
    long long m_group = 0;  // the session's process group, while the tool runs
    bool m_stopping = false;
    int m_run = 0;  // counts the starts, so that a late kill spares the next tool
};

}  // namespace lum
