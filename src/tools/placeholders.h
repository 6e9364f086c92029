#pragma once
// The two placeholder sets of the program: the tool set (document, caret, workset and
// current directory) and the print set (document, page, date and time). Each call builds
// its own list, expands one text and forgets the list.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "tools/placeholder_list.h"

namespace lum {

class Profile;

// What the expansions need to know about the program's state, taken by the caller.
struct PlaceholderFacts {
    bool hasView = false;                 // a document window is active (or being printed)
    std::string documentPath;             // its document's full path; empty when never saved
    long caretLine = 1;                   // the view's caret line, from 1
    long caretCol = 1;                    // the view's caret display column, from 1
    std::string workset;                  // the current workset path; empty when none is chosen
    std::string currentDir;               // the process's current directory
    std::optional<std::time_t> fileTime;  // the document file's modification time
    std::time_t now = 0;                  // the moment of printing
};

// The current directory of the process; empty when it cannot be read.
std::string CurrentDirectory();

// Facts without a view: the current directory and the current time filled in.
PlaceholderFacts CurrentFacts(std::string worksetPath);

// The part of path after its last '/', and the part up to and including it; both empty
// (and HasDirectoryPart false) for a path without '/'.
bool HasDirectoryPart(std::string_view path);
std::string_view NamePart(std::string_view path);
std::string_view DirectoryPart(std::string_view path);

// Copies text into a kExpandBufferSize buffer and expands the tool placeholders File,
// FileName, FileDir, Set, Target, SetDir, Dir, Line and Col. A text longer than the buffer
// is cut to kExpandBufferSize - 1 bytes first (the bytes beyond could never be held); a
// failed expansion gives that copy unexpanded. The result never exceeds
// kExpandBufferSize - 1 bytes.
std::string ExpandForTool(std::string_view text, const PlaceholderFacts& facts);

// The same for the print placeholders File, FileName, FileDir, Page, Date, Time, FileTime
// and FileDate. The date and time patterns are read from systemProfile at each call.
// The document placeholders come from the printed document whatever m_hasView says;
// FileTime and FileDate expand to nothing for a document that has no file time yet.
// The result is UTF-8 whatever the printed document's encoding: each piece is read on its
// own, the text and the dates as UTF-8 when they are valid UTF-8 and else as
// Windows-1252, the file names as the bytes they are (shown as UTF-8). The tool set stays
// bytes: its result goes to a program, not to the eye.
std::string ExpandForPrint(std::string_view text, const PlaceholderFacts& facts, int pageNumber,
                           const Profile& systemProfile);

}  // namespace lum
