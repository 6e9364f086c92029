// Changes other programs make to a document's file: the check at activation, the notice
// of a watcher, and the question before a save would write over them.
#include "platform/disk_file.h"
#include "platform/user_interface.h"
#include "resources/strings.h"
#include "text/file_reports.h"
#include "text/lum_doc.h"

namespace lum {

// What was last seen of the file under the document's present name: nothing when the name
// was given without the file being loaded or saved under it.
const FileStatus& CLumDoc::KnownStatus() const {
    static const FileStatus kNothingSeen;
    return m_fileStatus.fullName == m_pathName ? m_fileStatus : kNothingSeen;
}

// now receives what the file is at present (invalid when it is gone). Only a document
// that was loaded from or saved to its file has a version to compare with.
bool CLumDoc::DiskVersionChanged(FileStatus& now) const {
    if (m_pathName.empty() || m_saving || !KnownStatus().valid)
        return false;
    now = {};
    ReadFileStatus(m_pathName, now);
    return !SameFileVersion(now, m_fileStatus);
}

void CLumDoc::CheckChangedOnDisk() {
    FileStatus now;
    // A file that is gone has nothing to reload; the next save asks about it.
    if (!DiskVersionChanged(now) || !now.valid)
        return;
    m_noticedStatus = now;
    AskToReload();
}

void CLumDoc::NoticeChangeOnDisk() {
    FileStatus now;
    if (!DiskVersionChanged(now) || (m_noticedStatus && SameFileVersion(now, *m_noticedStatus)))
        return;
    m_noticedStatus = now;
    if (!now.valid)
        Ui().ShowStatus(FormatText(str::kGoneFromDiskNote, m_pathName));
    else if (IsModified())
        // A question popping up under the typing hands could take a keystroke for its
        // answer; the edits stay, and the save asks before it writes.
        Ui().ShowStatus(FormatText(str::kModifiedOnDiskNote, m_pathName));
    else
        AskToReload();
}

void CLumDoc::AskToReload() {
    std::string question = m_pathName + " " + str::kModifiedOnDisk;
    if (ShowMessage(question, MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes)
        ReloadFromDisk();
}

void CLumDoc::ReloadFromDisk() {
    // The person chose the file on disk: the document's own temporary copy must not be
    // offered in its place (one it never asked about is, by the load).
    RemoveTempCopy();
    NotifyViews(kHintReloading);
    if (OnOpenDocument(m_pathName))
        NotifyViews(kHintReloaded);
}

// A save of the document's own file first looks whether the file is still the version
// last loaded or saved; one that another program changed, made or removed meanwhile is
// written only when the person says so. True when the save may go on.
bool CLumDoc::MayOverwriteFile(const std::string& path) {
    if (path != m_pathName)
        return true;
    FileStatus now;
    ReadFileStatus(path, now);
    if (SameFileVersion(now, KnownStatus()))
        return true;
    m_noticedStatus = now;
    // No other question about this file while this one is up.
    m_saving = true;
    const MessageAnswer answer =
        // Return keeps both texts: overwriting or reloading each throws one away.
        now.valid ? AskWithDefault(FormatText(str::kOverwriteChangedFile, path), MessageIcon::Question,
                                   MessageButtons::YesNoCancel, MessageAnswer::Cancel)
                  : ShowMessage(FormatText(str::kRecreateGoneFile, path), MessageIcon::Question, MessageButtons::YesNo);
    m_saving = false;
    if (answer == MessageAnswer::No && now.valid)
        ReloadFromDisk();
    return answer == MessageAnswer::Yes;
}

}  // namespace lum
