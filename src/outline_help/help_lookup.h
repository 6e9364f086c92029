#pragma once
// F1 in an editing view: which help files serve the document's extension, and what to do
// with the word at the caret. Section [Help] of the profile holds one key per extension
// (without its dot) whose value lists help files separated by ";"; the key "*" holds the
// help files for extensions without a key of their own. Beside help files a list may name
// manual pages ("man" or "man:3,2,3p", see man_pages.h); the sources are searched in list
// order. A profile without a [Help] section gets manual pages by default.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "settings/profile.h"

namespace lum {

inline constexpr const char* kHelpSection = "Help";
inline constexpr const char* kDefaultHelpKey = "*";
inline constexpr std::size_t kMaxHelpWordLength = 200;

inline constexpr const char* kNoHelpFilesMessage =
    "There are no help files defined for this extension, nor are\n"
    "there any default help files specified. Please use \"Helpfiles...\"\n"
    "from the Options menu to define help files.";
inline constexpr const char* kNoHelpFoundMessage = "No help found for ";
inline constexpr const char* kManMissingNote = "\n(the man program could not be started)";

// The help sources used while the profile has no [Help] section at all: C and C++ sources
// look in the library and system call sections first, everything else ("*") in the
// command, administration and file format sections.
struct DefaultHelpSources {
    const char* extension;
    const char* sources;
};
inline constexpr const char* kCManSources = "man:3,2,3p,7";
inline constexpr std::array kDefaultHelpSources = {
    DefaultHelpSources{"C", kCManSources},
    DefaultHelpSources{"H", kCManSources},
    DefaultHelpSources{"CPP", kCManSources},
    DefaultHelpSources{"CC", kCManSources},
    DefaultHelpSources{"CXX", kCManSources},
    DefaultHelpSources{"HPP", kCManSources},
    DefaultHelpSources{kDefaultHelpKey, "man:1,8,5"},
};

// The sources kDefaultHelpSources gives extension ("*" for one it does not name).
std::string DefaultHelpSourcesFor(std::string_view extension);

// The text after the last "." of the file name (not of a folder); empty without one.
std::string DocumentExtension(std::string_view docPath);
// The help files of docPath's extension, or those of "*" when that is empty; without a
// [Help] section, those of kDefaultHelpSources.
std::string HelpFilesFor(const Profile& profile, std::string_view docPath);
// The names of a ";"-separated list, blanks around them trimmed, empty names skipped.
std::vector<std::string> SplitHelpFiles(std::string_view files);

enum class HelpKind { HelpFile, ManPage };

// What the GUI does after a lookup.
struct HelpLookup {
    enum class Action {
        None,         // nothing to do: no word, a message was shown, or nothing was found
        OpenViewer,   // show help file m_file at the word
        ShowManPage,  // show the manual page file m_file
        Choose,       // let the user choose among m_helpTitles (first selected)
    };
    Action action = Action::None;
    std::string word;
    std::string file;
    // What was found for the word, in list order: help files (with their help titles) and
    // manual page files (titled "Manual page printf(3)"), each of the kind m_kinds says.
    std::vector<std::string> helpFiles;
    std::vector<std::string> helpTitles;
    std::vector<HelpKind> kinds;
};

// The title a manual page has among the help files of the choice.
std::string ManPageChoiceTitle(const std::string& pagePath);

// Searches every source of the list: help files are read and kept when they mention word,
// man sources give their first page. None found: "No help found for " and the word, or
// "No manual entry for " and the word when the list names manual pages only. One: shows
// it. Several: the choice.
HelpLookup SearchHelpFiles(std::string_view word, std::string_view files);

// The whole lookup for word (the word at the caret or the selected text) in a document at
// docPath. An empty word or one longer than kMaxHelpWordLength does nothing; without help
// files the message above is shown; a single help file opens without being read.
HelpLookup LookUpHelp(const Profile& profile, std::string_view docPath, std::string_view word);

}  // namespace lum
