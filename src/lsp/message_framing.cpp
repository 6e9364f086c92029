#include "lsp/message_framing.h"

#include <charconv>

#include "settings/ascii_case.h"

namespace lum {
namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kLengthName = "Content-Length";

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::string FrameMessage(std::string_view body) {
    std::string frame = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    frame.append(body);
    return frame;
}

void MessageReader::Feed(std::string_view bytes) {
    if (m_error != FrameError::None)
        return;
    // Drop what was read already before growing, so that a long session does not keep
    // every message it ever received.
    if (m_start > 0 && m_start * 2 >= m_pending.size()) {
        m_pending.erase(0, m_start);
        m_start = 0;
    }
    m_pending.append(bytes);
}

// Reads the header at m_start when it is whole; false while it is not (or it failed).
bool MessageReader::ReadHeader() {
    const std::string_view rest = std::string_view(m_pending).substr(m_start);
    const std::size_t end = rest.find(kHeaderEnd);
    if (end == std::string_view::npos) {
        if (rest.size() > kMaxHeaderBytes)
            m_error = FrameError::Oversized;
        return false;
    }
    if (end > kMaxHeaderBytes) {
        m_error = FrameError::Oversized;
        return false;
    }
    std::string_view header = rest.substr(0, end);
    std::optional<std::size_t> length;
    while (!header.empty()) {
        const std::size_t lineEnd = header.find("\r\n");
        const std::string_view line = header.substr(0, lineEnd);
        header = lineEnd == std::string_view::npos ? std::string_view() : header.substr(lineEnd + 2);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            m_error = FrameError::BadHeader;
            return false;
        }
        if (!SameAsciiName(Trimmed(line.substr(0, colon)), kLengthName))
            continue;
        const std::string_view value = Trimmed(line.substr(colon + 1));
        std::size_t number = 0;
        const auto [next, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (ec != std::errc() || next != value.data() + value.size() || value.empty()) {
            m_error = ec == std::errc::result_out_of_range ? FrameError::Oversized : FrameError::BadHeader;
            return false;
        }
        length = number;
    }
    if (!length) {
        m_error = FrameError::BadHeader;
        return false;
    }
    if (*length > m_maxBody) {
        m_error = FrameError::Oversized;
        return false;
    }
    m_bodyLength = length;
    m_start += end + kHeaderEnd.size();
    return true;
}

std::optional<std::string> MessageReader::Next() {
    if (m_error != FrameError::None)
        return std::nullopt;
    if (!m_bodyLength && !ReadHeader())
        return std::nullopt;
    if (m_pending.size() - m_start < *m_bodyLength)
        return std::nullopt;
    std::string body = m_pending.substr(m_start, *m_bodyLength);
    m_start += *m_bodyLength;
    m_bodyLength.reset();
    return body;
}

std::string MessageReader::ErrorText() const {
    switch (m_error) {
    case FrameError::None: return {};
    case FrameError::BadHeader: return "the server sent a message header that cannot be read";
    case FrameError::Oversized: return "the server sent a message larger than the program accepts";
    }
    return {};
}

}  // namespace lum
