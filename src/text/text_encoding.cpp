/*
 * Maps encodings to their shown names and profile keys, and back from a key, by scanning one
 * constant table; detection is separate and looks only at its arguments.
 */
#include "text/text_encoding.h"

#include "settings/ascii_case.h"
#include "text/utf8.h"

namespace lum {
namespace {

struct EncodingRow {
    TextEncoding encoding;
    std::string_view shown;
    std::string_view key;
};

// An encoding without a row here gets empty names and cannot be forced.
constexpr EncodingRow kEncodings[] = {
    {TextEncoding::Utf8, "UTF-8", "utf-8"},
    {TextEncoding::Ansi, "Windows-1252", "windows-1252"},
    {TextEncoding::Oem, "CP437", "cp437"},
};

}  // namespace

std::string_view EncodingName(TextEncoding encoding) {
    for (const EncodingRow& row : kEncodings)
        if (row.encoding == encoding)
            return row.shown;
    return {};
}

std::string_view EncodingKey(TextEncoding encoding) {
    for (const EncodingRow& row : kEncodings)
        if (row.encoding == encoding)
            return row.key;
    return {};
}

std::optional<TextEncoding> ForcedEncoding(std::string_view profileValue) {
    for (const EncodingRow& row : kEncodings)
        if (SameAsciiName(profileValue, row.key))
            return row.encoding;
    // "auto" has no row, so it ends here like an unknown value.
    return std::nullopt;
}

TextEncoding DetectEncoding(std::string_view bytes, std::optional<TextEncoding> forced, TextEncoding fallback) {
    if (forced)
        return *forced;
    // A lone byte E9 is invalid UTF-8 and gives fallback; the bytes never decide between the two
    // code pages.
    return utf8::IsValid(bytes) ? TextEncoding::Utf8 : fallback;
}

}  // namespace lum
