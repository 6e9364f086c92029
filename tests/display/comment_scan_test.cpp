/*
 * Checks whether a text position lies inside a block comment that began above it, by a plain
 * backward scan and by a cache that remembers earlier answers. The scan reads only the buffer and
 * serves as the reference. The cache must be told of each edit after the buffer has changed, or it
 * may answer from what it knew before.
 */
#include "display/comment_scan.h"

#include <gtest/gtest.h>
#include <random>

namespace lum {
namespace {

void Fill(TextBuffer& buffer, std::string_view text) { ASSERT_TRUE(buffer.Assign(text)); }

TEST(CommentScanTest, BackwardScanFindsTheNearestMarker) {
    struct Case {
        const char* text;
        TextPos top;
        bool inside;
    } cases[] = {
        {"a /* b\nc", 7, true},
        {"a /* b */\nc", 10, false},
        {"//* not an opening\nx", 19, false},
        {"/* at the very start\nx", 21, true},
        {"x\n/**/\ny", 7, false},
        {"plain text\nmore", 11, false},
        {"a /* b\nc", 0, false},
        {"*/ at the top line start", 0, false},
        {"x\n*/ closes at the top", 2, false},
        {"/*\n*", 3, true},
    };
    for (const Case& c : cases) {
        TextBuffer buffer;
        Fill(buffer, c.text);
        EXPECT_EQ(ScanBlockCommentBefore(buffer, c.top), c.inside) << c.text;
        CommentScanCache cache;
        EXPECT_EQ(cache.StateAt(buffer, c.top), c.inside) << c.text;
    }
}

TEST(CommentScanTest, ScanSkipsTheGap) {
    TextBuffer buffer;
    Fill(buffer, "/x\nabc");
    // The star goes in at the front of the gap, which leaves the slash and star before it and the
    // x behind it. Position 4 is the a, so the backward scan has to cross the gap to reach the
    // marker.
    ASSERT_TRUE(buffer.OpenGap(1, 600));
    ASSERT_TRUE(buffer.InsertByte(1, '*'));
    // "/*x\nabc" with the gap right after the star.
    EXPECT_TRUE(ScanBlockCommentBefore(buffer, 4));
}

// The cache must answer exactly as the plain scan after any sequence of reported edits
// and queries, wherever the gap stands.
TEST(CommentScanTest, CacheAgreesWithTheScanThroughRandomEditsAndQueries) {
    // A fixed seed makes each run the same, so a failure can be repeated from its round and step.
    std::mt19937 random(20240607);
    const char alphabet[] = {'/', '*', 'x', '\n', ' '};
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 40; ++round) {
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += alphabet[pick(5)];
        TextBuffer buffer;
        Fill(buffer, text);
        CommentScanCache cache;
        for (int step = 0; step < 200; ++step) {
            // Out of ten, 0 to 4 ask, 5 and 6 insert, 7 and 8 remove and 9 overwrites. A buffer
            // too short for a removal gets an overwrite instead.
            const int action = pick(10);
            if (action < 5) {
                TextPos top = pick(buffer.Length() + 1);
                ASSERT_EQ(cache.StateAt(buffer, top), ScanBlockCommentBefore(buffer, top)) << round << "/" << step;
            } else if (action < 7) {
                TextPos at = pick(buffer.Length() + 1);
                int n = 1 + pick(4);
                std::string bytes;
                for (int i = 0; i < n; ++i)
                    bytes += alphabet[pick(5)];
                ASSERT_EQ(buffer.InsertBytes(at, bytes, false), n);
                cache.NoteChange(at, 0, n);
            } else if (action < 9 && buffer.Length() > 4) {
                // The start is at most the length less 4 and at most 3 bytes go, so a removal
                // stays inside the text.
                TextPos at = pick(buffer.Length() - 3);
                int n = 1 + pick(3);
                buffer.RemoveBytes(at, n);
                cache.NoteChange(at, n, 0);
            } else if (buffer.Length() > 0) {
                TextPos at = pick(buffer.Length());
                buffer.SetByte(at, static_cast<unsigned char>(alphabet[pick(5)]));
                // An overwrite may be reported exactly or just as a change from a position on; the
                // cache must stay right with either.
                if (pick(2) == 0)
                    cache.NoteChange(at, 1, 1);
                else
                    cache.NoteChangeFrom(at);
            }
        }
        EXPECT_LE(cache.StretchCount(), 64u);
    }
}

TEST(CommentScanTest, ChangeOfLengthNobodyReportedClearsTheCache) {
    TextBuffer buffer;
    Fill(buffer, "x\n/* y\nz\nw");
    CommentScanCache cache;
    EXPECT_TRUE(cache.StateAt(buffer, 9));
    // Removes the opening marker, which moves the w from 9 to 7. The cache can notice only by the
    // changed length.
    buffer.RemoveBytes(2, 2);  // "x\n y\nz\nw", not reported
    EXPECT_FALSE(cache.StateAt(buffer, 7));
}

TEST(CommentScanTest, EditFarAboveKeepsWhatWasLearntBelow) {
    std::string text(2000, 'x');
    text += "\n/*\n";
    text += std::string(2000, 'y');
    TextBuffer buffer;
    Fill(buffer, text);
    CommentScanCache cache;
    const TextPos top = buffer.Length() - 10;
    EXPECT_TRUE(cache.StateAt(buffer, top));
    // The closing marker goes in far above the opening one, so the answer below stays true, with
    // the position asked about moved on by the 2 inserted bytes.
    ASSERT_EQ(buffer.InsertBytes(0, "*/", false), 2);
    cache.NoteChange(0, 0, 2);
    EXPECT_TRUE(cache.StateAt(buffer, top + 2));
}

}  // namespace
}  // namespace lum
