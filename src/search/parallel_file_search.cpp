#include "search/parallel_file_search.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>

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
        long m_line;
        std::size_t m_end;
    };
    std::string m_texts;
    std::vector<Hit> m_hits;
    std::atomic<bool> m_done{false};
};

// The files listed so far with a slot for the hits of each. The lister adds files while
// workers search the earlier ones; a deque keeps the places of files and slots while it
// grows, so a pointer taken under the lock stays good after it.
class CListedFiles {
public:
    void Add(std::vector<SearchFile>& files) {
        std::lock_guard lock(m_mutex);
        for (SearchFile& file : files) {
            m_files.push_back(std::move(file));
            m_hits.emplace_back();
        }
        files.clear();
        m_grown.notify_all();
    }

    // No more files come: the listing ended, or the search stops.
    void Close() {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_grown.notify_all();
    }

    struct Entry {
        const SearchFile* m_file = nullptr;  // null: the list ended before this file
        FileHits* m_hits = nullptr;
    };

    // File i once it is listed, or null when the list ended before it.
    Entry Wait(std::size_t i) {
        std::unique_lock lock(m_mutex);
        m_grown.wait(lock, [&] { return i < m_files.size() || m_closed; });
        return At(i);
    }

    // As Wait, but giving up after timeout: m_hits is null then, and so is m_file.
    Entry WaitFor(std::size_t i, std::chrono::milliseconds timeout, bool& timedOut) {
        std::unique_lock lock(m_mutex);
        timedOut = !m_grown.wait_for(lock, timeout, [&] { return i < m_files.size() || m_closed; });
        return timedOut ? Entry{} : At(i);
    }

private:
    Entry At(std::size_t i) {
        if (i >= m_files.size())
            return {};
        return {&m_files[i], &m_hits[i]};
    }

    std::mutex m_mutex;
    std::condition_variable m_grown;
    std::deque<SearchFile> m_files;
    std::deque<FileHits> m_hits;
    bool m_closed = false;
};

// The pool hands files out by an atomic counter and publishes each file's hits by its
// done flag. The mutex and its conditions serve only to sleep: a worker wakes the caller
// only when the caller waits for that very file, and the caller wakes workers only when
// one waits for room ahead, so that files of a few microseconds each do not turn into a
// convoy of threads taking turns on one lock.
class CSearchPool {
public:
    CSearchPool(const FindInFilesRequest& request, CListedFiles& files, unsigned threads)
        : m_request(request), m_files(files),
          m_window(std::max<std::size_t>(kFilesAhead, std::size_t{threads} * 64)) {
        m_workers.reserve(threads);
        for (unsigned i = 0; i < threads; ++i)
            m_workers.emplace_back([this] { Work(); });
    }

    ~CSearchPool() {
        Stop();
        for (std::thread& worker : m_workers)
            worker.join();
    }

    void Stop() {
        m_stop.store(true);
        m_files.Close();
        std::lock_guard lock(m_mutex);
        m_ahead.notify_all();
    }

    bool Stopped() const { return m_stop.load(std::memory_order_relaxed); }

    enum class Wait { Ready, End, Cancelled };

    // Waits for file i to be listed, asking cancelled every few milliseconds.
    Wait WaitListed(std::size_t i, IFileSearchSink& sink, CListedFiles::Entry& entry) {
        for (;;) {
            bool timedOut = false;
            entry = m_files.WaitFor(i, kPollInterval, timedOut);
            if (!timedOut)
                return entry.m_file ? Wait::Ready : Wait::End;
            if (sink.IsCancelled())
                return Wait::Cancelled;
        }
    }

    // Waits for the hits of file i, asking cancelled every few milliseconds; false once
    // cancelled.
    bool WaitDone(std::size_t i, const FileHits& slot, IFileSearchSink& sink) {
        if (slot.m_done.load(std::memory_order_acquire))
            return true;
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
                return false;
            }
        }
        m_waitingFor.store(kNobody);
        return true;
    }

    // File i has been handed on: its hits go, and the workers may run further ahead.
    void Release(std::size_t i, FileHits& slot) {
        m_heldBytes.fetch_sub(slot.m_texts.size());
        std::string().swap(slot.m_texts);
        std::vector<FileHits::Hit>().swap(slot.m_hits);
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
        CLineTest test(m_request.m_searchText, m_request.m_ignoreCase, m_request.m_regularExpression);
        CFileScanner scanner(test);
        for (;;) {
            const std::size_t i = m_next.fetch_add(1, std::memory_order_relaxed);
            const CListedFiles::Entry entry = m_files.Wait(i);
            if (!entry.m_file || !WaitForTurn(i))
                return;
            FileHits& slot = *entry.m_hits;
            Search(scanner, *entry.m_file, slot);
            m_heldBytes.fetch_add(slot.m_texts.size());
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
            return m_stop.load() || i <= delivered ||
                   (i < delivered + m_window && m_heldBytes.load() < kMaxHeldBytes);
        };
        if (!mayGo()) {
            std::unique_lock lock(m_mutex);
            m_blockedWorkers.fetch_add(1);
            m_ahead.wait(lock, mayGo);
            m_blockedWorkers.fetch_sub(1);
        }
        return !m_stop.load(std::memory_order_relaxed);
    }

    void Search(CFileScanner& scanner, const SearchFile& file, FileHits& hits) const {
        std::size_t size = 0;
        const int fd = OpenSearchFile(file, &size);
        if (fd < 0)
            return;
        scanner.Scan(
            fd,
            [&](long line, std::string_view text) {
                hits.m_texts.append(text);
                hits.m_hits.push_back({line, hits.m_texts.size()});
            },
            [this] { return m_stop.load(std::memory_order_relaxed); }, size);
        ::close(fd);
    }

    const FindInFilesRequest& m_request;
    CListedFiles& m_files;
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

// Ends the listing before the pool goes: stops both, then waits for the lister.
class CListingThread {
public:
    CListingThread(CSearchPool& pool, CListedFiles& files, SearchFileList& list, const ListFilesFn& listFiles)
        : m_pool(pool), m_list(list) {
        m_thread = std::thread([&pool, &files, &listFiles, this] {
            listFiles(m_list, [&] { files.Add(m_list.m_files); }, [&pool] { return pool.Stopped(); });
            files.Add(m_list.m_files);
            files.Close();
        });
    }
    ~CListingThread() {
        m_pool.Stop();
        m_thread.join();
    }

private:
    CSearchPool& m_pool;
    SearchFileList& m_list;
    std::thread m_thread;
};

}  // namespace

FileSearchOutcome SearchFilesInParallel(const FindInFilesRequest& request, unsigned threads, IFileSearchSink& sink,
                                        const ListFilesFn& listFiles) {
    SearchFileList list;  // declared first: its roots stay open until the workers are done
    CListedFiles files;
    CSearchPool pool(request, files, threads);
    CListingThread lister(pool, files, list, listFiles);
    for (std::size_t i = 0;; ++i) {
        if (sink.IsCancelled())
            return FileSearchOutcome::Cancelled;
        CListedFiles::Entry entry;
        const CSearchPool::Wait listed = pool.WaitListed(i, sink, entry);
        if (listed == CSearchPool::Wait::End)
            return FileSearchOutcome::Completed;
        if (listed == CSearchPool::Wait::Cancelled)
            return FileSearchOutcome::Cancelled;
        const SearchFile& file = *entry.m_file;
        sink.OnSearching(file.m_relative);
        if (!pool.WaitDone(i, *entry.m_hits, sink))
            return FileSearchOutcome::Cancelled;
        const FileHits& hits = *entry.m_hits;
        if (!hits.m_hits.empty()) {
            const std::string shownName = SearchedFileName(file.m_root->m_directory, file.m_relative);
            std::size_t start = 0;
            for (const FileHits::Hit& hit : hits.m_hits) {
                sink.OnHit(FileSearchHit{shownName, hit.m_line,
                                         std::string_view(hits.m_texts).substr(start, hit.m_end - start)});
                start = hit.m_end;
            }
        }
        pool.Release(i, *entry.m_hits);
    }
}

}  // namespace lum
