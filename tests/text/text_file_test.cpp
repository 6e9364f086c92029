// Text-mode reading and writing against a plain model of the line-end rules, over
// texts that put line ends on every chunk and block boundary the reader has.
#include "text/text_file.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/temp_dir.h"

namespace lum::test {
namespace {

// The rules, written as plainly as possible: a CR right before an LF goes, every other
// byte stays.
std::string ModelRead(std::string_view bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            text += bytes[i];
    return text;
}

// Which line feeds of the read text came from a CR LF, and the line ends the reader must
// report: the more common kind (a tie is CR LF) and the line feeds of the other.
FileLineEnds ModelLineEnds(std::string_view bytes) {
    std::vector<TextPos> kind[2];
    TextPos p = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool pairedCr = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        if (bytes[i] == '\n')
            kind[i > 0 && bytes[i - 1] == '\r'].push_back(p);
        p += !pairedCr;
    }
    FileLineEnds ends;
    ends.crlf = !kind[1].empty() && kind[1].size() >= kind[0].size();
    if (!kind[0].empty() && !kind[1].empty())
        ends.others = kind[ends.crlf ? 0 : 1];
    return ends;
}

std::string RandomBytes(std::mt19937& random, std::size_t size, std::string_view alphabet) {
    std::string bytes(size, ' ');
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (char& c : bytes)
        c = alphabet[pick(random)];
    return bytes;
}

void ExpectReadAsModel(const std::string& path, const std::string& bytes) {
    WriteFileBytes(path, bytes);
    TextBuffer buffer;
    std::int64_t fileSize = -1;
    FileLineEnds lineEnds;
    ASSERT_EQ(ReadTextFile(path, buffer, fileSize, &lineEnds), FileError::None);
    const std::string expected = ModelRead(bytes);
    ASSERT_EQ(buffer.Length(), static_cast<std::int32_t>(expected.size()));
    ASSERT_TRUE(buffer.GetText(0, buffer.Length()) == expected) << "size " << bytes.size();
    EXPECT_EQ(fileSize, static_cast<std::int64_t>(bytes.size()));
    EXPECT_TRUE(buffer.CheckInvariants());  // the line-feed count among them
    const FileLineEnds model = ModelLineEnds(bytes);
    EXPECT_EQ(lineEnds.crlf, model.crlf) << "size " << bytes.size();
    ASSERT_TRUE(lineEnds.others == model.others) << "size " << bytes.size();
    // Written back with what the reader told, the file is the same to the byte.
    ASSERT_EQ(WriteTextFile(path + ".back", buffer, lineEnds.crlf, lineEnds.others), FileError::None);
    EXPECT_TRUE(ReadFileBytes(path + ".back") == bytes) << "size " << bytes.size();
}

constexpr std::size_t kChunk = 256 * 1024;

TEST(TextFileTest, CrLfOnEveryChunkBoundary) {
    TempDir dir;
    // The CR as the last byte of the first, second and third chunk, and a lone CR there.
    for (std::size_t chunks : {1u, 2u, 3u}) {
        for (const char* after : {"\n", "x", ""}) {
            std::string bytes(chunks * kChunk - 1, 'a');
            for (std::size_t i = 40; i < bytes.size(); i += 41)
                bytes[i] = '\n';
            bytes += '\r';
            bytes += after;
            bytes += "tail\r\n";
            ExpectReadAsModel(dir.File("boundary.txt"), bytes);
        }
    }
}

// Chunks of one kind and chunks of both, in every order: a chunk of both kinds read
// straight into the text (everything before it LF alone), one read after conversions had
// shifted the text, runs of one kind on either side of it.
TEST(TextFileTest, BothKindsOfLineEndInAnyChunkLayout) {
    TempDir dir;
    auto chunkOf = [](char kind) {
        std::string bytes;
        for (int line = 0; bytes.size() < kChunk - 60; ++line)
            bytes += std::string(static_cast<std::size_t>(line % 50), 'x') +
                     (kind == 'c' || (kind == 'm' && line % 7 == 3) ? "\r\n" : "\n");
        return bytes + std::string(kChunk - bytes.size(), 'y');
    };
    for (const char* layout : {"llm", "lllm", "ccm", "cclm", "mlcl", "clcl", "mmcm", "lmc"}) {
        std::string bytes;
        for (const char* kind = layout; *kind; ++kind)
            bytes += chunkOf(*kind);
        ExpectReadAsModel(dir.File("layout.txt"), bytes);
    }
}

TEST(TextFileTest, RandomTextsReadAsTheModelSays) {
    TempDir dir;
    std::mt19937 random(1234);
    const std::string_view alphabets[] = {
        "ab\r\n",                         // dense line ends, runs of CR and LF
        "abcdefghijklmnopqrstuvwxy\r\n",  // short lines
        std::string_view("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz0123456789.,;\r\n\0", 68),
    };
    const std::size_t sizes[] = {
        0, 1, 15, 16, 17, 31, 32, 33, 47, 100, 4095, 4097, kChunk - 1, kChunk + 7, 3 * kChunk + 100};
    for (std::string_view alphabet : alphabets)
        for (std::size_t size : sizes)
            ExpectReadAsModel(dir.File("random.txt"), RandomBytes(random, size, alphabet));
}

TEST(TextFileTest, CrLfTextsOfEveryLineLength) {
    TempDir dir;
    for (std::size_t length = 0; length < 40; ++length) {
        std::string bytes;
        while (bytes.size() < kChunk + 5000)
            bytes += std::string(length, 'x') + "\r\n";
        ExpectReadAsModel(dir.File("lines.txt"), bytes);
    }
}

TEST(TextFileTest, CtrlZAfterConversionsIsKeptWithWhatFollows) {
    TempDir dir;
    std::string bytes;
    while (bytes.size() < kChunk + 1000)
        bytes += "line\r\n";
    bytes += "cut\x1a after\r\n";
    ExpectReadAsModel(dir.File("z.txt"), bytes);
}

TEST(TextFileTest, TextModeWriteThenReadGivesTheTextBack) {
    TempDir dir;
    std::mt19937 random(99);
    for (std::size_t size : {0u, 1u, 17u, 5000u, 300000u}) {
        TextBuffer buffer;
        ASSERT_TRUE(buffer.Assign(RandomBytes(random, size, "abc\r\n\t")));
        ASSERT_TRUE(buffer.OpenGap(buffer.Length() / 2, 100));  // written across the gap
        const std::string text = buffer.GetText(0, buffer.Length());
        ASSERT_EQ(WriteTextFile(dir.File("w.txt"), buffer, true), FileError::None);
        std::string back;
        ASSERT_EQ(ReadTextFileToString(dir.File("w.txt"), back), FileError::None);
        EXPECT_TRUE(back == text) << size;
        ASSERT_EQ(WriteTextFile(dir.File("u.txt"), buffer, false), FileError::None);
        EXPECT_TRUE(ReadFileBytes(dir.File("u.txt")) == text) << size;
    }
}

}  // namespace
}  // namespace lum::test
