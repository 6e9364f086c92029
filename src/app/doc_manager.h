#pragma once
// The open documents: each CLumDoc with its command target and its windows. It makes
// documents for File New and File Open (a file that is open already is only activated),
// closes them with or without the question about saving, and acts on all of them for Save
// all, the temporary copies and the check for files changed on disk, and it watches their
// files (DocumentWatch). Documents reach their views and tabs through it (IDocumentHost).

#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "text/lum_doc.h"
#include "text/recent_places.h"

namespace lum {

class DocumentWatch;
class DocCommands;
class CLumFrame;
class CMainFrame;
class ICommandTarget;

class CDocManager final : public QObject, public IDocumentHost {
    Q_OBJECT

public:
    CDocManager();
    ~CDocManager() override;

    void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }

    // File New: an empty document in a new window.
    CLumDoc* NewDocument();
    // A new, empty document that already bears path as its name, for a file to be made:
    // its first Save writes path without asking.
    CLumDoc* NewNamedDocument(const std::string& path);
    // The document of path in a new window, or the open document of that path activated.
    // nullptr when the file could not be loaded (the document reported why).
    CLumDoc* OpenDocumentFile(const std::string& path);
    CLumDoc* FindDocument(const std::string& path) const;
    std::vector<CLumDoc*> Documents() const;
    ICommandTarget* CommandsOf(CLumDoc* doc) const;

    // A further window on doc (New Window), made active.
    CLumFrame* CreateFrame(CLumDoc& doc);
    std::vector<CLumFrame*> FramesOf(const CLumDoc* doc) const;
    // The user closes one window; the last window of a document asks about saving it.
    void CloseFrame(CLumFrame* frame);
    // Closes doc and its windows without a question.
    void CloseDocument(CLumDoc* doc);
    // The File Close command: asks about saving, then closes.
    bool CloseDocumentAsking(CLumDoc* doc);
    // Close all: every document in turn is asked about; Cancel keeps that one open and
    // goes on with the next. Without ask every document closes unsaved.
    void CloseAllDocuments(bool ask = false);
    // Before the program ends: asks about every modified document; false at a Cancel.
    bool SaveAllModified();
    // Save all: every modified document that has a path, under that path.
    void SaveAll();
    // The automatic copies: a temporary copy of every modified document.
    void WriteTemporaryCopies();
    // The copies of untitled documents that a program which ended abnormally left: each is
    // offered, Yes makes it an untitled document again, No deletes it.
    void RecoverUntitledCopies();
    void CheckChangedOnDisk();
    // A watched file changed: its document hears of it, unless questions about files are up
    // already; false then, and the watch comes back later.
    bool NoticeChangeOnDisk(CLumDoc* doc);
    const DocumentWatch& DiskWatch() const { return *m_diskWatch; }

    // IDocumentHost. A document names its tab whenever its name changes, so the tab calls
    // also move the watch of its file.
    void AddTab(CLumDoc& doc, const std::string& name) override;
    void RenameTab(CLumDoc& doc) override;
    void RemoveTab(CLumDoc& doc) override;
    void UpdateAllViews(CLumDoc& doc, int hint) override;
    void SendToFirstView(CLumDoc& doc, int command) override;
    void ModifiedChanged(CLumDoc& doc) override;
    void Saved(CLumDoc& doc) override;

private:
    struct Entry {
        std::unique_ptr<CLumDoc> doc;
        std::unique_ptr<DocCommands> commands;
    };

    Entry& Adopt(std::unique_ptr<CLumDoc> doc);
    bool Contains(const CLumDoc* doc) const;
    // Tells the parts that keep something per file that doc has its file's name.
    static void TellNamed(CLumDoc& doc);
    // A file opened again comes back where it was when it was last closed.
    void GoToRememberedPlace(CLumFrame& frame);
    void RememberPlace(const CLumDoc& doc);

    CMainFrame* m_mainFrame = nullptr;
    std::vector<Entry> m_entries;
    std::unique_ptr<DocumentWatch> m_diskWatch;
    bool m_checking = false;  // the changed-on-disk questions are up
    RecentPlaces m_places{RecentPlaces::DefaultPath()};
};

// The absolute, normalised form of path, by which open documents are found.
std::string DocumentPathKey(const std::string& path);

}  // namespace lum
