/*
 * Keeps the open documents, each paired with its command target, and takes them through opening,
 * saving, closing and changes on disk. Files are looked up by the normalized path of
 * DocumentPathKey, so opening one again finds the document already there. Windows are reached
 * through the main frame; without one, documents exist but have no windows. News about a document
 * goes to the disk watch and to the hooks in g_appHooks, any of which may be unset. Questions to
 * the user can let documents close meanwhile, so loops that ask run over a copy of the list.
 */
#include "app/doc_manager.h"

#include <algorithm>
#include <filesystem>

#include "app/disk_watch.h"
#include "app/doc_commands.h"
#include "app/lum_frame.h"
#include "app/main_frame.h"
#include "platform/disk_file.h"
#include "platform/user_interface.h"
#include "resources/strings.h"
#include "services/app_hooks.h"
#include "text/untitled_copies.h"
#include "view/doc_views.h"
#include "view/lum_view.h"

namespace lum {
// Gives a path the one form FindDocument compares: in "/home/u", "x/../b.txt" becomes
// "/home/u/b.txt". Links are not resolved. An empty path stays empty, as an untitled document has
// it, and if no absolute path can be formed the given one is normalized instead.
std::string DocumentPathKey(const std::string& path) {
    if (path.empty())
        return path;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

CDocManager::CDocManager() : m_diskWatch(std::make_unique<DocumentWatch>(*this)) { m_places.Load(); }

// Documents still open when the application ends let go of whatever follows them.
CDocManager::~CDocManager() {
    if (g_appHooks.documentClosing)
        for (const Entry& entry : m_entries)
            g_appHooks.documentClosing(*entry.doc);
}

CDocManager::Entry& CDocManager::Adopt(std::unique_ptr<CLumDoc> doc) {
    Entry entry;
    // Made before the move, which leaves doc null. The reference it keeps stays good, because only
    // the pointer moves and not the document.
    entry.commands = std::make_unique<DocCommands>(*doc, *this);
    entry.doc = std::move(doc);
    m_entries.push_back(std::move(entry));
    return m_entries.back();
}

CLumDoc* CDocManager::NewDocument() {
    auto doc = std::make_unique<CLumDoc>(this);
    // A document that fails to start is not yet in the list, so the unique_ptr disposes of it and
    // nothing has to be undone.
    if (!doc->OnNewDocument())
        return nullptr;
    CLumDoc* result = Adopt(std::move(doc)).doc.get();
    CreateFrame(*result);
    return result;
}

CLumDoc* CDocManager::NewNamedDocument(const std::string& path) {
    const std::string key = DocumentPathKey(path);
    // The file already has a document: OpenDocumentFile finds it too and just brings its window
    // forward.
    if (CLumDoc* open = FindDocument(key))
        return OpenDocumentFile(open->PathName());
    auto doc = std::make_unique<CLumDoc>(this);
    if (!doc->OnNewNamedDocument(key))
        return nullptr;
    RenameTab(*doc);
    CLumDoc* result = Adopt(std::move(doc)).doc.get();
    CreateFrame(*result);
    return result;
}

CLumDoc* CDocManager::OpenDocumentFile(const std::string& path) {
    const std::string key = DocumentPathKey(path);
    // An open file is not read a second time; its first window is activated and the same document
    // returned.
    if (CLumDoc* open = FindDocument(key)) {
        std::vector<CLumFrame*> frames = FramesOf(open);
        if (!frames.empty() && m_mainFrame)
            m_mainFrame->ActivateFrame(frames.front());
        return open;
    }
    auto doc = std::make_unique<CLumDoc>(this);
    if (!doc->OnOpenDocument(key))
        return nullptr;
    CLumDoc* result = Adopt(std::move(doc)).doc.get();
    if (CLumFrame* frame = CreateFrame(*result))
        GoToRememberedPlace(*frame);
    return result;
}

void CDocManager::GoToRememberedPlace(CLumFrame& frame) {
    const std::optional<ViewPlace> place = m_places.Find(frame.GetDocument().PathName());
    if (!place)
        return;
    // Every view of the new window starts at the remembered place.
    for (CLumView* view : frame.Views())
        view->GoToPlace(*place);
}

// Reads the place from the first window's active view, or from its first view when none is active.
// It therefore has to run while the document still has its windows.
void CDocManager::RememberPlace(const CLumDoc& doc) {
    const std::vector<CLumFrame*> frames = FramesOf(&doc);
    if (frames.empty() || doc.PathName().empty())
        return;
    const CLumView* view = frames.front()->ActiveView();
    if (!view && !frames.front()->Views().empty())
        view = frames.front()->Views().front();
    // A store that cannot be written costs only the place; nothing of the text is lost.
    if (view)
        m_places.Remember(doc.PathName(), view->Place());
}

CLumDoc* CDocManager::FindDocument(const std::string& path) const {
    // Untitled documents all have an empty name, so an empty path would match whichever came
    // first.
    if (path.empty())
        return nullptr;
    for (const Entry& entry : m_entries) {
        // Compares the text exactly; callers pass a path already in the form of DocumentPathKey.
        if (entry.doc->PathName() == path)
            return entry.doc.get();
    }
    return nullptr;
}

std::vector<CLumDoc*> CDocManager::Documents() const {
    std::vector<CLumDoc*> docs;
    for (const Entry& entry : m_entries)
        docs.push_back(entry.doc.get());
    return docs;
}

ICommandTarget* CDocManager::CommandsOf(CLumDoc* doc) const {
    for (const Entry& entry : m_entries) {
        if (entry.doc.get() == doc)
            return entry.commands.get();
    }
    return nullptr;
}

CLumFrame* CDocManager::CreateFrame(CLumDoc& doc) {
    if (!m_mainFrame)
        return nullptr;
    auto* frame = new CLumFrame(doc, *this, m_mainFrame->Router());
    m_mainFrame->AddDocumentWindow(frame);
    return frame;
}

// Returns a list of its own, so callers can remove windows while going through it.
std::vector<CLumFrame*> CDocManager::FramesOf(const CLumDoc* doc) const {
    std::vector<CLumFrame*> frames;
    if (!m_mainFrame)
        return frames;
    for (CLumFrame* frame : m_mainFrame->Frames()) {
        if (&frame->GetDocument() == doc)
            frames.push_back(frame);
    }
    return frames;
}

void CDocManager::CloseFrame(CLumFrame* frame) {
    CLumDoc& doc = frame->GetDocument();
    // While another window shows the document, this one goes without a question, as nothing is
    // lost. The last window closes the document itself, and only if SaveModified agrees.
    if (FramesOf(&doc).size() > 1) {
        m_mainFrame->RemoveDocumentWindow(frame);
        if (m_mainFrame)
            m_mainFrame->OnDocumentsChanged();
        return;
    }
    if (doc.SaveModified())
        CloseDocument(&doc);
}

// The order matters: the place is read while the views exist, the windows go before the document
// they refer to, and the main window hears of it once the list no longer holds the document. A
// document not in the list is left alone.
void CDocManager::CloseDocument(CLumDoc* doc) {
    auto it = std::ranges::find_if(m_entries, [doc](const Entry& e) { return e.doc.get() == doc; });
    if (it == m_entries.end())
        return;
    RememberPlace(*doc);
    for (CLumFrame* frame : FramesOf(doc))
        m_mainFrame->RemoveDocumentWindow(frame);
    doc->OnCloseDocument();
    // Destroys the document and its command target; doc must not be used from here on.
    m_entries.erase(it);
    if (m_mainFrame)
        m_mainFrame->OnDocumentsChanged();
}

bool CDocManager::CloseDocumentAsking(CLumDoc* doc) {
    // A false answer leaves the document open and tells the caller that the close did not happen.
    if (!doc->SaveModified())
        return false;
    CloseDocument(doc);
    return true;
}

// The questions below run message loops of their own, in which a document may close; each
// document is looked up again before it is touched.
bool CDocManager::Contains(const CLumDoc* doc) const {
    return std::ranges::any_of(m_entries, [doc](const Entry& e) { return e.doc.get() == doc; });
}

void CDocManager::CloseAllDocuments(bool ask) {
    for (CLumDoc* doc : Documents()) {
        // Looked up twice, because the document may have gone during an earlier question or during
        // its own. A refusal keeps that document open and the loop goes on to the next.
        if (Contains(doc) && (!ask || doc->SaveModified()) && Contains(doc))
            CloseDocument(doc);
    }
}

bool CDocManager::SaveAllModified() {
    for (CLumDoc* doc : Documents()) {
        // Unlike CloseAllDocuments, the first refusal ends the round; documents are saved but not
        // closed here.
        if (Contains(doc) && !doc->SaveModified())
            return false;
    }
    return true;
}

// Failures are reported per document by the save itself; the others are still saved.
void CDocManager::SaveAll() {
    for (CLumDoc* doc : Documents()) {
        // Untitled documents are passed over, as they have no path to save to.
        if (doc->IsModified() && !doc->PathName().empty())
            doc->OnSaveDocument(doc->PathName());
    }
}

void CDocManager::WriteTemporaryCopies() {
    for (CLumDoc* doc : Documents()) {
        if (doc->IsModified())
            doc->WriteCopy();
    }
}

void CDocManager::RecoverUntitledCopies() {
    for (const std::string& copy : OrphanedUntitledCopies()) {
        if (ShowMessage(str::kRecoverUntitledCopy, MessageIcon::Question, MessageButtons::YesNo) !=
            MessageAnswer::Yes) {
            // Declining deletes the copy, so the next start does not ask about it again.
            RemoveFile(copy);
            continue;
        }
        // The text is loaded into a fresh untitled document, which is closed again if the load
        // fails, so that no empty window is left behind.
        CLumDoc* doc = NewDocument();
        // A copy that cannot be read stays on disk for the next start; the load said why.
        if (doc && !doc->RecoverUntitledCopy(copy))
            CloseDocument(doc);
    }
}

void CDocManager::CheckChangedOnDisk() {
    // A question raised by a check runs the event loop, from which another check could start;
    // m_checking keeps the two from nesting.
    if (m_checking)
        return;
    m_checking = true;
    for (CLumDoc* doc : Documents()) {
        if (Contains(doc))
            doc->CheckChangedOnDisk();
    }
    m_checking = false;
}

bool CDocManager::NoticeChangeOnDisk(CLumDoc* doc) {
    // False makes DocumentWatch keep the path pending and try again after kRetryMs, so the change
    // is not lost.
    if (m_checking)
        return false;
    m_checking = true;
    doc->NoticeChangeOnDisk();
    m_checking = false;
    return true;
}

void CDocManager::AddTab(CLumDoc& doc, const std::string& name) {
    m_diskWatch->Follow(doc);
    if (g_appHooks.addTab)
        g_appHooks.addTab(doc, name);
    TellNamed(doc);
}

void CDocManager::RenameTab(CLumDoc& doc) {
    // Follow drops the watch on the old name and sets one on the new; with an unchanged name it
    // does nothing.
    m_diskWatch->Follow(doc);
    if (g_appHooks.renameTab)
        g_appHooks.renameTab(doc);
    TellNamed(doc);
}

void CDocManager::RemoveTab(CLumDoc& doc) {
    // The watch keeps documents by address, so it has to let go before the document is destroyed.
    m_diskWatch->Forget(doc);
    if (g_appHooks.removeTab)
        g_appHooks.removeTab(doc);
    if (g_appHooks.documentClosing)
        g_appHooks.documentClosing(doc);
}

void CDocManager::ModifiedChanged(CLumDoc& doc) {
    if (g_appHooks.tabModified)
        g_appHooks.tabModified(doc);
    if (g_appHooks.fileModified)
        g_appHooks.fileModified(doc);
}

void CDocManager::Saved(CLumDoc& doc) {
    if (g_appHooks.documentSaved)
        g_appHooks.documentSaved(doc);
}

void CDocManager::TellNamed(CLumDoc& doc) {
    // Untitled documents are not announced; they are once they get a name.
    if (g_appHooks.documentNamed && !doc.PathName().empty())
        g_appHooks.documentNamed(doc);
}

void CDocManager::UpdateAllViews(CLumDoc& doc, int hint) {
    DocViews::UpdateAllViews(doc, nullptr, hint, nullptr);
    // The same bytes read as other characters are another text to a language server.
    if (hint == kHintEncoding)
        TellNamed(doc);
}

// Goes straight to the view and past the router, so the command's enabled state is not checked.
// Without a view nothing happens.
void CDocManager::SendToFirstView(CLumDoc& doc, int command) {
    const std::vector<CLumView*>& views = DocViews::ViewsOf(&doc);
    if (!views.empty())
        views.front()->OnCommand(command);
}

}  // namespace lum
