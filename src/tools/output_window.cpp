/*
 * Runs one tool at a time, or takes in a ready-made report, and shows the lines with a heading
 * above them. Arriving bytes go into m_output at once, while the list, which reads that same
 * object, catches up only in Flush. Flush is called by a short timer during a run and directly
 * when a run ends, a report is shown or a line is selected. A second timer only moves the
 * heading's clock.
 */
#include "tools/output_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/output_view.h"
#include "tools/tool_run_report.h"

namespace lum {
namespace {

// How often the list catches up with a tool that prints without pause, and how often the
// heading's clock moves.
constexpr int kFlushMs = 40;
constexpr int kClockMs = 1000;

QString Text(const std::string& bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// Zero takes the plural as well: "0 warnings", "1 warning", "2 warnings".
std::string Counted(std::int64_t count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

}  // namespace

COutputWindow::COutputWindow(QWidget* parent, std::size_t limitBytes) : QDockWidget(parent), m_output(limitBytes) {
    setObjectName("outputWindow");
    setWindowTitle("Output");
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    // Must come before UpdateHeading at the end, which writes into the label made here.
    BuildLayout();
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(kFlushMs);
    connect(&m_flushTimer, &QTimer::timeout, this, &COutputWindow::Flush);
    m_clockTimer.setInterval(kClockMs);
    connect(&m_clockTimer, &QTimer::timeout, this, &COutputWindow::UpdateHeading);
    connect(&m_process, &CToolProcess::output, this, &COutputWindow::OnOutput);
    connect(&m_process, &CToolProcess::ended, this, &COutputWindow::OnEnded);
    UpdateHeading();
}

COutputWindow::~COutputWindow() = default;

void COutputWindow::BuildLayout() {
    auto* body = new QWidget(this);
    m_heading = new QLabel(body);
    m_heading->setObjectName("outputHeading");
    // A command line may hold text such as <b>, which a label left to detect its format could take
    // for markup.
    m_heading->setTextFormat(Qt::PlainText);
    m_stop = new QPushButton("&Stop", body);
    m_stop->setObjectName("stopTool");
    m_stop->setEnabled(false);
    m_dropped = new QLabel(body);
    m_dropped->setObjectName("outputDropped");
    m_dropped->hide();
    m_list = new COutputView(m_output, body);
    auto* top = new QHBoxLayout;
    top->addWidget(m_heading, 1);
    top->addWidget(m_stop);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(m_dropped);
    layout->addWidget(m_list, 1);
    setWidget(body);
    connect(m_stop, &QPushButton::clicked, this, &COutputWindow::Stop);
    // The list reports activation of whatever line is current; only one that carries a message is
    // passed on.
    connect(m_list, &COutputView::lineActivated, this, [this](OutputLineId id) {
        if (m_output.MessageAt(id))
            Q_EMIT messageChosen(id);
    });
}

// The process is started last because Start can emit ended before it returns, as it does for empty
// words. OnEnded then runs inside that call, and the Stop button and clock it turns off must
// already have been turned on.
void COutputWindow::Run(const std::string& title, const std::vector<std::string>& words, const std::string& folder) {
    if (IsRunning())
        return;
    m_title = title;
    m_report = false;
    m_commandLine = ShownCommandLine(words);
    m_program = words.empty() ? std::string() : words.front();
    m_endText.clear();
    m_output.Start(folder);
    m_output.AddBanner("Command: " + m_commandLine);
    m_output.AddBanner("Folder: " + folder);
    m_list->Restart();
    m_stop->setEnabled(true);
    m_clockTimer.start();
    m_process.Start(words, folder);
    UpdateHeading();
}

// Follows the same path as a run, with no banners and no process. The title stands in for the
// command line in the heading, and the end text stays empty.
bool COutputWindow::ShowReport(const std::string& title, const std::string& folder, std::string_view lines) {
    if (IsRunning())
        return false;
    m_title = title;
    m_report = true;
    m_commandLine = title;
    m_program.clear();
    m_output.Start(folder);
    m_output.Append(lines);
    m_output.Finish();
    m_endText.clear();
    m_list->Restart();
    m_stop->setEnabled(false);
    UpdateHeading();
    Flush();
    return true;
}

void COutputWindow::OnOutput(const QByteArray& bytes) {
    m_output.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    ScheduleFlush();
}

// The end text is set before Flush because the heading shows it once nothing runs. runEnded goes
// out last, so that a receiver finds the output, list and heading up to date.
void COutputWindow::OnEnded(const ToolEnd& end) {
    m_output.Finish();
    m_endText = ToolEndText(end, m_program);
    m_output.AddBanner(m_endText);
    m_stop->setEnabled(false);
    m_clockTimer.stop();
    Flush();
    Q_EMIT runEnded();
}

void COutputWindow::ScheduleFlush() {
    // An active timer is left alone: restarting it for each chunk would put the refresh off for as
    // long as a tool prints faster than every 40 ms.
    if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void COutputWindow::Flush() {
    // A direct call does the work of a pending timer, so that one is dropped.
    m_flushTimer.stop();
    m_list->OutputChanged();
    m_dropped->setText(DroppedNote());
    m_dropped->setVisible(m_output.DroppedLines() > 0);
    UpdateHeading();
}

void COutputWindow::UpdateHeading() {
    if (m_title.empty()) {
        m_heading->setText("No tool has run yet.");
        return;
    }
    // While a tool runs, a heading may read "make -j4  (in /src)  running for 12.3 s; 2 errors, 0
    // warnings": both counts appear as soon as either is above zero.
    std::string state = IsRunning() ? "running for " + ElapsedText(m_process.ElapsedSeconds()) : m_endText;
    const std::int64_t errors = m_output.Count(BuildSeverity::Error);
    const std::int64_t warnings = m_output.Count(BuildSeverity::Warning);
    if (errors > 0 || warnings > 0)
        state += "; " + Counted(errors, "error") + ", " + Counted(warnings, "warning");
    m_heading->setText(Text(m_commandLine + "  (in " + m_output.ToolFolder() + ")  " + state));
}

QString COutputWindow::Heading() const { return m_heading->text(); }

QString COutputWindow::DroppedNote() const {
    if (m_output.DroppedLines() == 0)
        return {};
    const std::size_t limit = m_output.LimitBytes();
    // Whole units, rounded down: 524288 bytes give "512 KB", and 1572864 give "1 MB".
    const QString size =
        limit >= (std::size_t{1} << 20) ? QString("%1 MB").arg(limit >> 20) : QString("%1 KB").arg(limit >> 10);
    return QString("The oldest %1 lines were dropped to keep the output within %2.")
        .arg(m_output.DroppedLines())
        .arg(size);
}

std::optional<OutputLineId> COutputWindow::SelectedLine() const { return m_list->CurrentLine(); }

void COutputWindow::SelectLine(OutputLineId id) {
    // The list may lag behind the output by a timer interval, so it is brought up to date before
    // it has to find the line.
    Flush();
    m_list->SetCurrentLine(id);
}

QString COutputWindow::ShownLine(OutputLineId id) const {
    const OutputLine* line = m_output.Line(id);
    return line ? ShownOutputLine(line->text) : QString();
}

}  // namespace lum
