// The document's file side: loading with recovery of a temporary copy, saving with a
// backup, temporary copies. Changes made by other programs: doc_disk_changes.cpp.
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <span>
#include <utility>

#include "platform/disk_file.h"
#include "platform/kept_copies.h"
#include "platform/safe_save.h"
#include "platform/sibling_files.h"
#include "platform/user_interface.h"
#include "resources/strings.h"
#include "settings/app_settings.h"
#include "settings/options.h"
#include "text/file_reports.h"
#include "text/lum_doc.h"
#include "text/untitled_copies.h"

namespace lum {
namespace {

// Replaces target safely with the text, with CR LF line ends when crlf is set (the line
// feeds at others take the other end).
FileError WriteCopyFile(const std::string& target, int mode, const TextBuffer& buffer, bool crlf,
                        std::span<const TextPos> others) {
    SafeSave request;
    request.path = target;
    request.mode = mode;
    return SaveFileSafely(request, [&](int fd) { return WriteText(fd, buffer, crlf, others); });
}

// A backup file itself gets no backup: the file's own name holds ".BAK".
bool IsBackupFile(const std::string& path) {
    return path.substr(path.rfind('/') + 1).find(".BAK") != std::string::npos;
}

// The report of a failed save, and where the old bytes are when the file could not get
// them back.
void ReportFailedSave(const std::string& path, FileError cause, const SaveNotes& notes) {
    std::string text = FailureText(FileOperation::Save, cause, path);
    if (!notes.keptCopy.empty())
        text += "\n" + FormatText(str::kKeptAfterFailedSave, notes.keptCopy);
    ShowMessage(text, MessageIcon::Exclamation);
}

}  // namespace

// --- loading ---

bool CLumDoc::OnOpenDocument(const std::string& requested) {
    const std::string path = AbsolutePath(requested);
    // What stopped saves left beside the file and in the state folder goes first: a second
    // name of the old file for its backup would make the file look as if it had several.
    RemoveLeftoverSiblings(FolderOf(LinkTarget(path)));
    if (const std::string stateFolder = StateFolder(); !stateFolder.empty())
        RemoveLeftoverSiblings(stateFolder);
    if (!RecoverKeptCopies(path) || !RecoverTempCopy(path))
        return false;
    // Tried before the document is emptied, so that a file which cannot be opened at all,
    // or is plainly too large, leaves the document as it was.
    if (FileError cause = CheckTextFile(path); cause != FileError::None) {
        ReportLoadFailure(path, cause);
        return false;
    }
    DeleteContents();
    SetModifiedFlag(true);
    SetFormat(LookUpDocFormat(path));
    if (!LoadFile(path)) {
        DeleteContents();
        // An emptied text must not be offered for saving over the file.
        SetModifiedFlag(false);
        return false;
    }
    SetPathName(path);
    if (m_host)
        m_host->AddTab(*this, FileName());
    SetModifiedFlag(false);
    m_toldNoBackup = false;
    return true;
}

bool CLumDoc::OnNewNamedDocument(const std::string& requested) {
    const std::string path = AbsolutePath(requested);
    RemoveLeftoverSiblings(FolderOf(path));
    if (!RecoverTempCopy(path))
        return false;
    if (PathExists(path))
        return OnOpenDocument(path);
    OnNewDocument();
    SetPathName(path);
    SetFormat(LookUpDocFormat(path));
    m_unixFile = m_format.unixLines.value_or(m_unixFile);
    if (m_format.encoding)
        SetEncoding(*m_format.encoding);
    return true;
}

// A save written in place and stopped before it ended left the file's old bytes. Yes
// puts them back (in place, so that every name of the file has them again); No throws
// them away. A copy that the file still equals (stopped before the first byte changed) goes
// without a word. False when the copy could not be put back; the file is left as it is.
bool CLumDoc::RecoverKeptCopies(const std::string& path) {
    for (const std::string& kept : KeptCopiesOf(path, StateFolder())) {
        if (SameBytes(path, kept)) {
            DropKeptCopy(kept);
            continue;
        }
        if (ShowMessage(FormatText(str::kPutBackKeptCopy, path), MessageIcon::Question, MessageButtons::YesNo) !=
            MessageAnswer::Yes) {
            RemoveFile(kept);
            continue;
        }
        if (FileError cause = PutBackKeptCopy(path, kept); cause != FileError::None) {
            ReportSaveFailure(path, cause);
            return false;
        }
    }
    return true;
}

// A temporary copy left by an automatic save is offered before the file is read. Yes
// replaces the file safely with the copy's bytes (its permissions, owner and symbolic
// links stay; a file of several names is written in place, its old bytes kept until the
// copy's are in); No throws the copy away. False when the copy could not be put in place;
// both files are then left as they are.
bool CLumDoc::RecoverTempCopy(const std::string& path) {
    const std::string temp = BuildTempName(path);
    if (!PathExists(temp))
        return true;
    if (ShowMessage(str::kRecoverTempCopy, MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes) {
        RemoveFile(temp);
        return true;
    }
    SaveNotes notes;
    FileError cause = FileError::None;
    if (PathExists(path)) {
        SafeSave request;
        request.path = path;
        request.contentCopy = temp;
        request.spareFolder = MadeStateFolder;
        cause = SaveFileSafely(
            request, [&](int fd) { return CopyBytesInto(temp, fd); }, &notes);
    } else {
        cause = RenameFile(temp, path);
    }
    if (cause != FileError::None) {
        ReportFailedSave(path, cause, notes);
        return false;
    }
    RemoveFile(temp);
    return true;
}

bool CLumDoc::LoadFile(const std::string& path) {
    std::int64_t fileSize = 0;
    FileLineEnds lineEnds;
    FileError cause;
    const std::int32_t oldLength = m_buffer.Length();
    {
        WaitCursor wait;
        cause = ReadTextFile(path, m_buffer, fileSize, &lineEnds);
    }
    if (cause != FileError::None) {
        AnnounceWholeText(oldLength);
        ReportLoadFailure(path, cause);
        return false;
    }
    // A file that vanished right after it was read still gave its text; it simply has
    // no status to compare with later.
    m_fileStatus = {};
    ReadFileStatus(path, m_fileStatus);
    const char* bytes = m_buffer.ContiguousText();
    // The project's charset holds over the profile's choice.
    const std::optional<TextEncoding> forced =
        m_format.encoding ? m_format.encoding : ForcedEncoding(g_options.m_encoding);
    SetEncoding(DetectEncoding(std::string_view(bytes, static_cast<std::size_t>(m_buffer.Length())), forced,
                               EncodingOfCharset(g_appSettings.m_fontCharset)));
    // Each line keeps the end it came with; new lines take the more common one.
    m_unixFile = !lineEnds.crlf;
    m_lineEnds.Assign(std::move(lineEnds.others));
    TakeFormatLineEnds();
    AnnounceWholeText(oldLength);
    return true;
}

// --- saving ---

void CLumDoc::SetUnixFile(bool unixFile) {
    // Only a change drops the marks, and with them what the undo records remember.
    if (unixFile != m_unixFile || !m_lineEnds.Empty())
        m_lineEnds.Clear();
    m_unixFile = unixFile;
}

bool CLumDoc::OnSaveDocument(const std::string& requested) {
    if (requested.empty())
        return true;
    const std::string path = AbsolutePath(requested);
    if (!MayOverwriteFile(path))
        return false;
    ApplyFormatBeforeSave();
    m_saving = true;
    SafeSave request;
    request.path = path;
    if (g_options.m_backup && !IsBackupFile(path))
        request.backupPath = BackupName(path);
    // Where the file has to be written in place, its text is first made safe here, never
    // over a copy that someone else left.
    const std::string temp = BuildTempName(path);
    if (MayWriteTempCopy(temp))
        request.safeCopyPaths = {temp};
    request.lastSafeCopyPath = NewUntitledCopyName;
    request.spareFolder = MadeStateFolder;
    SaveNotes notes;
    FileError cause;
    {
        WaitCursor wait;
        cause = SaveFileSafely(
            request, [&](int fd) { return WriteText(fd, m_buffer, !m_unixFile, m_lineEnds.Positions()); }, &notes);
    }
    if (cause != FileError::None) {
        m_saving = false;
        KeepOrDropSafeCopy(path, notes.safeCopyWritten);
        ReportFailedSave(path, cause, notes);
        return false;
    }
    // Only now: until the file is safely written the copies may be all there is.
    if (!notes.safeCopyWritten.empty())
        RemoveFile(notes.safeCopyWritten);
    if (m_tempCopy == temp)
        RemoveTempCopy();
    RemoveStateCopy();
    // Said in a message once, then on the status bar at every save.
    if (notes.backupFailure != FileError::None) {
        const std::string text = NoBackupText(path, notes.backupFailure);
        if (!m_toldNoBackup)
            ShowMessage(text, MessageIcon::Information);
        else
            Ui().ShowStatus(text);
        m_toldNoBackup = true;
    }
    m_fileStatus = {};
    ReadFileStatus(path, m_fileStatus);
    SetModifiedFlag(false);
    m_changed.Clear();
    m_saving = false;
    return true;
}

bool CLumDoc::MayWriteTempCopy(const std::string& temp) const { return temp == m_tempCopy || !PathExists(temp); }

// The safe copy of a failed save holds the document's text: it stays as the document's own
// temporary copy when it is one of this document's names, and goes otherwise.
void CLumDoc::KeepOrDropSafeCopy(const std::string& path, const std::string& safeCopy) {
    if (safeCopy.empty())
        return;
    if (path != m_pathName) {
        RemoveFile(safeCopy);
    } else if (safeCopy == BuildTempName(path)) {
        m_tempCopy = safeCopy;
    } else {
        RemoveStateCopy();
        m_stateCopy = safeCopy;
    }
}

bool CLumDoc::WriteCopy(const std::string& path) {
    // Never more readable than the file it copies (an untitled text only for its user), and
    // always writable by its user, so that the next copy of a read-only file can replace it.
    const int mode = m_fileStatus.valid ? static_cast<int>((m_fileStatus.mode & 0666) | 0200) : 0600;
    auto toStateFolder = [&] {
        if (m_stateCopy.empty())
            m_stateCopy = NewUntitledCopyName();
        return m_stateCopy.empty() ? FileError::NotFound
                                   : WriteCopyFile(m_stateCopy, 0600, m_buffer, !m_unixFile, m_lineEnds.Positions());
    };
    std::string target = path;
    FileError cause = FileError::None;
    m_saving = true;
    if (!target.empty()) {
        cause = WriteCopyFile(target, mode, m_buffer, !m_unixFile, m_lineEnds.Positions());
    } else if (!m_pathName.empty()) {
        target = BuildTempName(m_pathName);
        cause = MayWriteTempCopy(target) ? WriteCopyFile(target, mode, m_buffer, !m_unixFile, m_lineEnds.Positions())
                                         : FileError::AccessDenied;
        if (cause == FileError::None)
            m_tempCopy = target;
        // A folder that takes no copy (read-only, full), or a copy there that this
        // document never asked about: the state folder keeps it, so that an end from
        // outside still leaves the text for the next start.
        if (cause != FileError::None && toStateFolder() == FileError::None)
            cause = FileError::None;
    } else {
        cause = toStateFolder();
        target = m_stateCopy;
    }
    m_saving = false;
    if (cause != FileError::None && !target.empty())
        ReportSaveFailure(target, cause);
    return cause == FileError::None;
}

bool CLumDoc::RecoverUntitledCopy(const std::string& copyPath) {
    std::int64_t fileSize = 0;
    FileLineEnds lineEnds;
    const std::int32_t oldLength = m_buffer.Length();
    FileError cause = ReadTextFile(copyPath, m_buffer, fileSize, &lineEnds);
    if (cause != FileError::None) {
        m_buffer.Reset();
        AnnounceWholeText(oldLength);
        ReportLoadFailure(copyPath, cause);
        return false;
    }
    m_unixFile = !lineEnds.crlf;
    m_lineEnds.Assign(std::move(lineEnds.others));
    AnnounceWholeText(oldLength);
    RemoveStateCopy();
    // The copy becomes this program's, so that no other start takes it for an orphan.
    m_stateCopy = NewUntitledCopyName();
    if (m_stateCopy.empty() || RenameFile(copyPath, m_stateCopy) != FileError::None)
        m_stateCopy = copyPath;
    SetModifiedFlag(true);
    NotifyViews(kHintEmptied);
    return true;
}

}  // namespace lum
