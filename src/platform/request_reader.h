#pragma once
// The requests of one connection to the running instance, cut from the bytes as they
// arrive: each request is a text ended by a zero byte. A request may arrive in any number
// of pieces; each byte is looked at once, and only the unfinished request is kept. A
// request longer than kMaxRequestBytes is no request of the program's: the reader refuses
// the rest of the connection.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lum {

class RequestReader {
public:
    static constexpr std::size_t kMaxRequestBytes = std::size_t{1} << 20;

    // Takes the next bytes of the connection; the requests they complete are appended to
    // requests. False (and nothing more taken from then on) once a request is too long.
    bool Take(std::string_view bytes, std::vector<std::string>& requests);
    bool Refused() const { return m_refused; }

private:
    std::string m_partial;  // the request begun, without its end
    bool m_refused = false;
};

}  // namespace lum
