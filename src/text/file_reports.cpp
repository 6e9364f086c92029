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
    {FileError::TooLarge, str::kFileTooLarge, str::kWriteUnexpected},
    {FileError::Other, str::kReadUnexpected, str::kWriteUnexpected},
};

}  // namespace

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
    return FormatText(text, path);
}

void ReportLoadFailure(const std::string& path, FileError cause) {
    ShowMessage(FailureText(FileOperation::Load, cause, path), MessageIcon::Exclamation);
}

void ReportSaveFailure(const std::string& path, FileError cause) {
    ShowMessage(FailureText(FileOperation::Save, cause, path), MessageIcon::Exclamation);
}

}  // namespace lum
