/*
 * Reads a project's file list on a worker thread and hands it to the owning thread in batches.
 * Refresh starts the worker, which passes its finds to Post; Post collects them under m_mutex and
 * queues one TakeOver, which fills the list and emits FilesChanged. The mutex covers only
 * m_handed, m_ended and m_posted; the kept lists belong to the owning thread and are used without
 * a lock.
 */
#include "frame/project_file_store.h"

#include <QMetaObject>

#include <algorithm>

namespace lum {
namespace {

constexpr std::size_t kKeptProjects = 4;

}  // namespace

CProjectFileStore::CProjectFileStore(QObject* parent) : QObject(parent) {}

CProjectFileStore::~CProjectFileStore() { StopReading(); }

void CProjectFileStore::StopReading() {
    if (!m_worker.joinable())
        return;
    // The flag must be set before the join, or the join would wait for the whole reading. Once
    // joined, the worker can post nothing more, so clearing the hand-over keeps its paths out of
    // the next list.
    m_stop = true;
    m_worker.join();
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_handed.clear();
    m_ended.reset();
    // A first reading given up leaves nothing worth keeping: a later one starts over.
    if (auto it = m_kept.find(m_readingRoot); it != m_kept.end() && !it->second.listing)
        m_kept.erase(it);
    m_readingRoot.clear();
    m_reading.reset();
}

// Moves root to the recent end, then drops the oldest: after A, B, C, D, keeping E forgets A.
void CProjectFileStore::Keep(const std::string& root) {
    std::erase(m_recent, root);
    m_recent.push_back(root);
    while (m_recent.size() > kKeptProjects) {
        m_kept.erase(m_recent.front());
        m_recent.erase(m_recent.begin());
    }
}

void CProjectFileStore::Refresh(const std::string& root) {
    Keep(root);
    if (m_readingRoot == root)
        return;
    StopReading();
    Kept& kept = m_kept[root];
    if (!kept.files)
        kept.files = std::make_shared<PathList>();
    // A project read before shows its old list until the new one is whole.
    m_reading = kept.listing ? std::make_shared<PathList>() : kept.files;
    m_readingRoot = root;
    // Cleared only after StopReading has joined the old worker, which would otherwise run on.
    m_stop = false;
    m_worker = std::thread([this, root] {
        const ProjectFileListing listing = ListProjectFiles(
            root, [this](PathBatch& batch) { Post(&batch, nullptr); }, m_stop);
        Post(nullptr, &listing);
    });
}

void CProjectFileStore::Post(PathBatch* batch, const ProjectFileListing* ended) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (batch)
        std::move(batch->begin(), batch->end(), std::back_inserter(m_handed));
    if (ended)
        m_ended = *ended;
    // One queued TakeOver collects all that arrives before it runs, so a fast reading does not
    // flood the event queue.
    if (m_posted)
        return;
    m_posted = true;
    QMetaObject::invokeMethod(
        this, [this] { TakeOver(); }, Qt::QueuedConnection);
}

void CProjectFileStore::TakeOver() {
    PathBatch handed;
    std::optional<ProjectFileListing> ended;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        handed.swap(m_handed);
        ended.swap(m_ended);
        m_posted = false;
    }
    // A call queued before StopReading can still arrive after it and then finds no list to fill.
    if (!m_reading)
        return;
    for (const std::string& path : handed)
        m_reading->Add(path);
    const std::string root = m_readingRoot;
    Kept& kept = m_kept[root];
    if (ended) {
        // The final Post is the worker's last step, so this wait is short. The lock is already
        // released, so the worker cannot block on it.
        m_worker.join();
        if (!ended->stopped) {
            kept.files = std::move(m_reading);
            kept.listing = *ended;
        }
        m_reading.reset();
        m_readingRoot.clear();
    } else if (m_reading != kept.files) {
        return;  // the old list stays in view until the new one is whole
    }
    Q_EMIT FilesChanged(root);
}

std::shared_ptr<const PathList> CProjectFileStore::Files(const std::string& root) const {
    static const auto kNone = std::make_shared<const PathList>();
    auto it = m_kept.find(root);
    return it != m_kept.end() && it->second.files ? it->second.files : kNone;
}

bool CProjectFileStore::IsReading(const std::string& root) const { return !root.empty() && m_readingRoot == root; }

std::optional<ProjectFileListing> CProjectFileStore::LastListing(const std::string& root) const {
    auto it = m_kept.find(root);
    return it != m_kept.end() ? it->second.listing : std::nullopt;
}

}  // namespace lum
