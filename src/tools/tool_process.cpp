#include "tools/tool_process.h"

#include <QProcess>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

#include "platform/path_text.h"

namespace lum {

CToolProcess::CToolProcess(QObject* parent) : QObject(parent) {}

CToolProcess::~CToolProcess() {
    if (!m_process)
        return;
    m_process->disconnect(this);
    if (IsRunning())
        SignalGroup(SIGKILL);
    // QProcess waits for the killed program as it goes.
}

bool CToolProcess::IsRunning() const { return m_process && m_process->state() != QProcess::NotRunning; }

double CToolProcess::ElapsedSeconds() const {
    return m_clock.isValid() ? static_cast<double>(m_clock.elapsed()) / 1000.0 : 0.0;
}

void CToolProcess::Start(const std::vector<std::string>& words, const std::string& folder) {
    if (IsRunning())
        return;
    ++m_run;
    m_stopping = false;
    m_group = 0;
    m_clock.start();
    if (words.empty() || words.front().empty()) {
        Q_EMIT ended(ToolEnd{ToolEnd::How::NotStarted, 0, "the tool has no command line", 0});
        return;
    }
    delete m_process;
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setWorkingDirectory(PathText(folder));
    // A session of its own: its process group is everything it starts, and no terminal
    // it could wait on for input.
    m_process->setChildProcessModifier([] { ::setsid(); });
    QStringList arguments;
    for (std::size_t i = 1; i < words.size(); ++i)
        arguments << PathText(words[i]);
    m_process->setProgram(PathText(words.front()));
    m_process->setArguments(arguments);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &CToolProcess::ReadOutput);
    connect(m_process, &QProcess::started, this, [this] { m_group = m_process->processId(); });
    connect(m_process, &QProcess::finished, this,
            [this](int code, QProcess::ExitStatus status) { OnFinished(code, static_cast<int>(status)); });
    connect(m_process, &QProcess::errorOccurred, this,
            [this](QProcess::ProcessError error) { OnError(static_cast<int>(error)); });
    m_process->start(QIODevice::ReadOnly);
}

void CToolProcess::Stop() {
    if (!IsRunning())
        return;
    m_stopping = true;
    if (m_group == 0) {
        m_process->kill();  // not started yet: no group to reach
        return;
    }
    SignalGroup(SIGTERM);
    // A stopped (SIGSTOP) program takes SIGTERM only once it runs again.
    SignalGroup(SIGCONT);
    const int run = m_run;
    QTimer::singleShot(kStopGraceMs, this, [this, run] {
        if (run == m_run && IsRunning())
            SignalGroup(SIGKILL);
    });
}

void CToolProcess::SignalGroup(int signal) {
    if (m_group > 0)
        ::kill(static_cast<pid_t>(-m_group), signal);
    else if (signal == SIGKILL && m_process)
        m_process->kill();
}

void CToolProcess::ReadOutput() {
    const QByteArray bytes = m_process->readAllStandardOutput();
    if (!bytes.isEmpty())
        Q_EMIT output(bytes);
}

void CToolProcess::OnFinished(int code, int status) {
    ReadOutput();
    ToolEnd end;
    end.seconds = ElapsedSeconds();
    end.code = code;
    if (status == QProcess::CrashExit)
        end.how = m_stopping ? ToolEnd::How::Stopped : ToolEnd::How::Signalled;
    else
        end.how = ToolEnd::How::Exited;
    m_group = 0;
    Q_EMIT ended(end);
}

void CToolProcess::OnError(int error) {
    // A program that ran and failed reports through finished(); only a start that failed
    // has no end of its own.
    if (error != QProcess::FailedToStart)
        return;
    ToolEnd end;
    end.how = ToolEnd::How::NotStarted;
    // Qt names the call that failed ("execvp: No such file or directory"); the reason is
    // the system's part.
    std::string reason = m_process->errorString().toStdString();
    if (reason.starts_with("exec") && reason.find(": ") != std::string::npos)
        reason.erase(0, reason.find(": ") + 2);
    end.reason = reason;
    end.seconds = ElapsedSeconds();
    Q_EMIT ended(end);
}

}  // namespace lum
