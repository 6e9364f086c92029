#pragma once
// The output window on the main window: the tools that show their output run here, one at
// a time; the View menu shows and hides the window; Next error and Previous error (F4,
// Shift+F4) walk the messages of the output from any document, opening each file at its
// line and column and showing the message in the status bar; Stop tool ends the tool.
// Starting a tool while one runs, and closing the program, ask first whether to stop it.

#include <QObject>
#include <QPointer>

#include <optional>
#include <string>
#include <vector>

#include "services/command_target.h"
#include "tools/build_output.h"
#include "tools/output_window.h"

namespace lum {

class CLumDoc;
class CLumView;
class IAppServices;

class COutputCommands final : public QObject, public ICommandTarget {
    Q_OBJECT

public:
    explicit COutputCommands(IAppServices& app);

    // Runs a tool in the output window, showing it. While another runs, asks whether to
    // stop that one: No leaves it running and starts nothing; Yes starts this one once
    // the other has ended.
    void RunTool(const std::string& title, const std::vector<std::string>& words, const std::string& folder);
    // The window, made on first use (nullptr before the main window exists).
    COutputWindow* Window();
    // The window when it was made.
    COutputWindow* ExistingWindow() const { return m_window; }
    // Opens the file of the output's message on line id at its place.
    void ChooseMessage(OutputLineId id);
    // Whether the main window may close: asks when a tool runs, and stops it on Yes.
    bool MayClose();

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;

private:
    struct PendingRun {
        std::string title;
        std::vector<std::string> words;
        std::string folder;
    };

    void Walk(bool forward);
    void StartPending();

    IAppServices& m_app;
    QPointer<COutputWindow> m_window;
    std::optional<PendingRun> m_pending;
};

// The view of doc to move to a place: the active one when it shows doc, else its first.
CLumView* ViewOf(IAppServices& app, CLumDoc& doc);

// The output commands of app, once InstallOutputWindow has run for it.
COutputCommands* OutputCommandsOf(IAppServices& app);

// Adds the output window's commands to app and its question to closing the main window.
// Safe to call again for the same application.
void InstallOutputWindow(IAppServices& app);

}  // namespace lum
