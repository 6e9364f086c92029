// Files keep their bytes whatever they hold: each is loaded, its encoding found from the
// bytes (or forced by the profile), saved unchanged byte for byte, and saved again after a
// character was added with every other byte still in place.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "settings/app_settings.h"
#include "text/utf8.h"

namespace lum::test {
namespace {

struct EncodingFile {
    const char* name;
    std::string_view bytes;
    TextEncoding expected;
};

const EncodingFile kFiles[] = {
    {"Empty", "", TextEncoding::Utf8},
    {"Ascii", "int main;\n", TextEncoding::Utf8},
    {"Utf8",
     "Gr\xC3\xBC\xC3\x9F"
     "e, \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\n",
     TextEncoding::Utf8},
    {"Utf8WithBom",
     "\xEF\xBB\xBF"
     "caf\xC3\xA9\r\n",
     TextEncoding::Utf8},
    {"Latin1", "caf\xE9 na\xEFve\n", TextEncoding::Ansi},
    {"Utf16WithBomAndNuls",
     std::string_view("\xFF\xFE"
                      "a\0b\0\n\0",
                      8),
     TextEncoding::Ansi},
    // Without a byte order mark UTF-16 of ASCII letters is ASCII and NUL bytes: valid UTF-8.
    {"Utf16WithoutBom", std::string_view("a\0b\0\n\0", 6), TextEncoding::Utf8},
    {"InvalidUtf8", "ok \xC3( \xE6\x97 \xED\xA0\x80\n", TextEncoding::Ansi},
    {"TruncatedAtEnd", "abc\xE6\x97", TextEncoding::Ansi},
};

class EncodingFileTest : public DocTest, public ::testing::WithParamInterface<EncodingFile> {};

TEST_P(EncodingFileTest, FoundFromTheBytesAndKeptByteForByte) {
    const EncodingFile& c = GetParam();
    const std::string path = Load("file.txt", c.bytes);
    EXPECT_EQ(doc.Encoding(), c.expected);
    EXPECT_EQ(doc.Buffer().IsUtf8(), c.expected == TextEncoding::Utf8);
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(path), c.bytes);

    // "é" typed at the end goes in as the document's bytes for it; nothing else changes.
    const std::string typed = c.expected == TextEncoding::Utf8 ? "\xC3\xA9" : "\xE9";
    const TextPos end = doc.Buffer().Length();
    doc.InsertString(end, typed, 1);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const std::string saved = ReadFileBytes(path);
    ASSERT_GE(saved.size(), typed.size());
    EXPECT_EQ(saved.substr(saved.size() - typed.size()), typed);
    EXPECT_EQ(saved.substr(0, saved.size() - typed.size()), c.bytes.substr(0, saved.size() - typed.size()));
}

INSTANTIATE_TEST_SUITE_P(Files, EncodingFileTest, ::testing::ValuesIn(kFiles),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(DocTest, ProfileForcesTheEncodingAndTheCharsetGivesTheFallback) {
    const std::string utf8 = "caf\xC3\xA9\n";
    g_options.m_encoding = "cp437";
    Load("forced.txt", utf8);
    EXPECT_EQ(doc.Encoding(), TextEncoding::Oem);
    g_options.m_encoding = "auto";
    const int charset = g_appSettings.m_fontCharset;
    g_appSettings.m_fontCharset = kOemCharset;
    Load("fallback.txt", "caf\x82\n");
    EXPECT_EQ(doc.Encoding(), TextEncoding::Oem);
    g_appSettings.m_fontCharset = charset;
    g_options.m_encoding = "";
}

TEST_F(DocTest, ReinterpretingKeepsTheBytesAndTellsTheViews) {
    const std::string bytes = "caf\xC3\xA9\n";
    Load("file.txt", bytes);
    ASSERT_EQ(doc.Encoding(), TextEncoding::Utf8);
    EXPECT_EQ(doc.Buffer().NextCharPos(3), 5);
    doc.ReinterpretAs(TextEncoding::Ansi);
    EXPECT_EQ(doc.Encoding(), TextEncoding::Ansi);
    EXPECT_EQ(doc.Buffer().NextCharPos(3), 4);
    EXPECT_EQ(Text(), bytes);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(host.Has({"Update", {}, kHintEncoding}));
}

TEST(NewDocument, IsUtf8UnlessForced) {
    g_options.m_encoding = "";
    CLumDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.Encoding(), TextEncoding::Utf8);
    g_options.m_encoding = "windows-1252";
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.Encoding(), TextEncoding::Ansi);
    g_options.m_encoding = "";
}

}  // namespace
}  // namespace lum::test
