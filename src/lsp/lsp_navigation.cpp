// The commands that ask the server about the name at the caret and go where it answers:
// definitions and declarations (and back), the header or source beside a file, every
// reference in the find-in-files results window, renaming as a list of changes to accept,
// and what a name is, under the mouse after a rest or at the caret.

#include <QInputDialog>
#include <QJsonArray>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QToolTip>

#include <map>

#include "lsp/language_servers.h"
#include "lsp/lsp_client.h"
#include "lsp/text_edits.h"
#include "platform/disk_file.h"
#include "platform/safe_save.h"
#include "platform/user_interface.h"
#include "search/search_hits.h"
#include "search/search_results_window.h"
#include "services/app_services.h"
#include "text/lum_doc.h"
#include "tools/output_commands.h"
#include "view/lum_view.h"

namespace lum {
namespace {

// A rename of more changes than this lists the first ones and counts the rest.
constexpr int kListedChanges = 25;

// Lines and characters count from zero. A missing or malformed field reads as 0, so a broken
// position becomes the start of the file rather than an error.
LspPosition PositionOf(const QJsonValue& value) {
    const QJsonObject o = value.toObject();
    return {o.value("line").toInt(), o.value("character").toInt()};
}

// A place in a file as the server gives it, still in line and character; it becomes an offset only
// once the text it refers to is at hand.
struct Location {
    std::string path;
    LspPosition start;
    LspPosition end;
};

// A Location, a LocationLink, or an array of either, as definitions are answered.
std::vector<Location> LocationsOf(const QJsonValue& result) {
    std::vector<Location> locations;
    // A single answer is wrapped so that one loop handles both shapes.
    const QJsonArray items = result.isArray() ? result.toArray() : QJsonArray{result};
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        // The two shapes differ in their key names. For a link, targetSelectionRange is the name
        // itself, where targetRange would span the whole definition.
        const bool link = item.contains("targetUri");
        const std::optional<std::string> path =
            PathOfUri(item.value(link ? "targetUri" : "uri").toString().toStdString());
        const QJsonObject range = item.value(link ? "targetSelectionRange" : "range").toObject();
        // An item whose URI gives no path is skipped, so the list can be shorter than the answer,
        // or empty.
        if (path)
            locations.push_back({*path, PositionOf(range.value("start")), PositionOf(range.value("end"))});
    }
    return locations;
}

// The text of a hover answer: MarkupContent, a MarkedString or an array of them.
QString HoverText(const QJsonValue& contents) {
    // Objects of either kind carry their text in value. An array is joined from its parts by
    // recursion: ["a", {"value": "b"}] gives "a" and "b" on two lines. Anything else gives an
    // empty text.
    if (contents.isString())
        return contents.toString();
    if (contents.isObject())
        return contents.toObject().value("value").toString();
    QStringList parts;
    for (const QJsonValue& part : contents.toArray())
        parts << HoverText(part);
    return parts.join("\n");
}

// The word around pos, or an empty string when there is none. WordBounds gives the last position
// inclusive while GetText takes an exclusive end, hence the + 1: a word at 4 to 6 is read as
// GetText(4, 7).
std::string WordAt(const TextBuffer& text, TextPos pos) {
    TextPos first = kNoPos;
    TextPos last = kNoPos;
    text.WordBounds(pos, first, last);
    if (first == kNoPos || last == kNoPos)
        return {};
    return text.GetText(first, last + 1);
}

// The bytes of a file that is not open, and how they read.
struct FileText {
    // The bytes stay in the file's own encoding; page is what positions and new texts are
    // converted with.
    std::string bytes;
    CodePage page = CodePage::Utf8;
    bool read = false;
};

// The page is guessed even when reading failed, so a caller that means to write must look at read
// first, as ApplyRename does.
FileText ReadFileText(const std::string& path) {
    FileText file;
    file.read = ReadRegularFile(path, file.bytes) == FileError::None;
    file.page = GuessCodePage(file.bytes, CodePage::Ansi);
    return file;
}

std::string LineOf(std::string_view text, std::int32_t line) {
    std::size_t start = 0;
    for (std::int32_t n = 0; n < line && start != std::string_view::npos; ++n)
        start = text.find('\n', start) == std::string_view::npos ? std::string_view::npos : text.find('\n', start) + 1;
    if (start == std::string_view::npos)
        return {};
    const std::size_t end = text.find('\n', start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start + 1));
}

// The dialog starts with the old name filled in. Cancelling and an emptied field both give
// nullopt, so the caller never sees an empty new name from here.
std::optional<std::string> AskNewName(const std::string& oldName) {
    bool ok = false;
    QWidget* parent = AppServices() ? AppServices()->MainWindow() : nullptr;
    const QString name =
        QInputDialog::getText(parent, "Rename symbol", QString("New name of %1:").arg(QString::fromStdString(oldName)),
                              QLineEdit::Normal, QString::fromStdString(oldName), &ok);
    if (!ok || name.isEmpty())
        return std::nullopt;
    return name.toStdString();
}

// ranges[i] is replaced by texts[i]; both vectors must grow together.
struct FileEdits {
    std::vector<std::pair<LspPosition, LspPosition>> ranges;
    std::vector<std::string> texts;  // UTF-8, beside ranges
};

// Gathers the edits by path from both forms a workspace edit can take, the changes map and the
// documentChanges list. Edits for the same path from either form end up in one entry.
std::map<std::string, FileEdits> EditsOf(const QJsonObject& workspaceEdit) {
    std::map<std::string, FileEdits> files;
    const auto add = [&files](const QString& uri, const QJsonArray& edits) {
        const std::optional<std::string> path = PathOfUri(uri.toStdString());
        if (!path)
            return;
        for (const QJsonValue& value : edits) {
            const QJsonObject edit = value.toObject();
            const QJsonObject range = edit.value("range").toObject();
            // The entry is created only here, inside the loop, so a file without edits gets none
            // and is not counted in the question of ApplyRename.
            files[*path].ranges.emplace_back(PositionOf(range.value("start")), PositionOf(range.value("end")));
            files[*path].texts.push_back(edit.value("newText").toString().toStdString());
        }
    };
    const QJsonObject changes = workspaceEdit.value("changes").toObject();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        add(it.key(), it.value().toArray());
    for (const QJsonValue& value : workspaceEdit.value("documentChanges").toArray()) {
        const QJsonObject change = value.toObject();
        add(change.value("textDocument").toObject().value("uri").toString(), change.value("edits").toArray());
    }
    return files;
}

}  // namespace

// Asks the document's server first. Without a server, or when it gives a negative offset, the
// place is worked out from a copy of the whole text.
TextPos CLspClient::OffsetInDocument(CLumDoc& doc, LspPosition position) const {
    const CLspServer* server = ServerOf(doc);
    if (server) {
        const TextPos pos = server->OffsetIn(doc, position);
        if (pos >= 0)
            return pos;
    }
    // UTF-16 is the protocol's default when nothing else was agreed.
    const PositionEncoding encoding = server ? server->Encoding() : PositionEncoding::Utf16;
    return OffsetOf(doc.Encoding(), doc.Buffer().GetText(0, doc.Buffer().Length()), position, encoding);
}

bool CLspClient::JumpTo(const std::string& path, LspPosition position, bool remember) {
    CLumView* from = m_app.ActiveView();
    // Taken before the file is opened, because opening can change the active view. A document
    // without a path is not remembered, as JumpBack could not open it again.
    if (remember && from && !from->GetDocument().PathName().empty())
        m_jumps.push_back({from->GetDocument().PathName(), from->CaretPos()});
    CLumDoc* doc = m_app.OpenDocumentFile(path);
    if (!doc)
        return false;
    if (const std::vector<QMdiSubWindow*> windows = m_app.WindowsOf(doc); !windows.empty())
        m_app.ActivateWindow(windows.front());
    CLumView* view = ViewOf(m_app, *doc);
    if (!view)
        return false;
    // The position can be converted only now that the document is open, since the offset depends
    // on its text and encoding.
    const TextPos pos = OffsetInDocument(*doc, position);
    view->SetCaretAndSelection(pos, kNoPos, kNoPos);
    view->setFocus();
    return true;
}

// Serves definitions and declarations alike; method is the protocol's name of the request, and its
// ending picks the word for the status bar.
void CLspClient::GotoLocation(const QString& method) {
    CLumView* view = m_app.ActiveView();
    CLspServer* server = view ? ServerOf(view->GetDocument()) : nullptr;
    if (!server)
        return;
    const QString what = method.endsWith("definition") ? "definition" : "declaration";
    // The view may be closed before the answer comes; the QPointer is then null and the answer is
    // dropped.
    const QPointer<CLumView> asked = view;
    const TextPos pos = view->CaretPos();
    server->RequestAt(method, view->GetDocument(), pos, {},
                      [this, asked, pos, what](const QJsonValue& result, const QJsonObject&) {
                          // The person moved on meanwhile: the answer is no longer wanted.
                          if (!asked || m_app.ActiveView() != asked || asked->CaretPos() != pos)
                              return;
                          const std::vector<Location> locations = LocationsOf(result);
                          if (locations.empty()) {
                              Ui().ShowStatus("No " + what.toStdString() + " found for " + WordAt(asked->Text(), pos));
                              return;
                          }
                          // Of several locations the first is taken. The jump is remembered so
                          // that JumpBack can return.
                          JumpTo(locations.front().path, locations.front().start, true);
                      });
}

void CLspClient::JumpBack() {
    if (m_jumps.empty())
        return;
    // Copied and removed before opening, so a file that can no longer be opened is given up, and
    // the next call goes on to the jump before it.
    const Place place = m_jumps.back();
    m_jumps.pop_back();
    CLumDoc* doc = m_app.OpenDocumentFile(place.path);
    if (!doc)
        return;
    if (const std::vector<QMdiSubWindow*> windows = m_app.WindowsOf(doc); !windows.empty())
        m_app.ActivateWindow(windows.front());
    if (CLumView* view = ViewOf(m_app, *doc)) {
        // The place is a byte offset, not a server position, so JumpTo is not used. The text may
        // have become shorter since: offset 500 in a document now 300 long becomes 300.
        view->SetCaretAndSelection(std::min(place.pos, doc->Buffer().Length()), kNoPos, kNoPos);
        view->setFocus();
    }
}

void CLspClient::SwitchHeaderSource() {
    CLumDoc* doc = m_app.ActiveDocument();
    CLspServer* server = doc ? ServerOf(*doc) : nullptr;
    if (!server)
        return;
    // The name is copied for the message, as the document may be closed by the time the answer
    // arrives.
    const std::string name = doc->FileName();
    const QJsonObject params{{"uri", QString::fromStdString(FileUri(doc->PathName()))}};
    // This request is clangd's extension to the protocol. It takes the document alone, without a
    // position, and answers with a bare URI string rather than a location.
    server->Request("textDocument/switchSourceHeader", params,
                    [this, name](const QJsonValue& result, const QJsonObject&) {
                        const std::optional<std::string> path = PathOfUri(result.toString().toStdString());
                        if (!path) {
                            Ui().ShowStatus("No header or source found for " + name);
                            return;
                        }
                        JumpTo(*path, {}, true);
                    });
}

void CLspClient::FindReferences() {
    CLumView* view = m_app.ActiveView();
    CLspServer* server = view ? ServerOf(view->GetDocument()) : nullptr;
    if (!server)
        return;
    // Kept for the message, because the caret may stand elsewhere when the answer comes.
    const std::string word = WordAt(view->Text(), view->CaretPos());
    // The declaration is listed together with the uses.
    const QJsonObject params{{"context", QJsonObject{{"includeDeclaration", true}}}};
    server->RequestAt("textDocument/references", view->GetDocument(), view->CaretPos(), params,
                      [this, word](const QJsonValue& result, const QJsonObject&) {
                          const std::vector<Location> locations = LocationsOf(result);
                          if (locations.empty()) {
                              Ui().ShowStatus("No references found for " + word);
                              return;
                          }
                          // Files that are not open are read once each, however many references
                          // they hold.
                          std::map<std::string, FileText> files;
                          std::vector<std::string> entries;
                          for (const Location& location : locations) {
                              std::string line;
                              // An open document is read from its buffer, so that lines with
                              // unsaved changes appear as they are in the editor.
                              if (CLumDoc* open = m_app.FindDocument(location.path)) {
                                  const TextBuffer& text = open->Buffer();
                                  const TextPos start = text.MoveLines(0, location.start.line);
                                  // The + 1 takes in the newline; the minimum guards the last
                                  // line, which may have none.
                                  line = text.GetText(start, std::min(text.LineEndOf(start) + 1, text.Length()));
                              } else {
                                  auto [it, fresh] = files.try_emplace(location.path);
                                  if (fresh)
                                      it->second = ReadFileText(location.path);
                                  line = LineOf(it->second.bytes, location.start.line);
                              }
                              // The server counts lines from zero, the results window's entries
                              // from one.
                              entries.push_back(FormatHitLine({location.path, location.start.line + 1L, line}));
                          }
                          // Replaces the hits of any earlier search.
                          g_searchResults = std::move(entries);
                          auto* window = new CSearchResults(m_app.MainWindow());
                          // No pointer to the window is kept here, so it deletes itself when
                          // closed.
                          window->setAttribute(Qt::WA_DeleteOnClose);
                          window->show();
                      });
}

void CLspClient::RenameSymbol() {
    CLumView* view = m_app.ActiveView();
    CLspServer* server = view ? ServerOf(view->GetDocument()) : nullptr;
    if (!server)
        return;
    const std::string oldName = WordAt(view->Text(), view->CaretPos());
    // Without a word at the caret there is nothing to rename, and the server is not asked.
    if (oldName.empty()) {
        Ui().Beep();
        return;
    }
    // An asker set through SetNameAsker takes the place of the dialog.
    const std::optional<std::string> newName = Asker() ? Asker()(oldName) : AskNewName(oldName);
    // Cancelled, or the name left as it was: no request is sent.
    if (!newName || *newName == oldName)
        return;
    const QJsonObject params{{"newName", QString::fromStdString(*newName)}};
    server->RequestAt("textDocument/rename", view->GetDocument(), view->CaretPos(), params,
                      [this, oldName, newName](const QJsonValue& result, const QJsonObject& error) {
                          // The server's reason for refusing, for instance a name it does not
                          // accept, is shown to the person, unlike errors of the other commands
                          // here.
                          if (!error.isEmpty()) {
                              ShowMessage(
                                  "Cannot rename " + oldName + ": " + error.value("message").toString().toStdString(),
                                  MessageIcon::Exclamation);
                              return;
                          }
                          ApplyRename(result.toObject(), oldName, *newName);
                      });
}

// Lists the changes and, once they are accepted, makes them: one undo step in each open
// document, a safe save of each file that is not open.
void CLspClient::ApplyRename(const QJsonObject& edit, const std::string& oldName, const std::string& newName) {
    const std::map<std::string, FileEdits> files = EditsOf(edit);
    if (files.empty()) {
        Ui().ShowStatus("Nothing to rename");
        return;
    }
    // First pass: builds the question and changes nothing. count covers every edit, while list
    // holds the first kListedChanges.
    std::size_t count = 0;
    std::string list;
    int listed = 0;
    for (const auto& [path, edits] : files) {
        count += edits.ranges.size();
        // Open documents are listed from their buffers, so their files are not read.
        const FileText file = m_app.FindDocument(path) ? FileText{} : ReadFileText(path);
        for (const auto& [start, end] : edits.ranges) {
            // Goes on counting instead of leaving the loop, since the line about the rest needs
            // the total: 30 changes list 25 and then "... and 5 more".
            if (++listed > kListedChanges)
                continue;
            std::string line;
            if (CLumDoc* open = m_app.FindDocument(path)) {
                const TextPos at = open->Buffer().MoveLines(0, start.line);
                line = open->Buffer().GetText(at, open->Buffer().LineEndOf(at));
            } else {
                line = LineOf(file.bytes, start.line);
            }
            // The list adds its own newline, so the line's ending, LF or CRLF, is taken off.
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            list += path + ":" + std::to_string(start.line + 1) + ": " + line + "\n";
        }
    }
    if (listed > kListedChanges)
        list += "... and " + std::to_string(listed - kListedChanges) + " more\n";
    const std::string question = "Rename " + oldName + " to " + newName + ": " + std::to_string(count) +
                                 " changes in " + std::to_string(files.size()) + " files?\n\n" + list;
    if (ShowMessage(question, MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    std::vector<std::string> failed;
    // Second pass: looks each document up and reads each file again, because they may have been
    // closed or changed while the question stood open. A file that fails is noted and the others
    // still go ahead, so a rename can be carried out in part.
    for (const auto& [path, edits] : files) {
        CLumDoc* doc = m_app.FindDocument(path);
        std::vector<ByteEdit> bytes;
        FileText file;
        if (!doc) {
            file = ReadFileText(path);
            if (!file.read) {
                failed.push_back(path);
                continue;
            }
        }
        const PositionEncoding encoding =
            ServerOf(*m_app.ActiveDocument()) ? ServerOf(*m_app.ActiveDocument())->Encoding() : PositionEncoding::Utf16;
        // All positions refer to the text before the rename, so every range is turned into offsets
        // before the first edit is made. The new texts are converted from UTF-8 to the encoding of
        // the document or file.
        for (std::size_t i = 0; i < edits.ranges.size(); ++i) {
            const auto& [start, end] = edits.ranges[i];
            if (doc)
                bytes.push_back({OffsetInDocument(*doc, start), OffsetInDocument(*doc, end),
                                 DocumentBytesOf(doc->Encoding(), edits.texts[i])});
            else
                bytes.push_back({OffsetOf(file.page, file.bytes, start, encoding),
                                 OffsetOf(file.page, file.bytes, end, encoding),
                                 DocumentBytesOf(file.page, edits.texts[i])});
        }
        const std::optional<std::vector<ByteEdit>> ordered =
            OrderedEdits(std::move(bytes), doc ? doc->Buffer().Length() : static_cast<TextPos>(file.bytes.size()));
        // Edits that cannot be put in order reject the whole file before any of it is touched.
        if (!ordered) {
            failed.push_back(path);
            continue;
        }
        if (doc) {
            // Lives until the end of this block, so every deletion and insertion below belongs to
            // the same step.
            UndoStep step(*doc);
            // The offsets are those of the unchanged text, so the edits must come from the end
            // towards the start: replacing 10 to 13 with five bytes first would shift an edit at
            // 40 by two.
            for (const ByteEdit& change : *ordered) {
                // A replacement is a deletion followed by an insertion at the same start. An empty
                // range only inserts, and an empty text only deletes.
                if (change.end > change.start)
                    doc->DeleteRange(change.start, change.end - change.start, -1, change.start);
                if (!change.bytes.empty())
                    doc->InsertVerbatim(change.start, change.bytes, -1);
            }
            // The document is left changed in its buffer and is not saved here.
            continue;
        }
        ApplyEdits(file.bytes, *ordered);
        SafeSave request;
        request.path = path;
        // A failed write is handed back as an error, so that SaveFileSafely learns of it and the
        // path ends up in failed.
        const FileError saved = SaveFileSafely(request, [&file](int fd) {
            return WriteFully(fd, file.bytes.data(), file.bytes.size()) ? FileError::None : LastFileError();
        });
        if (saved != FileError::None)
            failed.push_back(path);
    }
    // Holds files that could not be read, whose edits could not be ordered, or that could not be
    // saved. Changes already made to other files stay.
    if (!failed.empty()) {
        std::string text = "These files were not changed:";
        for (const std::string& path : failed)
            text += "\n" + path;
        ShowMessage(text, MessageIcon::Exclamation);
    }
}

void CLspClient::RequestHover(CLumView& view, TextPos pos, const QPoint& globalPoint) {
    CLspServer* server = ServerOf(view.GetDocument());
    if (!server || !server->Offers("hoverProvider"))
        return;
    // One hover is awaited at a time. Cancelling drops the earlier handler, so its answer cannot
    // put up a tool tip for a place the mouse has left.
    if (m_hoverRequest != 0 && m_hoverServer)
        m_hoverServer->Cancel(m_hoverRequest);
    m_hoverServer = server;
    const QPointer<CLumView> asked = &view;
    int id = 0;
    server->RequestAt(
        "textDocument/hover", view.GetDocument(), pos, {},
        [this, asked, globalPoint](const QJsonValue& result, const QJsonObject&) {
            // Cleared first, before the early return, so that the next hover does not cancel a
            // request already answered.
            m_hoverRequest = 0;
            const QString text = HoverText(result.toObject().value("contents")).trimmed();
            if (!asked || text.isEmpty())
                return;
            // The view is the tip's owner, which is why a closed view gets none even if text
            // arrived.
            QToolTip::showText(globalPoint, text, asked->viewport());
        },
        &id);
    // RequestAt hands the id out through its last argument; it is kept for the next hover to
    // cancel.
    m_hoverRequest = id;
}

void CLspClient::ShowSymbolInfo() {
    CLumView* view = m_app.ActiveView();
    if (!view)
        return;
    const QPoint below(view->CaretX(), view->CaretY() + view->Geometry().LineHeight());
    RequestHover(*view, view->CaretPos(), view->viewport()->mapToGlobal(below));
}

}  // namespace lum
