#include "frame/change_marks_commands.h"

#include <QPointer>

#include "frame/change_marks_worker.h"
#include "frame/doc_change_marks.h"
#include "resources/command_ids.h"
#include "services/app_hooks.h"
#include "services/app_services.h"
#include "text/lum_doc.h"
#include "view/lum_view.h"

namespace lum {
namespace {

// The files of a repository whose change means other marks: the index (a staging, a
// commit, a checkout) and HEAD (another branch).
constexpr const char* kWatchedFiles[] = {"/index", "/HEAD"};

std::int32_t LineOf(const TextBuffer& text, TextPos pos) { return text.CountLineBreaks(0, pos) + 1; }

}  // namespace

CChangeMarksCommands::CChangeMarksCommands(IAppServices& app, QObject* parent)
    : QObject(parent),
      m_app(app),
      m_worker(
          std::make_unique<CChangeMarksWorker>([this](MarksResult result) { Deliver(std::move(result)); }, nullptr)),
      m_watcher([this](const std::string& path) { OnRepositoryChanged(path); }) {
    setObjectName(kName);
}

// The worker stops before the documents' marks go, so that nothing is delivered to them.
CChangeMarksCommands::~CChangeMarksCommands() { m_worker.reset(); }

void CChangeMarksCommands::Follow(CLumDoc& doc) {
    if (auto it = m_docs.find(&doc); it != m_docs.end()) {
        it->second->Refresh(true);
        return;
    }
    m_docs.emplace(&doc, std::make_unique<DocChangeMarks>(doc, *m_worker, ++m_lastId));
}

void CChangeMarksCommands::Forget(CLumDoc& doc) { m_docs.erase(&doc); }

const DocChangeMarks* CChangeMarksCommands::MarksOf(const CLumDoc& doc) const {
    const auto it = m_docs.find(&doc);
    return it == m_docs.end() ? nullptr : it->second.get();
}

void CChangeMarksCommands::Deliver(MarksResult result) {
    for (auto& [doc, marks] : m_docs) {
        if (marks->Id() != result.docId)
            continue;
        const bool read = result.baseRead;
        marks->Take(std::move(result));
        if (read && !marks->Base().gitDir.empty())
            WatchRepository(marks->Base().gitDir);
        m_app.UpdateCommandUi();
        return;
    }
}

void CChangeMarksCommands::WatchRepository(const std::string& gitDir) {
    if (!m_watchedRepositories.insert(gitDir).second)
        return;
    for (const char* file : kWatchedFiles)
        m_watcher.Watch(gitDir + file);
}

void CChangeMarksCommands::OnRepositoryChanged(const std::string& path) {
    for (auto& [doc, marks] : m_docs) {
        const std::string& gitDir = marks->Base().gitDir;
        if (!gitDir.empty() && path.starts_with(gitDir + "/"))
            marks->Refresh(true);
    }
}

DocChangeMarks* CChangeMarksCommands::ActiveMarks() const {
    const CLumDoc* doc = m_app.ActiveDocument();
    const auto it = doc ? m_docs.find(doc) : m_docs.end();
    return it == m_docs.end() ? nullptr : it->second.get();
}

bool CChangeMarksCommands::OnCommand(int id) {
    if (id != cmd::kRevertChange)
        return false;
    if (CLumView* view = m_app.ActiveView())
        RevertBlockAt(*view);
    return true;
}

bool CChangeMarksCommands::OnUpdateCommand(CmdUI& ui) {
    const DocChangeMarks* marks = ActiveMarks();
    switch (ui.id) {
    case cmd::kRevertChange: {
        const CLumView* view = m_app.ActiveView();
        ui.enabled = marks && view && !marks->Doc().IsReadOnly() && marks->Marks().BlockAt(view->CaretLine());
        return true;
    }
    case cmd::kPaneBranch:
        ui.text = marks && marks->Base().state != GitFileState::NoRepository ? marks->Base().branch : "";
        return true;
    default: return false;
    }
}

// The block is found again in the text as it stands now, which the marks may not have
// caught up with, so that exactly the lines `git diff` would show go back.
void CChangeMarksCommands::RevertBlockAt(CLumView& view) {
    DocChangeMarks* marks = ActiveMarks();
    if (marks == nullptr || marks->Base().state != GitFileState::Tracked || marks->Doc().IsReadOnly())
        return;
    CLumDoc& doc = marks->Doc();
    const std::string& base = marks->Base().indexText;
    const std::string text = doc.Buffer().GetText(0, doc.Buffer().Length());
    const ChangeMarks now = ComputeChangeMarks(base, text);
    const DiffHunk* block = now.BlockAt(view.CaretLine());
    if (block == nullptr)
        return;
    const RevertEdit edit = RevertOf(*block, base, text);
    const auto pos = static_cast<TextPos>(edit.pos);
    const std::int32_t line = LineOf(doc.Buffer(), pos);
    {
        UndoStep step(doc);
        if (edit.length > 0)
            doc.DeleteRange(pos, static_cast<std::int32_t>(edit.length), line, pos);
        if (!edit.committed.empty())
            doc.InsertVerbatim(pos, edit.committed, line);
    }
    marks->Refresh(false);
}

void InstallChangeMarks(IAppServices& app) {
    if (app.Owner().findChild<QObject*>(CChangeMarksCommands::kName, Qt::FindDirectChildrenOnly))
        return;
    auto* commands = new CChangeMarksCommands(app, &app.Owner());
    app.AddCommandTarget(commands);
    // The target lives as long as its application; another application's documents find
    // none once it went. The hooks the parts installed before (the language servers) are
    // told first.
    const QPointer<CChangeMarksCommands> target(commands);
    g_appHooks.documentNamed = [target, before = std::move(g_appHooks.documentNamed)](CLumDoc& doc) {
        if (before)
            before(doc);
        if (target)
            target->Follow(doc);
    };
    g_appHooks.documentClosing = [target, before = std::move(g_appHooks.documentClosing)](CLumDoc& doc) {
        if (before)
            before(doc);
        if (target)
            target->Forget(doc);
    };
}

}  // namespace lum
