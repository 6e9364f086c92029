#pragma once
// The output window: one dock at the bottom of the main window that runs a tool and shows
// what it prints as it comes, under a heading with the command, its folder, the time it
// runs and how it ended, with a Stop button. Lines that name a place are coloured by
// severity; Return or a double click on one asks for its place (messageChosen). The
// output is kept up to a limit, the oldest lines dropped first, which the window says.

#include <QDockWidget>
#include <QTimer>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/build_output.h"
#include "tools/tool_process.h"

class QLabel;
class QPushButton;

namespace lum {

class COutputView;

class COutputWindow final : public QDockWidget {
    Q_OBJECT

public:
    explicit COutputWindow(QWidget* parent = nullptr, std::size_t limitBytes = kOutputLimitBytes);
    ~COutputWindow() override;

    // Starts a tool: words[0] and its arguments, in folder. title names the tool in
    // questions ("Make"). The last run's lines go. Does nothing while a tool runs.
    void Run(const std::string& title, const std::vector<std::string>& words, const std::string& folder);
    bool IsRunning() const { return m_process.IsRunning(); }
    // Shows lines as if a program had printed them in folder, without running one (a
    // language server's diagnostics), under title. False, and nothing changes, while a tool
    // runs. The report's lines are walked like a tool's.
    bool ShowReport(const std::string& title, const std::string& folder, std::string_view lines);
    // Whether the window shows the report titled title (and not a tool's output).
    bool ShowsReport(const std::string& title) const { return m_report && m_title == title; }
    const std::string& Title() const { return m_title; }
    void Stop() { m_process.Stop(); }

    const BuildOutput& Output() const { return m_output; }
    // The line of the selected row, if any.
    std::optional<OutputLineId> SelectedLine() const;
    // Selects the line's row and scrolls it into sight.
    void SelectLine(OutputLineId id);
    // The line as the list shows it.
    QString ShownLine(OutputLineId id) const;
    QString Heading() const;
    QString DroppedNote() const;
    COutputView* List() const { return m_list; }

    // Brings the list up to the output now, as the timer would shortly.
    void Flush();

Q_SIGNALS:
    // Return or a double click on a line that names a place.
    void messageChosen(lum::OutputLineId id);
    // The run ended, whether the tool finished, was stopped or did not start.
    void runEnded();

private:
    void BuildLayout();
    void OnOutput(const QByteArray& bytes);
    void OnEnded(const ToolEnd& end);
    void UpdateHeading();
    void ScheduleFlush();

    BuildOutput m_output;
    CToolProcess m_process;
    COutputView* m_list = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_dropped = nullptr;
    QPushButton* m_stop = nullptr;
    QTimer m_flushTimer;
    QTimer m_clockTimer;
    std::string m_title;
    std::string m_commandLine;
    std::string m_program;
    std::string m_endText;
    bool m_report = false;
};

}  // namespace lum
