/*
 * Makes each replacement as a delete and then an insert at the same position, and limits how often
 * the cancel function runs.
 */
#include "search/replace_run.h"

namespace lum {

std::int32_t ReplaceRun::Replace(TextPos at, std::int32_t length, std::string_view text) {
    if (length > 0)
        m_doc.DeleteRange(at, length, -1, at);
    const std::int32_t inserted = text.empty() ? 0 : m_doc.InsertString(at, text, -1);
    if (m_edited)
        m_edited(at, length, inserted);
    ++m_count;
    m_last = at;
    return inserted;
}

bool ReplaceRun::Cancelled() {
    if (m_wasCancelled || !m_cancelled)
        return m_wasCancelled;
    // The countdown starts at 1, so the first call asks, then the 257th, the 513th and so on.
    if (--m_untilCheck == 0) {
        m_untilCheck = kStepsBetweenChecks;
        m_wasCancelled = m_cancelled();
    }
    return m_wasCancelled;
}

}  // namespace lum
