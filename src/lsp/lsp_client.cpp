/*
 * Connects documents and views to language server processes. Document hooks open, save and close
 * documents on a server picked by command and project root, and ServerOf finds that server again
 * for later calls. Diagnostics coming back repaint the views, refill the output window's list and
 * update the status line. An application-wide event filter feeds keys to the completion list,
 * answers tooltips, and turns Ctrl+click into a jump. InstallLanguageServers must run first, since
 * it creates the client and sets the hooks and the overlay painter.
 */
#include "lsp/lsp_client.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>

#include "lsp/completion_popup.h"
#include "lsp/diagnostic_underlines.h"
#include "lsp/language_servers.h"
#include "platform/disk_file.h"
#include "platform/user_interface.h"
#include "resources/command_ids.h"
#include "services/app_hooks.h"
#include "services/app_services.h"
#include "text/lum_doc.h"
#include "text/untitled_copies.h"
#include "tools/output_commands.h"
#include "tools/output_window.h"
#include "view/doc_views.h"
#include "view/lum_view.h"

namespace lum {
namespace {

constexpr const char* kLogName = "language-servers.log";

bool IsLanguageServerCommand(int id) {
    // Any other id placed between kCompleteSymbol and kRestartLanguageServer would be claimed as
    // well.
    return (id >= cmd::kCompleteSymbol && id <= cmd::kRestartLanguageServer) || id == cmd::kPaneLanguageServer;
}

// Mouse and tooltip events reach the viewport, a child of the view, so the view is found through
// the parent; other children of the view give nullptr.
CLumView* ViewOfViewport(QObject* watched) {
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* view = widget ? qobject_cast<CLumView*>(widget->parentWidget()) : nullptr;
    return view && view->viewport() == widget ? view : nullptr;
}

}  // namespace

CLspClient::CLspClient(IAppServices& app) : QObject(&app.Owner()), m_app(app) {
    setObjectName("languageServers");
    m_completion = new CCompletionPopup(*this);
    // Filtering on the application lets this object see the events of views created later too,
    // without registering them.
    qApp->installEventFilter(this);
}

CLspClient::~CLspClient() { qApp->removeEventFilter(this); }

std::string CLspClient::LogPath() {
    const std::string folder = MadeStateFolder();
    return folder.empty() ? std::string() : folder + "/" + kLogName;
}

CLspClient::NameAsker& CLspClient::Asker() {
    static NameAsker asker;
    return asker;
}

CLspClient::NameAsker CLspClient::SetNameAsker(NameAsker asker) { return std::exchange(Asker(), std::move(asker)); }

// Files with the same command and root share one server. The map holds QPointers, so the entry of
// a deleted server reads as null and is filled with a new one here.
CLspServer* CLspClient::ServerFor(const std::vector<std::string>& command, const std::string& root) {
    QPointer<CLspServer>& server = m_servers[{command, root}];
    if (server)
        return server;
    server = new CLspServer(command, root, LogPath(), this);
    connect(server, &CLspServer::diagnosticsChanged, this, &CLspClient::OnDiagnosticsChanged);
    connect(server, &CLspServer::note, this, &CLspClient::OnNote);
    connect(server, &CLspServer::stateChanged, this, [this] { m_app.UpdateCommandUi(); });
    return server;
}

// Returns a copy of the pointers, so a caller may delete servers while looping over it.
std::vector<CLspServer*> CLspClient::Servers() const {
    std::vector<CLspServer*> servers;
    for (const auto& [key, server] : m_servers)
        if (server)
            servers.push_back(server);
    return servers;
}

CLspServer* CLspClient::ServerOf(const CLumDoc& doc) const {
    for (const auto& [key, server] : m_servers)
        if (server && server->Serves(doc))
            return server;
    return nullptr;
}

const DiagnosticList* CLspClient::DiagnosticsOf(const CLumDoc& doc) const {
    const CLspServer* server = ServerOf(doc);
    return server ? server->DiagnosticsOf(doc) : nullptr;
}

void CLspClient::DocumentNamed(CLumDoc& doc) {
    // The documents go with the main window; the servers must let go of them first.
    if (QMainWindow* main = m_app.MainWindow(); main && !main->property("lspFollowed").toBool()) {
        // The property marks the window as connected, so naming further documents doesn't add the
        // same handler again.
        main->setProperty("lspFollowed", true);
        connect(main, &QObject::destroyed, this, [this] {
            for (CLspServer* server : Servers())
                delete server;
        });
    }
    // A new name, or the same bytes read in another code page: the server hears of the
    // document afresh.
    if (CLspServer* old = ServerOf(doc))
        old->Close(doc);
    // The old server has been closed before the new command is looked up, so a document renamed to
    // an unserved extension, or named while s_allowed is false, ends up with no server.
    const std::optional<std::vector<std::string>> command = ServerCommandFor(m_app.AppProfile(), doc.PathName());
    if (!command || !s_allowed)
        return;
    ServerFor(*command, LanguageServerRoot(doc.PathName()))->Open(doc);
}

void CLspClient::DocumentSaved(CLumDoc& doc) {
    if (CLspServer* server = ServerOf(doc))
        server->Saved(doc);
}

void CLspClient::DocumentClosing(CLumDoc& doc) {
    m_completion->Forget(doc);
    if (CLspServer* server = ServerOf(doc))
        server->Close(doc);
}

void CLspClient::OnNote(const QString& text) {
    // sender() names the server only while its signal is being delivered; a direct call would give
    // null and just show the text. The insert runs only for a missing server, so other notes are
    // not held back.
    auto* server = qobject_cast<CLspServer*>(sender());
    // A server missing from the machine is told once, not for every project.
    if (server && server->CurrentState() == CLspServer::State::Missing && !m_toldMissing.insert(server->Name()).second)
        return;
    Ui().ShowStatus(text.toStdString());
}

void CLspClient::OnDiagnosticsChanged(CLumDoc* doc) {
    for (CLumView* view : DocViews::ViewsOf(doc))
        view->RepaintAll();
    if (m_app.ActiveDocument() == doc)
        ListDiagnostics(*doc);
    if (CLumView* view = m_app.ActiveView(); view && &view->GetDocument() == doc) {
        // Told again even at the same place: the server may say something else of it now.
        const bool told = m_toldCaretPos != kNoPos;
        // Clearing the position makes ShowDiagnosticAtCaret tell again instead of stopping at an
        // unchanged start. It also keeps that method from clearing the status line, so the check
        // below does it when a diagnostic was told before and none is left.
        m_toldCaretPos = kNoPos;
        ShowDiagnosticAtCaret(*view);
        if (told && m_toldCaretPos == kNoPos)
            Ui().ShowStatus("");
    }
}

// The active document's diagnostics as compiler lines in the output window, for Next
// and Previous error; a tool's output there is left alone.
void CLspClient::ListDiagnostics(CLumDoc& doc) {
    COutputCommands* output = OutputCommandsOf(m_app);
    const DiagnosticList* list = DiagnosticsOf(doc);
    if (!output || !list)
        return;
    const std::string title = "Diagnostics of " + doc.FileName();
    COutputWindow* window = output->ExistingWindow();
    // A tool's output is the person's; only the window's own list of diagnostics is replaced.
    if (window && !window->Title().empty() && !window->ShowsReport(m_listedTitle))
        return;
    // A window is made only when there is something to list, and hidden at once. An existing one
    // is refilled even from an empty list, so old lines don't linger.
    if (!window) {
        if (list->Empty())
            return;
        window = output->Window();
        if (!window)
            return;
        window->hide();
    }
    std::string lines;
    const TextBuffer& text = doc.Buffer();
    TextPos counted = 0;
    std::int32_t line = 1;
    for (const Diagnostic& item : list->Items()) {
        // Items come ordered by start, so counting goes on from the last one instead of the text's
        // beginning. With two breaks before the first and three more before the second, the lines
        // are 3 and 6.
        line += text.CountLineBreaks(counted, item.start);
        counted = item.start;
        // The column counts bytes from 1: a start 4 bytes into its line gives 5. Only the
        // message's first line is kept, as a diagnostic must stay on one output line.
        lines += doc.PathName() + ":" + std::to_string(line) + ":" +
                 std::to_string(item.start - text.LineStartOf(item.start) + 1) + ": " + SeverityWord(item.severity) +
                 ": " + item.message.substr(0, item.message.find('\n')) + "\n";
    }
    window->ShowReport(title, FolderOf(doc.PathName()), lines);
    m_listedTitle = title;
}

void CLspClient::FollowView(CLumView& view) {
    // The event filter calls this again for later events of the same view; the set keeps the
    // signals connected once.
    if (!m_followedViews.insert(&view).second)
        return;
    connect(&view, &CLumView::caretMoved, this, [this, &view] { ShowDiagnosticAtCaret(view); });
    connect(&view, &CLumView::activated, this, [this](CLumView* shown, bool active) {
        if (active && shown)
            ListDiagnostics(shown->GetDocument());
    });
    // The address must leave the set, or a later view allocated at the same address would not be
    // connected.
    connect(&view, &QObject::destroyed, this, [this, &view] { m_followedViews.erase(&view); });
}

void CLspClient::ShowDiagnosticAtCaret(CLumView& view) {
    const DiagnosticList* list = DiagnosticsOf(view.GetDocument());
    const Diagnostic* found = list ? list->At(view.CaretPos()) : nullptr;
    if (!found) {
        // The text of a diagnostic the caret has left does not stay behind it.
        if (m_toldCaretPos != kNoPos)
            Ui().ShowStatus("");
        m_toldCaretPos = kNoPos;
        return;
    }
    // m_toldCaretPos holds the diagnostic's start, not the caret, so moving within one range
    // doesn't write the status again.
    if (found->start == m_toldCaretPos)
        return;
    m_toldCaretPos = found->start;
    Ui().ShowStatus(std::string(SeverityWord(found->severity)) + ": " +
                    found->message.substr(0, found->message.find('\n')));
}

// Returns the text position under a point of the viewport, or nothing above the first row, below
// the last line or right of a line's end, so empty space gives no tooltip.
std::optional<TextPos> CLspClient::PositionAtPoint(const CLumView& view, const QPoint& point) const {
    const int height = view.Geometry().LineHeight();
    if (height <= 0 || point.y() < 0)
        return std::nullopt;
    const TextBuffer& text = view.Text();
    if (view.IsWrapping()) {
        const TextPos pos = view.WrappedPositionAt(point);
        return pos < text.LineEndOf(pos) ? std::optional<TextPos>(pos) : std::nullopt;
    }
    const std::int32_t row = point.y() / height;
    const TextPos lineStart = text.MoveLines(view.TopPos(), row);
    // Near the end of the text fewer breaks are crossed than rows asked for: row 2 with only one
    // more line below the top gives 1 < 2, hence nothing.
    if (text.CountLineBreaks(view.TopPos(), lineStart) < row)
        return std::nullopt;  // below the last line
    const TextPos pos = view.PositionFromPoint(point.x(), lineStart);
    return pos < text.LineEndOf(lineStart) ? std::optional<TextPos>(pos) : std::nullopt;
}

bool CLspClient::ShowToolTip(CLumView& view, const QPoint& point, const QPoint& globalPoint) {
    const std::optional<TextPos> pos = PositionAtPoint(view, point);
    if (!pos) {
        QToolTip::hideText();
        return false;
    }
    const DiagnosticList* list = DiagnosticsOf(view.GetDocument());
    // A diagnostic at the point is answered from the stored list; only without one does
    // RequestHover run.
    if (const Diagnostic* found = list ? list->At(*pos) : nullptr) {
        QToolTip::showText(globalPoint, QString::fromStdString(found->message), view.viewport());
        return true;
    }
    RequestHover(view, *pos, globalPoint);
    return true;
}

bool CLspClient::eventFilter(QObject* watched, QEvent* event) {
    if (auto* view = qobject_cast<CLumView*>(watched)) {
        FollowView(*view);
        // Returning true keeps the key from the view, so Return can accept a name without also
        // breaking the line.
        if (event->type() == QEvent::KeyPress && m_completion->FilterKey(*view, *static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::FocusOut)
            m_completion->Close();
        return false;
    }
    CLumView* view = nullptr;
    switch (event->type()) {
    case QEvent::ToolTip:
        if ((view = ViewOfViewport(watched)) != nullptr && ServerOf(view->GetDocument())) {
            auto* help = static_cast<QHelpEvent*>(event);
            return ShowToolTip(*view, help->pos(), help->globalPos());
        }
        return false;
    case QEvent::MouseButtonPress:
        if ((view = ViewOfViewport(watched)) != nullptr)
            m_completion->Close();
        return false;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier) &&
            (view = ViewOfViewport(watched)) != nullptr && ServerOf(view->GetDocument())) {
            // The press placed the caret on the name; once the view is done with the
            // click, the jump starts from there.
            QPointer<CLumView> clicked = view;
            // The zero timer fires once control is back in the event loop. By then the view may be
            // gone, another may be active, or a drag may have selected text; in these cases no
            // jump happens.
            QTimer::singleShot(0, this, [this, clicked] {
                if (clicked && m_app.ActiveView() == clicked && clicked->SelStart() == clicked->SelEnd())
                    GotoLocation("textDocument/definition");
            });
        }
        return false;
    }
    default: return false;
    }
}

void CLspClient::PaintDiagnostics(const CLumView& view, QPainter& painter, const QRect& clip) const {
    if (const DiagnosticList* list = DiagnosticsOf(view.GetDocument()))
        PaintUnderlines(view, *list, painter, clip);
}

QString CLspClient::PaneText() const {
    CLumDoc* doc = m_app.ActiveDocument();
    const CLspServer* server = doc ? ServerOf(*doc) : nullptr;
    if (!server)
        return {};
    switch (server->CurrentState()) {
    case CLspServer::State::Ready: return server->Name();
    case CLspServer::State::Starting: return server->Name() + "...";
    case CLspServer::State::Down: return server->Name() + " stopped";
    case CLspServer::State::Missing: return "no " + server->Name();
    }
    return {};
}

bool CLspClient::OnCommand(int id) {
    if (!IsLanguageServerCommand(id))
        return false;
    // kPaneLanguageServer has no case here: it is claimed but does nothing.
    switch (id) {
    case cmd::kCompleteSymbol:
        if (CLumView* view = m_app.ActiveView())
            m_completion->Request(*view);
        break;
    case cmd::kGotoDefinition: GotoLocation("textDocument/definition"); break;
    case cmd::kGotoDeclaration: GotoLocation("textDocument/declaration"); break;
    case cmd::kSwitchHeaderSource: SwitchHeaderSource(); break;
    case cmd::kFindReferences: FindReferences(); break;
    case cmd::kRenameSymbol: RenameSymbol(); break;
    case cmd::kSymbolInfo: ShowSymbolInfo(); break;
    case cmd::kJumpBack: JumpBack(); break;
    case cmd::kLanguageServerLog:
        if (!LogPath().empty() && PathExists(LogPath()))
            m_app.OpenDocumentFile(LogPath());
        break;
    case cmd::kRestartLanguageServer:
        if (CLumDoc* doc = m_app.ActiveDocument(); doc && ServerOf(*doc))
            ServerOf(*doc)->Restart();
        break;
    }
    return true;
}

bool CLspClient::OnUpdateCommand(CmdUI& ui) {
    if (!IsLanguageServerCommand(ui.id))
        return false;
    CLumDoc* doc = m_app.ActiveDocument();
    CLspServer* server = doc ? ServerOf(*doc) : nullptr;
    // True only with a document and a server, so the conditions below may dereference both after
    // testing it.
    const bool ready = server && server->IsReady();
    switch (ui.id) {
    case cmd::kPaneLanguageServer: ui.text = PaneText().toStdString(); break;
    case cmd::kCompleteSymbol: ui.enabled = ready && server->Offers("completionProvider"); break;
    case cmd::kGotoDefinition: ui.enabled = ready && server->Offers("definitionProvider"); break;
    case cmd::kGotoDeclaration: ui.enabled = ready && server->Offers("declarationProvider"); break;
    // This switch is clangd's own extension of the protocol, so the server's name is tested
    // instead of an announced capability.
    case cmd::kSwitchHeaderSource: ui.enabled = ready && server->Name().startsWith("clangd"); break;
    case cmd::kFindReferences: ui.enabled = ready && server->Offers("referencesProvider"); break;
    case cmd::kRenameSymbol: ui.enabled = ready && server->Offers("renameProvider") && !doc->IsReadOnly(); break;
    case cmd::kSymbolInfo: ui.enabled = ready && server->Offers("hoverProvider"); break;
    // Depends only on stored jumps, not on a server, so going back stays possible from an unserved
    // file.
    case cmd::kJumpBack: ui.enabled = !m_jumps.empty(); break;
    case cmd::kLanguageServerLog: ui.enabled = !LogPath().empty() && PathExists(LogPath()); break;
    case cmd::kRestartLanguageServer: ui.enabled = server != nullptr; break;
    }
    return true;
}

CLspClient* LanguageServersOf(IAppServices& app) {
    // The constructor makes the client a direct child of the owner, which is what this lookup
    // relies on.
    return app.Owner().findChild<CLspClient*>(QString(), Qt::FindDirectChildrenOnly);
}

void InstallLanguageServers(IAppServices& app) {
    // A second client would filter events and take commands twice.
    if (LanguageServersOf(app))
        return;
    auto* client = new CLspClient(app);
    app.AddCommandTarget(client);
    const auto each = [](void (CLspClient::*call)(CLumDoc&)) {
        return [call](CLumDoc& doc) {
            // The client is looked up at call time instead of captured, because the global hooks
            // can outlive it; without one they do nothing.
            IAppServices* services = AppServices();
            if (CLspClient* current = services ? LanguageServersOf(*services) : nullptr)
                (current->*call)(doc);
        };
    };
    g_appHooks.documentNamed = each(&CLspClient::DocumentNamed);
    g_appHooks.documentSaved = each(&CLspClient::DocumentSaved);
    g_appHooks.documentClosing = each(&CLspClient::DocumentClosing);
    CLumView::SetOverlayPainter([](const CLumView& view, QPainter& painter, const QRect& clip) {
        IAppServices* services = AppServices();
        if (CLspClient* current = services ? LanguageServersOf(*services) : nullptr)
            current->PaintDiagnostics(view, painter, clip);
    });
}

}  // namespace lum
