/*
 * Runs the parser on a thread of its own. SetText and Edit leave work under m_mutex and wake Run,
 * which takes the whole batch, brings m_text and m_tree up to date, parses without the lock and
 * stores a result for TakeResult. A newer result replaces one not yet taken.
 */
#include "syntax/parse_worker.h"

#include <tree_sitter/api.h>

#include <algorithm>
#include <atomic>

#include "syntax/parse_budget.h"

namespace lum {
namespace {

// Where byte pos of text stands as row and byte column, as tree-sitter counts them.
TSPoint PointAt(const std::string& text, std::uint32_t pos) {
    TSPoint point{0, 0};
    std::uint32_t lineStart = 0;
    const char* data = text.data();
    for (std::uint32_t i = 0; i < pos; ++i) {
        if (data[i] == '\n') {
            ++point.row;
            lineStart = i + 1;
        }
    }
    point.column = pos - lineStart;
    return point;
}

// From row 2, column 4, the bytes "a\nbc" lead to row 3, column 2.
TSPoint PointAfter(TSPoint start, std::string_view bytes) {
    for (const char c : bytes) {
        if (c == '\n') {
            ++start.row;
            start.column = 0;
        } else {
            ++start.column;
        }
    }
    return start;
}

}  // namespace

void TreeDelete::operator()(TSTree* tree) const { ts_tree_delete(tree); }

ParseWorker::ParseWorker(const TSLanguage* language, const ParseLimits& limits, std::function<void()> onResult,
                         bool& languageAccepted)
    : m_limits(limits), m_onResult(std::move(onResult)) {
    UseCountingAllocator();
    m_parser = ts_parser_new();
    languageAccepted = ts_parser_set_language(m_parser, language);
    if (!languageAccepted)
        return;
    ts_parser_set_timeout_micros(m_parser, m_limits.timeoutMicros);
    ts_parser_set_cancellation_flag(m_parser, &m_cancel);
    m_thread = std::thread([this] { Run(); });
}

ParseWorker::~ParseWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    // Cuts short a parse under way, so that the join need not wait for it. m_stop comes first: Run
    // lowers the flag only under the lock and after seeing m_stop false, so it cannot wipe out
    // this store.
    std::atomic_ref<std::size_t>(m_cancel).store(1);
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    m_tree.reset();
    ts_parser_delete(m_parser);
}

void ParseWorker::SetText(std::string text, std::uint64_t generation) {
    {
        std::lock_guard lock(m_mutex);
        m_pendingText = std::move(text);
        // The new text replaces everything, so edits gathered before it no longer apply.
        m_pendingEdits.clear();
        m_pendingGeneration = generation;
        m_hasWork = true;
    }
    m_wake.notify_one();
}

void ParseWorker::Edit(ByteEdit edit, std::uint64_t generation) {
    {
        std::lock_guard lock(m_mutex);
        // Order matters: each edit is applied to the text the ones before it left.
        m_pendingEdits.push_back(std::move(edit));
        m_pendingGeneration = generation;
        m_hasWork = true;
    }
    m_wake.notify_one();
}

std::optional<ParseResult> ParseWorker::TakeResult() {
    std::lock_guard lock(m_mutex);
    std::optional<ParseResult> result = std::move(m_result);
    // A moved-from optional still holds a value; without the reset the next call would return a
    // result with no tree.
    m_result.reset();
    return result;
}

void ParseWorker::ApplyEdit(const ByteEdit& edit) {
    const auto length = static_cast<std::uint32_t>(m_text.size());
    const std::uint32_t pos = std::min(edit.pos, length);
    // Clamped to the text: with 10 bytes, pos 8 and removed 5, only 2 bytes go.
    const std::uint32_t removed = std::min(edit.removed, length - pos);
    if (m_tree != nullptr) {
        TSInputEdit change{};
        change.start_byte = pos;
        change.old_end_byte = pos + removed;
        change.new_end_byte = pos + static_cast<std::uint32_t>(edit.inserted.size());
        // The points are taken before m_text changes, since the start and the old end lie in the
        // old text.
        change.start_point = PointAt(m_text, pos);
        change.old_end_point = PointAfter(change.start_point, std::string_view(m_text).substr(pos, removed));
        change.new_end_point = PointAfter(change.start_point, edit.inserted);
        ts_tree_edit(m_tree.get(), &change);
    }
    m_text.replace(pos, removed, edit.inserted);
}

ParseResult ParseWorker::Parse() {
    ParseResult result;
    // A parser that gave up would otherwise resume the abandoned parse, though the text may have
    // changed since.
    if (m_resetParser)
        ts_parser_reset(m_parser);
    m_resetParser = false;
    ParseBudget budget(m_limits.memoryBytes, m_cancel);
    TSTree* tree =
        ts_parser_parse_string(m_parser, m_tree.get(), m_text.data(), static_cast<std::uint32_t>(m_text.size()));
    if (tree == nullptr) {
        // The old tree, with the edits applied, still leads the next attempt.
        m_resetParser = true;
        // A stop by the destructor also ends up as TimedOut, but Run drops that result.
        result.outcome = budget.Exceeded() ? ParseOutcome::OutOfMemory : ParseOutcome::TimedOut;
        return result;
    }
    m_tree.reset(tree);
    // The copy may go to another thread, while m_tree stays here to be edited and reused.
    result.tree.reset(ts_tree_copy(tree));
    return result;
}

void ParseWorker::Run() {
    for (;;) {
        std::optional<std::string> text;
        std::vector<ByteEdit> edits;
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(m_mutex);
            // Work that arrived during a parse has set m_hasWork, so the next round starts without
            // sleeping.
            m_wake.wait(lock, [this] { return m_stop || m_hasWork; });
            if (m_stop)
                return;
            text = std::move(m_pendingText);
            m_pendingText.reset();
            edits.swap(m_pendingEdits);
            generation = m_pendingGeneration;
            m_hasWork = false;
            // Lowered under the lock, so that a stop raised after it is never lost.
            std::atomic_ref<std::size_t>(m_cancel).store(0);
        }
        if (text) {
            m_text = std::move(*text);
            // The old tree describes another text and must not guide this parse.
            m_tree.reset();
        }
        for (const ByteEdit& edit : edits)
            ApplyEdit(edit);
        ParseResult result = Parse();
        result.generation = generation;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
            m_result = std::move(result);
        }
        // Called with the lock released, as the mutex is not recursive and TakeResult() locks it.
        m_onResult();
    }
}

}  // namespace lum
