#pragma once
// How often a server that keeps failing is started again: at most kRestartsPerMinute
// times within any minute; after that it stays down until the person asks again, so that
// a server that crashes on every start does not spin.

#include <chrono>
#include <deque>

namespace lum {

inline constexpr int kRestartsPerMinute = 3;

class RestartBudget {
public:
    using Clock = std::chrono::steady_clock;

    // Whether a restart at now stays within the budget; a restart allowed is counted.
    bool TakeRestart(Clock::time_point now);
    // Forgets the restarts so far (a start the person asked for).
    void Reset() { m_restarts.clear(); }

private:
    std::deque<Clock::time_point> m_restarts;
};

}  // namespace lum
