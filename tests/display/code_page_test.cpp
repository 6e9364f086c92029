/*
 * Checks the tables between bytes and characters for both sets, in each direction, and the choice
 * of a set by charset number. Decoding has an answer for each byte, while encoding can fail.
 */
#include "display/code_page.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(CodePageTest, DecodesBothSets) {
    struct Case {
        CodePage page;
        unsigned char byte;
        char32_t ch;
    } cases[] = {
        {CodePage::Ansi, 'A', U'A'},       {CodePage::Ansi, 0x80, U'\u20AC'}, {CodePage::Ansi, 0xE4, U'\u00E4'},
        {CodePage::Ansi, 0xB7, U'\u00B7'}, {CodePage::Ansi, 0x81, U'\u0081'}, {CodePage::Ansi, 0x09, U'\t'},
        {CodePage::Oem, 0x84, U'\u00E4'},  {CodePage::Oem, 0xC4, U'\u2500'},  {CodePage::Oem, 0xE1, U'\u00DF'},
        {CodePage::Oem, 0xFF, U'\u00A0'},  {CodePage::Oem, 0x07, U'\u0007'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeByte(c.page, c.byte), c.ch) << int(c.byte);
}

TEST(CodePageTest, EveryByteSurvivesTheRoundTrip) {
    // No two bytes of a set may share a character, or one of them would come back as the other.
    for (CodePage page : {CodePage::Ansi, CodePage::Oem})
        for (int byte = 0; byte < 256; ++byte)
            EXPECT_EQ(EncodeChar(page, DecodeByte(page, static_cast<unsigned char>(byte))), byte);
}

TEST(CodePageTest, CharactersOutsideTheSetBecomeQuestionMarks) {
    // The literal is split because a hex escape would otherwise take the following b as another
    // digit.
    EXPECT_EQ(EncodeText(CodePage::Ansi, U"a\u20ACb\u4E2D"),
              "a\x80"
              "b?");
    EXPECT_EQ(EncodeText(CodePage::Oem, U"\u20AC\u00E4"), "?\x84");
    // A single character reports failure as -1; EncodeText puts a question mark there.
    EXPECT_EQ(EncodeChar(CodePage::Ansi, U'\U0001F600'), -1);
}

TEST(CodePageTest, CharsetNumbersChooseTheSet) {
    EXPECT_EQ(CodePageOfCharset(0), CodePage::Ansi);
    EXPECT_EQ(CodePageOfCharset(255), CodePage::Oem);
    EXPECT_EQ(CodePageOfCharset(1), CodePage::Ansi);
}

}  // namespace
}  // namespace lum
