// The document's file side: loading with recovery of a temporary copy, saving with a
// backup, temporary copies. Changes made by other programs: doc_disk_changes.cpp.
#include <cstdlib>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/user_interface.h"
#include "resources/strings.h"
#include "settings/app_settings.h"
#include "settings/options.h"
#include "platform/disk_file.h"
#include "text/file_reports.h"
#include "text/lum_doc.h"
#include "platform/safe_save.h"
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

}  // namespace

// --- loading ---

bool CLumDoc::OnOpenDocument(const std::string& requested) {
    const std::string path = AbsolutePath(requested);
    if (!RecoverTempCopy(path))
        return false;
    // Tried before the document is emptied, so that a file which cannot be opened at all,
    // or is plainly too large, leaves the document as it was.
    if (FileError cause = CheckTextFile(path); cause != FileError::None) {
        ReportLoadFailure(path, cause);
        return false;
    }
    DeleteContents();
    SetModifiedFlag(true);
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
    return true;
}

// A temporary copy left by an automatic save is offered before the file is read. Yes
// replaces the file safely with the copy's bytes (its permissions, owner and symbolic
// links stay); No throws the copy away. False when the copy could not be put in place;
// both files are then left as they are.
bool CLumDoc::RecoverTempCopy(const std::string& path) {
    const std::string temp = BuildTempName(path);
    if (!PathExists(temp))
        return true;
    if (ShowMessage(str::kRecoverTempCopy, MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes) {
        RemoveFile(temp);
        return true;
    }
    FileError cause = PathExists(path) ? CopyFileBytes(temp, path) : RenameFile(temp, path);
    if (cause != FileError::None) {
        ReportSaveFailure(path, cause);
        return false;
    }
    RemoveFile(temp);
    return true;
}

bool CLumDoc::LoadFile(const std::string& path) {
    std::int64_t fileSize = 0;
    FileLineEnds lineEnds;
    FileError cause;
    {
        WaitCursor wait;
        cause = ReadTextFile(path, m_buffer, fileSize, &lineEnds);
    }
    if (cause != FileError::None) {
        ReportLoadFailure(path, cause);
        return false;
    }
    // A file that vanished right after it was read still gave its text; it simply has
    // no status to compare with later.
    m_fileStatus = {};
    ReadFileStatus(path, m_fileStatus);
    const char* bytes = m_buffer.ContiguousText();
    SetEncoding(DetectEncoding(std::string_view(bytes, static_cast<std::size_t>(m_buffer.Length())),
                               ForcedEncoding(g_options.m_encoding), EncodingOfCharset(g_appSettings.m_fontCharset)));
    // Each line keeps the end it came with; new lines take the more common one.
    m_unixFile = !lineEnds.crlf;
    m_lineEnds.Assign(std::move(lineEnds.others));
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
    m_saving = true;
    SafeSave request;
    request.path = path;
    if (g_options.m_backup && path.find(".BAK") == std::string::npos)
        request.backupPath = BackupName(path);
    // Where the file has to be written in place, its text is first made safe here.
    request.safeCopyPaths = {BuildTempName(path)};
    request.lastSafeCopyPath = NewUntitledCopyName;
    std::string safeCopy;
    FileError cause;
    {
        WaitCursor wait;
        cause = SaveFileSafely(request, [&](int fd) { return WriteText(fd, m_buffer, !m_unixFile, m_lineEnds.Positions()); }, &safeCopy);
    }
    if (cause != FileError::None) {
        m_saving = false;
        ReportSaveFailure(path, cause);
        return false;
    }
    // Only now: until the file is safely written the copies may be all there is.
    if (!safeCopy.empty())
        RemoveFile(safeCopy);
    RemoveFile(BuildTempName(path));
    RemoveStateCopy();
    m_fileStatus = {};
    ReadFileStatus(path, m_fileStatus);
    SetModifiedFlag(false);
    m_saving = false;
    return true;
}

bool CLumDoc::WriteCopy(const std::string& path) {
    // Never more readable than the file it copies (an untitled text only for its user), and
    // always writable by its user, so that the next copy of a read-only file can replace it.
    const int mode = m_fileStatus.valid ? static_cast<int>((m_fileStatus.mode & 0666) | 0200) : 0600;
    auto toStateFolder = [&] {
        if (m_stateCopy.empty())
            m_stateCopy = NewUntitledCopyName();
        return m_stateCopy.empty() ? FileError::NotFound : WriteCopyFile(m_stateCopy, 0600, m_buffer, !m_unixFile, m_lineEnds.Positions());
    };
    std::string target = path;
    FileError cause = FileError::None;
    m_saving = true;
    if (!target.empty()) {
        cause = WriteCopyFile(target, mode, m_buffer, !m_unixFile, m_lineEnds.Positions());
    } else if (!m_pathName.empty()) {
        target = BuildTempName(m_pathName);
        cause = WriteCopyFile(target, mode, m_buffer, !m_unixFile, m_lineEnds.Positions());
        // A folder that takes no copy (read-only, full): the state folder keeps it, so
        // that an end from outside still leaves the text for the next start.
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
    FileError cause = ReadTextFile(copyPath, m_buffer, fileSize, &lineEnds);
    if (cause != FileError::None) {
        m_buffer.Reset();
        ReportLoadFailure(copyPath, cause);
        return false;
    }
    m_unixFile = !lineEnds.crlf;
    m_lineEnds.Assign(std::move(lineEnds.others));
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
