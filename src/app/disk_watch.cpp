#include "app/disk_watch.h"

#include <QApplication>
#include <QThread>

#include "app/doc_manager.h"
#include "text/lum_doc.h"

namespace lum {

DocumentWatch::DocumentWatch(CDocManager& documents, int maxWatches)
    : m_documents(documents), m_watcher([this](const std::string& path) { OnChanged(path); }, maxWatches) {
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    QObject::connect(&m_retry, &QTimer::timeout, [this] { DeliverPending(); });
}

bool DocumentWatch::Follow(const CLumDoc& doc) {
    const std::string& path = doc.PathName();
    auto it = m_paths.find(&doc);
    if (it != m_paths.end() && it->second == path)
        return m_watcher.IsWatched(path);
    Forget(doc);
    if (path.empty() || !m_watcher.Watch(path))
        return false;
    m_paths.emplace(&doc, path);
    return true;
}

void DocumentWatch::Forget(const CLumDoc& doc) {
    auto it = m_paths.find(&doc);
    if (it == m_paths.end())
        return;
    m_watcher.Unwatch(it->second);
    m_paths.erase(it);
}

bool DocumentWatch::IsFollowed(const CLumDoc& doc) const { return m_paths.contains(&doc); }

// A nested event loop (a modal dialog, a message box, a drag) runs inside some operation
// that may hold positions in the document; a reload under it would pull the text away.
bool DocumentWatch::MayInterrupt() {
    return QThread::currentThread()->loopLevel() <= 1 && QApplication::activeModalWidget() == nullptr &&
           QApplication::activePopupWidget() == nullptr;
}

void DocumentWatch::OnChanged(const std::string& path) {
    m_pending.insert(path);
    DeliverPending();
}

void DocumentWatch::DeliverPending() {
    if (!MayInterrupt()) {
        m_retry.start();
        return;
    }
    while (!m_pending.empty()) {
        // Taken out first: a change that comes while the question about it is up is
        // another change, to be looked at afterwards.
        const std::string path = *m_pending.begin();
        m_pending.erase(m_pending.begin());
        // Looked up by name each time: a question before may have closed a document.
        CLumDoc* doc = m_documents.FindDocument(path);
        if (doc && !m_documents.NoticeChangeOnDisk(doc)) {
            m_pending.insert(path);
            m_retry.start();
            return;
        }
    }
}

}  // namespace lum
