#include "text/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "text/disk_file.h"

namespace lum {
namespace {

constexpr std::size_t kChunk = 256 * 1024;  // small enough to stay in the cache while converted
constexpr std::int64_t kMaxText = kMaxTextBytes;

ssize_t ReadSome(int fd, char* into, std::size_t size) {
    for (;;) {
        ssize_t n = ::read(fd, into, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Converts one chunk in place, text mode. The chunk starts at out (where the converted
// text so far ends). pendingCr says that the byte before out is a CR that ended the
// previous chunk, whose LF may start this one. Returns the new end of the text.
char* ConvertChunk(char* out, const char* in, const char* end, bool& pendingCr) {
    if (pendingCr && in < end && *in == '\n')
        --out;  // that CR and this LF make one line end
    pendingCr = false;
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
        if (cr[1] == '\n') {
            *out++ = '\n';
            in = cr + 2;
        } else {
            *out++ = '\r';
            in = cr + 1;
        }
    }
    return out;
}

}  // namespace

FileError FileErrorFromErrno(int error) {
    switch (error) {
    case 0: return FileError::None;
    case ENOENT:
    case ENOTDIR: return FileError::NotFound;
    case EACCES:
    case EPERM: return FileError::AccessDenied;
    case EROFS:
    case ETXTBSY: return FileError::ReadOnly;
    case ENOSPC:
    case EDQUOT: return FileError::DiskFull;
    case ENAMETOOLONG:
    case EISDIR:
    case EINVAL:
    case ELOOP: return FileError::BadName;
    case EFBIG:
    case EOVERFLOW: return FileError::TooLarge;
    default: return FileError::Other;
    }
}

FileError ReadTextFile(const std::string& path, TextBuffer& buffer, std::int64_t& fileSize) {
    fileSize = 0;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        return FileErrorFromErrno(errno);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        return FileErrorFromErrno(errno);
    if (S_ISDIR(st.st_mode))
        return FileError::BadName;
    if (st.st_size > kMaxText)
        return FileError::TooLarge;

    std::int64_t capacity = std::max<std::int64_t>(st.st_size, 0);
    char* block = buffer.BeginLoad(static_cast<std::int32_t>(capacity));
    if (block == nullptr)
        return FileError::TooLarge;
    char* out = block;
    bool pendingCr = false;
    std::int64_t lineBreaks = 0;
    std::int64_t total = 0;
    for (;;) {
        std::int64_t used = out - block;
        if (used == capacity) {
            // The file is longer than it said (a growing log, a pseudo file): make room.
            if (capacity >= kMaxText) {
                buffer.Reset();
                return FileError::TooLarge;
            }
            capacity = std::min<std::int64_t>(kMaxText, capacity + std::max<std::int64_t>(capacity / 2, kChunk));
            block = buffer.GrowLoad(static_cast<std::int32_t>(capacity));
            if (block == nullptr) {
                buffer.Reset();
                return FileError::TooLarge;
            }
            out = block + used;
        }
        std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(capacity - used, kChunk));
        ssize_t n = ReadSome(fd.Get(), out, want);
        if (n < 0) {
            int error = errno;
            buffer.Reset();
            return error == EISDIR ? FileError::BadName : FileError::Other;
        }
        if (n == 0)
            break;
        total += n;
        const char* end = out + n;
        const char* ctrlZ = static_cast<const char*>(std::memchr(out, 26, static_cast<std::size_t>(n)));
        char* chunkStart = out;
        out = ConvertChunk(out, out, ctrlZ ? ctrlZ : end, pendingCr);
        lineBreaks += static_cast<std::int64_t>(CountByte(chunkStart, static_cast<std::size_t>(out - chunkStart), '\n'));
        if (ctrlZ != nullptr)
            break;  // nothing after the first Ctrl+Z belongs to the text
    }
    // What the file holds beyond a Ctrl+Z still counts for its size.
    fileSize = std::max<std::int64_t>(total, st.st_size);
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

FileError WriteTextFile(const std::string& path, const TextBuffer& buffer, bool crlf) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.Get() < 0)
        return FileErrorFromErrno(errno);
    bool ok = true;
    if (!crlf) {
        buffer.ForEachRun(0, buffer.Length(), [&](const char* data, std::size_t size) {
            ok = ok && WriteFully(fd.Get(), data, size);
        });
    } else {
        std::string staging;
        staging.reserve(kChunk + kChunk / 2);
        buffer.ForEachRun(0, buffer.Length(), [&](const char* data, std::size_t size) {
            const char* end = data + size;
            while (ok && data < end) {
                const char* lf = static_cast<const char*>(std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
                const char* stop = lf ? lf : end;
                staging.append(data, stop);
                if (lf != nullptr)
                    staging += "\r\n";
                data = lf ? lf + 1 : end;
                if (staging.size() >= kChunk) {
                    ok = WriteFully(fd.Get(), staging.data(), staging.size());
                    staging.clear();
                }
            }
        });
        ok = ok && WriteFully(fd.Get(), staging.data(), staging.size());
    }
    if (ok)
        ok = ::fsync(fd.Get()) == 0 || errno == EINVAL || errno == EROFS;
    int error = ok ? 0 : errno;
    if (::close(fd.Release()) != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok ? FileError::None : (FileErrorFromErrno(error) == FileError::None ? FileError::Other : FileErrorFromErrno(error));
}

}  // namespace lum
