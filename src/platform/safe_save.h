#pragma once
// Replacing a file so that its name always holds either the whole old or the whole new
// content, whatever happens meanwhile (a crash, a full disk, a power cut).
//
// The new content goes to a fresh file in the same folder (exclusive create), which is
// flushed, given the old file's permissions, owner, group and extended attributes, and
// renamed over the old one; then the folder is flushed. A symbolic link stays a link: the
// file it leads to is replaced. With a backup, the old file becomes the backup (a second
// name for it, or a copy) before the new file takes the name in one rename. A file with
// several hard links, or in a folder where no new file can be made, must be written in
// place to keep its identity: that happens only after the content is safe in one of the
// safe-copy files, so that a crash still leaves a complete copy.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_error.h"

namespace lum {

// Puts the complete content into the empty file fd (written from its start).
using ContentWriter = std::function<FileError(int fd)>;

struct SafeSave {
    std::string path;
    // Not empty: the old file, when there is one, becomes this file.
    std::string backupPath;
    // Tried in order for the safe copy made before a write in place; the first that
    // takes the content is written and named in safeCopyWritten. With none at all, a file of
    // several links is replaced by a new file (its other names keep the old content) and
    // a folder where no file can be made refuses the save.
    std::vector<std::string> safeCopyPaths;
    // A last place for that copy, asked for only when it is needed (a fresh name in the
    // user's state folder); empty when there is none.
    std::function<std::string()> lastSafeCopyPath;
    // The permission bits of the file; -1: those of the file replaced, or 0666 less the
    // umask for a new file.
    int mode = -1;
};

// Replaces request.path with what write puts in. On failure (errno tells the cause too)
// the file and its backup are as they were (a write in place may have left the file partly written, with its safe
// copy complete) and no stray file stays behind.
FileError SaveFileSafely(const SafeSave& request, const ContentWriter& write,
                         std::string* safeCopyWritten = nullptr);
FileError SaveBytesSafely(const std::string& path, std::string_view bytes, int mode = -1);

// The file that path names at the end of its chain of symbolic links (a link that leads
// nowhere names the file it would create); path itself when it is no link.
std::string LinkTarget(const std::string& path);

}  // namespace lum
