#pragma once
// The files of the projects the quick-open window has shown, kept between showings and
// read again on a worker thread each time, so that the window lists them at once: the
// list kept from the last reading while the new one is read, and, for a project read the
// first time, the files as the reading finds them. At most a few projects are kept.

#include <QObject>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "project/path_list.h"
#include "project/project_files.h"

namespace lum {

class CProjectFileStore final : public QObject {
    Q_OBJECT

public:
    explicit CProjectFileStore(QObject* parent = nullptr);
    ~CProjectFileStore() override;
    CProjectFileStore(const CProjectFileStore&) = delete;
    CProjectFileStore& operator=(const CProjectFileStore&) = delete;

    // Starts reading root's files afresh, unless that is under way already. A reading of
    // another project is given up.
    void Refresh(const std::string& root);
    // root's files as far as they are known: the last complete reading, or what the first
    // one has found so far; never null.
    std::shared_ptr<const PathList> Files(const std::string& root) const;
    bool IsReading(const std::string& root) const;
    // How the last complete reading of root went, or nothing before one has ended.
    std::optional<ProjectFileListing> LastListing(const std::string& root) const;

Q_SIGNALS:
    // Files(root) changed: more of a first reading came, or a reading ended.
    void FilesChanged(const std::string& root);

private:
    struct Kept {
        std::shared_ptr<PathList> files;
        std::optional<ProjectFileListing> listing;
    };

    void StopReading();
    void Keep(const std::string& root);
    // On the worker thread: hand over what it found.
    void Post(PathBatch* batch, const ProjectFileListing* ended);
    // On the window's thread.
    void TakeOver();

    std::map<std::string, Kept> m_kept;
    std::vector<std::string> m_recent;  // the kept roots, most recently shown last

    std::string m_readingRoot;            // empty while no reading runs
    std::shared_ptr<PathList> m_reading;  // the list the reading fills
    std::thread m_worker;
    std::atomic<bool> m_stop{false};

    std::mutex m_mutex;  // guards what the worker hands over
    PathBatch m_handed;
    std::optional<ProjectFileListing> m_ended;
    bool m_posted = false;
};

}  // namespace lum
