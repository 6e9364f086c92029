// The program's own clipboard format: packed bytes come back exactly with their encoding,
// data that is not in the format is nobody's, and the bytes are offered for a paste only
// into a document of the encoding they were copied in.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/clip_bytes.h"

namespace lum {
namespace {

using namespace std::string_view_literals;

TEST(ClipBytes, PackedBytesComeBackExactly) {
    const std::string_view samples[] = {
        ""sv,
        "a\xFF"
        "b"sv,
        "line\nnext\r\n"sv,
        "p\0q"sv,
        "\n\n"sv,
        "utf-8\nlooks like a header"sv,
    };
    for (TextEncoding encoding : kAllEncodings) {
        for (std::string_view bytes : samples) {
            const std::string packed = PackClipBytes(encoding, bytes);
            const std::optional<ClipBytes> clip = UnpackClipBytes(packed);
            ASSERT_TRUE(clip.has_value()) << EncodingName(encoding);
            EXPECT_EQ(clip->encoding, encoding);
            EXPECT_EQ(clip->bytes, bytes) << EncodingName(encoding);
        }
    }
}

TEST(ClipBytes, DataNotInTheFormatIsNobodys) {
    const std::string_view damaged[] = {
        ""sv,                // nothing at all
        "utf-8"sv,           // no line feed after the encoding
        "auto\nbytes"sv,     // a profile value that names no encoding
        "latin-9\nbytes"sv,  // an encoding the program does not know
        "\nbytes"sv,         // no encoding
        " utf-8\nbytes"sv,   // not the key as written
    };
    for (std::string_view data : damaged) {
        EXPECT_FALSE(UnpackClipBytes(data).has_value()) << data;
        EXPECT_FALSE(ClipBytesFor(data, TextEncoding::Utf8).has_value()) << data;
    }
}

TEST(ClipBytes, OfferedOnlyIntoADocumentOfTheSameEncoding) {
    for (TextEncoding from : kAllEncodings) {
        const std::string packed = PackClipBytes(from, "\xC3\xA9");
        for (TextEncoding to : kAllEncodings) {
            const std::optional<std::string_view> bytes = ClipBytesFor(packed, to);
            EXPECT_EQ(bytes.has_value(), from == to) << EncodingName(from) << " -> " << EncodingName(to);
            if (bytes) {
                EXPECT_EQ(*bytes, "\xC3\xA9");
            }
        }
    }
}

}  // namespace
}  // namespace lum
