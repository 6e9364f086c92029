#include "text/number_conversion.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(NumberConversionTest, Cases) {
    struct Case {
        const char* text;
        int base;
        const char* expected;
    } cases[] = {
        {"255", 16, "0xFF"},
        {"255", 8, "0377"},
        {"0xff", 10, "255"},
        {"0XfF", 8, "0377"},
        {"0377", 10, "255"},
        {"0377", 16, "0xFF"},
        {"1Fh", 10, "31"},
        {"1fH", 8, "037"},
        {"1Fh", 16, "1F"},
        // Rows whose digits read otherwise in base 10, so that both h and H are seen.
        {"10H", 10, "16"},
        {"10h", 10, "16"},
        {"777H", 8, "03567"},
        {"10H", 16, "10"},
        {"10 H", 10, "10"},  // the letter must follow the digits at once
        {"0x1F", 16, "0x1F"},
        {"0377", 8, "0377"},
        {"12", 10, "12"},
        {"0", 16, "0x0"},
        {"0", 10, "0"},
        {"4294967295", 16, "0xFFFFFFFF"},
        {"0xFFFFFFFF", 10, "-1"},
        {"0xFFFFFFFF", 8, "037777777777"},
        {"2147483648", 10, "2147483648"},  // same base: the text as it stands
        {"2147483648", 16, "0x80000000"},
        {"0x80000000", 10, "-2147483648"},
        {"4294967296", 16, "0x0"},  // wraps at 32 bits
        {"12 apples", 16, "0xC"},
        {"12 apples", 10, "12"},
        {"0x", 10, "0"},
        {"", 16, "0x0"},
        {"-5", 16, "0x0"},
        {"09", 10, "9"},      // an octal 9 still counts as nine eights' step
        {"0x1x2", 10, "18"},  // an x inside the run is skipped
        {"1a", 16, "0x1A"},   // decimal by notation, the letter scales by 16
        {"255", 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertNumber(c.text, c.base), c.expected) << c.text << " to " << c.base;
}

TEST(NumberConversionTest, LongTextsAreRefused) {
    std::string text(2047, '7');
    EXPECT_FALSE(ConvertNumber(text, 16).empty());
    text += '7';
    EXPECT_EQ(ConvertNumber(text, 16), "");
    EXPECT_EQ(ConvertNumber(text, 10), "");
}

}  // namespace
}  // namespace lum
