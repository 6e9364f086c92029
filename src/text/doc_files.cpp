// The document's file side: loading with recovery of a temporary copy, saving with a
// backup, temporary copies, and the check for changes made by other programs.
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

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

bool ReadFileStatus(const std::string& path, FileStatus& status) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    status.valid = true;
    status.mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    status.size = static_cast<std::int64_t>(st.st_size);
    status.mode = static_cast<std::uint32_t>(st.st_mode);
    status.fullName = path;
    return true;
}

// Replaces target safely with the text, with CR LF line ends when crlf is set.
FileError WriteCopyFile(const std::string& target, int mode, const TextBuffer& buffer, bool crlf) {
    SafeSave request;
    request.path = target;
    request.mode = mode;
    return SaveFileSafely(request, [&](int fd) { return WriteText(fd, buffer, crlf); });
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
    FileError cause;
    const std::int32_t oldLength = m_buffer.Length();
    {
        WaitCursor wait;
        cause = ReadTextFile(path, m_buffer, fileSize);
    }
    AnnounceWholeText(oldLength);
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
    // Nothing converted, nothing cut: line feeds only.
    m_unixFile = fileSize == m_buffer.Length();
    return true;
}

// --- saving ---

bool CLumDoc::OnSaveDocument(const std::string& requested) {
    if (requested.empty())
        return true;
    const std::string path = AbsolutePath(requested);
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
        cause = SaveFileSafely(request, [&](int fd) { return WriteText(fd, m_buffer, !m_unixFile); }, &safeCopy);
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
        return m_stateCopy.empty() ? FileError::NotFound : WriteCopyFile(m_stateCopy, 0600, m_buffer, !m_unixFile);
    };
    std::string target = path;
    FileError cause = FileError::None;
    m_saving = true;
    if (!target.empty()) {
        cause = WriteCopyFile(target, mode, m_buffer, !m_unixFile);
    } else if (!m_pathName.empty()) {
        target = BuildTempName(m_pathName);
        cause = WriteCopyFile(target, mode, m_buffer, !m_unixFile);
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
    const std::int32_t oldLength = m_buffer.Length();
    FileError cause = ReadTextFile(copyPath, m_buffer, fileSize);
    AnnounceWholeText(oldLength);
    if (cause != FileError::None) {
        const std::int32_t readLength = m_buffer.Length();
        m_buffer.Reset();
        AnnounceWholeText(readLength);
        ReportLoadFailure(copyPath, cause);
        return false;
    }
    m_unixFile = fileSize == m_buffer.Length();
    RemoveStateCopy();
    // The copy becomes this program's, so that no other start takes it for an orphan.
    m_stateCopy = NewUntitledCopyName();
    if (m_stateCopy.empty() || RenameFile(copyPath, m_stateCopy) != FileError::None)
        m_stateCopy = copyPath;
    SetModifiedFlag(true);
    NotifyViews(kHintEmptied);
    return true;
}

// --- changes made by other programs ---

void CLumDoc::CheckChangedOnDisk() {
    if (m_pathName.empty() || m_saving || !m_fileStatus.valid)
        return;
    FileStatus now;
    if (!ReadFileStatus(m_pathName, now) || std::llabs(now.mtime - m_fileStatus.mtime) <= 1)
        return;
    std::string question = m_pathName + " " + str::kModifiedOnDisk;
    if (ShowMessage(question, MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // The person chose the file on disk: the document's own temporary copy must not be
    // offered in its place.
    RemoveFile(BuildTempName(m_pathName));
    if (OnOpenDocument(m_pathName))
        NotifyViews(kHintReloaded);
}

}  // namespace lum
