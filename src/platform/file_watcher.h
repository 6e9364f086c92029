#pragma once
// Watches files by name for the changes anyone makes: writes to the file, another file
// renamed over the name, its removal and its creation again. A system watch follows the
// file itself, and a file that is removed or replaced takes its watch along; so each
// file's folder is watched as well, and the file's watch moves to whatever file bears the
// name after a change. A burst of changes to one name is reported once, a moment after
// it began.
//
// Every user has a limited number of system watches, shared by all their programs; a file
// that gets none is not watched (Watch says so), and its owner has to look for itself.

#include <QFileSystemWatcher>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace lum {

class FileWatcher {
public:
    using ChangeHandler = std::function<void(const std::string& path)>;

    // Takes at most maxWatches system watches, files and folders together.
    explicit FileWatcher(ChangeHandler onChange, int maxWatches = kDefaultMaxWatches);
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // Watches the file path (absolute; it need not exist yet: its creation is reported).
    // False when the system gave no watch for it; it is then not watched at all.
    bool Watch(const std::string& path);
    void Unwatch(const std::string& path);
    bool IsWatched(const std::string& path) const { return m_files.contains(path); }
    // The system watches held now.
    int WatchCount() const { return m_watchCount; }

    static constexpr int kDefaultMaxWatches = 4096;
    // How long a burst of changes may go on before it is reported.
    static constexpr int kSettleMs = 150;

private:
    // The file that bore the name when it was last looked at, to see when another one has
    // taken the name; and whether a system watch is on it.
    struct WatchedFile {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool hasWatch = false;
    };

    bool AddWatch(const std::string& path);
    void DropWatch(const std::string& path);
    // Puts the file's watch on the file that bears its name now (none when it is gone).
    // After an event of the file's own, the watch may have ended with it.
    bool RenewWatch(const std::string& path, WatchedFile& file, bool ownEvent);
    void OnFileEvent(const QString& path);
    void OnFolderEvent(const QString& folder);
    void StartSettling();
    // The folder's files whose names now name another file, or none, or one again.
    void MarkMovedNames(const std::string& folder);
    void Deliver();

    ChangeHandler m_onChange;
    int m_maxWatches;
    int m_watchCount = 0;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    std::map<std::string, WatchedFile> m_files;
    std::map<std::string, std::set<std::string>> m_folders;  // each folder's watched files
    std::map<std::string, bool> m_pending;                   // name → an event of the file's own came
    std::set<std::string> m_pendingFolders;
};

}  // namespace lum
