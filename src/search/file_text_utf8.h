#pragma once
// Whether a file's text reads as UTF-8, found by a pass of its own over the file: for files
// too big for find in files to hold whole, whose encoding must still be known before their
// first candidate line is tested. The rule is the loader's (valid UTF-8, plain ASCII and
// empty text included), applied to every byte of the file as the loader does.

#include <cstddef>

namespace lum {

// Reads fd from its start with pread, so the file's offset stays where the scan left it,
// to its end or through its first limit bytes, whichever comes first. False when the text
// is not valid UTF-8 or a read fails.
bool FileTextIsUtf8(int fd, std::size_t limit = static_cast<std::size_t>(-1));

}  // namespace lum
