#include "text/lum_doc.h"

#include <algorithm>

#include "base/lum_assert.h"
#include "platform/disk_file.h"
#include "resources/command_ids.h"
#include "resources/strings.h"
#include "settings/options.h"

namespace lum {
namespace {

// Where the extension of path starts (the position of its "."), or npos. The "." must
// lie in the file name itself, and the leading "." of a hidden file's name starts no
// extension: ".profile" and ".bashrc" must not share temporary and backup names.
std::string::size_type ExtensionDot(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    std::string::size_type nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart)
        return std::string::npos;
    return dot;
}

}  // namespace

CLumDoc::CLumDoc(IDocumentHost* host) : m_host(host) {}

CLumDoc::~CLumDoc() {
    // A watcher outliving its document would be told nothing more, and would not know it.
    LUM_ASSERT(std::all_of(m_watchers.begin(), m_watchers.end(), [](ITextWatcher* w) { return w == nullptr; }));
    RemoveTempCopy();
    RemoveStateCopy();
}

void CLumDoc::RemoveStateCopy() {
    if (!m_stateCopy.empty())
        RemoveFile(m_stateCopy);
    m_stateCopy.clear();
}

void CLumDoc::RemoveTempCopy() {
    if (!m_tempCopy.empty())
        RemoveFile(m_tempCopy);
    m_tempCopy.clear();
}

// One rule for the title, whichever way the path came (open, reload, Save As, recovery):
// the full path, so that two files of one name can be told apart.
void CLumDoc::SetPathName(const std::string& path) {
    m_pathName = AbsolutePath(path);
    m_title = m_pathName;
}

std::string CLumDoc::FileName() const {
    std::string::size_type slash = m_pathName.rfind('/');
    return slash == std::string::npos ? m_pathName : m_pathName.substr(slash + 1);
}

void CLumDoc::SetEncoding(TextEncoding encoding) {
    m_encoding = encoding;
    m_buffer.SetUtf8(encoding == TextEncoding::Utf8);
}

void CLumDoc::ReinterpretAs(TextEncoding encoding) {
    if (encoding == m_encoding)
        return;
    SetEncoding(encoding);
    NotifyViews(kHintEncoding);
}

void CLumDoc::AddWatcher(ITextWatcher& watcher) {
    LUM_ASSERT(std::find(m_watchers.begin(), m_watchers.end(), &watcher) == m_watchers.end());
    m_watchers.push_back(&watcher);
}

void CLumDoc::RemoveWatcher(ITextWatcher& watcher) {
    auto it = std::find(m_watchers.begin(), m_watchers.end(), &watcher);
    if (it == m_watchers.end())
        return;
    if (m_announcing > 0)
        *it = nullptr;
    else
        m_watchers.erase(it);
}

void CLumDoc::Announce(TextChange change) {
    if (change.removed == 0 && change.inserted == 0 && !change.IsWholeText())
        return;
    LUM_ASSERT(change.pos >= 0 && change.removed >= 0 && change.inserted >= 0 &&
               change.pos + change.inserted <= m_buffer.Length());
    if (!change.IsWholeText()) {
        change.source = m_undoing   ? TextChange::Source::Undo
                        : m_redoing ? TextChange::Source::Redo
                                    : TextChange::Source::Edit;
        // The document's own line-end map follows first, so that every watcher finds it in
        // step with the text. (An undone deletion's marks come back once its replay is
        // over: CLumDoc::ApplyInverse.)
        m_lineEnds.OnEdit(change.pos, change.removed, change.inserted);
    }
    m_changed.Follow(change);
    // Watchers that register meanwhile hear from the next change on.
    ++m_announcing;
    const std::size_t count = m_watchers.size();
    for (std::size_t i = 0; i < count; ++i)
        if (ITextWatcher* watcher = m_watchers[i])
            watcher->OnTextChanged(*this, change);
    if (--m_announcing == 0)
        std::erase(m_watchers, nullptr);
}

void CLumDoc::AnnounceWholeText(std::int32_t oldLength) {
    // A whole new text, to which no undo step leads.
    m_textState = NewTextState();
    Announce({0, oldLength, m_buffer.Length(), TextChange::Source::WholeText});
}

void CLumDoc::NotifyViews(int hint) {
    if (m_host)
        m_host->UpdateAllViews(*this, hint);
}

std::string CLumDoc::BuildTempName(const std::string& path) {
    std::string::size_type dot = ExtensionDot(path);
    if (dot == std::string::npos)
        return path + ".~";
    std::string base = path.substr(0, dot);
    std::string extension = path.substr(dot + 1);
    if (extension.size() < 3)
        return base + ".~" + extension;
    return base + "." + extension.substr(0, 2) + "~";
}

// The whole name stays, so that lapi.c and lapi.h keep a backup each.
std::string CLumDoc::BackupName(const std::string& path) { return path + ".BAK"; }

bool CLumDoc::IsCSourceFile(const std::string& path) {
    std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string extension = path.substr(dot);
    return extension == ".c" || extension == ".cpp" || extension == ".h" || extension == ".hpp";
}

void CLumDoc::DeleteContents() {
    const std::int32_t oldLength = m_buffer.Length();
    m_buffer.Reset();
    m_undoStack.Clear();
    m_redoStack.Clear();
    RemoveTempCopy();
    RemoveStateCopy();
    m_readOnly = false;
    m_unixFile = false;
    m_lineEnds.Clear();
    m_undoing = false;
    m_redoing = false;
    m_saving = false;
    AnnounceWholeText(oldLength);
    NotifyViews(kHintEmptied);
}

bool CLumDoc::OnNewDocument() {
    DeleteContents();
    m_pathName.clear();
    m_title = str::kUntitled;
    m_fileStatus = {};
    SetFormat({});
    SetModifiedFlag(false);
    SetEncoding(ForcedEncoding(g_options.m_encoding).value_or(TextEncoding::Utf8));
    // Line feeds only: the text convention of this platform.
    m_unixFile = true;
    if (m_host)
        m_host->AddTab(*this, str::kUntitled);
    return true;
}

void CLumDoc::OnCloseDocument() {
    if (m_host)
        m_host->RemoveTab(*this);
    DeleteContents();
}

void CLumDoc::RequestLine(std::int32_t line) {
    m_hintValue = line;
    if (m_host)
        m_host->SendToFirstView(*this, cmd::kGotoRequestedLine);
}

}  // namespace lum
