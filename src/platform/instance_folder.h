#pragma once
// The folder where the running instances of the program meet (the socket of the one that
// takes requests and its lock): a folder that only the user can reach, so that nobody else
// can take a name in it first, listen in the program's place or read what is handed over.

#include <string>

namespace lum {

// The first fit of: the runtime folder (XDG_RUNTIME_DIR) when it is an absolute path to a
// real folder (no symbolic link) of the user's that no one else may enter (mode 0700);
// "lum-UID" in the temporary folder, made so (created with mode 0700, or given that mode
// when the user owns it already); "lum" in the user's state folder, the same way. Empty
// when none is fit: someone else holds every one of them.
std::string InstanceFolder();

}  // namespace lum
