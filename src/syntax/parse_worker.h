#pragma once
// Parses one document's text on a thread of its own, so that the thread that edits and
// paints never waits for a parse. The worker keeps its own copy of the text and its own
// tree: edits reach it as the bytes that changed, it applies them to both (so the next
// parse reuses what the edit left alone) and parses whatever has gathered when it comes
// round, so its answer is never behind the text by more than the one parse under way.
//
// A parse that runs past its time or memory limit gives up and is reported; the next one
// starts afresh. The result waits for TakeResult(); onResult is called from the worker
// thread once it is there (to wake the thread that takes it), and must only post a call.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct TSLanguage;
struct TSParser;
struct TSTree;

namespace lum {

struct TreeDelete {
    void operator()(TSTree* tree) const;
};
using TreeHandle = std::unique_ptr<TSTree, TreeDelete>;

struct ParseLimits {
    std::uint64_t timeoutMicros = 20'000'000;
    std::int64_t memoryBytes = std::int64_t{2} << 30;
};

enum class ParseOutcome : std::uint8_t { Parsed, TimedOut, OutOfMemory };

struct ParseResult {
    ParseOutcome outcome = ParseOutcome::Parsed;
    TreeHandle tree;               // the tree of the text as of generation, when Parsed
    std::uint64_t generation = 0;  // the last change the parse took in
};

// The bytes [pos, pos + removed) of the text gave way to inserted.
struct ByteEdit {
    std::uint32_t pos = 0;
    std::uint32_t removed = 0;
    std::string inserted;
};

class ParseWorker {
public:
    // languageAccepted tells whether the parser takes the grammar (its ABI); when it does
    // not, no thread is started and nothing else may be called.
    ParseWorker(const TSLanguage* language, const ParseLimits& limits, std::function<void()> onResult,
                bool& languageAccepted);
    ~ParseWorker();
    ParseWorker(const ParseWorker&) = delete;
    ParseWorker& operator=(const ParseWorker&) = delete;

    void SetText(std::string text, std::uint64_t generation);
    void Edit(ByteEdit edit, std::uint64_t generation);
    std::optional<ParseResult> TakeResult();

private:
    void Run();
    void ApplyEdit(const ByteEdit& edit);
    ParseResult Parse();

    TSParser* m_parser = nullptr;
    ParseLimits m_limits;
    std::function<void()> m_onResult;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::optional<std::string> m_pendingText;
    std::vector<ByteEdit> m_pendingEdits;
    std::uint64_t m_pendingGeneration = 0;
    bool m_hasWork = false;
    std::optional<ParseResult> m_result;

    // The worker thread's own; the cancellation flag is also raised by the destructor.
    std::string m_text;
    TreeHandle m_tree;
    bool m_resetParser = false;
    std::size_t m_cancel = 0;
    std::thread m_thread;
};

}  // namespace lum
