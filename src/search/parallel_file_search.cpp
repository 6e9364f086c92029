#include "search/parallel_file_search.h"

#include <sched.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "search/file_scanner.h"
#include "search/line_test.h"

namespace lum {
namespace {

// How long the caller waits on a file before it asks the sink whether to stop.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

// The hits of one file: their texts one after the other, each line with its end offset.
// A worker fills the slot of its file and then sets done; the caller's thread reads it
// only after it has seen done, so the slot itself needs no lock.
struct FileHits {
    struct Hit {
        long line;
        std::size_t end;
    };
    std::string texts;
    std::vector<Hit> hits;
    long runawayLine = 0;  // where a match ran away, which ends the search after these hits
    std::atomic<bool> m_done{false};
};

// The pool hands files out by an atomic counter and publishes each file's hits by its
// done flag. The mutex and its conditions serve only to sleep: a worker wakes the caller
// only when the caller waits for that very file, and the caller wakes workers only when
// one waits for room ahead, so that files of a few microseconds each do not turn into a
// convoy of threads taking turns on one lock.
class SearchPool {
public:
    SearchPool(const FindInFilesRequest& request, const SearchFileList& list, unsigned threads)
        : m_request(request),
          m_list(list),
          m_results(list.files.size()),
          m_window(std::max<std::size_t>(kFilesAhead, std::size_t{threads} * 64)) {
        m_workers.reserve(threads);
        for (unsigned i = 0; i < threads; ++i)
            m_workers.emplace_back([this] { Work(); });
    }

    ~SearchPool() {
        Stop();
        for (std::thread& worker : m_workers)
            worker.join();
    }

    void Stop() {
        m_stop.store(true);
        std::lock_guard lock(m_mutex);
        m_ahead.notify_all();
    }

    // Waits for file i, asking cancelled every few milliseconds; null once cancelled.
    const FileHits* WaitFor(std::size_t i, IFileSearchSink& sink) {
        FileHits& slot = m_results[i];
        if (slot.m_done.load(std::memory_order_acquire))
            return &slot;
        m_waitingFor.store(i);
        std::unique_lock lock(m_mutex);
        while (!slot.m_done.load()) {
            if (m_ready.wait_for(lock, kPollInterval, [&] { return slot.m_done.load(); }))
                break;
            lock.unlock();
            const bool cancelled = sink.IsCancelled();
            lock.lock();
            if (cancelled) {
                m_waitingFor.store(kNobody);
                return nullptr;
            }
        }
        m_waitingFor.store(kNobody);
        return &slot;
    }

    // File i has been handed on: its hits go, and the workers may run further ahead.
    void Release(std::size_t i) {
        FileHits& slot = m_results[i];
        m_heldBytes.fetch_sub(slot.texts.size());
        std::string().swap(slot.texts);
        std::vector<FileHits::Hit>().swap(slot.hits);
        m_delivered.store(i + 1);
        if (m_blockedWorkers.load() > 0) {
            std::lock_guard lock(m_mutex);
            m_ahead.notify_all();
        }
    }

private:
    static constexpr std::size_t kNobody = static_cast<std::size_t>(-1);
    // How far the workers may run ahead of the sink: far enough that a worker the system
    // holds back for a while does not stall the others, and never more hit text held than
    // kMaxHeldBytes.
    static constexpr std::size_t kFilesAhead = 4096;
    static constexpr std::size_t kMaxHeldBytes = std::size_t{64} << 20;

    void Work() {
        // A table of open files of its own: every open and close takes its table's lock,
        // which one table shared by all the workers makes the search's bottleneck on
        // trees of many small files. The copy holds the roots, opened before the pool;
        // what a worker opens is its own until it closes it. Without it, the shared one.
        ::unshare(CLONE_FILES);
        LineTest test = MakeLineTest(m_request);
        FileScanner scanner(test);
        for (;;) {
            const std::size_t i = m_next.fetch_add(1, std::memory_order_relaxed);
            if (i >= m_results.size() || !WaitForTurn(i))
                return;
            FileHits& slot = m_results[i];
            Search(scanner, m_list.files[i], slot);
            m_heldBytes.fetch_add(slot.texts.size());
            slot.m_done.store(true);
            if (m_waitingFor.load() == i) {
                std::lock_guard lock(m_mutex);
                m_ready.notify_one();
            }
        }
    }

    // Holds a worker back while it is too far ahead of the sink; false once stopped.
    bool WaitForTurn(std::size_t i) {
        // The file the sink waits for always goes, or held hits could stop everything.
        auto mayGo = [&] {
            const std::size_t delivered = m_delivered.load();
            return m_stop.load() || i <= delivered || (i < delivered + m_window && m_heldBytes.load() < kMaxHeldBytes);
        };
        if (!mayGo()) {
            std::unique_lock lock(m_mutex);
            m_blockedWorkers.fetch_add(1);
            m_ahead.wait(lock, mayGo);
            m_blockedWorkers.fetch_sub(1);
        }
        return !m_stop.load(std::memory_order_relaxed);
    }

    void Search(FileScanner& scanner, const SearchFile& file, FileHits& hits) const {
        std::size_t size = 0;
        const int fd = OpenSearchFile(file, &size);
        if (fd < 0)
            return;
        scanner.Scan(
            fd,
            [&](long line, std::string_view text) {
                hits.texts.append(text);
                hits.hits.push_back({line, hits.texts.size()});
            },
            [this] { return m_stop.load(std::memory_order_relaxed); }, size);
        hits.runawayLine = scanner.RunawayLine();
        ::close(fd);
    }

    const FindInFilesRequest& m_request;
    const SearchFileList& m_list;
    std::vector<FileHits> m_results;
    const std::size_t m_window;
    std::atomic<std::size_t> m_next{0};
    std::atomic<std::size_t> m_delivered{0};
    std::atomic<std::size_t> m_waitingFor{kNobody};
    std::atomic<int> m_blockedWorkers{0};
    std::atomic<std::size_t> m_heldBytes{0};  // hit text done but not yet handed on
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_ready;  // the file the caller waits for is done
    std::condition_variable m_ahead;  // the sink moved on, or the search stops
    std::vector<std::thread> m_workers;
};

}  // namespace

FileSearchOutcome SearchFilesInParallel(const FindInFilesRequest& request, const SearchFileList& list, unsigned threads,
                                        IFileSearchSink& sink) {
    SearchPool pool(request, list, threads);
    for (std::size_t i = 0; i < list.files.size(); ++i) {
        const SearchFile& file = list.files[i];
        if (sink.IsCancelled())
            return FileSearchOutcome::Cancelled;
        sink.OnSearching(file.relative);
        const FileHits* hits = pool.WaitFor(i, sink);
        if (hits == nullptr)
            return FileSearchOutcome::Cancelled;
        if (hits->hits.empty() && hits->runawayLine == 0) {
            pool.Release(i);
            continue;
        }
        const std::string shownName = SearchedFileName(file.root->directory, file.relative);
        std::size_t start = 0;
        for (const FileHits::Hit& hit : hits->hits) {
            sink.OnHit(
                FileSearchHit{shownName, hit.line, std::string_view(hits->texts).substr(start, hit.end - start)});
            start = hit.end;
        }
        if (hits->runawayLine > 0) {
            sink.OnRunaway(shownName, hits->runawayLine);
            return FileSearchOutcome::RunawayPattern;
        }
        pool.Release(i);
    }
    return FileSearchOutcome::Completed;
}

}  // namespace lum
