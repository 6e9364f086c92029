#pragma once
// F1 in an editing view: which help files serve the document's extension, and what to do
// with the word at the caret. Section [Help] of the profile holds one key per extension
// (without its dot) whose value lists help files separated by ";"; the key "*" holds the
// help files for extensions without a key of their own.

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

// The text after the last "." of the file name (not of a folder); empty without one.
std::string DocumentExtension(std::string_view docPath);
// The help files of docPath's extension, or those of "*" when that is empty.
std::string HelpFilesFor(const Profile& profile, std::string_view docPath);
// The names of a ";"-separated list, blanks around them trimmed, empty names skipped.
std::vector<std::string> SplitHelpFiles(std::string_view files);

// What the GUI does after a lookup.
struct HelpLookup {
    enum class Action {
        None,        // nothing to do: no word, a message was shown, or nothing was found
        OpenViewer,  // show help file m_file at the word
        Choose,      // let the user choose among m_helpTitles (first selected)
    };
    Action m_action = Action::None;
    std::string m_word;
    std::string m_file;
    // The help files found to mention the word and their help titles, in list order.
    std::vector<std::string> m_helpFiles;
    std::vector<std::string> m_helpTitles;
};

// Reads every help file of the list and keeps those that mention word. None: shows
// "No help found for " and the word. One: opens it. Several: the choice.
HelpLookup SearchHelpFiles(std::string_view word, std::string_view files);

// The whole lookup for word (the word at the caret or the selected text) in a document at
// docPath. An empty word or one longer than kMaxHelpWordLength does nothing; without help
// files the message above is shown; a single help file opens without being read.
HelpLookup LookUpHelp(const Profile& profile, std::string_view docPath, std::string_view word);

}  // namespace lum
