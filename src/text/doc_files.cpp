// The document's file side: loading with recovery of a temporary copy, saving with a
// backup, temporary copies, and the check for changes made by other programs.
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/user_interface.h"
#include "resources/strings.h"
#include "settings/app_settings.h"
#include "settings/options.h"
#include "text/disk_file.h"
#include "text/file_reports.h"
#include "text/lum_doc.h"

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

// Regular files and links are replaced by a fresh file; devices, pipes and the like
// are written into as they are.
bool IsReplaceable(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return true;
    return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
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
// puts the copy's bytes into the file (into the same file, so that its permissions and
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
    {
        WaitCursor wait;
        cause = ReadTextFile(path, m_buffer, fileSize);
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
    MakeBackup(path);
    FileError cause;
    {
        WaitCursor wait;
        cause = WriteTextFile(path, m_buffer, !m_unixFile);
    }
    if (cause != FileError::None) {
        m_saving = false;
        ReportSaveFailure(path, cause);
        return false;
    }
    // Only now: until the file is safely written the copy may be all there is.
    RemoveFile(BuildTempName(path));
    m_fileStatus = {};
    ReadFileStatus(path, m_fileStatus);
    SetModifiedFlag(false);
    m_saving = false;
    return true;
}

// The old file becomes the backup. Moving it aside is the quick way; a link, a file with
// several names and a file that belongs to someone else are copied instead, so that the
// link and the other names go on showing the saved text and the owner stays.
void CLumDoc::MakeBackup(const std::string& path) {
    if (!g_options.m_backup || path.find(".BAK") != std::string::npos)
        return;
    struct stat link {};
    struct stat st {};
    if (::lstat(path.c_str(), &link) != 0 || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const std::string backup = BackupName(path);
    if (S_ISLNK(link.st_mode) || st.st_nlink > 1 || st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
        CopyFileBytes(path, backup);
        return;
    }
    if (RenameFile(path, backup) == FileError::None)
        CreateEmptyFile(path, st.st_mode & 0777);  // the new file keeps the old one's permissions
}

bool CLumDoc::WriteCopy(const std::string& path) {
    std::string target = path;
    if (target.empty()) {
        if (m_pathName.empty())
            return true;
        target = BuildTempName(m_pathName);
    }
    m_saving = true;
    FileError cause = FileError::None;
    if (IsReplaceable(target)) {
        // Never more readable than the file it copies.
        mode_t mode = m_fileStatus.valid ? (m_fileStatus.mode & 0666) : 0600;
        cause = RemoveFile(target);
        if (cause == FileError::None)
            cause = CreateEmptyFile(target, mode);
    }
    if (cause == FileError::None)
        cause = WriteTextFile(target, m_buffer, !m_unixFile);
    m_saving = false;
    if (cause != FileError::None) {
        ReportSaveFailure(target, cause);
        return false;
    }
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
