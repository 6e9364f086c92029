#include "search/parallel_file_search.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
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
struct FileHits {
    struct Hit {
        long m_line;
        std::size_t m_end;
    };
    std::string m_texts;
    std::vector<Hit> m_hits;
    bool m_done = false;
};

class CSearchPool {
public:
    CSearchPool(const FindInFilesRequest& request, const SearchFileList& list, unsigned threads)
        : m_request(request), m_list(list), m_results(list.m_files.size()),
          m_window(std::max<std::size_t>(64, std::size_t{threads} * 8)) {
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
        m_stop.store(true, std::memory_order_relaxed);
        std::lock_guard lock(m_mutex);
        m_ahead.notify_all();
    }

    // Waits for file i, asking cancelled every few milliseconds; null once cancelled.
    FileHits* WaitFor(std::size_t i, IFileSearchSink& sink) {
        std::unique_lock lock(m_mutex);
        while (!m_results[i].m_done) {
            if (m_ready.wait_for(lock, kPollInterval, [&] { return m_results[i].m_done; }))
                break;
            lock.unlock();
            const bool cancelled = sink.IsCancelled();
            lock.lock();
            if (cancelled)
                return nullptr;
        }
        return &m_results[i];
    }

    // File i has been handed on: its hits go, and the workers may run further ahead.
    void Release(std::size_t i) {
        FileHits().m_texts.swap(m_results[i].m_texts);
        std::vector<FileHits::Hit>().swap(m_results[i].m_hits);
        std::lock_guard lock(m_mutex);
        m_delivered = i + 1;
        m_ahead.notify_all();
    }

private:
    void Work() {
        CLineTest test(m_request.m_searchText, m_request.m_ignoreCase, m_request.m_regularExpression);
        CFileScanner scanner(test);
        for (;;) {
            const std::size_t i = m_next.fetch_add(1, std::memory_order_relaxed);
            if (i >= m_results.size() || !WaitForTurn(i))
                return;
            FileHits hits;
            Search(scanner, m_list.m_files[i], hits);
            std::lock_guard lock(m_mutex);
            m_results[i].m_texts = std::move(hits.m_texts);
            m_results[i].m_hits = std::move(hits.m_hits);
            m_results[i].m_done = true;
            m_ready.notify_all();
        }
    }

    // Holds a worker back while it is too far ahead of the sink; false once stopped.
    bool WaitForTurn(std::size_t i) {
        std::unique_lock lock(m_mutex);
        m_ahead.wait(lock, [&] { return m_stop.load(std::memory_order_relaxed) || i < m_delivered + m_window; });
        return !m_stop.load(std::memory_order_relaxed);
    }

    void Search(CFileScanner& scanner, const SearchFile& file, FileHits& hits) const {
        const int fd = OpenSearchFile(file);
        if (fd < 0)
            return;
        scanner.Scan(
            fd,
            [&](long line, std::string_view text) {
                hits.m_texts.append(text);
                hits.m_hits.push_back({line, hits.m_texts.size()});
            },
            [this] { return m_stop.load(std::memory_order_relaxed); });
        ::close(fd);
    }

    const FindInFilesRequest& m_request;
    const SearchFileList& m_list;
    std::vector<FileHits> m_results;
    const std::size_t m_window;
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_ready;  // a file is done
    std::condition_variable m_ahead;  // the sink moved on, or the search stops
    std::size_t m_delivered = 0;
    std::vector<std::thread> m_workers;
};

}  // namespace

FileSearchOutcome SearchFilesInParallel(const FindInFilesRequest& request, const SearchFileList& list,
                                        unsigned threads, IFileSearchSink& sink) {
    CSearchPool pool(request, list, threads);
    for (std::size_t i = 0; i < list.m_files.size(); ++i) {
        const SearchFile& file = list.m_files[i];
        if (sink.IsCancelled())
            return FileSearchOutcome::Cancelled;
        sink.OnSearching(file.m_relative);
        const FileHits* hits = pool.WaitFor(i, sink);
        if (hits == nullptr)
            return FileSearchOutcome::Cancelled;
        const std::string shownName = SearchedFileName(file.m_root->m_directory, file.m_relative);
        std::size_t start = 0;
        for (const FileHits::Hit& hit : hits->m_hits) {
            sink.OnHit(FileSearchHit{shownName, hit.m_line, std::string_view(hits->m_texts).substr(start, hit.m_end - start)});
            start = hit.m_end;
        }
        pool.Release(i);
    }
    return FileSearchOutcome::Completed;
}

}  // namespace lum
