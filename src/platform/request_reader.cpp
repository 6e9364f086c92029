/*
 * Cuts a byte stream into zero-terminated requests, carrying an unfinished one from call to call
 * in m_partial.
 */
#include "platform/request_reader.h"

#include <utility>

namespace lum {

bool RequestReader::Take(std::string_view bytes, std::vector<std::string>& requests) {
    while (!m_refused && !bytes.empty()) {
        const std::size_t end = bytes.find('\0');
        const std::string_view piece = bytes.substr(0, end);
        // Checked before appending, so m_partial never outgrows the limit; exactly
        // kMaxRequestBytes still passes. Requests completed earlier in the call stay in the list.
        if (m_partial.size() + piece.size() > kMaxRequestBytes) {
            m_refused = true;
            m_partial = std::string();
            break;
        }
        if (end == std::string_view::npos) {
            m_partial.append(piece);
            break;
        }
        m_partial.append(piece);
        requests.push_back(std::move(m_partial));
        m_partial.clear();
        bytes.remove_prefix(end + 1);
    }
    return !m_refused;
}

}  // namespace lum
