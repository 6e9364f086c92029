// Requests cut from a connection's bytes as they arrive, in any pieces, and the limit on
// their length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/request_reader.h"

namespace lum {
namespace {

using namespace std::string_literals;

constexpr std::size_t kMax = RequestReader::kMaxRequestBytes;

TEST(RequestReaderTest, RequestsAreCutAtTheirZeroBytesWhateverThePieces) {
    // The zero byte ends a request and is not part of it, and the borders between pieces mean
    // nothing: "op", "en(/a)\0pri" and "nt(/b)\0" give open(/a) and print(/b). The s suffix keeps
    // the zero bytes, at which a plain literal would be cut.
    struct Case {
        std::vector<std::string> pieces;
        std::vector<std::string> requests;
    } cases[] = {
        {{"open(/a)\0"s}, {"open(/a)"}},
        {{"op", "en(/a)\0pri"s, "nt(/b)\0"s}, {"open(/a)", "print(/b)"}},
        {{"open(/a)\0print(/b)\0goto(3)\0"s}, {"open(/a)", "print(/b)", "goto(3)"}},
        {{"\0\0"s}, {"", ""}},
        {{"open(/a)", ""}, {}},  // not ended: nothing yet
        {{"", "x\0"s}, {"x"}},
        {{std::string(kMax, 'a') + '\0'}, {std::string(kMax, 'a')}},  // the longest
        {{std::string(kMax - 1, 'a'), "b\0"s}, {std::string(kMax - 1, 'a') + 'b'}},
    };
    for (const Case& c : cases) {
        // A fresh reader for each case, since an unended request stays in the reader and would run
        // into the next case.
        RequestReader reader;
        std::vector<std::string> requests;
        for (const std::string& piece : c.pieces)
            EXPECT_TRUE(reader.Take(piece, requests));
        EXPECT_EQ(requests, c.requests) << c.pieces.size() << " pieces";
        EXPECT_FALSE(reader.Refused());
    }
}

TEST(RequestReaderTest, ARequestPastTheLimitRefusesTheRestOfTheConnection) {
    // Passing the limit is enough to be refused, with no zero byte needed: kMax bytes are still
    // taken, one more is not. In the last case the halves fill an even kMax, the next "a" exceeds
    // it, and open(/b) behind it is lost as well.
    struct Case {
        std::vector<std::string> pieces;
        std::vector<std::string> requests;  // what was complete before the long one
    } cases[] = {
        {{std::string(kMax + 1, 'a')}, {}},
        {{std::string(kMax, 'a'), "b"}, {}},
        {{"open(/a)\0"s + std::string(kMax + 1, 'a')}, {"open(/a)"}},
        {{std::string(kMax / 2, 'a'), std::string(kMax / 2, 'a'), "a\0open(/b)\0"s}, {}},
    };
    for (const Case& c : cases) {
        RequestReader reader;
        std::vector<std::string> requests;
        // Holds the answer to the last piece only, as earlier pieces of a case may rightly be
        // taken.
        bool taken = true;
        for (const std::string& piece : c.pieces)
            taken = reader.Take(piece, requests);
        EXPECT_FALSE(taken);
        EXPECT_TRUE(reader.Refused());
        EXPECT_EQ(requests, c.requests);
        EXPECT_FALSE(reader.Take("open(/c)\0"s, requests)) << "nothing more is taken";
        EXPECT_EQ(requests, c.requests);
    }
}

TEST(RequestReaderTest, AByteAtATimeGivesTheSameRequests) {
    const std::string stream = "open(/a b)\0print(/c)\0"s + std::string(1000, 'x') + '\0';
    RequestReader reader;
    std::vector<std::string> requests;
    // Each view covers a loop variable that is gone after its round, so the reader has to keep its
    // own copy of an unfinished request.
    for (char byte : stream)
        ASSERT_TRUE(reader.Take(std::string_view(&byte, 1), requests));
    EXPECT_EQ(requests, (std::vector<std::string>{"open(/a b)", "print(/c)", std::string(1000, 'x')}));
}

}  // namespace
}  // namespace lum
