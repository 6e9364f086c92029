#include "project/quick_open_query.h"

#include <gtest/gtest.h>

#include <climits>

namespace lum {
namespace {

struct QueryCase {
    const char* text;
    const char* pattern;
    std::int32_t line;
};

TEST(QuickOpenQueryTest, TheTextSplitsIntoAPatternAndALine) {
    const QueryCase cases[] = {
        {"", "", 0},
        {"strbuf", "strbuf", 0},
        {"StrBuf.C", "strbuf.c", 0},       // folded
        {"util strbuf", "utilstrbuf", 0},  // blanks match nothing
        {"strbuf:12", "strbuf", 12},
        {"strbuf: 12 ", "strbuf", 12},
        {"strbuf:", "strbuf", 0},                     // the number is still being typed
        {"strbuf:0", "strbuf", 0},                    // no line 0
        {"strbuf:99999999999", "strbuf", INT32_MAX},  // past any line count: the last line
        {"a:b", "a:b", 0},                            // not a line part
        {"a:1:2", "a:1", 2},                          // the last ":" starts the line part
        {"a:1 2", "a:12", 0},                         // two numbers are no line
        {":7", "", 7},
    };
    for (const QueryCase& c : cases) {
        const QuickOpenQuery query = ParseQuickOpenQuery(c.text);
        EXPECT_EQ(query.pattern, c.pattern) << '"' << c.text << '"';
        EXPECT_EQ(query.line, c.line) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace lum
