/*
 * Checks the scan that lists the section headers of an ini text. A line counts when its first byte
 * is an opening bracket and a closing one follows within the part of the line that is read; the
 * entry is the line number and that part. The tests also cover zero bytes, early stops and
 * overlong lines.
 */
#include "plugins/plancfg/plancfg_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/entry_texts.h"

namespace lum::outliner {
namespace {

using test::Texts;

TEST(PlancfgScan, HeadersWithTheirLines) {
    std::string text = "[Options]\n";
    for (int i = 2; i < 12; ++i)
        text += "k" + std::to_string(i) + "=1\n";
    text += "[Colors] ; screen\nx=1";
    auto entries = ScanSectionHeaders(text);
    EXPECT_EQ(Texts(entries), (std::vector<std::string>{"1 [Options]", "12 [Colors] ; screen"}));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].line, 12);
}

TEST(PlancfgScan, WhichLinesAreHeaders) {
    // The line is kept whole, not cut at the first closing bracket, and a carriage return stays in
    // the entry.
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {" [Options]\n", {}},
        {"[Options\n", {}},
        {"[Options\n]\n", {}},
        {"[]\n", {"1 []"}},
        {"x]\n[a]b]\r\n", {"2 [a]b]\r"}},
        {"no headers\nat all\n", {}},
        {"\n\n[Last]", {"3 [Last]"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(ScanSectionHeaders(c.text)), c.expected) << c.text;
}

TEST(PlancfgScan, StopsAtZeroByte) {
    // The length 9 is given because a plain literal would end at the zero byte and leave [B] out.
    std::string text("[A]\n\0[B]\n", 9);
    EXPECT_EQ(Texts(ScanSectionHeaders(text)), std::vector<std::string>{"1 [A]"});
}

TEST(PlancfgScan, AStopEndsTheScanAtTheNextCheckAndSaysSo) {
    std::string text;
    for (int line = 1; line <= 10000; ++line)
        text += "[S" + std::to_string(line) + "]\n";
    ScanStop running;
    EXPECT_EQ(ScanSectionHeaders(text, &running).size(), 10000u);
    EXPECT_FALSE(running.Stopped());

    ScanStop stopped;
    stopped.Request();
    const std::vector<OutlineEntry> entries = ScanSectionHeaders(text, &stopped);
    EXPECT_TRUE(stopped.Stopped());
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(ScanStop::kLinesPerCheck - 1));
    EXPECT_EQ(entries.back().text, "4095 [S4095]");
}

TEST(PlancfgScan, LongLinesAreReadFromTheirFirst511Bytes) {
    std::string longHeader = "[A] ; " + std::string(600, 'a');
    std::string lateBracket = "[" + std::string(kMaxIniLineLength - 1, 'b') + "]";
    auto entries = ScanSectionHeaders(longHeader + "\n" + lateBracket + "\n[C]\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "1 " + longHeader.substr(0, kMaxIniLineLength));
    EXPECT_EQ(entries[1].text, "3 [C]");
}

}  // namespace
}  // namespace lum::outliner
