#pragma once
// One running language server: JSON-RPC over its stdin and stdout, its stderr appended to
// the log. Requests carry their answer's handler; an answer that does not come within the
// time limit means the server hangs, and it is ended. Requests the program no longer needs
// are cancelled. A message that cannot be read (a broken frame, one above the size limit,
// no JSON object) ends the connection: the program never guesses at a server's stream.
// Nothing here waits for the server; everything arrives as signals of the event loop.

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "lsp/message_framing.h"

namespace lum {

// How a connection ended, for the server's keeper: a clean end after shutdown, the
// program's failure to start, or a failure that may be met by starting it again.
enum class ConnectionEnd { Shutdown, NotStarted, Failed };

class CLspConnection final : public QObject {
    Q_OBJECT

public:
    // result is the answer's result, or null with error set to the server's error.
    using Reply = std::function<void(const QJsonValue& result, const QJsonObject& error)>;

    CLspConnection(std::vector<std::string> command, std::string folder, std::string logPath,
                   QObject* parent = nullptr);
    ~CLspConnection() override;

    // Starts the server; the end comes as ended(NotStarted, ...) when it cannot run.
    void Start();
    bool IsRunning() const { return m_process.state() != QProcess::NotRunning && !m_ending; }

    // Sends a request; returns its id, for Cancel.
    int Request(const QString& method, const QJsonValue& params, Reply reply);
    void Notify(const QString& method, const QJsonValue& params);
    // Tells the server the answer to id is no longer wanted; its handler is dropped.
    void Cancel(int id);
    // Asks the server to end (shutdown, then exit); ends it by force if it does not.
    void Shutdown();

    // How long an answer may take before the server counts as hanging. Tests shorten it.
    static void SetAnswerLimit(std::chrono::milliseconds limit) { s_answerLimit = limit; }
    static std::chrono::milliseconds AnswerLimit() { return s_answerLimit; }

Q_SIGNALS:
    // A notification or request of the server; a request is answered with null already
    // unless it is one the connection answers itself.
    void notified(const QString& method, const QJsonObject& params);
    // Once, when the connection is over; reason says why for a failure.
    void ended(lum::ConnectionEnd end, const QString& reason);

private:
    void OnOutput();
    void OnErrorOutput();
    void OnFinished();
    void OnProcessError(QProcess::ProcessError error);
    void Dispatch(const QJsonObject& message);
    void AnswerServerRequest(const QJsonObject& message);
    void Send(const QJsonObject& message);
    void CheckAnswers();
    // Ends the connection for reason, killing the server.
    void Fail(const QString& reason);
    void Log(const QByteArray& bytes);
    void EndOnce(ConnectionEnd end, const QString& reason);

    struct Pending {
        Reply reply;
        std::chrono::steady_clock::time_point deadline;
    };

    std::vector<std::string> m_command;
    std::string m_folder;
    std::string m_logPath;
    QProcess m_process;
    MessageReader m_reader;
    std::map<int, Pending> m_pending;
    int m_nextId = 1;
    QTimer m_watch;
    bool m_ending = false;  // shut down or failed: no more messages are sent or read
    bool m_endTold = false;
    bool m_shutdown = false;  // the end was asked for
    static inline std::chrono::milliseconds s_answerLimit{20000};
};

}  // namespace lum
