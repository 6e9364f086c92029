#pragma once
// Why a file could not be read or written, told by cause so that the report can name it.

namespace lum {

enum class FileError {
    None,
    NotFound,      // no such file or folder
    AccessDenied,  // no permission
    ReadOnly,      // read-only file or file system
    DiskFull,
    BadName,     // a name the system cannot take (too long, a folder, ...)
    TooLarge,    // more than a text may hold, or more than the disk takes for one file
    NotRegular,  // a pipe, socket or device: never opened for its text
    IsFolder,
    FolderMissing,  // the folder a file is to be written into does not exist
    NoMemory,
    Other,
};

// FileError for an errno value.
FileError FileErrorFromErrno(int error);
// FileError for the errno of a failed call; never None.
FileError LastFileError();

}  // namespace lum
