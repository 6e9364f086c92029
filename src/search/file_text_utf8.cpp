/*
 * Checks a file's text chunk by chunk, each chunk up to its last whole character. The bytes of a
 * character the chunk cuts move to the buffer's start and are checked with the next chunk, so
 * memory stays at about 1 MiB whatever the file's size.
 */
#include "search/file_text_utf8.h"

#include <sys/types.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "text/utf8.h"

namespace lum {
namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
// The most a cut character can leave behind; the buffer has this much room beyond a full chunk.
constexpr std::size_t kMaxCarry = utf8::kMaxSequenceBytes - 1;

}  // namespace

bool FileTextIsUtf8(int fd, std::size_t limit) {
    auto buffer = std::make_unique_for_overwrite<char[]>(kChunkBytes + kMaxCarry);
    std::size_t carry = 0;  // bytes of a character the last chunk cut, at the buffer's start
    off_t offset = 0;
    for (;;) {
        const std::size_t want = std::min(kChunkBytes, limit - static_cast<std::size_t>(offset));
        const ssize_t got = want == 0 ? 0 : ::pread(fd, buffer.get() + carry, want, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        const std::size_t size = carry + static_cast<std::size_t>(got);
        const bool last = got == 0;
        // With nothing more to read, no byte can complete a carried character, so it is checked as
        // it stands: a text ending in E6 97 fails here.
        const std::size_t cut = last ? size : utf8::ChunkCut(std::string_view(buffer.get(), size));
        if (!utf8::IsValid(std::string_view(buffer.get(), cut)))
            return false;
        if (last)
            return true;
        carry = size - cut;
        std::memmove(buffer.get(), buffer.get() + cut, carry);
        offset += got;
    }
}

}  // namespace lum
