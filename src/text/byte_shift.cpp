#include "text/byte_shift.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace lum {
namespace {

// Below this a single memmove is quicker than starting threads.
constexpr std::size_t kParallelFrom = std::size_t{32} << 20;
// Past a few threads the memory bus, not the cores, sets the pace.
constexpr std::size_t kMaxThreads = 8;

std::size_t ThreadsFor(std::size_t n, std::size_t distance) {
    if (n < kParallelFrom || distance == 0)
        return 1;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // Each piece must be at least twice the distance: its edge and its body may not meet.
    const std::size_t byLength = n / std::max(2 * distance, kParallelFrom / 4);
    return std::min({cores, kMaxThreads, byLength});
}

// One thread's share of the run, [start, end).
//
// Moving right, a piece writes over the first distance bytes of the piece after it; so
// every piece first keeps its own first distance bytes (its edge) aside, all wait until
// every edge is kept, then each moves the rest of its bytes and puts its edge back one
// distance on. Moving left is the mirror: the edge is the last distance bytes. Pieces then
// touch disjoint bytes: a piece writes [start + d, end + d) and reads [start + d, end).
class PieceMove {
public:
    PieceMove(char* base, std::ptrdiff_t distance, char* edge)
        : m_base(base), m_distance(distance), m_d(static_cast<std::size_t>(std::abs(distance))), m_edge(edge) {}

    void KeepEdge(std::size_t start, std::size_t end) const {
        std::memcpy(m_edge, m_base + (m_distance > 0 ? start : end - m_d), m_d);
    }

    void Move(std::size_t start, std::size_t end) const {
        if (m_distance > 0) {
            std::memmove(m_base + start + 2 * m_d, m_base + start + m_d, end - start - m_d);
            std::memcpy(m_base + start + m_d, m_edge, m_d);
        } else {
            std::memmove(m_base + start - m_d, m_base + start, end - start - m_d);
            std::memcpy(m_base + end - 2 * m_d, m_edge, m_d);
        }
    }

private:
    char* m_base;
    std::ptrdiff_t m_distance;
    std::size_t m_d;
    char* m_edge;
};

bool ShiftInPieces(char* base, std::size_t from, std::size_t n, std::ptrdiff_t distance, std::size_t pieces) {
    const auto d = static_cast<std::size_t>(std::abs(distance));
    std::unique_ptr<char[]> edges(new (std::nothrow) char[pieces * d]);
    if (!edges)
        return false;
    const std::size_t piece = n / pieces;
    std::barrier edgesKept(static_cast<std::ptrdiff_t>(pieces));
    std::atomic<bool> abandoned{false};
    auto run = [&](std::size_t k) {
        const std::size_t start = from + k * piece;
        const std::size_t end = k + 1 == pieces ? from + n : start + piece;
        const PieceMove move(base, distance, edges.get() + k * d);
        move.KeepEdge(start, end);
        edgesKept.arrive_and_wait();
        if (!abandoned.load())
            move.Move(start, end);
    };
    std::vector<std::jthread> helpers;
    try {
        helpers.reserve(pieces - 1);
        for (std::size_t k = 1; k < pieces; ++k)
            helpers.emplace_back(run, k);
    } catch (const std::system_error&) {
        // The pieces already started wait at the barrier for the rest: release them with
        // nothing moved, and let one memmove do the whole.
        abandoned.store(true);
        for (std::size_t k = helpers.size() + 1; k < pieces; ++k)
            edgesKept.arrive_and_drop();
        edgesKept.arrive_and_wait();
        helpers.clear();
        return false;
    }
    run(0);
    return true;
}

}  // namespace

void ShiftBytes(char* base, std::size_t from, std::size_t n, std::ptrdiff_t distance) {
    const std::size_t pieces = ThreadsFor(n, static_cast<std::size_t>(std::abs(distance)));
    if (pieces > 1 && ShiftInPieces(base, from, n, distance, pieces))
        return;
    std::memmove(base + from + distance, base + from, n);
}

}  // namespace lum
