#pragma once
// Lets a list window stop the outline scan that runs on its worker thread: the scan asks
// every kLinesPerCheck lines, and once a stop was requested it ends there as if the text
// ended, and Stopped() tells that its entries are not all there are. Standard library
// only, so that the scans keep compiling into the core for the tests.

#include <atomic>

namespace lum::outliner {

class ScanStop {
public:
    // Few enough lines that a stop takes well under a millisecond, many enough that
    // asking costs nothing measurable.
    static constexpr long kLinesPerCheck = 4096;

    // May be called from any thread.
    void Request() { m_requested.store(true, std::memory_order_relaxed); }

    // Called by the scan on its own thread.
    bool ShouldStop() {
        if (m_requested.load(std::memory_order_relaxed))
            m_stopped = true;
        return m_stopped;
    }
    // Whether the scan ended early; read after the scan returned.
    bool Stopped() const { return m_stopped; }

private:
    std::atomic<bool> m_requested{false};
    bool m_stopped = false;
};

// Whether a scan that has just reached line should end: it asks stop (if any) at every
// kLinesPerCheck-th line.
inline bool StopAtLine(ScanStop* stop, long line) {
    return stop != nullptr && line % ScanStop::kLinesPerCheck == 0 && stop->ShouldStop();
}

}  // namespace lum::outliner
