#pragma once
// Temporary copies of documents that have no file of their own (untitled documents, and
// the safe copy of a file written in place when its folder takes no new file). The state
// folder also takes the old bytes kept while such a file is written (platform/kept_copies.h). They live
// in the user's state folder, $XDG_STATE_HOME/lum/ (default ~/.local/state/lum/), named
// after the program that wrote them, so that the next start can tell the copies of a
// program that ended abnormally from those of one still running.

#include <string>
#include <vector>

namespace lum {

// The state folder; empty when neither XDG_STATE_HOME nor HOME is set.
std::string StateFolder();
// The same, made when missing (only the user may enter it).
std::string MadeStateFolder();
// A fresh name for a copy of this program in the state folder, which is made when missing
// (only the user may enter it). Empty when there is no state folder.
std::string NewUntitledCopyName();
// The copies left by programs that are no longer running, oldest name first.
std::vector<std::string> OrphanedUntitledCopies();

}  // namespace lum
