#pragma once
// The core's way to ask for file names. The GUI installs an implementation on top of its
// file dialogs; tests install one that answers from a script. Like the message boxes of
// platform/user_interface.h, every chooser of the program goes through this one interface.

#include <optional>
#include <string>
#include <vector>

namespace lum {

// One entry of a chooser's file type list: "C/C++ Source" with the mask "*.c;*.cpp".
struct FileFilter {
    std::string description;
    std::string mask;  // one or more fnmatch patterns separated by ";"

    bool operator==(const FileFilter&) const = default;
};

struct SaveNameRequest {
    std::string title;
    std::string suggestedName;  // a full path, or a bare name for an untitled document
    std::vector<FileFilter> filters;
    bool promptOverwrite = true;
    bool pathMustExist = true;
};

struct OpenNamesRequest {
    std::string title;
    std::vector<FileFilter> filters;
    int filterIndex = 0;  // preselected entry of filters
    bool allowMultiple = false;
    bool showReadOnly = false;  // offer the "Read Only" box
    bool fileMustExist = true;
};

struct DirectoryRequest {
    std::string title;
    std::string startDir;
};

struct OpenNamesAnswer {
    std::vector<std::string> paths;  // full paths, in the order chosen
    bool readOnly = false;           // the "Read Only" box was ticked
};

class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // The chosen path, or nothing when the person cancelled.
    virtual std::optional<std::string> ChooseSaveName(const SaveNameRequest& request) = 0;
    // The chosen files, or nothing when the person cancelled.
    virtual std::optional<OpenNamesAnswer> ChooseOpenNames(const OpenNamesRequest& request) = 0;
    // The chosen folder, or nothing when the person cancelled. Choosers that offer no
    // folders cancel.
    virtual std::optional<std::string> ChooseDirectory(const DirectoryRequest&) { return std::nullopt; }
};

// The chooser in force. Without an installed one every question is cancelled.
IFileChooser& FileChooser();
// Installs chooser (not owned) and returns the previous one; nullptr restores the default.
IFileChooser* SetFileChooser(IFileChooser* chooser);

}  // namespace lum
