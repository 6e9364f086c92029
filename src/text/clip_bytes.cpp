/*
 * Builds and splits a key line followed by raw bytes; ClipBytesFor goes through UnpackClipBytes
 * before it compares encodings.
 */
#include "text/clip_bytes.h"

namespace lum {

std::string PackClipBytes(TextEncoding encoding, std::string_view bytes) {
    std::string data(EncodingKey(encoding));
    data.reserve(data.size() + 1 + bytes.size());
    data += '\n';
    data.append(bytes);
    return data;
}

std::optional<ClipBytes> UnpackClipBytes(std::string_view data) {
    // Only the first line feed separates, so the bytes may hold more: "key\na\nb" yields "a\nb".
    const std::size_t lf = data.find('\n');
    if (lf == std::string_view::npos)
        return std::nullopt;
    const std::optional<TextEncoding> encoding = ForcedEncoding(data.substr(0, lf));
    if (!encoding)
        return std::nullopt;
    return ClipBytes{*encoding, data.substr(lf + 1)};
}

std::optional<std::string_view> ClipBytesFor(std::string_view data, TextEncoding target) {
    const std::optional<ClipBytes> clip = UnpackClipBytes(data);
    if (!clip || clip->encoding != target)
        return std::nullopt;
    // Still points into data, which must outlive the result.
    return clip->bytes;
}

}  // namespace lum
