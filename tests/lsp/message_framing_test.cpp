// Cutting a language server's byte stream into messages: frames split anywhere, several
// in one read, header variants, and the headers and sizes that end the stream.

#include "lsp/message_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lum {
namespace {

// Takes messages until Next has none to give, which happens both when more bytes are needed and
// when the stream has failed; callers tell the two apart by Error. An empty body is still a value,
// so it does not end the loop.
std::vector<std::string> ReadAll(MessageReader& reader) {
    std::vector<std::string> bodies;
    while (std::optional<std::string> body = reader.Next())
        bodies.push_back(*body);
    return bodies;
}

TEST(MessageFramingTest, FramesSplitAtEveryByteComeOutWhole) {
    // The empty body and the one that contains header text show that a body is cut by its
    // announced length and never searched for headers.
    const std::vector<std::string> bodies = {R"({"id":1})", "", R"({"text":"\r\n\r\nContent-Length: 9"})",
                                             std::string(5000, 'x')};
    std::string stream;
    for (const std::string& body : bodies)
        stream += FrameMessage(body);
    // Pieces of 1 byte break each header and each line ending apart, while the full size brings
    // all four messages in one read.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{17}, stream.size()}) {
        MessageReader reader;
        std::vector<std::string> got;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.Feed(std::string_view(stream).substr(at, piece));
            for (std::string& body : ReadAll(reader))
                got.push_back(std::move(body));
        }
        EXPECT_EQ(got, bodies) << "pieces of " << piece;
        EXPECT_EQ(reader.Error(), FrameError::None);
    }
}

TEST(MessageFramingTest, HeadersAreReadAsServersWriteThem) {
    struct Case {
        std::string stream;
        std::vector<std::string> bodies;
        FrameError error;
    };
    // A length with too many digits for an integer counts as too large, not as unreadable.
    // 33554433 is one more than 32 * 1024 * 1024 and is refused from the header alone, without
    // waiting for a body. The long run of letters has no line end, so the header limit must work
    // without one. In the last case the length 1 takes just the "1", and "garbage" is then read as
    // a header.
    const Case cases[] = {
        {"Content-Length: 2\r\n\r\n{}", {"{}"}, FrameError::None},
        {"content-length:2\r\n\r\n{}", {"{}"}, FrameError::None},
        {"Content-Type: application/vscode-jsonrpc; charset=utf-8\r\nContent-Length: 2\r\n\r\n{}",
         {"{}"},
         FrameError::None},
        {"Content-Length:   3  \r\n\r\nabc", {"abc"}, FrameError::None},
        // the body is not there yet: nothing, and no failure
        {"Content-Length: 10\r\n\r\nabc", {}, FrameError::None},
        {"Content-Type: x\r\n\r\n{}", {}, FrameError::BadHeader},
        {"Content-Length: -1\r\n\r\n{}", {}, FrameError::BadHeader},
        {"Content-Length: 2x\r\n\r\n{}", {}, FrameError::BadHeader},
        {"Content-Length: \r\n\r\n{}", {}, FrameError::BadHeader},
        {"hello there\r\n\r\n", {}, FrameError::BadHeader},
        {"Content-Length: 99999999999999999999999\r\n\r\n", {}, FrameError::Oversized},
        {"Content-Length: 33554433\r\n\r\n", {}, FrameError::Oversized},
        {std::string(kMaxHeaderBytes + 1, 'a'), {}, FrameError::Oversized},
        // a good message before a bad one still comes out
        {"Content-Length: 1\r\n\r\n1garbage\r\n\r\n", {"1"}, FrameError::BadHeader},
    };
    for (const Case& c : cases) {
        MessageReader reader;
        reader.Feed(c.stream);
        EXPECT_EQ(ReadAll(reader), c.bodies) << c.stream.substr(0, 60);
        EXPECT_EQ(reader.Error(), c.error) << c.stream.substr(0, 60);
        // The error text is filled exactly when there is an error.
        EXPECT_EQ(reader.ErrorText().empty(), c.error == FrameError::None);
    }
}

TEST(MessageFramingTest, AFailedStreamStaysFailed) {
    MessageReader reader;
    reader.Feed("nonsense\r\n\r\n");
    EXPECT_FALSE(reader.Next());
    // After a header that cannot be read nothing tells where the next message begins, so even a
    // correct frame is not accepted any more.
    reader.Feed(FrameMessage("{}"));
    EXPECT_FALSE(reader.Next());
    EXPECT_EQ(reader.Error(), FrameError::BadHeader);
}

TEST(MessageFramingTest, TheLimitIsTheReadersOwn) {
    MessageReader reader(4);
    // The limit is inclusive: a body of 4 bytes passes a limit of 4, and one of 5 is refused after
    // the first has come out.
    reader.Feed(FrameMessage("1234") + FrameMessage("12345"));
    EXPECT_EQ(reader.Next(), "1234");
    EXPECT_FALSE(reader.Next());
    EXPECT_EQ(reader.Error(), FrameError::Oversized);
}

}  // namespace
}  // namespace lum
