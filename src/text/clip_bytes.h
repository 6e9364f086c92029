#pragma once
// The program's own clipboard format: the exact bytes of a copied selection and the
// encoding they were read in, offered beside the Unicode text that other programs read.
// The text cannot carry every byte (a byte that starts no valid UTF-8 sequence reads as
// U+FFFD, a zero character ends a paste, carriage returns are dropped), so a copy pasted
// back into the program would change the document; these bytes make it exact.
//
// The data is the encoding's profile key, a line feed, then the bytes as they stand.

#include <optional>
#include <string>
#include <string_view>

#include "text/text_encoding.h"

namespace lum {

inline constexpr const char* kClipBytesMimeType = "application/x-lum-bytes";

std::string PackClipBytes(TextEncoding encoding, std::string_view bytes);

struct ClipBytes {
    TextEncoding encoding;
    std::string_view bytes;  // a view into the packed data
};

// Nothing when data is not in the format (another program's, or damaged).
std::optional<ClipBytes> UnpackClipBytes(std::string_view data);

// The bytes to paste into a document of encoding target, when pasting them is exact:
// only when they were copied from a document of the same encoding. Between two encodings
// the same bytes mean other characters (C3 A9 is "é" in UTF-8 and "Ã©" in Windows-1252),
// so only the Unicode text keeps what was copied; and wherever the bytes would read as the
// same text in the target, encoding that text gives those very bytes anyway.
std::optional<std::string_view> ClipBytesFor(std::string_view data, TextEncoding target);

}  // namespace lum
