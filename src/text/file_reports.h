#pragma once
// The failure reports of loading and saving: one message box whose text is chosen by the
// cause of the error, with the path filled in where the text names one.

#include <string>

#include "text/text_file.h"

namespace lum {

enum class FileOperation { Load, Save };

// The text reported for a failed load or save of path.
std::string FailureText(FileOperation operation, FileError cause, const std::string& path);

// What is said of a file saved without the backup asked for, by the backup's failure.
std::string NoBackupText(const std::string& path, FileError cause);

// Show the report (exclamation icon, OK).
void ReportLoadFailure(const std::string& path, FileError cause);
void ReportSaveFailure(const std::string& path, FileError cause);

// text with every "%1" replaced by value.
std::string FormatText(const char* text, const std::string& value);

}  // namespace lum
