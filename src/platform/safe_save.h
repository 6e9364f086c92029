#pragma once
// Replacing a file so that its name always holds either the whole old or the whole new
// content, whatever happens meanwhile (a crash, a full disk, a power cut).
//
// The new content goes to a fresh file in the same folder (exclusive create), which is
// flushed, given the old file's permissions, owner, group and extended attributes, and
// renamed over the old one; then the folder is flushed. A symbolic link stays a link: the
// file it leads to is replaced. With a backup, the old file becomes the backup (a second
// name for it, or a copy) before the new file takes the name in one rename.
//
// A file with several hard links, or in a folder where no new file can be made, must be
// written in place to keep its identity. That happens only once the new content is safe
// in a file of its own (a safe copy), the room for it is reserved on the disk, and the old
// bytes are kept in a flushed copy (platform/kept_copies.h): a write that fails puts the
// old bytes back, and one stopped by a crash leaves the kept copy, which the next open of
// the file offers to put back.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_error.h"

namespace lum {

class FileDescriptor;

// Puts the complete content into the empty file fd (written from its start).
using ContentWriter = std::function<FileError(int fd)>;

struct SafeSave {
    std::string path;
    // Not empty: the old file, when there is one, becomes this file.
    std::string backupPath;
    // Tried in order for the safe copy made before a write in place; the first that
    // takes the content is written and named in the notes. With none at all (and no
    // contentCopy), a file of several links is replaced by a new file (its other names keep
    // the old content) and a folder where no file can be made refuses the save.
    std::vector<std::string> safeCopyPaths;
    // A last place for that copy, asked for only when it is needed (a fresh name in the
    // user's state folder); empty when there is none.
    std::function<std::string()> lastSafeCopyPath;
    // A file that holds the new content already and stays until the save is done (a copy
    // being put back): a write in place reads it and needs no safe copy.
    std::string contentCopy;
    // Whether a write in place keeps the old bytes until the new ones are flushed; false
    // only where they are known to be damaged.
    bool keepOld = true;
    // Where a write in place keeps the old bytes when the file's own folder takes no new
    // file (the user's state folder), asked for only when it is needed; empty: nowhere else.
    std::function<std::string()> spareFolder;
    // The permission bits of the file; -1: those of the file replaced, or 0666 less the
    // umask for a new file.
    int mode = -1;
};

// What a save leaves for its caller to tell or to tidy.
struct SaveNotes {
    // The safe copy a write in place made of the new content, on success and on failure;
    // the caller removes it when it is no longer wanted.
    std::string safeCopyWritten;
    // Why the backup asked for was not made, the file being saved all the same (its folder
    // takes no new file, or the backup's name is longer than the file system allows).
    FileError backupFailure = FileError::None;
    // A failed write in place that could not put the old bytes back leaves them here.
    std::string keptCopy;
};

// Replaces request.path with what write puts in. On failure (errno tells the cause too)
// the file and its backup are as they were and no stray file stays behind (but for the
// safe copy and a kept copy named in notes).
FileError SaveFileSafely(const SafeSave& request, const ContentWriter& write, SaveNotes* notes = nullptr);
// Replaces request.path with the complete file written, a sibling of it made by
// CreateSibling (platform/sibling_files.h) and filled by another writer; written is gone
// afterwards, on success and on failure.
FileError ReplaceWithFile(const SafeSave& request, const std::string& written);
FileError SaveBytesSafely(const std::string& path, std::string_view bytes, int mode = -1);

// Puts the content into the fresh file fd, flushes and closes it (fd is given up either way).
FileError WriteFlushClose(FileDescriptor& fd, const ContentWriter& write);

// The file that path names at the end of its chain of symbolic links (a link that leads
// nowhere names the file it would create); path itself when it is no link.
std::string LinkTarget(const std::string& path);

}  // namespace lum
