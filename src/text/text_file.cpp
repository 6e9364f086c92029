#include "text/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "base/lum_assert.h"
#include "platform/disk_file.h"
#include "platform/safe_save.h"
#include "text/line_end_census.h"

namespace lum {
namespace {

constexpr std::size_t kChunk = 256 * 1024;  // small enough to stay in the cache while converted
constexpr std::int64_t kMaxText = kMaxTextBytes;

constexpr std::size_t kPage = 4096;

char* AllocatePages(std::size_t size) {
    void* block = nullptr;
    return ::posix_memalign(&block, kPage, size) == 0 ? static_cast<char*>(block) : nullptr;
}

ssize_t ReadSome(int fd, char* into, std::size_t size) {
    for (;;) {
        ssize_t n = ::read(fd, into, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Converts [in, end) in text mode and writes the result at out (where the converted text
// so far ends); in is out itself, lies after it, or lies in another buffer. pendingCr
// says that the byte before out is a CR that ended the previous chunk, whose LF may
// start this one. Returns the new end of the text. Bytes past the returned end may be
// written too, never beyond out + (end - in).
char* ConvertChunk(char* out, const char* in, const char* end, bool& pendingCr) {
    if (pendingCr && in < end && *in == '\n')
        --out;  // that CR and this LF make one line end
    pendingCr = false;
#if defined(__SSE2__)
    // 16 bytes at a time: the CRs that stand before an LF are dropped. With one of them
    // in a block (lines of 16 bytes and more) there is no branch on the bytes, so that
    // neither short lines nor mispredictions slow the pass; blocks with more take the
    // plain way. The stores run ahead of the output and must stay clear of input still
    // to be read: hence the distance test (a reused block gains one byte of distance per
    // converted line end).
    const auto distance = reinterpret_cast<std::uintptr_t>(in) - reinterpret_cast<std::uintptr_t>(out);
    if (distance >= 32) {
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        for (; end - in >= 33; in += 16) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            unsigned crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
            unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
            unsigned drop = crs & ((lfs >> 1) | (static_cast<unsigned>(in[16] == '\n') << 15));
            if (drop & (drop - 1)) {
                for (unsigned i = 0; i < 16; ++i)
                    if ((drop >> i & 1) == 0)
                        *out++ = in[i];
                continue;
            }
            // The block, then what follows the dropped CR over it (j = 16: nothing dropped,
            // and the second store only writes ahead what the next block overwrites).
            unsigned j = static_cast<unsigned>(__builtin_ctz(drop | 0x10000));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j + 1)));
            out += 16 - (drop != 0);
        }
    }
#endif
    while (in < end) {
        const char* cr = static_cast<const char*>(std::memchr(in, '\r', static_cast<std::size_t>(end - in)));
        const char* stop = cr ? cr : end;
        if (out != in)
            std::memmove(out, in, static_cast<std::size_t>(stop - in));
        out += stop - in;
        in = stop;
        if (cr == nullptr)
            break;
        if (cr + 1 == end) {
            *out++ = '\r';
            pendingCr = true;
            break;
        }
        *out++ = cr[1] == '\n' ? '\n' : '\r';
        in = cr + (cr[1] == '\n' ? 2 : 1);
    }
    return out;
}

// Tells the census of one converted chunk: [chunk, out) is the text it gave, into its
// bytes as read when they are still there (not converted in place). A chunk with both
// kinds of line end is then looked at line feed by line feed in those bytes, read once
// more if it was converted in place.
FileError CountLineEnds(LineEndCensus& census, int fd, const char* block, const char* chunk, const char* out,
                        std::string_view into, std::int64_t offset, bool crBefore, bool crAfter, std::int64_t lineFeeds,
                        std::unique_ptr<char, decltype(&std::free)>& staging) {
    const char* from = crBefore ? chunk - 1 : chunk;
    const std::int64_t crlfs = static_cast<std::int64_t>(into.size()) - (out - chunk);
    if (!census.AddChunk(static_cast<TextPos>(from - block), static_cast<TextPos>(out - block - crAfter), lineFeeds,
                         crlfs))
        return FileError::None;
    if (into.data() == chunk) {
        if (!staging)
            staging.reset(AllocatePages(kChunk));
        if (!staging)
            return FileError::NoMemory;
        if (::pread(fd, staging.get(), into.size(), offset) != static_cast<ssize_t>(into.size()))
            return FileError::Other;
        into = std::string_view(staging.get(), into.size());
    }
    return census.AddMixedChunk(into, static_cast<TextPos>(chunk - block), crBefore) ? FileError::None
                                                                                     : FileError::Other;
}

// Opens path for reading a text from it: a regular file no larger than a text may be.
FileError OpenTextFile(const std::string& path, int& opened, struct stat& st) {
    FileDescriptor fd(-1);
    if (FileError error = OpenRegularFile(path, fd, st); error != FileError::None)
        return error;
    if (st.st_size > kMaxText)
        return FileError::TooLarge;
    opened = fd.Release();
    return FileError::None;
}

}  // namespace

FileError CheckTextFile(const std::string& path) {
    int opened = -1;
    struct stat st {};
    FileError error = OpenTextFile(path, opened, st);
    FileDescriptor fd(opened);
    return error;
}

FileError ReadTextFile(const std::string& path, TextBuffer& buffer, std::int64_t& fileSize, FileLineEnds* lineEnds) {
    fileSize = 0;
    int opened = -1;
    struct stat st {};
    if (FileError error = OpenTextFile(path, opened, st); error != FileError::None)
        return error;
    FileDescriptor fd(opened);

    // One byte beyond the announced size, so that the read which meets the end of the
    // file finds room and the block need not grow just to learn that nothing follows.
    std::int64_t capacity = std::max<std::int64_t>(st.st_size, 0) + 1;
    char* block = buffer.BeginLoad(static_cast<std::int32_t>(capacity));
    if (block == nullptr)
        return FileError::TooLarge;
    // Reads go straight into the block while the text there lines up with pages (as long
    // as no line end was converted): the system then copies whole pages at full speed.
    // Once the text has shifted, reads go into one aligned chunk that stays in the cache,
    // and the conversion copies from there.
    std::unique_ptr<char, decltype(&std::free)> staging(nullptr, &std::free);
    char* out = block;
    bool pendingCr = false;
    std::int64_t lineBreaks = 0;
    std::int64_t total = 0;
    LineEndCensus census;
    for (;;) {
        std::int64_t used = out - block;
        if (used == capacity) {
            // The file is longer than it said (a growing log, a pseudo file): make room.
            if (used > kMaxText) {
                buffer.Reset();
                return FileError::TooLarge;
            }
            capacity = std::min<std::int64_t>(kMaxText + 1, capacity + std::max<std::int64_t>(capacity / 2, kChunk));
            block = buffer.GrowLoad(static_cast<std::int32_t>(capacity));
            if (block == nullptr) {
                buffer.Reset();
                return FileError::TooLarge;
            }
            out = block + used;
        }
        std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(capacity - used, kChunk));
        char* into = out;
        if (reinterpret_cast<std::uintptr_t>(out) % kPage != 0) {
            if (!staging)
                staging.reset(AllocatePages(kChunk));
            if (staging)
                into = staging.get();
        }
        ssize_t n = ReadSome(fd.Get(), into, want);
        if (n < 0) {
            int error = errno;
            buffer.Reset();
            return error == EISDIR ? FileError::IsFolder : FileError::Other;
        }
        if (n == 0)
            break;
        total += n;
        // A CR that ended the previous chunk turns into this chunk's first line feed.
        const bool crBefore = pendingCr;
        char* const chunk = out;
        char* countFrom = pendingCr ? out - 1 : out;
        out = ConvertChunk(out, into, into + n, pendingCr);
        const auto lineFeeds =
            static_cast<std::int64_t>(CountByte(countFrom, static_cast<std::size_t>(out - countFrom), '\n'));
        lineBreaks += lineFeeds;
        if (lineEnds != nullptr) {
            FileError error =
                CountLineEnds(census, fd.Get(), block, chunk, out, std::string_view(into, static_cast<std::size_t>(n)),
                              total - n, crBefore, pendingCr, lineFeeds, staging);
            if (error != FileError::None) {
                buffer.Reset();
                return error;
            }
        }
    }
    fileSize = total;
    if (lineEnds != nullptr)
        *lineEnds = census.Finish(block);
    buffer.EndLoad(static_cast<std::int32_t>(out - block), static_cast<std::int32_t>(lineBreaks));
    return FileError::None;
}

FileError ReadTextFileToString(const std::string& path, std::string& text) {
    TextBuffer buffer;
    std::int64_t size = 0;
    FileError error = ReadTextFile(path, buffer, size);
    if (error == FileError::None)
        text = buffer.GetText(0, buffer.Length());
    return error;
}

namespace {

// Gathers what a write puts out into pieces of about kChunk bytes, so that a text of short
// lines takes few system calls; a long run of bytes goes out as it is.
class TextSink {
public:
    explicit TextSink(int fd) : m_fd(fd) {}

    bool Reserve() {
        try {
            m_staging.reserve(kChunk + kChunk / 2);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    void Put(const char* data, std::size_t size) {
        if (size >= kChunk) {
            Flush();
            m_ok = m_ok && WriteFully(m_fd, data, size);
            return;
        }
        m_staging.append(data, size);
        if (m_staging.size() >= kChunk)
            Flush();
    }

    // The bytes with every LF written as CR LF.
    void PutCrLf(const char* data, std::size_t size) {
        const char* end = data + size;
        while (m_ok && data < end) {
            const char* lf = static_cast<const char*>(std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
            const char* stop = lf ? lf : end;
            // Never past the reserved room: a line of megabytes goes out in pieces.
            if (static_cast<std::size_t>(stop - data) > kChunk)
                stop = data + kChunk;
            m_staging.append(data, stop);
            if (stop == lf)
                m_staging += "\r\n";
            data = stop == lf ? lf + 1 : stop;
            if (m_staging.size() >= kChunk)
                Flush();
        }
    }

    FileError Finish() {
        Flush();
        return m_ok ? FileError::None : LastFileError();
    }

private:
    void Flush() {
        m_ok = m_ok && WriteFully(m_fd, m_staging.data(), m_staging.size());
        m_staging.clear();
    }

    int m_fd;
    std::string m_staging;
    bool m_ok = true;
};

}  // namespace

FileError WriteText(int fd, const TextBuffer& buffer, bool crlf, std::span<const TextPos> others) {
    if (!crlf && others.empty()) {
        bool ok = true;
        buffer.ForEachRun(0, buffer.Length(),
                          [&](const char* data, std::size_t size) { ok = ok && WriteFully(fd, data, size); });
        return ok ? FileError::None : LastFileError();
    }
    TextSink sink(fd);
    if (!sink.Reserve())
        return FileError::NoMemory;
    TextPos from = 0;
    auto putLines = [&](TextPos to) {
        buffer.ForEachRun(from, to, [&](const char* data, std::size_t size) {
            crlf ? sink.PutCrLf(data, size) : sink.Put(data, size);
        });
    };
    for (TextPos mark : others) {
        const bool onLineFeed = mark >= from && mark < buffer.Length() && buffer.CharAt(mark) == '\n';
        LUM_ASSERT(onLineFeed);
        if (!onLineFeed)
            continue;  // written as the bytes around it are
        putLines(mark);
        sink.Put(crlf ? "\n" : "\r\n", crlf ? 1 : 2);
        from = mark + 1;
    }
    putLines(buffer.Length());
    return sink.Finish();
}

FileError WriteTextFile(const std::string& path, const TextBuffer& buffer, bool crlf, std::span<const TextPos> others) {
    SafeSave request;
    request.path = path;
    return SaveFileSafely(request, [&](int fd) { return WriteText(fd, buffer, crlf, others); });
}

}  // namespace lum
