#pragma once
// The program's desktop entry, lum.desktop: the shell's way to open and print text files
// with it ("TALO EDIT", an open and a print action). `make install` puts one below its
// prefix; a start writes the user's own only where that does not hide or outlive an
// installed program (PlanUserEntry). The user's default application is never changed.

#include <string>
#include <vector>

namespace lum {

inline constexpr const char* kDesktopEntryName = "lum.desktop";

// $XDG_DATA_HOME when it is absolute, else ~/.local/share; empty when neither is there.
std::string UserDataFolder();
// UserDataFolder()/applications, or empty.
std::string ApplicationsFolder();
// The applications folders of the system: each of $XDG_DATA_DIRS (default /usr/local/share
// and /usr/share) with "/applications", the user's own left out.
std::vector<std::string> SystemApplicationsFolders();

// The entry for the program at programPath: open runs "PROGRAM %F", print "PROGRAM /p %f".
std::string DesktopEntryText(const std::string& programPath);

// One argument of an Exec line, quoted where the entry format asks for it.
std::string QuoteExecArgument(const std::string& argument);
// The program an entry runs: the first word of its main Exec line with the value escapes and
// the quotes undone; empty when there is none.
std::string EntryProgram(const std::string& entryText);

// Writes the entry into folder (created when missing) by a fresh file renamed over the old
// one; an entry that already says the same is left alone. False when it could not be
// written.
bool WriteDesktopEntry(const std::string& folder, const std::string& programPath);

// A program in a folder that will not last: below the temporary folder or in a build
// folder (one holding CMakeCache.txt, or below one).
bool IsTransientProgram(const std::string& programPath);

// What is known at start-up about this program and the entries for it.
struct DesktopEntryFacts {
    std::string program;  // this program, absolute
    bool transient = false;
    // Programs of the system-wide entries for lum (a program on disk, absolute).
    std::vector<std::string> systemPrograms;
    // An installed lum other than this one on PATH, or empty.
    std::string otherOnPath;
    bool userEntryExists = false;
    bool userEntryOurs = false;  // written by this program ("Name=TALO EDIT")
    std::string userEntryProgram;
    bool userEntryProgramUsable = false;  // on disk and not transient
};

enum class UserEntryAction { Write, Remove, Leave };

// Write: the user's entry (and icon) is made to run this program. Remove: an entry of ours
// in the user's folder only shadows an installed one or runs what is gone. Leave: touch
// nothing. The user's entry is written unless a system-wide entry runs this program, or
// this program is transient while an installed lum exists.
UserEntryAction PlanUserEntry(const DesktopEntryFacts& facts);
DesktopEntryFacts GatherDesktopEntryFacts(const std::string& program, const std::string& userFolder);

// Gathers, plans and does it in userFolder for program; the action taken (Leave when the
// write or the removal failed; callers ignore failures).
UserEntryAction UpdateUserDesktopEntry(const std::string& userFolder, const std::string& program);

}  // namespace lum
