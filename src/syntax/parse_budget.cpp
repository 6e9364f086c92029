/*
 * Puts a size header in front of each block tree-sitter allocates, and adds that size to a
 * process-wide total and, on a thread with a ParseBudget, to the thread's own sum. Passing the
 * limit raises the cancellation flag, while the allocation itself still goes through.
 * UseCountingAllocator has to run before tree-sitter allocates, because freeing reads the header
 * back.
 */
#include "syntax/parse_budget.h"

#include <tree_sitter/api.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace lum {
namespace {

// Each block carries its size in front of it, so that a free knows how much goes.
constexpr std::size_t kHeader = alignof(std::max_align_t);

struct ThreadBudget {
    // Net bytes since the budget began; it goes below zero when the thread frees more than it
    // allocates, as with an older tree.
    std::int64_t used = 0;
    std::int64_t limit = -1;  // -1: no budget on this thread
    std::size_t* cancel = nullptr;
    bool exceeded = false;
};

thread_local ThreadBudget t_budget;
std::atomic<std::int64_t> g_heldBytes{0};

void Count(std::int64_t bytes) {
    g_heldBytes.fetch_add(bytes, std::memory_order_relaxed);
    ThreadBudget& budget = t_budget;
    if (budget.limit < 0)
        return;
    budget.used += bytes;
    if (budget.used > budget.limit && !budget.exceeded) {
        // Stays set even if later frees bring used back under the limit, so Exceeded() can still
        // name the cause.
        budget.exceeded = true;
        std::atomic_ref<std::size_t>(*budget.cancel).store(1);
    }
}

std::size_t SizeOf(void* block) {
    std::size_t size = 0;
    std::memcpy(&size, static_cast<char*>(block) - kHeader, sizeof size);
    return size;
}

void* Wrap(void* raw, std::size_t size) {
    if (raw == nullptr)
        return nullptr;
    std::memcpy(raw, &size, sizeof size);
    Count(static_cast<std::int64_t>(size));
    return static_cast<char*>(raw) + kHeader;
}

void* CountedMalloc(std::size_t size) { return Wrap(std::malloc(size + kHeader), size); }

void* CountedCalloc(std::size_t count, std::size_t size) {
    const std::size_t bytes = count * size;
    void* raw = std::calloc(1, bytes + kHeader);
    return Wrap(raw, bytes);
}

void CountedFree(void* block) {
    if (block == nullptr)
        return;
    Count(-static_cast<std::int64_t>(SizeOf(block)));
    std::free(static_cast<char*>(block) - kHeader);
}

void* CountedRealloc(void* block, std::size_t size) {
    if (block == nullptr)
        return CountedMalloc(size);
    const std::size_t old = SizeOf(block);
    void* raw = std::realloc(static_cast<char*>(block) - kHeader, size + kHeader);
    // A failed realloc leaves the old block alive, so its header and count stay as they are.
    if (raw == nullptr)
        return nullptr;
    std::memcpy(raw, &size, sizeof size);
    // Only the difference counts: growing from 100 to 160 bytes adds 60.
    Count(static_cast<std::int64_t>(size) - static_cast<std::int64_t>(old));
    return static_cast<char*>(raw) + kHeader;
}

}  // namespace

std::int64_t TreeSitterBytes() { return g_heldBytes.load(std::memory_order_relaxed); }

void UseCountingAllocator() {
    static std::once_flag once;
    std::call_once(once, [] { ts_set_allocator(CountedMalloc, CountedCalloc, CountedRealloc, CountedFree); });
}

ParseBudget::ParseBudget(std::int64_t limitBytes, std::size_t& cancel) {
    t_budget = ThreadBudget{0, limitBytes, &cancel, false};
}

// Budgets do not nest: this clears the thread's limit altogether.
ParseBudget::~ParseBudget() { t_budget = ThreadBudget{}; }

bool ParseBudget::Exceeded() const { return t_budget.exceeded; }

}  // namespace lum
