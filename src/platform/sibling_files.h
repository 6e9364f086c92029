#pragma once
// The hidden files a save makes beside the file it replaces: the fresh file that takes the
// new content, a second name for the old file on its way to the backup, a PDF being printed.
// Their names follow one short pattern, ".lum-PID-N~", whatever the length of the file's
// own name, so that every name that can be opened can also be saved; and they tell which
// process made them, so that what a stopped program left behind can be told from the file
// of a save under way in another running program.

#include <string>
#include <string_view>

namespace lum {

// A name for a new sibling in folder that no earlier call of this program gave; the caller
// creates it exclusively and asks again when it exists.
std::string FreshSiblingName(const std::string& folder);

// A new, empty file beside target (exclusive create through the disk calls), its name in
// sibling; -1 with errno set when none can be made.
int CreateSibling(const std::string& target, std::string& sibling);
// The same in folder.
int CreateSiblingIn(const std::string& folder, std::string& sibling);

// The process number of a sibling's name; -1 when name follows another pattern.
long SiblingWriter(std::string_view name);

// Whether the program that made a file under process number pid may still be running and
// writing it: this program, or a process of that number running this program or another
// build of it. When that cannot be told (another user's process), it may.
bool WriterMayBeRunning(long pid);

// Removes the siblings that programs no longer running left in folder (a save stopped by a
// crash or kill -9). Files of saves under way are never touched.
void RemoveLeftoverSiblings(const std::string& folder);

}  // namespace lum
