#include "lsp/restart_budget.h"

namespace lum {

bool RestartBudget::TakeRestart(Clock::time_point now) {
    while (!m_restarts.empty() && now - m_restarts.front() >= std::chrono::minutes(1))
        m_restarts.pop_front();
    if (static_cast<int>(m_restarts.size()) >= kRestartsPerMinute)
        return false;
    m_restarts.push_back(now);
    return true;
}

}  // namespace lum
