#pragma once
// The frames a language server's messages travel in over a pipe: a header of
// "Name: value" lines ended by an empty line, of which Content-Length gives the length of
// the JSON body that follows. The reader takes bytes as they arrive and hands out whole
// bodies; a header it cannot read or a body above its limit ends the stream for good, so
// that a misbehaving server cannot make the program guess or hold unbounded memory.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lum {

// A body larger than this ends the connection; clangd's largest answers (completion lists,
// whole-project references) stay far below it.
inline constexpr std::size_t kMaxMessageBytes = std::size_t{32} << 20;
// A header longer than this is no header.
inline constexpr std::size_t kMaxHeaderBytes = 4096;

// The frame around body.
std::string FrameMessage(std::string_view body);

enum class FrameError {
    None,
    BadHeader,  // no Content-Length, a malformed one, or a header line without a colon
    Oversized,  // the body, or the header, is longer than allowed
};

class MessageReader {
public:
    explicit MessageReader(std::size_t maxBody = kMaxMessageBytes) : m_maxBody(maxBody) {}

    // Bytes as they came from the server. Ignored once the stream failed.
    void Feed(std::string_view bytes);
    // The next whole body, or nothing until more bytes come (or after a failure).
    std::optional<std::string> Next();
    FrameError Error() const { return m_error; }
    // What is wrong, for the log, or empty.
    std::string ErrorText() const;

private:
    bool ReadHeader();

    std::size_t m_maxBody;
    std::string m_pending;
    std::size_t m_start = 0;  // where the unread part of m_pending begins
    std::optional<std::size_t> m_bodyLength;
    FrameError m_error = FrameError::None;
};

}  // namespace lum
