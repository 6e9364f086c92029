/*
 * Reads git bases and computes change marks on a thread of its own, then delivers each result on
 * the thread this object lives in. Post and Forget edit the waiting jobs, Run takes them one by
 * one, and m_lock guards both m_waiting and m_stopping.
 */
#include "frame/change_marks_worker.h"

#include <utility>

namespace lum {

// The thread starts during initialisation, so every member Run uses must be declared before
// m_thread.
CChangeMarksWorker::CChangeMarksWorker(Delivery deliver, QObject* parent)
    : QObject(parent), m_deliver(std::move(deliver)), m_thread([this] { Run(); }) {}

CChangeMarksWorker::~CChangeMarksWorker() {
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
        m_waiting.clear();
    }
    m_wake.notify_one();
    // Waits for a job already in Compute to finish.
    m_thread.join();
}

void CChangeMarksWorker::Post(MarksJob job) {
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        const std::uint64_t id = job.docId;
        // A newer job replaces the document's waiting one: three posts while the thread is busy
        // leave only the last.
        m_waiting.insert_or_assign(id, std::move(job));
    }
    m_wake.notify_one();
}

void CChangeMarksWorker::Forget(std::uint64_t docId) {
    const std::lock_guard<std::mutex> hold(m_lock);
    // A job already taken by Run is still delivered.
    m_waiting.erase(docId);
}

MarksResult CChangeMarksWorker::Compute(const MarksJob& job) {
    MarksResult result;
    result.docId = job.docId;
    result.generation = job.generation;
    result.baseRead = job.base == nullptr;
    result.base = job.base ? job.base : std::make_shared<const GitFileBase>(ReadGitFileBase(job.path));
    if (result.base->state == GitFileState::Tracked)
        result.marks = ComputeChangeMarks(result.base->indexText, job.text);
    return result;
}

void CChangeMarksWorker::Run() {
    const GitThreadScope git;
    for (;;) {
        MarksJob job;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_wake.wait(hold, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_waiting.begin()->second);
            m_waiting.erase(m_waiting.begin());
        }
        // Runs after the lock is released, so Post need not wait for git.
        MarksResult result = Compute(job);
        // Queued to this object: a result that arrives after the worker went is dropped.
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)]() mutable { m_deliver(std::move(result)); }, Qt::QueuedConnection);
    }
}

}  // namespace lum
