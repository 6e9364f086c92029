/*
 * While it lives, this chooser stands in for the program's own, and its destructor puts the
 * earlier one back. The three methods work alike: log the request, then hand out the oldest queued
 * answer of that kind.
 */
#include "support/scripted_file_chooser.h"

namespace lum::test {

ScriptedFileChooser::ScriptedFileChooser() : m_previous(SetFileChooser(this)) {}

ScriptedFileChooser::~ScriptedFileChooser() { SetFileChooser(m_previous); }

std::optional<std::string> ScriptedFileChooser::ChooseSaveName(const SaveNameRequest& request) {
    saveRequests.push_back(request);
    if (m_saveNames.empty())
        return std::nullopt;
    std::optional<std::string> answer;
    // The swap takes the answer out before its slot is popped. A queued nullopt comes out as a
    // cancel, just as an empty queue does.
    answer.swap(m_saveNames.front());
    m_saveNames.pop_front();
    return answer;
}

std::optional<OpenNamesAnswer> ScriptedFileChooser::ChooseOpenNames(const OpenNamesRequest& request) {
    openRequests.push_back(request);
    if (m_openNames.empty())
        return std::nullopt;
    std::optional<OpenNamesAnswer> answer;
    answer.swap(m_openNames.front());
    m_openNames.pop_front();
    return answer;
}

std::optional<std::string> ScriptedFileChooser::ChooseDirectory(const DirectoryRequest& request) {
    directoryRequests.push_back(request);
    if (m_directories.empty())
        return std::nullopt;
    std::optional<std::string> answer;
    answer.swap(m_directories.front());
    m_directories.pop_front();
    return answer;
}

}  // namespace lum::test
