// UTF-8 stepping, validity, widths and word characters, and the choice of a file's
// encoding from its bytes.
#include <gtest/gtest.h>

#include <vector>

#include "settings/options.h"
#include "text/text_buffer.h"
#include "text/text_encoding.h"
#include "text/utf8.h"

namespace lum::test {
namespace {

// Checks UTF-8 handling in two layers: free functions that decode, step over, validate and measure
// bytes, and a TextBuffer that has to give the same answers while its gap may split a character. A
// table of hand-written cases fixes what DecodeAt returns; the random tests then use DecodeAt in a
// plain loop as their reference, so a failure in the table is the one to look at first. The random
// texts come from fixed seeds, and a failing round therefore repeats exactly.
struct DecodeCase {
    const char* name;
    std::string_view bytes;
    char32_t code;
    int length;
    bool valid;
};

// A fault is reported as its raw first byte with length 1, so that stepping goes on at the very
// next byte. In the valid rows the code is put together from the payload bits: C3 A9 gives 0x03 <<
// 6 | 0x29 = 0xE9. LeadWithoutContinuation has one good continuation byte before the 0x3F and
// still has length 1, not 2.
const DecodeCase kDecodeCases[] = {
    {"Ascii", "a", 'a', 1, true},
    {"TwoBytes", "\xC3\xA9", 0xE9, 2, true},
    {"ThreeBytes", "\xE6\x97\xA5", 0x65E5, 3, true},
    {"FourBytes", "\xF0\x9F\x98\x80", 0x1F600, 4, true},
    {"StrayContinuation", "\x80", 0x80, 1, false},
    {"LeadWithoutContinuation", "\xE9\x80\x3F", 0xE9, 1, false},
    {"CutShort", "\xE6\x97", 0xE6, 1, false},
    {"OverlongSlash", "\xC0\xAF", 0xC0, 1, false},
    {"OverlongThree", "\xE0\x80\xAF", 0xE0, 1, false},
    {"Surrogate", "\xED\xA0\x80", 0xED, 1, false},
    {"BeyondUnicode", "\xF4\x90\x80\x80", 0xF4, 1, false},
    {"Latin1Byte", "\xFF", 0xFF, 1, false},
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, GivesCodeLengthAndValidity) {
    const DecodeCase& c = GetParam();
    const utf8::Char ch = utf8::DecodeAt(c.bytes, 0);
    EXPECT_EQ(ch.code, c.code);
    EXPECT_EQ(ch.length, c.length);
    EXPECT_EQ(ch.valid, c.valid);
    // IsValid judges the whole text, DecodeAt only its first character. The expectation holds as
    // long as a valid row is exactly one character; a row of two would be valid text but compare
    // false here.
    EXPECT_EQ(utf8::IsValid(c.bytes), c.valid && c.length == static_cast<int>(c.bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(Utf8, DecodeTest, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Every boundary found forward is found again backward, and every byte inside a character
// leads back to the character's start: the caret can never land inside a sequence.
TEST(Utf8Stepping, ForwardAndBackwardAgreeOnMixedText) {
    const std::string_view text = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\x80\xE9\x80?\xC3\xA9\xA9z";
    std::vector<std::size_t> forward{0};
    while (forward.back() < text.size())
        forward.push_back(utf8::NextBoundary(text, forward.back()));
    // The bytes at 10, 11 and 12, a stray 80 and then E9 80 cut off by the question mark, are
    // faults and stand alone, as does the A9 at 16. The last entry, 18, is the length of the text
    // and not a character.
    const std::vector<std::size_t> expected{0, 1, 3, 6, 10, 11, 12, 13, 14, 16, 17, 18};
    EXPECT_EQ(forward, expected);
    for (std::size_t i = forward.size() - 1; i > 0; --i)
        EXPECT_EQ(utf8::PrevBoundary(text, forward[i]), forward[i - 1]) << "from " << forward[i];
    for (std::size_t i = 0; i + 1 < forward.size(); ++i)
        for (std::size_t at = forward[i]; at < forward[i + 1]; ++at)
            EXPECT_EQ(utf8::CharStart(text, at), forward[i]) << "byte " << at;
}

TEST(Utf8Validity, LongAsciiRunsAndLateFaults) {
    std::string text(1000, 'x');
    EXPECT_TRUE(utf8::IsValid(text));
    text += "\xE6\x97\xA5";
    EXPECT_TRUE(utf8::IsValid(text));
    // The cut sequence is the very end of the text, so no following byte shows the fault; the
    // check has to notice that a continuation byte is still owed.
    text += std::string(13, 'y') + "\xE6\x97";
    EXPECT_FALSE(utf8::IsValid(text));
    EXPECT_TRUE(utf8::IsValid(""));
}

// The fast check agrees with decoding character by character, on texts made of valid
// sequences of every length, the edges of the valid ranges and faults, wherever they fall
// against the blocks the check works in.
TEST(Utf8Validity, AgreesWithDecodingOnRandomTexts) {
    // The order matters: the first 12 pieces are the valid ones, and the draw below relies on that
    // number. A new valid piece belongs before the faults and raises the 12.
    const std::string_view pieces[] = {
        "a",
        "0123456789abcdef",
        "\xC3\xA9",
        "\xC2\x80",
        "\xDF\xBF",
        "\xE0\xA0\x80",
        "\xED\x9F\xBF",
        "\xEE\x80\x80",
        "\xEF\xBF\xBF",
        "\xF0\x90\x80\x80",
        "\xF4\x8F\xBF\xBF",
        "\xE6\x97\xA5",
        // faults
        "\x80",
        "\xBF",
        "\xC0\x80",
        "\xC1\xBF",
        "\xE0\x9F\xBF",
        "\xED\xA0\x80",
        "\xF0\x8F\xBF\xBF",
        "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80",
        "\xFF",
        "\xC3",
        "\xE6\x97",
        "\xF0\x9F\x98",
    };
    auto decodes = [](std::string_view text) {
        for (std::size_t i = 0; i < text.size();) {
            const utf8::Char ch = utf8::DecodeAt(text, i);
            if (!ch.valid)
                return false;
            i += static_cast<std::size_t>(ch.length);
        }
        return true;
    };
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a few steps, the lowest one simply
        // alternates, so they are dropped before remainders are taken.
        return seed >> 8;
    };
    int valid = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const std::size_t count = next() % 40;
        const bool clean = next() % 2 == 0;  // half the texts from valid pieces only
        for (std::size_t i = 0; i < count; ++i)
            text += pieces[next() % (clean ? 12 : std::size(pieces))];
        // The answer is decoded from the joined text and not taken from the choice of pieces,
        // since two faults can make a character: C3 followed by 80 is the valid U+00C0.
        const bool expected = decodes(text);
        valid += expected;
        ASSERT_EQ(utf8::IsValid(text), expected) << "round " << round;
    }
    // About half of the 20000 rounds draw only valid pieces, so some 10000 valid texts are to be
    // expected; the wide bounds catch a draw that leans to one answer.
    EXPECT_GT(valid, 5000);  // both answers were tried often
    EXPECT_LT(valid, 19000);
}

TEST(Utf8Width, WideAndNarrowCharacters) {
    struct {
        char32_t code;
        int columns;
    } const cases[] = {{'a', 1},     {0xE9, 1},   {0x65E5, 2}, {0xAC00, 2},   {0x3042, 2}, {0xFF21, 2},
                       {0x1F600, 2}, {0x20AC, 1}, {0x0416, 1}, {0x10FFFF, 1}, {0xFEFF, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(utf8::Columns(c.code), c.columns) << std::hex << static_cast<unsigned>(c.code);
    EXPECT_EQ(utf8::Columns(utf8::DecodeAt("\x80", 0)), utf8::kInvalidByteColumns);
}

// U+00AA is a letter among the Latin-1 signs and U+00D7 a sign among the Latin-1 letters, so a
// plain range test would get one of them wrong.
TEST(Utf8Words, LettersOfEveryScriptButNoPunctuation) {
    for (char32_t letter : {U'a', U'_', U'7', U'\u00E9', U'\u00DF', U'\u0416', U'\u03B1', U'\u05D0', U'\u0628',
                            U'\u65E5', U'\u3042', U'\uAC00', U'\u00AA'})
        EXPECT_TRUE(utf8::IsWordCode(letter)) << std::hex << static_cast<unsigned>(letter);
    for (char32_t other : {U' ', U'-', U'\u00A0', U'\u00AB', U'\u00D7', U'\u2014', U'\u201C', U'\u20AC', U'\u3001',
                           U'\u3002', U'\uFF0C', U'\U0001F600', U'\uFEFF'})
        EXPECT_FALSE(utf8::IsWordCode(other)) << std::hex << static_cast<unsigned>(other);
}

TEST(Utf8Encode, RoundTripsEveryLength) {
    const std::u32string text = U"a\u00E9\u65E5\U0001F600";
    EXPECT_EQ(utf8::Encode(text), "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80");
}

// Three rules in order: a forced encoding wins, even against the bytes; then bytes that are valid
// UTF-8, which includes empty and plain ASCII text, are UTF-8; what remains gets the fallback in
// the last argument. A lone E9 at the end is a cut sequence and so reaches the fallback.
TEST(TextEncodingChoice, BytesDecideUnlessForced) {
    const auto ansi = TextEncoding::Ansi;
    EXPECT_EQ(DetectEncoding("", std::nullopt, ansi), TextEncoding::Utf8);
    EXPECT_EQ(DetectEncoding("plain ascii", std::nullopt, ansi), TextEncoding::Utf8);
    EXPECT_EQ(DetectEncoding("caf\xC3\xA9", std::nullopt, ansi), TextEncoding::Utf8);
    EXPECT_EQ(DetectEncoding("caf\xE9", std::nullopt, ansi), TextEncoding::Ansi);
    EXPECT_EQ(DetectEncoding("caf\xE9", std::nullopt, TextEncoding::Oem), TextEncoding::Oem);
    EXPECT_EQ(DetectEncoding("caf\xC3\xA9", TextEncoding::Oem, ansi), TextEncoding::Oem);
    EXPECT_EQ(DetectEncoding("caf\xE9", TextEncoding::Utf8, ansi), TextEncoding::Utf8);
}

// An unknown name gives nullopt just as "auto" and the empty value do, and nullopt is what lets
// DetectEncoding go by the bytes.
TEST(TextEncodingChoice, ProfileValues) {
    EXPECT_EQ(ForcedEncoding("auto"), std::nullopt);
    EXPECT_EQ(ForcedEncoding(""), std::nullopt);
    EXPECT_EQ(ForcedEncoding("UTF-8"), TextEncoding::Utf8);
    EXPECT_EQ(ForcedEncoding("windows-1252"), TextEncoding::Ansi);
    EXPECT_EQ(ForcedEncoding("Cp437"), TextEncoding::Oem);
    EXPECT_EQ(ForcedEncoding("klingon"), std::nullopt);
    EXPECT_EQ(EncodingName(TextEncoding::Utf8), "UTF-8");
}

// The buffer steps through characters across its gap, wherever the gap splits a sequence.
TEST(TextBufferUtf8, StepsAndColumnsAcrossTheGap) {
    const std::string text = "\tx\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\x80y";
    const std::vector<TextPos> starts{0, 1, 2, 4, 7, 11, 12, 13};
    // These columns are for a tab length of 8: the tab leads from column 1 to 9, x and é take one
    // column each, 日 and the emoji two each, from 11 to 15, the stray byte two more, and y ends at
    // 18.
    const std::vector<std::int32_t> columns{1, 9, 10, 11, 13, 15, 17, 18};
    for (TextPos gap = 0; gap <= static_cast<TextPos>(text.size()); ++gap) {
        TextBuffer buffer;
        buffer.SetUtf8(true);
        ASSERT_TRUE(buffer.Assign(text));
        ASSERT_TRUE(buffer.OpenGap(gap, 16));
        for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
            EXPECT_EQ(buffer.NextCharPos(starts[i]), starts[i + 1]) << "gap " << gap;
            EXPECT_EQ(buffer.PrevCharPos(starts[i + 1]), starts[i]) << "gap " << gap;
            for (TextPos inside = starts[i]; inside < starts[i + 1]; ++inside)
                EXPECT_EQ(buffer.CharStartOf(inside), starts[i]) << "gap " << gap;
        }
        for (std::size_t i = 0; i < starts.size(); ++i)
            EXPECT_EQ(buffer.ColumnOf(starts[i]), columns[i]) << "gap " << gap;
        for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
            TextPos p = 0;
            EXPECT_EQ(buffer.PositionOfColumn(p, columns[i]), columns[i]);
            EXPECT_EQ(p, starts[i]);
        }
        // A column inside a wide character lands behind it, as inside a tab.
        TextPos p = 0;
        EXPECT_EQ(buffer.PositionOfColumn(p, 12), 13);
        EXPECT_EQ(p, 7);
    }
}

TEST(TextBufferUtf8, WordsOfEveryScript) {
    TextBuffer buffer;
    buffer.SetUtf8(true);
    // The literal is split before the e because \x9F would otherwise take it as one more hex
    // digit. In bytes, the dash is at 8 to 10, 日 at 12, 本 at 15 and x at 19.
    const std::string text =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC x";
    ASSERT_TRUE(buffer.Assign(text));
    EXPECT_EQ(buffer.NextWordStart(0), 12);  // over "Grüße", the blank, the dash and a blank
    EXPECT_EQ(buffer.NextWordStart(12), 19);
    EXPECT_EQ(buffer.PrevWordStart(18), 12);
    TextPos start = 0, end = 0;
    buffer.WordBounds(13, start, end);  // inside 日
    EXPECT_EQ(start, 12);
    EXPECT_EQ(end, 17);  // the last byte of 本
    // The same bytes read one per character split the word at the first non-ASCII byte.
    buffer.SetUtf8(false);
    // The bytes of ü and ß, 2 to 5, are no word characters now, so the next word is the e at 6.
    EXPECT_EQ(buffer.NextWordStart(0), 6);
}

TEST(Utf8Width, PrintableAsciiPrefixStopsAtTheFirstOtherByte) {
    struct Case {
        unsigned char stop;
        bool blanks;
        bool stops;
    } cases[] = {
        {0x1F, true, true}, {'\t', true, true}, {0x7F, true, true},  {0x80, true, true},  {0xFF, true, true},
        {' ', true, false}, {' ', false, true}, {'~', false, false}, {'!', false, false},
    };
    // The byte at every place of the eight-byte blocks and of the bytes after them.
    for (const Case& c : cases)
        for (std::size_t at = 0; at < 19; ++at) {
            // 19 bytes are two blocks of eight and three bytes over, so the stop is tried in both
            // blocks and in the tail.
            std::string text(19, 'x');
            text[at] = static_cast<char>(c.stop);
            EXPECT_EQ(utf8::PrintableAsciiPrefix(text.data(), text.size(), c.blanks), c.stops ? at : text.size())
                << int(c.stop) << " at " << at;
        }
    EXPECT_EQ(utf8::PrintableAsciiPrefix("", 0), 0u);
}

// Columns counted by the buffer, which reads long runs of ASCII eight bytes at a time and
// decodes the rest where it lies, agree with a count character by character of the text in
// one piece, wherever the gap stands.
TEST(TextBufferUtf8, ColumnsOfLongMixedLinesAgreeWithACountByCharacter) {
    const std::string_view pieces[] = {
        "abcdefghijklmnop", "x",    " ",        "\t",          "\x01", "\x7F", "\xC3\xA9", "\xE6\x97\xA5",
        "\xF0\x9F\x98\x80", "\x80", "\xE6\x97", "\xEF\xBB\xBF"};
    std::uint32_t seed = 777;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    const int kTab = TabLength();
    for (int round = 0; round < 40; ++round) {
        std::string text;
        while (text.size() < 200)
            text += pieces[next() % std::size(pieces)];
        std::vector<std::pair<TextPos, std::int32_t>> expected;  // character start, its column
        std::int32_t column = 1;
        for (std::size_t i = 0; i < text.size();) {
            expected.push_back({static_cast<TextPos>(i), column});
            const utf8::Char ch = utf8::DecodeAt(text, i);
            // A tab goes to the next stop: with a tab length of 8, column 5 becomes 5 + 8 - 4 = 9,
            // and column 9 becomes 17.
            column = ch.code == '\t' ? column + kTab - (column - 1) % kTab : column + utf8::Columns(ch);
            i += static_cast<std::size_t>(ch.length);
        }
        expected.push_back({static_cast<TextPos>(text.size()), column});
        const TextPos gap = static_cast<TextPos>(next() % (text.size() + 1));
        TextBuffer buffer;
        buffer.SetUtf8(true);
        ASSERT_TRUE(buffer.Assign(text));
        ASSERT_TRUE(buffer.OpenGap(gap, 16));
        for (const auto& [pos, col] : expected)
            ASSERT_EQ(buffer.ColumnOf(pos), col) << "round " << round << " pos " << pos << " gap " << gap;
    }
}

}  // namespace
}  // namespace lum::test
