/*
 * Connects the output window with the commands, the documents and the closing of the main window.
 * Window() makes the dock window on first use and connects its signals: messageChosen leads to
 * ChooseMessage, runEnded to StartPending. A tool asked for while another runs waits in m_pending
 * until the other has ended. Walk finds the next or previous message and hands it to
 * ChooseMessage, the same path a choice in the window takes. InstallOutputWindow adds the command
 * target and sets the hook that asks MayClose.
 */
#include "tools/output_commands.h"

#include <QMainWindow>

#include <algorithm>

#include "platform/user_interface.h"
#include "resources/command_ids.h"
#include "services/app_hooks.h"
#include "services/app_services.h"
#include "services/document_opener.h"
#include "text/lum_doc.h"
#include "tools/output_view.h"
#include "tools/output_window.h"
#include "view/doc_views.h"
#include "view/lum_view.h"

namespace lum {
namespace {

constexpr const char* kStillRunning = " is still running.\n";
constexpr const char* kStopAndStart = "Do you want to stop it and start ";
constexpr const char* kStopAndClose = "Do you want to stop it and close TALO EDIT?";
constexpr const char* kFileNotFound = "\nCannot find this file of the tool's message. It was looked for as:";
constexpr const char* kNoNextMessage = "No further message in the tool's output";
constexpr const char* kNoPreviousMessage = "No earlier message in the tool's output";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool IsOutputCommand(int id) {
    return id == cmd::kOutputWindow || id == cmd::kNextError || id == cmd::kPreviousError || id == cmd::kStopTool;
}

// The caret's byte column (from 1) for the message's place on its line of doc.
std::int32_t ByteColumnIn(const CLumDoc& doc, const BuildPlace& place) {
    const TextBuffer& text = doc.Buffer();
    const std::int32_t line = std::clamp(place.line, 1, text.LineBreaks() + 1);
    const TextPos start = text.MoveLines(0, line - 1);
    const std::string lineText = text.GetText(start, text.LineEndOf(start));
    // The offset counts from 0 and the caret's column from 1: offset 4 gives column 5.
    return static_cast<std::int32_t>(ByteOffsetOfColumn(lineText, place.column, place.unit)) + 1;
}

}  // namespace

COutputCommands::COutputCommands(IAppServices& app) : QObject(&app.Owner()), m_app(app) {}

COutputWindow* COutputCommands::Window() {
    // m_window is a QPointer, so it turns null when the window is destroyed, and the next call
    // makes a new one.
    if (m_window)
        return m_window;
    QMainWindow* main = m_app.MainWindow();
    if (!main)
        return nullptr;
    m_window = new COutputWindow(main);
    main->addDockWidget(Qt::BottomDockWidgetArea, m_window);
    connect(m_window, &COutputWindow::messageChosen, this, &COutputCommands::ChooseMessage);
    // Queued, so that StartPending runs from the event loop and not inside the window's own
    // handling of the run that ended.
    connect(m_window, &COutputWindow::runEnded, this, &COutputCommands::StartPending, Qt::QueuedConnection);
    return m_window;
}

void COutputCommands::RunTool(const std::string& title, const std::vector<std::string>& words,
                              const std::string& folder) {
    COutputWindow* window = Window();
    if (!window)
        return;
    window->show();
    window->raise();
    if (window->IsRunning()) {
        const std::string question = Quoted(window->Title()) + kStillRunning + kStopAndStart + Quoted(title) + "?";
        if (ShowMessage(question, MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
            return;
        // Only kept here; StartPending runs it after runEnded. There is room for one: a further
        // Yes before that replaces the run that waits.
        m_pending = PendingRun{title, words, folder};
        window->Stop();
        return;
    }
    window->Run(title, words, folder);
}

void COutputCommands::StartPending() {
    // Called after every run, mostly with nothing waiting. As the call is queued, another run may
    // have begun meanwhile; the waiting one then stays for the next end.
    if (!m_pending || !m_window || m_window->IsRunning())
        return;
    PendingRun run = std::move(*m_pending);
    // Emptied before Run, so that the end of this run does not start it again.
    m_pending.reset();
    m_window->Run(run.title, run.words, run.folder);
}

void COutputCommands::ChooseMessage(OutputLineId id) {
    if (!m_window)
        return;
    const BuildOutput& output = m_window->Output();
    // A line without a message gives nullptr, and choosing it does nothing.
    const OutputMessage* message = output.MessageAt(id);
    if (!message)
        return;
    const std::vector<std::string> candidates = output.CandidatePaths(*message);
    const std::optional<std::string> path = FirstExistingFile(candidates);
    if (!path) {
        // Lists every path that was tried, one to a line, so the user can see which folder the
        // tool's file name was taken to be in.
        std::string text = std::string(output.FileOf(*message)) + kFileNotFound;
        for (const std::string& candidate : candidates)
            text += "\n" + candidate;
        ShowMessage(text, MessageIcon::Exclamation);
        return;
    }
    // The place and the shown line are copied before the document is opened, so that nothing after
    // that step reads through the message pointer.
    const BuildPlace place = message->place;
    const std::string shown = m_window->ShownLine(id).toStdString();
    CLumDoc* doc = OpenDocumentAtPath(*path);  // a file that cannot be loaded has been reported
    if (!doc)
        return;
    if (CLumView* view = ViewOf(m_app, *doc)) {
        // The message's column may count in another unit, so it is converted against the text of
        // the opened document, which is why this waits until the document is there.
        view->GotoLineAndColumn(place.line, ByteColumnIn(*doc, place));
        view->setFocus();
    }
    Ui().ShowStatus(shown);
}

void COutputCommands::Walk(bool forward) {
    if (!m_window) {
        Ui().Beep();
        return;
    }
    m_window->Flush();
    const BuildOutput& output = m_window->Output();
    const std::optional<OutputLineId> current = m_window->SelectedLine();
    // Without a selected line current is empty, and the output decides where the walk begins.
    const OutputMessage* message = forward ? output.NextMessage(current) : output.PreviousMessage(current);
    if (!message) {
        Ui().Beep();
        Ui().ShowStatus(forward ? kNoNextMessage : kNoPreviousMessage);
        return;
    }
    // Selected before the file is looked for, so the walk goes on from this message even when its
    // file cannot be found.
    m_window->SelectLine(message->id);
    ChooseMessage(message->id);
}

bool COutputCommands::MayClose() {
    if (!m_window || !m_window->IsRunning())
        return true;
    const std::string question = Quoted(m_window->Title()) + kStillRunning + kStopAndClose;
    if (ShowMessage(question, MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;
    // Dropped before the stop; otherwise the end of this tool would start the waiting one while
    // the program closes.
    m_pending.reset();
    m_window->Stop();
    return true;
}

bool COutputCommands::OnCommand(int id) {
    if (!IsOutputCommand(id))
        return false;
    switch (id) {
    case cmd::kOutputWindow:
        if (COutputWindow* window = Window())
            window->setVisible(!window->isVisible());
        break;
    case cmd::kNextError: Walk(true); break;
    case cmd::kPreviousError: Walk(false); break;
    case cmd::kStopTool:
        // Goes by m_window and not Window(): stopping must not make a window that was never
        // needed.
        if (m_window)
            m_window->Stop();
        break;
    }
    return true;
}

bool COutputCommands::OnUpdateCommand(CmdUI& ui) {
    if (!IsOutputCommand(ui.id))
        return false;
    switch (ui.id) {
    case cmd::kOutputWindow:
        ui.enabled = m_app.MainWindow() != nullptr;
        // Asking for the state uses m_window alone, so drawing a menu does not create the window.
        ui.checked = m_window && m_window->isVisible();
        break;
    case cmd::kNextError:
    case cmd::kPreviousError: ui.enabled = m_window && m_window->Output().MessageCount() > 0; break;
    case cmd::kStopTool: ui.enabled = m_window && m_window->IsRunning(); break;
    }
    return true;
}

CLumView* ViewOf(IAppServices& app, CLumDoc& doc) {
    // A document can have several views; taking the active one keeps the user in the view they are
    // working in.
    if (CLumView* active = app.ActiveView(); active && &active->GetDocument() == &doc)
        return active;
    const std::vector<CLumView*>& views = DocViews::ViewsOf(&doc);
    return views.empty() ? nullptr : views.front();
}

COutputCommands* OutputCommandsOf(IAppServices& app) {
    // The constructor makes the commands a child of Owner(), which is what lets them be found
    // here. The result is nullptr before they are installed.
    return app.Owner().findChild<COutputCommands*>(QString(), Qt::FindDirectChildrenOnly);
}

void InstallOutputWindow(IAppServices& app) {
    if (!OutputCommandsOf(app))
        app.AddCommandTarget(new COutputCommands(app));
    // Set again on each call, which changes nothing. The lambda captures nothing and looks the
    // commands up when asked; without any, closing is allowed.
    g_appHooks.mayCloseMainWindow = [](IAppServices& services) {
        COutputCommands* commands = OutputCommandsOf(services);
        return !commands || commands->MayClose();
    };
}

}  // namespace lum
