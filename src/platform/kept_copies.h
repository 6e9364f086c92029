#pragma once
// The old bytes of a file written in place, kept until the new content has reached the
// disk. A write in place changes the file itself, under every name it has, so a program
// stopped in the middle would leave it neither old nor new; the kept copy is its last
// whole state, and the next open of the file finds it and offers to put it back.
//
// A kept copy lies beside its file as ".lum-kept-DEV-INO-PID-N~", or, where the file's
// folder takes no new file, in a spare folder (the user's state folder) as
// "kept-DEV-INO-PID-N". Beside its file it is known by the inode alone (device numbers may
// change when the system starts again); in the spare folder by device and inode.

#include <sys/stat.h>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_error.h"

namespace lum {

struct KeptCopy {
    std::string path;
    // Why the copy could not lie beside its file (None when it does).
    FileError besideFailure = FileError::None;
};

// Copies the bytes of target, whose status is status, into a new kept copy, flushed and
// its folder flushed, so that it lasts before the first byte of target changes. The
// spare folder (asked for only then; empty or none: nowhere) takes it when target's
// folder does not.
FileError KeepOldBytes(const std::string& target, const struct stat& status,
                       const std::function<std::string()>& spareFolder, KeptCopy& kept);
// Removes a kept copy and flushes its folder, so that the removal lasts before the copies
// of the new content that the caller removes next.
void DropKeptCopy(const std::string& kept);

// The kept copies of path's file that programs no longer running left, beside it and in the
// spare folder.
std::vector<std::string> KeptCopiesOf(const std::string& path, const std::string& spareFolder);
// Puts the bytes of a kept copy back into path's file, in place when the file has other
// names, and removes the copy; the file stays as it is on failure.
FileError PutBackKeptCopy(const std::string& path, const std::string& kept);
// Whether two regular files hold the same bytes.
bool SameBytes(const std::string& first, const std::string& second);

}  // namespace lum
