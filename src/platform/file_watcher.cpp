#include "platform/file_watcher.h"

#include <sys/stat.h>

#include "platform/disk_file.h"

namespace lum {
namespace {

QString QtPath(const std::string& path) { return QString::fromLocal8Bit(path.c_str()); }
std::string OwnPath(const QString& path) { return path.toLocal8Bit().toStdString(); }

}  // namespace

FileWatcher::FileWatcher(ChangeHandler onChange, int maxWatches)
    : m_onChange(std::move(onChange)), m_maxWatches(maxWatches) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    QObject::connect(&m_settle, &QTimer::timeout, [this] { Deliver(); });
    QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, [this](const QString& path) { OnFileEvent(path); });
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged,
                     [this](const QString& folder) { OnFolderEvent(folder); });
}

bool FileWatcher::AddWatch(const std::string& path) {
    if (m_watchCount >= m_maxWatches || !m_watcher.addPath(QtPath(path)))
        return false;
    ++m_watchCount;
    return true;
}

void FileWatcher::DropWatch(const std::string& path) {
    // A watch the system ended itself (its file was removed) is gone from the list already.
    m_watcher.removePath(QtPath(path));
    --m_watchCount;
}

bool FileWatcher::Watch(const std::string& path) {
    if (IsWatched(path))
        return true;
    const std::string folder = FolderOf(path);
    auto [entry, newFolder] = m_folders.try_emplace(folder);
    if (newFolder && !AddWatch(folder)) {
        m_folders.erase(entry);
        return false;
    }
    WatchedFile file;
    // A file that is not there yet needs only its folder's watch until it comes.
    if (!RenewWatch(path, file, false) && file.exists) {
        if (newFolder) {
            DropWatch(folder);
            m_folders.erase(entry);
        }
        return false;
    }
    entry->second.insert(path);
    m_files.emplace(path, file);
    return true;
}

void FileWatcher::Unwatch(const std::string& path) {
    auto it = m_files.find(path);
    if (it == m_files.end())
        return;
    if (it->second.hasWatch)
        DropWatch(path);
    m_files.erase(it);
    m_pending.erase(path);
    const std::string folder = FolderOf(path);
    auto entry = m_folders.find(folder);
    entry->second.erase(path);
    if (entry->second.empty()) {
        DropWatch(folder);
        m_folders.erase(entry);
    }
}

namespace {

bool SameFile(const struct stat& st, bool exists, std::uint64_t device, std::uint64_t inode) {
    return exists && static_cast<std::uint64_t>(st.st_dev) == device && static_cast<std::uint64_t>(st.st_ino) == inode;
}

}  // namespace

bool FileWatcher::RenewWatch(const std::string& path, WatchedFile& file, bool ownEvent) {
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // The list is searched only after the file's own events: the system may have ended the
    // watch with its file, and a folder's event for a thousand files must not search it a
    // thousand times.
    if (file.hasWatch && exists && SameFile(st, file.exists, file.device, file.inode) &&
        (!ownEvent || m_watcher.files().contains(QtPath(path))))
        return true;
    if (file.hasWatch)
        DropWatch(path);
    file = {};
    file.exists = exists;
    file.device = static_cast<std::uint64_t>(st.st_dev);
    file.inode = static_cast<std::uint64_t>(st.st_ino);
    file.hasWatch = exists && AddWatch(path);
    return file.hasWatch;
}

void FileWatcher::OnFileEvent(const QString& path) {
    const std::string name = OwnPath(path);
    if (!IsWatched(name))
        return;
    m_pending[name] = true;
    StartSettling();
}

// The folder's event names no file, and the files written in it (a program's own
// temporary files among them) are no watched file's change: only names that came, went
// or moved to another file are.
void FileWatcher::OnFolderEvent(const QString& folder) {
    const std::string name = OwnPath(folder);
    if (!m_folders.contains(name))
        return;
    m_pendingFolders.insert(name);
    StartSettling();
}

void FileWatcher::StartSettling() {
    // Not restarted by later events: a writer that never pauses is still reported.
    if (!m_settle.isActive())
        m_settle.start();
}

void FileWatcher::MarkMovedNames(const std::string& folder) {
    auto entry = m_folders.find(folder);
    if (entry == m_folders.end())
        return;
    for (const std::string& path : entry->second) {
        const WatchedFile& file = m_files.at(path);
        struct stat st {};
        const bool exists = ::stat(path.c_str(), &st) == 0;
        if (exists != file.exists || (exists && !SameFile(st, file.exists, file.device, file.inode)))
            m_pending.try_emplace(path, false);
    }
}

void FileWatcher::Deliver() {
    std::set<std::string> folders;
    folders.swap(m_pendingFolders);
    for (const std::string& folder : folders)
        MarkMovedNames(folder);
    std::map<std::string, bool> paths;
    paths.swap(m_pending);
    for (const auto& [path, ownEvent] : paths) {
        // An earlier handler may have ended the watch.
        auto it = m_files.find(path);
        if (it == m_files.end())
            continue;
        RenewWatch(path, it->second, ownEvent);
        m_onChange(path);
    }
}

}  // namespace lum
