#pragma once
// The language server of one project: started lazily for its first document, given every
// document of the project that is open (didOpen with the whole text, then each announced
// change as a ranged didChange, batched until the event loop comes round), told of saves
// and closes, and asked questions at places of those documents. It keeps the diagnostics
// the server reports for each document. A server that fails is started again within the
// restart budget and given every document again; one that cannot be started at all, or
// fails too often, leaves the documents without a server, which the note says once.

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lsp/diagnostic_list.h"
#include "lsp/lsp_connection.h"
#include "lsp/restart_budget.h"
#include "lsp/server_text.h"

namespace lum {

class CLumDoc;

class CLspServer final : public QObject {
    Q_OBJECT

public:
    enum class State { Starting, Ready, Down, Missing };

    CLspServer(std::vector<std::string> command, std::string root, std::string logPath, QObject* parent = nullptr);
    ~CLspServer() override;

    const std::vector<std::string>& Command() const { return m_command; }
    const std::string& Root() const { return m_root; }
    State CurrentState() const { return m_state; }
    // The server's own name ("clangd"), for notes.
    QString Name() const;
    PositionEncoding Encoding() const { return m_encoding; }

    // Keeps doc in step with the server from now on (the server starts on the first).
    void Open(CLumDoc& doc);
    void Close(CLumDoc& doc);
    void Saved(CLumDoc& doc);
    bool Serves(const CLumDoc& doc) const { return m_docs.count(&doc) > 0; }
    bool HasDocuments() const { return !m_docs.empty(); }
    // Starts a server that is down again, with a fresh restart budget.
    void Restart();

    // A request about a place of doc (a served document): textDocument and position are
    // filled in; false when the server is not ready. Outstanding changes go first.
    bool RequestAt(const QString& method, CLumDoc& doc, TextPos pos, QJsonObject params, CLspConnection::Reply reply,
                   int* id = nullptr);
    bool Request(const QString& method, const QJsonObject& params, CLspConnection::Reply reply, int* id = nullptr);
    void Cancel(int id);
    bool IsReady() const { return m_state == State::Ready && m_connection; }
    // Whether the server offers a capability ("definitionProvider", ...).
    bool Offers(const char* capability) const;

    // The document's place for the server's position, measured on the text the server
    // has; -1 when doc is not served.
    TextPos OffsetIn(const CLumDoc& doc, LspPosition position) const;
    const DiagnosticList* DiagnosticsOf(const CLumDoc& doc) const;
    // How many diagnostic reports the server made on the document's present text (0 while
    // it has not looked at it yet).
    int ReportsOn(const CLumDoc& doc) const;
    // The open document of path among those served, or nullptr.
    CLumDoc* DocumentOfPath(const std::string& path) const;

Q_SIGNALS:
    void diagnosticsChanged(lum::CLumDoc* doc);
    void stateChanged();
    // A note for the status bar.
    void note(const QString& text);

private:
    struct Tracked;

    void Start();
    void OnInitialized(const QJsonValue& result);
    void OnNotified(const QString& method, const QJsonObject& params);
    void OnEnded(ConnectionEnd end, const QString& reason);
    void SendOpen(Tracked& tracked);
    void ScheduleFlush();
    void Flush();
    void TakeDiagnostics(const QJsonObject& params);
    Tracked* TrackedOf(const CLumDoc& doc) const;

    std::vector<std::string> m_command;
    std::string m_root;
    std::string m_logPath;
    QPointer<CLspConnection> m_connection;
    State m_state = State::Down;
    PositionEncoding m_encoding = PositionEncoding::Utf16;
    QJsonObject m_capabilities;
    std::map<const CLumDoc*, std::unique_ptr<Tracked>> m_docs;
    RestartBudget m_budget;
    bool m_flushPending = false;
    bool m_toldDown = false;
};

// The languageId the protocol names a file's language by.
QString LanguageIdOf(const std::string& path);

}  // namespace lum
