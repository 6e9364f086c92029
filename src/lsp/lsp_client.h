#pragma once
// The language servers on the main window: one server per project and command, started
// for the first document it serves; the documents handed to it as they get their names,
// are saved and close; their diagnostics drawn as wavy underlines in the severity's
// colour, told in the status bar when the caret stands on one and as a tool tip under the
// mouse, listed in the output window (walked by Next and Previous error); and the
// commands that ask the server: completion, definitions, declarations, the header or
// source beside a file, references, renaming, what a name is. A missing server leaves
// every feature quietly absent after one note in the status bar.

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lsp/lsp_server.h"
#include "services/command_target.h"

class QPainter;
class QRect;

namespace lum {

class CCompletionPopup;
class CLumView;
class IAppServices;

class CLspClient final : public QObject, public ICommandTarget {
    Q_OBJECT

public:
    explicit CLspClient(IAppServices& app);
    ~CLspClient() override;

    // The document hooks.
    void DocumentNamed(CLumDoc& doc);
    void DocumentSaved(CLumDoc& doc);
    void DocumentClosing(CLumDoc& doc);

    CLspServer* ServerOf(const CLumDoc& doc) const;
    // The place in doc of a position its server (or, for a document no server has, any
    // server) names.
    TextPos OffsetInDocument(CLumDoc& doc, LspPosition position) const;
    const DiagnosticList* DiagnosticsOf(const CLumDoc& doc) const;
    std::vector<CLspServer*> Servers() const;
    CCompletionPopup* CompletionPopup() const { return m_completion; }
    // The status bar pane's text for the active document.
    QString PaneText() const;
    // The path of the servers' log.
    static std::string LogPath();

    // Whether documents get language servers at all (they do unless turned off); the
    // tests of other parts turn them off, so that no server's reports reach them.
    static void SetServersAllowed(bool allowed) { s_allowed = allowed; }

    // What the rename asks the new name with; tests answer it. Nothing means cancelled.
    using NameAsker = std::function<std::optional<std::string>(const std::string& oldName)>;
    static NameAsker SetNameAsker(NameAsker asker);

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;

    void PaintDiagnostics(const CLumView& view, QPainter& painter, const QRect& clip) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Place {
        std::string path;
        TextPos pos = 0;
    };

    CLspServer* ServerFor(const std::vector<std::string>& command, const std::string& root);
    void OnDiagnosticsChanged(CLumDoc* doc);
    void OnNote(const QString& text);
    void ListDiagnostics(CLumDoc& doc);
    void ShowDiagnosticAtCaret(CLumView& view);
    void FollowView(CLumView& view);
    bool ShowToolTip(CLumView& view, const QPoint& point, const QPoint& globalPoint);
    std::optional<TextPos> PositionAtPoint(const CLumView& view, const QPoint& point) const;

    // lsp_navigation.cpp
    void GotoLocation(const QString& method);
    void SwitchHeaderSource();
    void FindReferences();
    void RenameSymbol();
    void ShowSymbolInfo();
    void JumpBack();
    // Opens path (a file the server named) at the server's position; false when it cannot.
    bool JumpTo(const std::string& path, LspPosition position, bool remember);
    void ApplyRename(const QJsonObject& edit, const std::string& oldName, const std::string& newName);
    static NameAsker& Asker();
    void RequestHover(CLumView& view, TextPos pos, const QPoint& globalPoint);

    IAppServices& m_app;
    std::map<std::pair<std::vector<std::string>, std::string>, QPointer<CLspServer>> m_servers;
    std::set<QString> m_toldMissing;
    std::set<const CLumView*> m_followedViews;
    std::vector<Place> m_jumps;  // where each jump started, the latest last
    CCompletionPopup* m_completion = nullptr;
    TextPos m_toldCaretPos = kNoPos;
    int m_hoverRequest = 0;
    CLspServer* m_hoverServer = nullptr;
    std::string m_listedTitle;  // of the diagnostics the output window lists
    static inline bool s_allowed = true;
};

// The language servers of app, once InstallLanguageServers has run for it.
CLspClient* LanguageServersOf(IAppServices& app);

// Adds the language server client to app. Safe to call again for the same application.
void InstallLanguageServers(IAppServices& app);

}  // namespace lum
