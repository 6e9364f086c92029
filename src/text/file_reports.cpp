/*
 * Turns a failed load or save into the text of one message box. A table gives each listed cause a
 * wording for loading and one for saving; FailureText picks from it, makes room for the path where
 * the wording has none, and lets FormatText fill it in. The two report functions show the result,
 * and nothing is kept between calls.
 */
#include "text/file_reports.h"

#include "platform/user_interface.h"
#include "resources/strings.h"

namespace lum {
namespace {

struct FailureTexts {
    FileError cause;
    const char* load;
    const char* save;
};

// Causes without an entry fall back to the plain "Failed to open / save document.".
constexpr FailureTexts kFailureTexts[] = {
    {FileError::NotFound, str::kFileNotFound, str::kFileNotFound},
    {FileError::AccessDenied, str::kReadSharing, str::kWriteReadOnly},
    {FileError::ReadOnly, str::kReadSharing, str::kWriteReadOnly},
    {FileError::DiskFull, str::kReadUnexpected, str::kDiskFull},
    {FileError::BadName, str::kInvalidFilename, str::kInvalidFilename},
    {FileError::TooLarge, str::kFileTooLarge, str::kTooLargeForDisk},
    {FileError::NotRegular, str::kNotRegularFile, str::kNotRegularFile},
    {FileError::IsFolder, str::kIsFolder, str::kIsFolder},
    {FileError::FolderMissing, str::kFolderNotFound, str::kFolderNotFound},
    {FileError::NoMemory, str::kNoMemoryForFile, str::kNoMemoryForFile},
    {FileError::Other, str::kReadUnexpected, str::kWriteUnexpected},
};

}  // namespace

// One pass over text: value is appended and not scanned again, so a path that itself holds "%1"
// comes out as it is. A '%' without a '1' behind it is copied; at the end of text p[1] is the
// closing zero.
std::string FormatText(const char* text, const std::string& value) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '%' && p[1] == '1') {
            out += value;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string FailureText(FileOperation operation, FileError cause, const std::string& path) {
    const bool load = operation == FileOperation::Load;
    const char* text = load ? str::kFailedToOpen : str::kFailedToSave;
    for (const FailureTexts& entry : kFailureTexts)
        if (entry.cause == cause)
            text = load ? entry.load : entry.save;
    // Every report of a known cause names the file it is about.
    std::string withPath = text;
    // A cause missing from the table keeps the plain wording but still gets the path, on a line in
    // front.
    if (cause != FileError::None && withPath.find("%1") == std::string::npos)
        withPath = "%1\n" + withPath;
    return FormatText(withPath.c_str(), path);
}

std::string NoBackupText(const std::string& path, FileError cause) {
    const char* reason = str::kBackupNotWritten;
    if (cause == FileError::AccessDenied || cause == FileError::ReadOnly)
        reason = str::kBackupFolderClosed;
    else if (cause == FileError::BadName)
        reason = str::kBackupNameTooLong;
    // The reason is added after the filling in, so a "%1" in it would stay as written.
    return FormatText(str::kSavedWithoutBackup, path) + reason;
}

void ReportLoadFailure(const std::string& path, FileError cause) {
    ShowMessage(FailureText(FileOperation::Load, cause, path), MessageIcon::Exclamation);
}

void ReportSaveFailure(const std::string& path, FileError cause) {
    ShowMessage(FailureText(FileOperation::Save, cause, path), MessageIcon::Exclamation);
}

}  // namespace lum
