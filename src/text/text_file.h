#pragma once
// Reading and writing text files with the editor's line-end rules.
//
// Text mode reading: CR LF becomes LF, and a CR not followed by LF stays a byte of the
// text, as does every other byte (Ctrl+Z too). Text mode writing turns every LF into CR LF and
// writes every other byte unchanged. A UNIX file is written byte for byte. A file with both
// kinds of line end keeps each line's own: the reader tells which line feeds had the less
// common kind, and the writer gives those line feeds the other end, so that the bytes come
// back exactly as they were read.

#include <cstdint>
#include <span>
#include <string>

#include "platform/file_error.h"
#include "text/line_end_census.h"
#include "text/text_buffer.h"

namespace lum {

// The longest text a document holds: its length is a 32-bit count.
inline constexpr std::int64_t kMaxTextBytes = 2147483647 - 1;

// Whether path could be loaded: it opens for reading, is a regular file and is not too large.
FileError CheckTextFile(const std::string& path);

// Loads path in text mode into buffer, replacing its contents. fileSize receives the
// size of the file in bytes, so that a caller can tell whether anything was converted;
// lineEnds, when given, which kind of line end the file had and where. On failure the
// buffer is left empty.
FileError ReadTextFile(const std::string& path, TextBuffer& buffer, std::int64_t& fileSize,
                       FileLineEnds* lineEnds = nullptr);

// Reads path in text mode into text.
FileError ReadTextFileToString(const std::string& path, std::string& text);

// Writes the whole text into fd, with CR LF line ends when crlf is set, except that the
// line feeds at others (ascending, as FileLineEnds and LineEndMap give them) take the
// other line end.
FileError WriteText(int fd, const TextBuffer& buffer, bool crlf, std::span<const TextPos> others = {});

// Replaces path safely (see safe_save.h) with the whole text. The data has reached the
// disk when this returns None.
FileError WriteTextFile(const std::string& path, const TextBuffer& buffer, bool crlf,
                        std::span<const TextPos> others = {});

}  // namespace lum
