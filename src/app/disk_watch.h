#pragma once
// Follows the files of the open documents on disk, so that a change another program makes
// reaches its document (CLumDoc::NoticeChangeOnDisk) soon after, whether or not the program
// has the focus. It is delivered at the top of the event loop only: never inside a
// question, a dialog or a drag that may be working on the document at that moment. A file
// the system gives no watch for is still checked when the program is activated.

#include <QTimer>

#include <map>
#include <set>
#include <string>

#include "platform/file_watcher.h"

namespace lum {

class CDocManager;
class CLumDoc;

class DocumentWatch {
public:
    explicit DocumentWatch(CDocManager& documents, int maxWatches = FileWatcher::kDefaultMaxWatches);
    DocumentWatch(const DocumentWatch&) = delete;
    DocumentWatch& operator=(const DocumentWatch&) = delete;

    // Watches doc's file, or its new one after a change of name; false when it is not
    // watched (no name, or no watch to be had).
    bool Follow(const CLumDoc& doc);
    void Forget(const CLumDoc& doc);
    bool IsFollowed(const CLumDoc& doc) const;

    // How long a change waits while the program is busy with something else.
    static constexpr int kRetryMs = 300;

private:
    void OnChanged(const std::string& path);
    void DeliverPending();
    static bool MayInterrupt();

    CDocManager& m_documents;
    FileWatcher m_watcher;
    std::map<const CLumDoc*, std::string> m_paths;  // the name each document is watched by
    std::set<std::string> m_pending;
    QTimer m_retry;
};

}  // namespace lum
