/*
 * Frames JSON messages onto a child process's stdin and turns what its stdout sends back into
 * handler calls and signals. Request files a handler and a deadline under a fresh id; OnOutput
 * feeds the reader, and Dispatch matches an answer to its handler or passes a server's message on
 * through notified. A timer looks for answers that are overdue. The ways a connection can end,
 * from Start, Fail, OnFinished and OnProcessError, meet in EndOnce, which emits ended a single
 * time. m_ending stops new traffic earlier than that, while a shutdown is still waiting for the
 * process to go.
 */
#include "lsp/lsp_connection.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace lum {
namespace {

// The log is started again when it grows past this, so that a chatty server cannot fill
// the disk.
constexpr qint64 kLogLimitBytes = qint64{4} << 20;
// An overdue answer is noticed up to about this much after its deadline.
constexpr int kWatchIntervalMs = 250;
constexpr int kExitGraceMs = 2000;

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

CLspConnection::CLspConnection(std::vector<std::string> command, std::string folder, std::string logPath,
                               QObject* parent)
    : QObject(parent), m_command(std::move(command)), m_folder(std::move(folder)), m_logPath(std::move(logPath)) {
    // Reads m_folder, as the parameter folder has already been moved from.
    m_process.setWorkingDirectory(Text(m_folder));
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &CLspConnection::OnOutput);
    connect(&m_process, &QProcess::readyReadStandardError, this, &CLspConnection::OnErrorOutput);
    connect(&m_process, &QProcess::finished, this, &CLspConnection::OnFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &CLspConnection::OnProcessError);
    m_watch.setInterval(kWatchIntervalMs);
    connect(&m_watch, &QTimer::timeout, this, &CLspConnection::CheckAnswers);
}

CLspConnection::~CLspConnection() {
    // The handlers belong to objects that go with this one; none may run now.
    m_pending.clear();
    // Without this the waits below would run OnFinished, which would emit ended from a
    // half-destroyed object.
    m_process.disconnect(this);
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A connection not yet ending gets a short chance to leave by itself. One already ending goes
    // straight to the kill. The two waits block the caller for at most about 1.3 seconds.
    if (!m_ending) {
        Send({{"jsonrpc", "2.0"}, {"method", "exit"}});
        m_process.closeWriteChannel();
        if (m_process.waitForFinished(300))
            return;
    }
    m_process.kill();
    m_process.waitForFinished(1000);
}

void CLspConnection::Start() {
    if (m_command.empty()) {
        // ended is emitted from inside Start here, so a listener must be connected before Start is
        // called.
        EndOnce(ConnectionEnd::NotStarted, "no server command");
        return;
    }
    QStringList arguments;
    for (std::size_t i = 1; i < m_command.size(); ++i)
        arguments << Text(m_command[i]);
    Log("--- " + QByteArray::fromStdString(m_command.front()) + " in " + QByteArray::fromStdString(m_folder) + "\n");
    m_process.start(Text(m_command.front()), arguments);
    m_watch.start();
}

void CLspConnection::Send(const QJsonObject& message) {
    // While the process starts, the bytes wait in its buffer.
    if (m_process.state() == QProcess::NotRunning)
        return;
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    const std::string frame = FrameMessage(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    m_process.write(frame.data(), static_cast<qint64>(frame.size()));
}

int CLspConnection::Request(const QString& method, const QJsonValue& params, Reply reply) {
    const int id = m_nextId++;
    // The caller still gets an id, but reply will never run. Ids start at 1, which leaves 0 free
    // to mean no request.
    if (m_ending)
        return id;
    // The deadline is fixed here, so a later SetAnswerLimit does not move it.
    m_pending[id] = {std::move(reply), std::chrono::steady_clock::now() + s_answerLimit};
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
    return id;
}

void CLspConnection::Notify(const QString& method, const QJsonValue& params) {
    if (!m_ending)
        Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

void CLspConnection::Cancel(int id) {
    // An id already answered or cancelled is not found, and the server is told nothing. An answer
    // that crosses the cancellation finds no handler in Dispatch and is dropped.
    if (m_pending.erase(id) > 0)
        Notify("$/cancelRequest", QJsonObject{{"id", id}});
}

void CLspConnection::Shutdown() {
    if (m_ending || m_process.state() == QProcess::NotRunning)
        return;
    m_shutdown = true;
    Request("shutdown", QJsonValue(), [this](const QJsonValue&, const QJsonObject&) {
        // Must come before m_ending is set, because Notify sends nothing afterwards.
        Notify("exit", QJsonValue());
        m_ending = true;
        m_process.closeWriteChannel();
    });
    // Covers a server that never answers shutdown as well as one that answers but stays. The timer
    // is bound to this object and dies with it.
    QTimer::singleShot(kExitGraceMs, this, [this] {
        if (m_process.state() != QProcess::NotRunning)
            m_process.kill();
    });
}

void CLspConnection::OnOutput() {
    // The pipe is emptied even after the end was told; those bytes are then thrown away.
    const QByteArray bytes = m_process.readAllStandardOutput();
    if (m_endTold)
        return;
    m_reader.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    while (std::optional<std::string> body = m_reader.Next()) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(*body), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            Fail(tr("the server sent a message that is no JSON object"));
            return;
        }
        Dispatch(document.object());
        // A handler may open a dialog, whose event loop can deliver the end of the process before
        // Dispatch returns.
        if (m_endTold)
            return;
    }
    if (m_reader.Error() != FrameError::None)
        Fail(QString::fromStdString(m_reader.ErrorText()));
}

void CLspConnection::Dispatch(const QJsonObject& message) {
    const QJsonValue id = message.value("id");
    if (message.contains("method")) {
        // A method together with an id is a request, a method alone a notification; both are
        // passed on.
        if (!id.isUndefined())
            AnswerServerRequest(message);
        Q_EMIT notified(message.value("method").toString(), message.value("params").toObject());
        return;
    }
    if (!id.isDouble())
        return;
    const auto found = m_pending.find(id.toInt());
    if (found == m_pending.end())
        return;  // cancelled, or never asked
    // The handler is taken out before it runs, since it may send new requests or end the
    // connection, and both change m_pending.
    Reply reply = std::move(found->second.reply);
    m_pending.erase(found);
    reply(message.value("result"), message.value("error").toObject());
}

// The server asks things of the client too; each gets an answer so that it does not wait.
void CLspConnection::AnswerServerRequest(const QJsonObject& message) {
    QJsonValue result;
    // This request expects an array with one value for each item asked for: two items are answered
    // with [null, null]. Other requests get a plain null.
    if (message.value("method").toString() == "workspace/configuration") {
        QJsonArray nothing;
        for (qsizetype i = 0; i < message.value("params").toObject().value("items").toArray().size(); ++i)
            nothing.append(QJsonValue());
        result = nothing;
    }
    Send({{"jsonrpc", "2.0"}, {"id", message.value("id")}, {"result", result}});
}

void CLspConnection::OnErrorOutput() { Log(m_process.readAllStandardError()); }

void CLspConnection::Log(const QByteArray& bytes) {
    if (m_logPath.empty() || bytes.isEmpty())
        return;
    QFile log(Text(m_logPath));
    // The sum is checked before writing, so the old log is dropped whole and these bytes begin the
    // new one.
    const bool restart = log.exists() && log.size() + bytes.size() > kLogLimitBytes;
    if (!log.open(restart ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append))
        return;
    log.write(bytes);
}

void CLspConnection::CheckAnswers() {
    const auto now = std::chrono::steady_clock::now();
    for (const auto& [id, pending] : m_pending) {
        if (pending.deadline <= now) {
            Fail(tr("the server did not answer within %1 seconds")
                     .arg(static_cast<double>(s_answerLimit.count()) / 1000.0));
            // Fail has cleared the map this loop walks, so the loop must not go on.
            return;
        }
    }
}

void CLspConnection::Fail(const QString& reason) {
    Log("--- " + reason.toUtf8() + "\n");
    m_ending = true;
    m_pending.clear();
    // kill does not wait. When the process is gone OnFinished still logs how, but its EndOnce does
    // nothing, so listeners keep the reason given here.
    m_process.kill();
    EndOnce(ConnectionEnd::Failed, reason);
}

void CLspConnection::OnFinished() {
    // Collects the last of stderr first, so that it stands in the log above the line about the
    // end.
    OnErrorOutput();
    m_watch.stop();
    // Once a shutdown was asked for, even a server killed after the grace time counts as a clean
    // end.
    if (m_shutdown) {
        EndOnce(ConnectionEnd::Shutdown, {});
        return;
    }
    const QString how = m_process.exitStatus() == QProcess::CrashExit
                            ? tr("the server crashed")
                            : tr("the server ended (exit code %1)").arg(m_process.exitCode());
    Log("--- " + how.toUtf8() + "\n");
    EndOnce(ConnectionEnd::Failed, how);
}

void CLspConnection::OnProcessError(QProcess::ProcessError error) {
    // After the other errors, such as a crash, finished reports the end; a failed start has no
    // finished signal and must be told here.
    if (error != QProcess::FailedToStart)
        return;
    m_watch.stop();
    m_ending = true;
    Log("--- could not start: " + m_process.errorString().toUtf8() + "\n");
    EndOnce(ConnectionEnd::NotStarted, m_process.errorString());
}

void CLspConnection::EndOnce(ConnectionEnd end, const QString& reason) {
    if (m_endTold)
        return;
    // The flags are set before the signal, so a slot that calls back in finds the connection over.
    // Waiting handlers are dropped without being called.
    m_endTold = true;
    m_ending = true;
    m_pending.clear();
    Q_EMIT ended(end, reason);
}

}  // namespace lum
