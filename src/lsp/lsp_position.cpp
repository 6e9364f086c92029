/*
 * Turns byte offsets into the line and unit counts a language server uses, and back, by walking a
 * line one character at a time. StepAt gives a character's length in the document and its code as
 * sent, and UnitsOf its size in the agreed encoding. UnitsOfBytes and BytesOfUnits add these up in
 * opposite directions, and PositionOf and OffsetOf put the line search around them. ServerTextOf
 * writes out the same steps, so the counts match the text the server is sent.
 */
#include "lsp/lsp_position.h"

#include <algorithm>

#include "text/utf8.h"

namespace lum {
namespace {

struct Step {
    std::size_t bytes;  // of the document
    char32_t code;      // as sent
};

// The character at the start of bytes (not empty), as the server receives it.
Step StepAt(CodePage page, std::string_view bytes) {
    if (page != CodePage::Utf8)
        return {1, DecodeByte(page, static_cast<unsigned char>(bytes.front()))};
    const utf8::Char ch = utf8::DecodeAt(bytes, 0);
    return {static_cast<std::size_t>(ch.length), ch.valid ? ch.code : U'\uFFFD'};
}

// U+00E9 counts 1 in UTF-16 and 2 in UTF-8; U+1F600 needs a surrogate pair, so it counts 2, and 4
// in UTF-8.
std::int32_t UnitsOf(char32_t code, PositionEncoding encoding) {
    if (encoding == PositionEncoding::Utf16)
        return code >= 0x10000 ? 2 : 1;
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

// Plain ASCII counts one unit a byte in every set and both encodings.
std::size_t AsciiPrefix(std::string_view bytes) {
    std::size_t n = 0;
    while (n < bytes.size() && static_cast<unsigned char>(bytes[n]) < 0x80)
        ++n;
    return n;
}

}  // namespace

std::string_view EncodingName(PositionEncoding encoding) {
    return encoding == PositionEncoding::Utf8 ? "utf-8" : "utf-16";
}

std::int32_t UnitsOfBytes(CodePage page, std::string_view lineBytes, PositionEncoding encoding) {
    std::int64_t units = 0;
    while (!lineBytes.empty()) {
        const std::size_t ascii = AsciiPrefix(lineBytes);
        units += static_cast<std::int64_t>(ascii);
        lineBytes.remove_prefix(ascii);
        if (lineBytes.empty())
            break;
        const Step step = StepAt(page, lineBytes);
        units += UnitsOf(step.code, encoding);
        // The length is cut to what is left, because remove_prefix past the end is undefined.
        lineBytes.remove_prefix(std::min(step.bytes, lineBytes.size()));
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(units, INT32_MAX));
}

std::size_t BytesOfUnits(CodePage page, std::string_view lineBytes, std::int32_t units, PositionEncoding encoding) {
    std::size_t at = 0;
    std::int64_t left = units;
    // left may drop below zero: one UTF-16 unit asked for at the start of U+1F600 leaves 1 - 2 =
    // -1, with at already past the whole character.
    while (left > 0 && at < lineBytes.size()) {
        const Step step = StepAt(page, lineBytes.substr(at));
        left -= UnitsOf(step.code, encoding);
        at += std::min(step.bytes, lineBytes.size() - at);
    }
    return at;
}

LspPosition PositionOf(CodePage page, std::string_view text, TextPos pos, PositionEncoding encoding) {
    const std::size_t at = std::min(static_cast<std::size_t>(std::max<TextPos>(pos, 0)), text.size());
    const std::string_view before = text.substr(0, at);
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    const auto line = std::count(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n');
    return {static_cast<std::int32_t>(line), UnitsOfBytes(page, before.substr(lineStart), encoding)};
}

TextPos OffsetOf(CodePage page, std::string_view text, LspPosition position, PositionEncoding encoding) {
    std::size_t lineStart = 0;
    for (std::int32_t line = 0; line < position.line; ++line) {
        const std::size_t feed = text.find('\n', lineStart);
        if (feed == std::string_view::npos)
            return static_cast<TextPos>(text.size());
        lineStart = feed + 1;
    }
    // A '\r' before the feed belongs to the line, so a character past the end lands after it, just
    // before the '\n'.
    const std::size_t feed = text.find('\n', lineStart);
    const std::string_view lineBytes =
        text.substr(lineStart, feed == std::string_view::npos ? std::string_view::npos : feed - lineStart);
    return static_cast<TextPos>(lineStart +
                                BytesOfUnits(page, lineBytes, std::max<std::int32_t>(position.character, 0), encoding));
}

std::string ServerTextOf(CodePage page, std::string_view bytes) {
    if (page == CodePage::Utf8 && utf8::IsValid(bytes))
        return std::string(bytes);
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t ascii = AsciiPrefix(bytes);
        text.append(bytes.substr(0, ascii));
        bytes.remove_prefix(ascii);
        if (bytes.empty())
            break;
        const Step step = StepAt(page, bytes);
        utf8::Append(text, step.code);
        bytes.remove_prefix(std::min(step.bytes, bytes.size()));
    }
    return text;
}

std::string DocumentBytesOf(CodePage page, std::string_view utf8Text) {
    if (page == CodePage::Utf8)
        return std::string(utf8Text);
    return EncodeText(page, DecodeText(CodePage::Utf8, utf8Text));
}

}  // namespace lum
