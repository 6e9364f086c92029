#pragma once
// The interface between the editor and its outliner libraries. The libraries are separate
// shared objects that link against nothing of the editor, so this header depends on the
// standard library only and everything in it is inline.
//
// A library exports the C function OUTLINE. The editor calls it with its view, the
// document's path and the document's text; the library shows a list window of landmarks,
// one entry per line: the 1-based line number in decimal, one blank and a description.
// A click on an entry sends the view the go-to-line event with that line number.

#include <cstddef>
#include <string>
#include <string_view>

namespace lum::outliner {

// The go-to-line message (WM_USER + 99). The list window sends it to the host view with
// the entry's line number; it is also the event type the host view accepts.
inline constexpr int kWmUser = 0x0400;
inline constexpr int kWmGotoLine = kWmUser + 99;

// The name of the function a library exports.
inline constexpr const char* kOutlineExport = "OUTLINE";

// An entry is built in a buffer of this many bytes, its terminating zero included, so
// its text holds at most kEntryBufferSize - 1 bytes.
inline constexpr std::size_t kEntryBufferSize = 1024;
inline constexpr std::size_t kMaxEntryLength = kEntryBufferSize - 1;

// Texts shared by the libraries.
inline constexpr const char* kNothingFound = "Nothing found!";

// One entry of a list window: its whole text ("12 int main(void)") and its line.
struct OutlineEntry {
    long line = 0;
    std::string text;

    bool operator==(const OutlineEntry&) const = default;
};

// The text an outliner may read: at most length bytes, and nothing from the first zero
// byte on.
inline std::string_view OutlineText(const char* text, std::size_t length) {
    if (text == nullptr)
        return {};
    std::string_view all(text, length);
    std::size_t zero = all.find('\0');
    return zero == std::string_view::npos ? all : all.substr(0, zero);
}

// The line number a list entry starts with (the digits before its first blank), or 0 when
// there are none. The list window uses it to answer a click.
inline long EntryLine(std::string_view entry) {
    long line = 0;
    for (char c : entry) {
        if (c < '0' || c > '9')
            break;
        if (line > (2147483647L - 9) / 10)
            return 0;  // not a line number of any document
        line = line * 10 + (c - '0');
    }
    return line;
}

}  // namespace lum::outliner
