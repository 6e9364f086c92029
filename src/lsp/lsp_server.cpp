/*
 * Keeps a language server's copy of the open documents in step with the editor and brings its
 * diagnostics back to them. Start opens a connection and asks it to initialize; the answer settles
 * the position encoding, after which every tracked document is sent whole. From then on each edit
 * updates the kept copy at once and waits in the document's unsent list until Flush, which a
 * timer, a save or a request triggers. A document's text is set only while the server has that
 * document open, and most steps test it. When the connection ends, the copies and diagnostics are
 * dropped, but the documents stay tracked so that a new connection can be given them again.
 */
#include "lsp/lsp_server.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTimer>

#include <algorithm>

#include "display/file_language.h"
#include "lsp/language_servers.h"
#include "settings/app_settings.h"
#include "text/gutter_marks.h"
#include "text/lum_doc.h"

namespace lum {
namespace {

// A document larger than this is not given to the server: its copy and its analysis
// would cost more than they help.
constexpr std::int32_t kLargestServedDocument = 8 << 20;
constexpr int kRestartDelayMs = 500;
constexpr int kFlushDelayMs = 30;

QString Text(const std::string& s) { return QString::fromStdString(s); }

QJsonObject PositionJson(LspPosition p) { return {{"line", p.line}, {"character", p.character}}; }

// Missing or non-numeric members read as 0, so a malformed position becomes the start of the
// document.
LspPosition PositionOfJson(const QJsonValue& v) {
    const QJsonObject o = v.toObject();
    return {o.value("line").toInt(), o.value("character").toInt()};
}

QJsonObject ClientCapabilities() {
    // The list is in order of preference, so a server that can do both should choose UTF-8.
    const QJsonArray encodings = {"utf-8", "utf-16"};
    QJsonObject text;
    text["synchronization"] = QJsonObject{{"didSave", true}, {"dynamicRegistration", false}};
    text["publishDiagnostics"] = QJsonObject{{"versionSupport", true}};
    text["completion"] = QJsonObject{
        {"completionItem", QJsonObject{{"snippetSupport", false}, {"documentationFormat", QJsonArray{"plaintext"}}}}};
    text["hover"] = QJsonObject{{"contentFormat", QJsonArray{"plaintext"}}};
    // Without link support the server answers with plain locations, not with location links, which
    // have another shape.
    text["definition"] = QJsonObject{{"linkSupport", false}};
    text["declaration"] = QJsonObject{{"linkSupport", false}};
    text["references"] = QJsonObject{};
    text["rename"] = QJsonObject{{"prepareSupport", false}};
    return {{"textDocument", text},
            {"general", QJsonObject{{"positionEncodings", encodings}}},
            // clangd before the protocol had positionEncodings
            {"offsetEncoding", encodings}};
}

}  // namespace

QString LanguageIdOf(const std::string& path) {
    switch (LanguageOfFile(path)) {
    case Language::C: return "c";
    case Language::Cpp: return "cpp";
    case Language::Python: return "python";
    case Language::Shell: return "shellscript";
    case Language::Json: return "json";
    case Language::Yaml: return "yaml";
    case Language::Markdown: return "markdown";
    case Language::Make: return "makefile";
    case Language::CMake: return "cmake";
    default: return "plaintext";
    }
}

// One served document: its text as the server has it, the changes not sent yet, its
// version and its diagnostics, all following the document's announcements.
struct CLspServer::Tracked final : public ITextWatcher, public IGutterMarkSource {
    Tracked(CLspServer& owner, CLumDoc& document)
        : server(owner), doc(document), uri(Text(FileUri(document.PathName()))), path(document.PathName()) {
        // The document now holds references to this object, so it must not be copied or moved, and
        // the document must still exist when the destructor signs off.
        doc.AddWatcher(*this);
        doc.Marks().AddSource(*this);
    }
    ~Tracked() {
        doc.RemoveWatcher(*this);
        doc.Marks().RemoveSource(*this);
        // The source is gone by now, so this redraw clears the dots it had drawn.
        if (!diagnostics.Empty())
            doc.Marks().Changed(1, GutterMarks::kToLastLine);
    }
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    // Without a server copy there is nothing to send, but the diagnostics still move with the
    // text. Otherwise the change is applied to the copy, queued for the server and the flush timer
    // is set.
    void OnTextChanged(const CLumDoc& changed, const TextChange& change) override {
        if (!text) {
            diagnostics.Follow(change);
            return;
        }
        // Removed breaks are counted in the kept copy, which still has the old text and so must be
        // asked before Apply. Added ones come from the document, which already has the new text.
        // Replacing "a\nb" with "x" gives 1 removed and 0 added, so the lines shift by -1.
        const std::int32_t removedLines =
            change.IsWholeText() ? 0 : text->LineBreaksIn(change.pos, change.pos + change.removed);
        const std::int32_t addedLines =
            change.IsWholeText() ? 0 : changed.Buffer().CountLineBreaks(change.pos, change.pos + change.inserted);
        unsent.push_back(text->Apply(change, changed.Buffer()));
        diagnostics.Follow(change, unsent.back().start.line, addedLines - removedLines);
        // Earlier reports were about the text before this change.
        reports = 0;
        server.ScheduleFlush();
    }

    // A dot beside each line with a diagnostic, in its severity's colour.
    void MarksOfLines(std::int32_t first, std::int32_t last, std::vector<GutterMark>& out) const override {
        for (const Diagnostic& item : diagnostics.Items()) {
            // Diagnostics count lines from 0, the gutter from 1.
            const std::int32_t line = item.line + 1;
            if (line < first || line > last)
                continue;
            // Every severity other than Error shares the warning colour.
            const ColorSlotIndex slot = item.severity == DiagnosticSeverity::Error ? kColorError : kColorWarning;
            out.push_back({line, GutterMarkKind::Dot, g_appSettings.m_colors[slot].rgb,
                           std::string(SeverityWord(item.severity)) + ": " + item.message});
        }
    }

    void SetDiagnostics(std::vector<Diagnostic> list) {
        // Going from some diagnostics to none must redraw too, or the old dots would stay; only
        // empty to empty is skipped.
        const bool had = !diagnostics.Empty();
        diagnostics.Set(std::move(list));
        if (had || !diagnostics.Empty())
            doc.Marks().Changed(1, GutterMarks::kToLastLine);
    }

    CLspServer& server;
    CLumDoc& doc;
    QString uri;
    std::string path;
    std::optional<ServerText> text;  // while the server has the document open
    std::vector<ContentChange> unsent;
    // Goes up with each didOpen and didChange and is not set back when the server restarts;
    // TakeDiagnostics compares a report's version with it.
    int version = 0;
    DiagnosticList diagnostics;
    int reports = 0;  // of the server on the present text
};

CLspServer::CLspServer(std::vector<std::string> command, std::string root, std::string logPath, QObject* parent)
    : QObject(parent), m_command(std::move(command)), m_root(std::move(root)), m_logPath(std::move(logPath)) {}

CLspServer::~CLspServer() {
    // The documents may outlive the server; they must not call it afterwards.
    m_docs.clear();
    // Deleted here while the members still exist; as a child object it would otherwise go in
    // QObject's destructor, after them.
    delete m_connection;
}

// The last part of the program's path: "/usr/bin/clangd" gives "clangd". An empty command gives an
// empty name.
QString CLspServer::Name() const {
    const std::string& program = m_command.empty() ? std::string() : m_command.front();
    return Text(program.substr(program.rfind('/') == std::string::npos ? 0 : program.rfind('/') + 1));
}

// What happens next depends on the state. Ready sends the document at once; Starting only tracks
// it, as OnInitialized sends all tracked documents; Down starts the server, unless the user has
// already been told that it stays down. A Missing server is not tried again here, only by Restart.
void CLspServer::Open(CLumDoc& doc) {
    if (Serves(doc) || doc.Buffer().Length() > kLargestServedDocument)
        return;
    auto tracked = std::make_unique<Tracked>(*this, doc);
    Tracked& added = *tracked;
    m_docs[&doc] = std::move(tracked);
    if (m_state == State::Ready)
        SendOpen(added);
    else if (m_state == State::Down && !m_toldDown)
        Start();
}

// Unsent changes are dropped with the entry, since the server is done with the text. The signal
// comes after the erase, so a listener that asks DiagnosticsOf gets nullptr.
void CLspServer::Close(CLumDoc& doc) {
    const auto found = m_docs.find(&doc);
    if (found == m_docs.end())
        return;
    if (IsReady() && found->second->text)
        m_connection->Notify("textDocument/didClose",
                             QJsonObject{{"textDocument", QJsonObject{{"uri", found->second->uri}}}});
    m_docs.erase(found);
    Q_EMIT diagnosticsChanged(&doc);
}

void CLspServer::Saved(CLumDoc& doc) {
    Tracked* tracked = TrackedOf(doc);
    if (!tracked || !tracked->text || !IsReady())
        return;
    // The server must have the saved text before it hears of the save.
    Flush();
    m_connection->Notify("textDocument/didSave", QJsonObject{{"textDocument", QJsonObject{{"uri", tracked->uri}}}});
}

void CLspServer::Restart() {
    m_budget.Reset();
    m_toldDown = false;
    delete m_connection;
    m_state = State::Down;
    Start();
}

// Each copy is forgotten first, because a new server has no document open; until SendOpen makes a
// fresh one, edits only move the diagnostics.
void CLspServer::Start() {
    for (auto& [doc, tracked] : m_docs) {
        tracked->text.reset();
        tracked->unsent.clear();
    }
    m_state = State::Starting;
    Q_EMIT stateChanged();
    auto* connection = new CLspConnection(m_command, m_root, m_logPath, this);
    // Set before the connection starts, because OnEnded ignores a sender that is not m_connection,
    // and a failed start may report while Start is still running.
    m_connection = connection;
    connect(connection, &CLspConnection::notified, this, &CLspServer::OnNotified);
    connect(connection, &CLspConnection::ended, this, &CLspServer::OnEnded);
    connection->Start();
    if (!m_connection || m_connection != connection)
        return;  // it could not start, and OnEnded ran
    const QJsonObject params{
        {"processId", static_cast<qint64>(QCoreApplication::applicationPid())},
        {"clientInfo", QJsonObject{{"name", "lum"}}},
        {"rootUri", Text(FileUri(m_root))},
        {"capabilities", ClientCapabilities()},
        {"workspaceFolders", QJsonArray{QJsonObject{{"uri", Text(FileUri(m_root))}, {"name", Text(m_root)}}}},
    };
    connection->Request("initialize", params, [this](const QJsonValue& result, const QJsonObject& error) {
        if (!error.isEmpty()) {
            Q_EMIT note(tr("%1 refused to start: %2").arg(Name(), error.value("message").toString()));
            m_state = State::Down;
            // Keeps Open from starting the same refusing server for the next document; Restart
            // clears it.
            m_toldDown = true;
            m_connection->Shutdown();
            Q_EMIT stateChanged();
            return;
        }
        OnInitialized(result);
    });
}

void CLspServer::OnInitialized(const QJsonValue& result) {
    const QJsonObject answer = result.toObject();
    m_capabilities = answer.value("capabilities").toObject();
    // The standard answer is within the capabilities, the older clangd one beside them. If neither
    // is given the string is empty and UTF-16 is used, the protocol's default.
    const QString encoding = m_capabilities.contains("positionEncoding")
                                 ? m_capabilities.value("positionEncoding").toString()
                                 : answer.value("offsetEncoding").toString();
    // Must be settled before SendOpen, which builds each copy with this encoding.
    m_encoding = encoding == "utf-8" ? PositionEncoding::Utf8 : PositionEncoding::Utf16;
    m_connection->Notify("initialized", QJsonObject{});
    m_state = State::Ready;
    for (auto& [doc, tracked] : m_docs)
        SendOpen(*tracked);
    Q_EMIT stateChanged();
}

// The copy is taken from the whole current document, so changes still waiting are already in it;
// sending them as well would apply them twice.
void CLspServer::SendOpen(Tracked& tracked) {
    const CLumDoc& doc = tracked.doc;
    tracked.text.emplace(doc.Encoding(), doc.Buffer().GetText(0, doc.Buffer().Length()), m_encoding);
    tracked.unsent.clear();
    tracked.reports = 0;
    ++tracked.version;
    const QJsonObject item{{"uri", tracked.uri},
                           {"languageId", LanguageIdOf(tracked.path)},
                           {"version", tracked.version},
                           {"text", Text(tracked.text->Text())}};
    m_connection->Notify("textDocument/didOpen", QJsonObject{{"textDocument", item}});
}

// One timer serves a whole burst. If a request flushes early, the old timer keeps running and may
// serve the next change: with edits at 0 and 20 ms and a request at 10, the first timer sends the
// second edit at 30, and the timer set at 20 finds nothing pending at 50.
void CLspServer::ScheduleFlush() {
    if (m_flushPending)
        return;
    m_flushPending = true;
    // The changes of a burst of typing go as one message; a question flushes them first.
    QTimer::singleShot(kFlushDelayMs, this, [this] {
        if (m_flushPending)
            Flush();
    });
}

void CLspServer::Flush() {
    m_flushPending = false;
    if (!IsReady())
        return;
    for (auto& [doc, tracked] : m_docs) {
        if (!tracked->text)
            continue;
        // The same bytes read in another code page are another text to the server.
        if (tracked->text->Page() != tracked->doc.Encoding()) {
            // The replacement carries the full text, so the ranged changes before it are no longer
            // needed.
            tracked->unsent.clear();
            tracked->unsent.push_back(tracked->text->Replace(tracked->doc.Encoding(), tracked->text->Bytes()));
        }
        if (tracked->unsent.empty())
            continue;
        QJsonArray changes;
        // The order must be kept: the server applies the changes one after another, and each range
        // refers to the text the previous ones left.
        for (const ContentChange& change : tracked->unsent) {
            QJsonObject item{{"text", Text(change.text)}};
            // A change without a range replaces the whole text.
            if (!change.whole)
                item["range"] = QJsonObject{{"start", PositionJson(change.start)}, {"end", PositionJson(change.end)}};
            changes.append(item);
        }
        tracked->unsent.clear();
        // The batch counts as one version: three changes after version 3 make one message with
        // version 4.
        ++tracked->version;
        m_connection->Notify(
            "textDocument/didChange",
            QJsonObject{{"textDocument", QJsonObject{{"uri", tracked->uri}, {"version", tracked->version}}},
                        {"contentChanges", changes}});
    }
}

// When this returns false, reply is not called and id is left as it was.
bool CLspServer::Request(const QString& method, const QJsonObject& params, CLspConnection::Reply reply, int* id) {
    if (!IsReady())
        return false;
    Flush();
    const int sent = m_connection->Request(method, params, std::move(reply));
    if (id)
        *id = sent;
    return true;
}

bool CLspServer::RequestAt(const QString& method, CLumDoc& doc, TextPos pos, QJsonObject params,
                           CLspConnection::Reply reply, int* id) {
    Tracked* tracked = TrackedOf(doc);
    if (!tracked || !tracked->text || !IsReady())
        return false;
    // Flush has to come before PositionOf, because it is what notices a changed code page and
    // rebuilds the copy the position is measured on. The second Flush, inside Request, then
    // normally has nothing to send.
    Flush();
    params["textDocument"] = QJsonObject{{"uri", tracked->uri}};
    params["position"] = PositionJson(tracked->text->PositionOf(pos));
    return Request(method, params, std::move(reply), id);
}

void CLspServer::Cancel(int id) {
    if (m_connection)
        m_connection->Cancel(id);
}

// A server may answer with true or with an object of options, and even an empty object counts as
// an offer. The capabilities of an ended server stay stored, hence the test of IsReady.
bool CLspServer::Offers(const char* capability) const {
    const QJsonValue value = m_capabilities.value(capability);
    return IsReady() && !value.isUndefined() && !value.isNull() && value != QJsonValue(false);
}

// Also -1 for a tracked document the server does not have open, for example during a restart.
TextPos CLspServer::OffsetIn(const CLumDoc& doc, LspPosition position) const {
    const Tracked* tracked = TrackedOf(doc);
    if (!tracked || !tracked->text)
        return -1;
    return tracked->text->OffsetOf(position);
}

int CLspServer::ReportsOn(const CLumDoc& doc) const {
    const Tracked* tracked = TrackedOf(doc);
    return tracked ? tracked->reports : 0;
}

const DiagnosticList* CLspServer::DiagnosticsOf(const CLumDoc& doc) const {
    const Tracked* tracked = TrackedOf(doc);
    return tracked ? &tracked->diagnostics : nullptr;
}

// Paths are compared as plain strings. The result comes from the entry's own reference because the
// map's keys are const.
CLumDoc* CLspServer::DocumentOfPath(const std::string& path) const {
    for (const auto& [doc, tracked] : m_docs)
        if (tracked->path == path)
            return &tracked->doc;
    return nullptr;
}

CLspServer::Tracked* CLspServer::TrackedOf(const CLumDoc& doc) const {
    const auto found = m_docs.find(&doc);
    return found == m_docs.end() ? nullptr : found->second.get();
}

void CLspServer::OnNotified(const QString& method, const QJsonObject& params) {
    if (method == "textDocument/publishDiagnostics")
        TakeDiagnostics(params);
}

// Replaces a document's diagnostics with the server's new list, which may be empty. Reports for
// unknown documents are dropped, and so are those that come while changes are unsent or that name
// another version: with version 5 sent, one for version 4 is ignored, while one without a version
// is taken.
void CLspServer::TakeDiagnostics(const QJsonObject& params) {
    const std::optional<std::string> path = PathOfUri(params.value("uri").toString().toStdString());
    CLumDoc* doc = path ? DocumentOfPath(*path) : nullptr;
    Tracked* tracked = doc ? TrackedOf(*doc) : nullptr;
    if (!tracked || !tracked->text)
        return;
    // A report on an older text would land in the wrong places; the server reports on the
    // present one soon.
    if (!tracked->unsent.empty() || (params.contains("version") && params.value("version").toInt() != tracked->version))
        return;
    std::vector<Diagnostic> list;
    for (const QJsonValue& value : params.value("diagnostics").toArray()) {
        const QJsonObject item = value.toObject();
        const QJsonObject range = item.value("range").toObject();
        const LspPosition start = PositionOfJson(range.value("start"));
        Diagnostic diagnostic;
        diagnostic.start = tracked->text->OffsetOf(start);
        // An end that maps before the start is raised to it, so the range is never negative.
        diagnostic.end = std::max(diagnostic.start, tracked->text->OffsetOf(PositionOfJson(range.value("end"))));
        // A missing severity counts as 1, the protocol's error, and others are held to the
        // protocol's range: 0 becomes 1 and 7 becomes 4.
        diagnostic.severity = static_cast<DiagnosticSeverity>(std::clamp(item.value("severity").toInt(1), 1, 4));
        diagnostic.message = item.value("message").toString().toStdString();
        // Line and column stay as the server counts them, from 0 and in units of the agreed
        // encoding, unlike the offsets above.
        diagnostic.line = start.line;
        diagnostic.column = start.character;
        list.push_back(std::move(diagnostic));
    }
    tracked->SetDiagnostics(std::move(list));
    // Empty reports count too, so ReportsOn can tell a text without problems from one not looked
    // at yet.
    ++tracked->reports;
    Q_EMIT diagnosticsChanged(&tracked->doc);
}

void CLspServer::OnEnded(ConnectionEnd end, const QString& reason) {
    // A late signal from a connection that has been replaced must not disturb the present one.
    if (sender() != m_connection)
        return;
    // The connection is still emitting the signal that led here, so it cannot be deleted at once.
    // The pointer is cleared by hand, as QPointer would only do so when the object is gone.
    m_connection->deleteLater();
    m_connection = nullptr;
    for (auto& [doc, tracked] : m_docs) {
        tracked->text.reset();
        tracked->unsent.clear();
        tracked->SetDiagnostics({});
        Q_EMIT diagnosticsChanged(&tracked->doc);
    }
    if (end == ConnectionEnd::NotStarted) {
        // Open starts a server only from Down, so later documents do not try the missing program
        // again.
        m_state = State::Missing;
        m_toldDown = true;
        Q_EMIT note(tr("No language server: %1 could not be started").arg(Name()));
    } else if (end == ConnectionEnd::Shutdown || m_docs.empty()) {
        // m_toldDown is left as it is, so the next Open may start the server, unless a refusal to
        // initialize has set it.
        m_state = State::Down;
    } else if (m_budget.TakeRestart(RestartBudget::Clock::now())) {
        // The state is Starting through the delay already, so a document opened meanwhile is only
        // tracked and does not start a second server.
        m_state = State::Starting;
        Q_EMIT note(tr("%1 stopped (%2); starting it again").arg(Name(), reason));
        QTimer::singleShot(kRestartDelayMs, this, [this] {
            // Restart may have made a connection during the delay; then there is nothing left to
            // do.
            if (m_state == State::Starting && !m_connection)
                Start();
        });
    } else {
        m_state = State::Down;
        m_toldDown = true;
        // The failure count is the restarts allowed plus the one that found the budget spent: 3
        // restarts would make 4 failures.
        Q_EMIT note(tr("%1 failed %2 times within a minute and stays stopped (%3)")
                        .arg(Name())
                        .arg(kRestartsPerMinute + 1)
                        .arg(reason));
    }
    Q_EMIT stateChanged();
}

}  // namespace lum
