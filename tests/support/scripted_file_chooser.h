#pragma once
// A file chooser for tests: answers from a queue and records every request.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_chooser.h"

namespace lum::test {

class ScriptedFileChooser final : public IFileChooser {
public:
    ScriptedFileChooser();            // installs itself
    ~ScriptedFileChooser() override;  // restores the previous chooser

    // The next save name; std::nullopt cancels. An empty queue cancels.
    void QueueSaveName(std::optional<std::string> path) { m_saveNames.push_back(std::move(path)); }
    void QueueOpenNames(std::optional<OpenNamesAnswer> answer) { m_openNames.push_back(std::move(answer)); }
    void QueueDirectory(std::optional<std::string> dir) { m_directories.push_back(std::move(dir)); }

    std::optional<std::string> ChooseSaveName(const SaveNameRequest& request) override;
    std::optional<OpenNamesAnswer> ChooseOpenNames(const OpenNamesRequest& request) override;
    std::optional<std::string> ChooseDirectory(const DirectoryRequest& request) override;

    std::vector<SaveNameRequest> saveRequests;
    std::vector<OpenNamesRequest> openRequests;
    std::vector<DirectoryRequest> directoryRequests;

private:
    std::deque<std::optional<std::string>> m_saveNames;
    std::deque<std::optional<OpenNamesAnswer>> m_openNames;
    std::deque<std::optional<std::string>> m_directories;
    IFileChooser* m_previous;
};

}  // namespace lum::test
