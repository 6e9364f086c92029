#pragma once
// The change marks of the documents inside git work trees: a DocChangeMarks for every
// named document, the repositories' index and HEAD watched for checkouts, commits and
// stagings, "Revert this change" for the block at the caret, and the branch on the status
// bar.

#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/file_watcher.h"
#include "services/command_target.h"

namespace lum {

class CChangeMarksWorker;
class CLumDoc;
class CLumView;
class DocChangeMarks;
class IAppServices;
struct MarksResult;

class CChangeMarksCommands final : public QObject, public ICommandTarget {
public:
    static constexpr const char* kName = "changeMarksCommands";

    CChangeMarksCommands(IAppServices& app, QObject* parent);
    ~CChangeMarksCommands() override;

    // Follows doc from now on, or looks at its file again (a new name, a reopening).
    void Follow(CLumDoc& doc);
    void Forget(CLumDoc& doc);
    // The marks of doc, when it is followed.
    const DocChangeMarks* MarksOf(const CLumDoc& doc) const;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;

private:
    void Deliver(MarksResult result);
    void WatchRepository(const std::string& gitDir);
    void OnRepositoryChanged(const std::string& path);
    void RevertBlockAt(CLumView& view);
    DocChangeMarks* ActiveMarks() const;

    IAppServices& m_app;
    std::unique_ptr<CChangeMarksWorker> m_worker;
    std::map<const CLumDoc*, std::unique_ptr<DocChangeMarks>> m_docs;
    std::uint64_t m_lastId = 0;
    FileWatcher m_watcher;
    std::set<std::string> m_watchedRepositories;
};

// Adds the change marks, their command and the branch pane to the application.
void InstallChangeMarks(IAppServices& app);

}  // namespace lum
