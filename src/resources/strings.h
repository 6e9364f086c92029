/*
 * Holds the wording of the program's messages as C string constants, which the code that reports
 * something picks by name. Most are whole sentences, but a few are fragments that make sense only
 * once joined to a file name or to another constant. None is filled in here: "%1" stays in the
 * text until the caller puts a value there. As inline constexpr pointers to literals they need no
 * source file and no set-up at start.
 */
#pragma once
// The program's fixed texts: messages and the failure reports of loading and saving.
// "%1" stands for a path where a text names one.

namespace lum::str {

inline constexpr const char* kNoMemory = "No Memory";
inline constexpr const char* kInsufficientMemory = "Insufficient memory";

inline constexpr const char* kFailedToOpen = "Failed to open document.";
inline constexpr const char* kFailedToSave = "Failed to save document.";
inline constexpr const char* kInvalidFilename = "Invalid filename.";
inline constexpr const char* kFileNotFound =
    "%1\nCannot find this file.\nPlease verify that the correct path and file name are given.";
inline constexpr const char* kDiskFull = "Destination disk drive is full.";
inline constexpr const char* kReadSharing = "Unable to read from %1, it is opened by someone else.";
inline constexpr const char* kWriteReadOnly = "Unable to write to %1, it is read-only or opened by someone else.";
inline constexpr const char* kReadUnexpected = "An unexpected error occurred while reading %1.";
inline constexpr const char* kWriteUnexpected = "An unexpected error occurred while writing %1.";
// A folder is no regular file either, so a caller that wants the more exact text of kIsFolder has
// to test for a folder first.
inline constexpr const char* kNotRegularFile = "%1 is not a regular file.";
inline constexpr const char* kIsFolder = "%1 is a folder, not a file.";
inline constexpr const char* kFolderNotFound =
    "%1\nCannot find the folder of this file.\nPlease verify that the correct path is given.";
inline constexpr const char* kTooLargeForDisk = "%1\nThe file is too large for the disk it is written to.";
inline constexpr const char* kNoMemoryForFile = "%1\nInsufficient memory.";
// The bound goes with text positions being signed integers: in 32 bits they end at 2,147,483,647,
// one short of 2 GB.
inline constexpr const char* kFileTooLarge =
    "%1\nThis file is too large to edit: a document holds less than 2 GB of text and must fit "
    "in memory.";

inline constexpr const char* kRecoverTempCopy =
    "TALO EDIT found a temporary copy of this file.\nDo you want to load this copy?";
// Names no path, since an untitled document has none to show.
inline constexpr const char* kRecoverUntitledCopy =
    "TALO EDIT found a temporary copy of an untitled document.\nDo you want to load this copy?";
inline constexpr const char* kPutBackKeptCopy =
    "%1\nA save of this file was stopped before it ended, so the file may be incomplete. TALO EDIT "
    "kept the file as it was before that save.\nDo you want to put it back?";
// Here "%1" is the place of the kept copy, not the file being saved; in kPutBackKeptCopy it is the
// file itself.
inline constexpr const char* kKeptAfterFailedSave =
    "The file may be incomplete. TALO EDIT keeps it as it was before in %1 and offers it back "
    "when the file is opened again.";
// Ends in a colon and a space because one of the three reasons below follows it, as in "a.txt was
// saved without a backup copy: the backup could not be written."
inline constexpr const char* kSavedWithoutBackup = "%1 was saved without a backup copy: ";
inline constexpr const char* kBackupFolderClosed = "no new file may be made in its folder.";
inline constexpr const char* kBackupNameTooLong = "the backup's name would be longer than the file system allows.";
inline constexpr const char* kBackupNotWritten = "the backup could not be written.";
inline constexpr const char* kAskToSave = "Save Changes to %1?";
inline constexpr const char* kUntitled = "Untitled";
inline constexpr const char* kSaveAsTitle = "Save As";
inline constexpr const char* kAllFilesFilter = "All Files (*)";
// Has no subject and no "%1": the file's name has to be put in front. kModifiedOnDiskNote says the
// same as a full sentence without the question.
inline constexpr const char* kModifiedOnDisk = "was modified by another application.\nDo you want to reload it?";
// A save that would write over what another program did, and the notes of a watched file.
inline constexpr const char* kOverwriteChangedFile =
    "%1 was modified by another application.\nDo you want to overwrite it?\n\n"
    "Yes: save this document over it.\nNo: reload the file instead; your changes are lost.\n"
    "Cancel: save nothing.";
inline constexpr const char* kRecreateGoneFile =
    "%1 was deleted or renamed by another application.\nDo you want to save it again under this name?";
inline constexpr const char* kModifiedOnDiskNote = "%1 was modified by another application.";
inline constexpr const char* kGoneFromDiskNote = "%1 was deleted or renamed by another application.";
// A project's ".editorconfig" that cannot be read; the document takes the global settings.
inline constexpr const char* kEditorConfigIgnored = ".editorconfig ignored: %1";

}  // namespace lum::str
