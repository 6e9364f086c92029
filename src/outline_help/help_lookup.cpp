#include "outline_help/help_lookup.h"

#include "platform/split_list.h"

#include "outline_help/help_file.h"
#include "platform/user_interface.h"

namespace lum {
namespace {

std::string_view TrimBlanks(std::string_view s) {
    std::size_t start = s.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    return s.substr(start, s.find_last_not_of(" \t") - start + 1);
}

}  // namespace

std::string DocumentExtension(std::string_view docPath) {
    std::string_view name = docPath.substr(docPath.rfind('/') + 1);
    std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

std::string HelpFilesFor(const Profile& profile, std::string_view docPath) {
    std::string extension = DocumentExtension(docPath);
    std::string files = extension.empty() ? std::string()
                                          : profile.GetString(kHelpSection, extension);
    if (files.empty())
        files = profile.GetString(kHelpSection, kDefaultHelpKey);
    return files;
}

std::vector<std::string> SplitHelpFiles(std::string_view files) { return SplitList(files, ";", true); }

HelpLookup SearchHelpFiles(std::string_view word, std::string_view files) {
    HelpLookup lookup;
    lookup.m_word = word;
    for (const std::string& name : SplitHelpFiles(files)) {
        std::string title;
        if (HelpFileMentions(name, word, title)) {
            lookup.m_helpFiles.push_back(name);
            lookup.m_helpTitles.push_back(title);
        }
    }
    if (lookup.m_helpFiles.empty()) {
        ShowMessage(kNoHelpFoundMessage + std::string(word), MessageIcon::None);
    } else if (lookup.m_helpFiles.size() == 1) {
        lookup.m_action = HelpLookup::Action::OpenViewer;
        lookup.m_file = lookup.m_helpFiles.front();
    } else {
        lookup.m_action = HelpLookup::Action::Choose;
    }
    return lookup;
}

HelpLookup LookUpHelp(const Profile& profile, std::string_view docPath, std::string_view word) {
    if (word.empty() || word.size() > kMaxHelpWordLength)
        return {};
    std::string files = HelpFilesFor(profile, docPath);
    if (TrimBlanks(files).empty()) {
        ShowMessage(kNoHelpFilesMessage, MessageIcon::Exclamation);
        return {};
    }
    if (files.find(';') != std::string::npos)
        return SearchHelpFiles(word, files);
    HelpLookup lookup;
    lookup.m_action = HelpLookup::Action::OpenViewer;
    lookup.m_word = word;
    lookup.m_file = std::string(TrimBlanks(files));
    return lookup;
}

}  // namespace lum
