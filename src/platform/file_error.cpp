/*
 * Sorts errno values into the causes a report can name. Several values share one cause: a used-up
 * quota (EDQUOT), for example, counts as a full disk.
 */
#include "platform/file_error.h"

#include <cerrno>

namespace lum {

FileError FileErrorFromErrno(int error) {
    switch (error) {
    case 0: return FileError::None;
    case ENOENT:
    case ENOTDIR: return FileError::NotFound;
    case EACCES:
    case EPERM: return FileError::AccessDenied;
    case EROFS:
    case ETXTBSY: return FileError::ReadOnly;
    case ENOSPC:
    case EDQUOT: return FileError::DiskFull;
    case EISDIR: return FileError::IsFolder;
    case ENODEV:
    case ENXIO: return FileError::NotRegular;
    case ENOMEM: return FileError::NoMemory;
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP: return FileError::BadName;
    case EFBIG:
    case EOVERFLOW: return FileError::TooLarge;
    default: return FileError::Other;
    }
}

FileError LastFileError() {
    FileError error = FileErrorFromErrno(errno);
    // An errno of 0 would read as None, that is, as success; the caller knows that the call
    // failed, so it becomes Other.
    return error == FileError::None ? FileError::Other : error;
}

}  // namespace lum
