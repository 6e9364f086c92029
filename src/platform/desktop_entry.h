#pragma once
// The program's desktop entry, lum.desktop: the shell's way to open and print text files
// with it ("TALO EDIT", an open and a print action). It is written to the user's
// applications folder at every start; the user's default application is never changed.

#include <string>

namespace lum {

inline constexpr const char* kDesktopEntryName = "lum.desktop";

// $XDG_DATA_HOME/applications, default ~/.local/share/applications; empty when neither
// XDG_DATA_HOME nor HOME is set.
std::string ApplicationsFolder();

// The entry for the program at programPath: open runs "PROGRAM %f", print "PROGRAM /p %f".
std::string DesktopEntryText(const std::string& programPath);

// One argument of an Exec line, quoted where the entry format asks for it.
std::string QuoteExecArgument(const std::string& argument);

// Writes the entry into folder (created when missing) by a fresh file renamed over the old
// one; an entry that already says the same is left alone. False when it could not be
// written; callers ignore that.
bool WriteDesktopEntry(const std::string& folder, const std::string& programPath);

}  // namespace lum
