#pragma once
// The one thread that computes documents' change marks, away from typing: it takes the
// latest snapshot of each document's text (a newer one replaces a waiting older one),
// reads the file's base from its repository when asked, diffs the two, and hands the
// result back to the thread the worker was made on, through a queued call. It touches
// nothing but its jobs.

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "project/change_marks.h"
#include "project/git_file_base.h"

namespace lum {

struct MarksJob {
    std::uint64_t docId = 0;
    std::uint64_t generation = 0;  // rises with every job of a document
    std::string path;
    // The base the marks are measured against; none: read it from the repository first.
    std::shared_ptr<const GitFileBase> base;
    std::string text;
};

struct MarksResult {
    std::uint64_t docId = 0;
    std::uint64_t generation = 0;
    std::shared_ptr<const GitFileBase> base;
    bool baseRead = false;  // the base was read for this job, not handed in
    ChangeMarks marks;
};

class CChangeMarksWorker final : public QObject {
public:
    using Delivery = std::function<void(MarksResult)>;

    // deliver runs on the thread the worker was made on.
    CChangeMarksWorker(Delivery deliver, QObject* parent);
    ~CChangeMarksWorker() override;

    void Post(MarksJob job);
    // Drops what is waiting for docId (a result already under way is still delivered;
    // its generation tells the owner it is stale).
    void Forget(std::uint64_t docId);

    // The marks of text against the base read for path or given.
    static MarksResult Compute(const MarksJob& job);

private:
    void Run();

    Delivery m_deliver;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::map<std::uint64_t, MarksJob> m_waiting;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace lum
