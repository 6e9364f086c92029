#pragma once
// The document: one open file's text, its undo stacks, its name and its state on disk.
// The GUI reaches the document's tabs and views through IDocumentHost; the core reaches
// the person at the keyboard through the user interface of platform/user_interface.h.
// Every change of the text is announced to the watchers registered with the document
// (text/text_change.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/changed_spans.h"
#include "text/doc_format.h"
#include "text/file_status.h"
#include "text/gutter_marks.h"
#include "text/line_end_map.h"
#include "text/text_buffer.h"
#include "text/text_change.h"
#include "text/text_encoding.h"
#include "text/undo_record.h"

namespace lum {

class CLumDoc;

// Update hints sent to all views of a document.
enum UpdateHint : int {
    kHintSavedAs = 0,    // saved under a new name
    kHintEmptied = 1,    // text emptied or loaded
    kHintReloaded = 2,   // reloaded from disk
    kHintEncoding = 3,   // the same bytes read in another encoding
    kHintReloading = 4,  // about to reload from disk: the text is still the old one
};

// What a document needs from the windows that show it. Every call may be ignored.
class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;
    virtual void AddTab(CLumDoc& doc, const std::string& name) = 0;
    virtual void RenameTab(CLumDoc& doc) = 0;
    virtual void RemoveTab(CLumDoc& doc) = 0;
    virtual void UpdateAllViews(CLumDoc& doc, int hint) = 0;
    virtual void SendToFirstView(CLumDoc& doc, int command) = 0;
    // The document became modified, or unmodified again (saved, loaded, or undone back to
    // the text last loaded or saved).
    virtual void ModifiedChanged(CLumDoc& doc) = 0;
    // The document was written to its file by a save command.
    virtual void Saved(CLumDoc& doc) { (void)doc; }
};

class CLumDoc {
public:
    explicit CLumDoc(IDocumentHost* host = nullptr);
    ~CLumDoc();
    CLumDoc(const CLumDoc&) = delete;
    CLumDoc& operator=(const CLumDoc&) = delete;

    void SetHost(IDocumentHost* host) { m_host = host; }

    TextBuffer& Buffer() { return m_buffer; }
    const TextBuffer& Buffer() const { return m_buffer; }

    // --- the watchers of the text; each hears every change once, in the order they came ---
    void AddWatcher(ITextWatcher& watcher);
    void RemoveWatcher(ITextWatcher& watcher);
    // The marks other features put beside the lines in the views' gutters.
    GutterMarks& Marks() { return m_marks; }
    const GutterMarks& Marks() const { return m_marks; }

    // --- names and state ---
    const std::string& PathName() const { return m_pathName; }
    const std::string& Title() const { return m_title; }
    void SetPathName(const std::string& path);  // also sets the title to the full path
    // The path's last component, as the document tabs show it.
    std::string FileName() const;
    void SetTitle(const std::string& title) { m_title = title; }
    // Modified: the text is not the one last loaded or saved. Undo and redo that lead
    // back to that text make the document unmodified again.
    bool IsModified() const { return m_modified; }
    // How the bytes read: set on load and for a new document; the bytes never change by it.
    TextEncoding Encoding() const { return m_encoding; }
    void SetEncoding(TextEncoding encoding);
    // Reads the same bytes in another encoding and tells the views.
    void ReinterpretAs(TextEncoding encoding);
    // Cleared: the present text is the one on disk. Set: it is not, and no undo or redo
    // leads back to the text on disk any more.
    void SetModifiedFlag(bool modified = true);

    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Saved with line feeds only (otherwise CR LF), but for the lines of the other kind a
    // file of both kinds brought (LineEndMarks()). Setting it gives every line that end.
    bool IsUnixFile() const { return m_unixFile; }
    void SetUnixFile(bool unixFile);
    LineEnds LineEndKind() const {
        return !m_lineEnds.Empty() ? LineEnds::Mixed : m_unixFile ? LineEnds::Lf : LineEnds::CrLf;
    }
    const LineEndMap& LineEndMarks() const { return m_lineEnds; }
    // The layout and writing rules its project's ".editorconfig" files give this document
    // (empty for an untitled one); taken when it is opened, made or saved under a new name.
    const DocFormat& Format() const { return m_format; }
    void SetFormat(DocFormat format);
    int TabLength() const { return m_buffer.TabLength(); }
    bool UseBlanks() const;
    // The columns the Tab key indents by when it inserts blanks.
    int IndentSize() const { return m_format.indentSize > 0 ? m_format.indentSize : TabLength(); }
    // What changed since the text was loaded or last saved.
    const ChangedSpans& ChangedSinceSave() const { return m_changed; }
    // True while a save or a temporary copy is being written.
    bool IsSaving() const { return m_saving; }
    const FileStatus& DiskStatus() const { return m_fileStatus; }
    // The value the last undo, redo, search or line request left for the views: the
    // length change of an undo, the length of a match, the line to go to.
    std::int32_t HintValue() const { return m_hintValue; }
    void SetHintValue(std::int32_t value) { m_hintValue = value; }

    // --- loading and saving ---
    bool OnNewDocument();
    // Loads path (made absolute) and, on success, takes it as the path name.
    bool OnOpenDocument(const std::string& path);
    // An empty document named path, whose file does not exist yet. A temporary copy left
    // under that name is offered first, as for an existing file: answered Yes, the copy
    // becomes the file and is loaded.
    bool OnNewNamedDocument(const std::string& path);
    bool OnSaveDocument(const std::string& path);
    void DeleteContents();
    void OnCloseDocument();
    // Writes path, or with no path the document's temporary copy: beside its file, or in
    // the state folder for an untitled document. True when the copy was written.
    bool WriteCopy(const std::string& path = {});
    // Makes this (new) document the untitled document whose copy is copyPath: its text,
    // modified, with copyPath as its temporary copy from now on.
    bool RecoverUntitledCopy(const std::string& copyPath);
    // The temporary copy in the state folder, empty when there is none.
    const std::string& StateCopyPath() const { return m_stateCopy; }
    // At activation: a file another program changed is offered for reloading, again at
    // every activation until the document is saved or reloaded.
    void CheckChangedOnDisk();
    // A watcher saw the file change: an unmodified document offers the reload at once; a
    // modified one, or a file that is gone, only says so (its save asks). Each version of
    // the file is brought up once.
    void NoticeChangeOnDisk();
    // Asks the first view, by cmd::kGotoRequestedLine, to go to line (left in HintValue()).
    void RequestLine(std::int32_t line);

    // --- the Save and Save As commands; names are asked through FileChooser() ---
    bool OnFileSave();
    bool OnFileSaveAs();
    // Saves under the path name, or asks for a name when there is none or the file may
    // not be written.
    bool DoFileSave();
    // Saves under path, or under a name asked for when path is empty; with replace the
    // document takes the new name.
    bool DoSave(const std::string& path, bool replace = true);
    // Before closing: asks "Save Changes to ...?" for a modified document. False means
    // the document must stay open (Cancel, or the save failed).
    bool SaveModified();

    static bool IsCSourceFile(const std::string& path);
    static std::string BuildTempName(const std::string& path);
    static std::string BackupName(const std::string& path);

    // --- edit primitives; each leaves one undo record (two for an indented line break) ---
    std::int32_t InsertChar(TextPos p, unsigned char ch, std::int32_t line);
    std::int32_t OverwriteChar(TextPos p, unsigned char ch, std::int32_t line);
    std::int32_t DeleteChar(TextPos p, std::int32_t line);
    std::int32_t DeleteLine(TextPos p, std::int32_t line);
    std::int32_t DeleteRange(TextPos p, std::int32_t length, std::int32_t line, TextPos caret);
    std::int32_t InsertBlock(TextPos p, std::string_view block, std::int32_t line);
    std::int32_t InsertString(TextPos p, std::string_view text, std::int32_t line);
    std::int32_t InsertFileAt(TextPos p, const std::string& path, std::int32_t line);
    // Inserts bytes exactly as given (no CR or zero byte is dropped), for replacements
    // built from the document's own text.
    std::int32_t InsertVerbatim(TextPos p, std::string_view bytes, std::int32_t line);
    std::int32_t IndentLines(TextPos p, TextPos end, std::int32_t line, const char* chars = nullptr);
    std::int32_t UnindentLines(TextPos p, TextPos end, std::int32_t line);

    // --- undo and redo; each replays one undo step (see UndoStep below) ---
    TextPos Undo(std::int32_t& line);
    TextPos Redo(std::int32_t& line);
    TextPos LastEditPosition(std::int32_t& line) const;
    bool CanUndo() const { return !m_undoStack.Empty(); }
    bool CanRedo() const { return !m_redoStack.Empty(); }
    const UndoStack& UndoRecords() const { return m_undoStack; }
    const UndoStack& RedoRecords() const { return m_redoStack; }
    // Forgets every undo and redo record; the text stays as it is.
    void ClearUndoHistory();

private:
    friend class UndoStep;
    void BeginUndoStep();
    void EndUndoStep();
    // A new state of the text, which no undo step leads to yet.
    std::uint64_t NewTextState() { return ++m_lastTextState; }
    // Set by every primitive; the state of the text says which text it is. A replay
    // tells the host once, when it knows where it led.
    void MarkChanged() {
        if (m_undoing || m_redoing)
            m_modified = true;
        else
            TellModified(true);
    }
    // Sets the flag and tells the host when it changed.
    void TellModified(bool modified);

    // The one place every change of the text is told from; undo and redo are named by
    // the replay under way. A change of nothing is not told.
    void Announce(TextChange change);
    void AnnounceWholeText(std::int32_t oldLength);
    void NotifyViews(int hint);
    bool RecoverTempCopy(const std::string& path);
    bool RecoverKeptCopies(const std::string& path);
    // The temporary copy beside a file may be written by this document: its own, or none.
    bool MayWriteTempCopy(const std::string& temp) const;
    void RemoveTempCopy();
    // What becomes of the safe copy a failed save made of the text.
    void KeepOrDropSafeCopy(const std::string& path, const std::string& safeCopy);
    bool LoadFile(const std::string& path);
    const FileStatus& KnownStatus() const;
    bool DiskVersionChanged(FileStatus& now) const;
    void AskToReload();
    void ReloadFromDisk();
    bool MayOverwriteFile(const std::string& path);
    void RemoveStateCopy();
    void AfterSaveCommand(bool saved, bool renamed);
    // The project's line end for a loaded file: a file of one kind takes it from the next
    // save on, a file of both kinds keeps each line's end and its new lines take it.
    void TakeFormatLineEnds();
    // What the project asks of a save: trailing blanks of the changed lines go, a final
    // line feed comes; one undo step.
    void ApplyFormatBeforeSave();

    // Whether a record about to be pushed lies inside the present text.
    bool RecordFitsText(const UndoRecord& record) const;
    void PushRecord(UndoRecord record);
    TextPos Replay(UndoStack& from, std::int32_t& line);
    void ApplyInverse(UndoRecord& record, std::int32_t& line);
    std::int32_t IndentCountedLines(TextPos start, std::int32_t lines, std::int32_t line, std::string_view chars);
    std::int32_t UnindentCountedLines(TextPos start, std::int32_t lines, std::int32_t line);
    std::int32_t LinesStartingIn(TextPos start, TextPos end) const;
    std::int32_t InsertRecorded(TextPos p, std::string_view bytes, std::int32_t line, bool dropCr);
    void ReplaceByte(TextPos p, unsigned char ch, std::int32_t line);

    IDocumentHost* m_host;
    TextBuffer m_buffer;
    GutterMarks m_marks;
    std::string m_pathName;
    std::string m_title;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_unixFile = false;
    LineEndMap m_lineEnds;
    DocFormat m_format;
    ChangedSpans m_changed;
    bool m_saving = false;
    // What the file was as last loaded or saved, and the version of it last brought up.
    FileStatus m_fileStatus;
    std::optional<FileStatus> m_noticedStatus;
    std::int32_t m_hintValue = 0;
    UndoStack m_undoStack;
    UndoStack m_redoStack;
    bool m_undoing = false;
    bool m_redoing = false;
    // The open UndoStep scopes, and whether the step they make has its first record.
    int m_stepDepth = 0;
    bool m_stepStarted = false;
    // The state of the present text, and that of the text on disk (none when no undo or
    // redo can lead back to it).
    static constexpr std::uint64_t kNoTextState = 0;
    std::uint64_t m_lastTextState = 1;
    std::uint64_t m_textState = 1;
    std::uint64_t m_savedTextState = 1;
    std::string m_stateCopy;
    // The temporary copy beside the file that this document wrote; the only one it
    // replaces or removes (a copy it never asked about belongs to someone else).
    std::string m_tempCopy;
    // A save without the backup asked for was told in a message already.
    bool m_toldNoBackup = false;
    // Registered watchers; a slot is emptied when its watcher leaves during an
    // announcement and the list is compacted once the announcement is over.
    std::vector<ITextWatcher*> m_watchers;
    int m_announcing = 0;
    // A byte per character, as the buffer starts; loading and OnNewDocument choose.
    TextEncoding m_encoding = TextEncoding::Ansi;
};

// While it lives, every change of the document's text is one undo step: one Undo takes it
// all back, one Redo makes it again, and it counts once among the steps the stacks keep.
// Scopes nest; the outermost one makes the step. A command that changes the text in
// several places opens one: `UndoStep step(doc);`.
class UndoStep {
public:
    explicit UndoStep(CLumDoc& doc) : m_doc(doc) { m_doc.BeginUndoStep(); }
    ~UndoStep() { m_doc.EndUndoStep(); }
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

private:
    CLumDoc& m_doc;
};

}  // namespace lum
