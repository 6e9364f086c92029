/*
 * Exercises TextBuffer, a text held in one block with a movable gap, by asking the same questions
 * with the gap in different places and by comparing edits with a plain std::string. Texts get in
 * by two routes: Fill assigns them and can then park the gap, while Load writes into the block the
 * way a file loader does. Small cases use tables of hand-counted byte offsets; the random edits
 * and the long-line columns use a model that computes each answer the slow way. The tab length in
 * g_options is shared by the whole test program, so the test that changes it sets it back to 8.
 */
#include "text/text_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "base/lum_assert.h"
#include "settings/options.h"
#include "support/recording_ui.h"

namespace lum {
namespace {

// Builds "ab\ncd"-style texts, optionally with the gap parked at a position.
void Fill(TextBuffer& buffer, std::string_view text, TextPos gapAt = -1) {
    // An ASSERT that fails here leaves only Fill, not the test that called it, so that test goes
    // on with whatever the buffer then holds. These macros also need a function that returns void.
    ASSERT_TRUE(buffer.Assign(text));
    if (gapAt >= 0) {
        ASSERT_TRUE(buffer.OpenGap(gapAt, 7));
    }
    ASSERT_TRUE(buffer.CheckInvariants());
}

// An empty text still answers queries at position 0: the end reads as byte 0, and the line starts
// and ends there. GetLineText returns -1 when no line follows, and it must clear what the caller's
// string held, hence the "x" put in beforehand.
TEST(TextBufferTest, EmptyText) {
    TextBuffer buffer;
    EXPECT_EQ(buffer.BlockSize(), 512u);
    EXPECT_EQ(buffer.CharAt(0), 0);
    EXPECT_EQ(buffer.LineStartOf(0), 0);
    EXPECT_EQ(buffer.LineEndOf(0), 0);
    EXPECT_EQ(buffer.CountLineBreaks(0, 0), 0);
    std::string line = "x";
    EXPECT_EQ(buffer.GetLineText(0, line), -1);
    EXPECT_EQ(line, "");
    EXPECT_TRUE(buffer.CheckInvariants());
}

// The parameter is the gap position handed to Fill; -1 leaves the gap wherever Assign put it.
class FiveByteText : public ::testing::TestWithParam<TextPos> {};

TEST_P(FiveByteText, QueriesIgnoreWhereTheGapIs) {
    TextBuffer buffer;
    Fill(buffer, "ab\ncd", GetParam());
    // Offsets are a=0, b=1, line feed=2, c=3, d=4 and end=5. A line's end is the position of its
    // line feed, so the first line ends at 2 and the second starts at 3.
    EXPECT_EQ(buffer.LineEndOf(0), 2);
    EXPECT_EQ(buffer.LineStartOf(4), 3);
    EXPECT_EQ(buffer.MoveLines(1, 1), 3);
    EXPECT_EQ(buffer.MoveLines(4, -1), 0);
    // Moving by more lines than there are stops at the last or first line: five down from 0 gives
    // 3, five up from 4 gives 0. Moving by zero lines still goes to the start of the current line.
    EXPECT_EQ(buffer.MoveLines(0, 5), 3);
    EXPECT_EQ(buffer.MoveLines(4, -5), 0);
    EXPECT_EQ(buffer.MoveLines(4, 0), 3);
    // The count is signed: from 5 back to 0 the one line feed counts as -1, forwards as 1.
    EXPECT_EQ(buffer.CountLineBreaks(5, 0), -1);
    EXPECT_EQ(buffer.CountLineBreaks(0, 5), 1);
    std::string line;
    // The result is the start of the next line, here 3, so a caller can step through the text
    // until it gets -1. The line feed is not part of the line's text.
    EXPECT_EQ(buffer.GetLineText(0, line), 3);
    EXPECT_EQ(line, "ab");
    EXPECT_EQ(buffer.GetLineText(3, line), -1);
    EXPECT_EQ(line, "cd");
    EXPECT_EQ(buffer.GetText(1, 5), "b\ncd");
    EXPECT_EQ(buffer.CharAt(5), 0);
    for (TextPos p = 0; p < 5; ++p)
        EXPECT_EQ(buffer.CharAt(p), static_cast<unsigned char>("ab\ncd"[p]));
}

// Places 2 and 3 put the gap just before and just after the line feed, where a scan for line
// bounds has to cross it; 0 and 5 are the two ends of the text.
INSTANTIATE_TEST_SUITE_P(GapPlaces, FiveByteText, ::testing::Values(-1, 0, 2, 3, 5));

// Columns count from 1 and a tab leads to the next tab stop. With tab length 8, position 3 is
// reached as 1, 9, 17, then 18 after the x; with length 4 as 1, 5, 9, 10. In the second line the
// tab stands in column 3, so the c after it is in column 9.
TEST(TextBufferTest, ColumnsFollowTheTabLength) {
    TextBuffer buffer;
    Fill(buffer, "\t\tx\nab\tc");
    struct Case {
        int tab;
        TextPos pos;
        int column;
    } cases[] = {
        {8, 3, 18}, {4, 3, 10}, {8, 1, 9}, {8, 6, 3}, {8, 7, 9}, {1, 3, 4},
    };
    for (const Case& c : cases) {
        g_options.m_tabLength = c.tab;
        EXPECT_EQ(buffer.ColumnOf(c.pos), c.column) << "tab " << c.tab << " pos " << c.pos;
    }
    g_options.m_tabLength = 0;  // a damaged setting must not divide by zero
    EXPECT_GT(buffer.ColumnOf(3), 0);
    // Later tests in this program, such as PositionOfColumn with its tab reaching column 9, count
    // on a length of 8.
    g_options.m_tabLength = 8;
}

// The position goes in and out: on entry it only picks the line, on return it is the place found,
// and the result is the column really reached. That column can lie short of the one asked for,
// when the text or line ends first, or beyond it, when a tab jumps over it.
TEST(TextBufferTest, PositionOfColumn) {
    TextBuffer buffer;
    Fill(buffer, "abc");
    TextPos p = 0;
    // The walk halts on the last byte of the text and does not step past it: column 10 of "abc"
    // gives position 2, which is column 3.
    EXPECT_EQ(buffer.PositionOfColumn(p, 10), 3);
    EXPECT_EQ(p, 2);

    Fill(buffer, "x\n\tyz\n", 3);
    p = 3;
    EXPECT_EQ(buffer.PositionOfColumn(p, 5), 9);  // the tab spans column 5
    EXPECT_EQ(p, 3);
    p = 4;
    EXPECT_EQ(buffer.PositionOfColumn(p, 10), 10);
    EXPECT_EQ(p, 4);
    p = 2;
    EXPECT_EQ(buffer.PositionOfColumn(p, 20), 11);  // stops at the line feed
    EXPECT_EQ(p, 5);
    p = 0;
    EXPECT_EQ(buffer.PositionOfColumn(p, 1), 1);
    EXPECT_EQ(p, 0);
}

// Both bounds are inclusive. A position just behind a word, on the space at 3 or at the end of the
// text at 7, still finds that word. A single letter between blanks gives -1 for both bounds, as
// blanks alone do.
TEST(TextBufferTest, WordBounds) {
    // In the case with bytes above 0x7F those bytes count as letters, so the word runs from 0 to
    // 4. Its literal is split in two because the e would otherwise be read as one more hex digit
    // of the escape before it.
    struct Case {
        const char* text;
        TextPos at;
        TextPos start;
        TextPos end;
    } cases[] = {
        {"foo bar", 3, 0, 2},
        {"foo bar", 5, 4, 6},
        {"foo bar", 7, 4, 6},
        {" x ", 1, -1, -1},
        {"a _tmp1;", 4, 2, 6},
        {"Gr\xf6\xdf"
         "e",
         2, 0, 4},
        {"ab\ncd", 4, 3, 4},
        {"ab\ncd", 0, 0, 1},
        {"   ", 1, -1, -1},
    };
    for (const Case& c : cases) {
        TextBuffer buffer;
        Fill(buffer, c.text, 1);
        TextPos start = 0, end = 0;
        buffer.WordBounds(c.at, start, end);
        EXPECT_EQ(start, c.start) << c.text << " @" << c.at;
        EXPECT_EQ(end, c.end) << c.text << " @" << c.at;
    }
}

// The stops are word starts, line feeds and the two ends of the text; blanks and punctuation are
// passed over. From 9 (bar) the next stop is the line feed at 14, and from there the word at 15.
// At 0 and at 19 a step that has nowhere to go returns the same position.
TEST(TextBufferTest, WordSteps) {
    TextBuffer buffer;
    Fill(buffer, "int  foo(bar);\nnext", 6);
    struct Case {
        TextPos from;
        TextPos prev;
        TextPos next;
    } cases[] = {
        {0, 0, 5}, {5, 0, 9}, {7, 5, 9}, {9, 5, 14}, {14, 9, 15}, {15, 14, 19}, {19, 15, 19},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(buffer.PrevWordStart(c.from), c.prev) << c.from;
        EXPECT_EQ(buffer.NextWordStart(c.from), c.next) << c.from;
    }
}

TEST(TextBufferTest, MatchingBracesAreFoundWithoutABeep) {
    test::RecordingUi ui;
    // The bracket given is the one looked for, and the search starts from its partner at the given
    // position. Nested pairs of the same kind are skipped: from 7 in "f(a(b)c)" the inner pair at
    // 3 and 5 is passed and 1 is found. Brackets of other kinds are ignored even when they
    // interleave, so "{[(])}" still matches 0 with 5.
    struct Case {
        const char* text;
        TextPos from;
        char bracket;
        bool forward;
        TextPos result;
    } cases[] = {
        {"f(a(b)c)", 7, '(', false, 1}, {"a))", 2, '(', false, -1},  {"ab)", 2, '(', false, -1},
        {"(ab)", 0, ')', true, 3},      {"{[(])}", 0, '}', true, 5}, {"(()", 0, ')', true, -1},
    };
    for (const Case& c : cases) {
        TextBuffer buffer;
        Fill(buffer, c.text, 2);
        EXPECT_EQ(buffer.FindMatchingBrace(c.from, static_cast<unsigned char>(c.bracket), c.forward), c.result)
            << c.text;
    }
    EXPECT_EQ(ui.beeps, 0);  // the command that asked beeps, not the buffer
}

#if defined(LUM_CHECKS) && LUM_CHECKS
// A position outside the text is a fault of the caller: checked builds stop at the entry
// instead of reading or writing beside the text. (Release builds compile the checks out;
// lum_assert_test holds them to that.)
TEST(TextBufferDeathTest, PositionsOutsideTheTextStopCheckedBuilds) {
    // The end of the text is a valid place to read (it gives 0) and to insert, but not to
    // overwrite, so SetByte fails at Length() where InsertByte fails only one further on. In the
    // seven-byte text, removing Length() bytes from 2 would reach 9.
    struct Case {
        const char* name;
        std::function<void(TextBuffer&)> call;
    } cases[] = {
        {"CharAt past the end", [](TextBuffer& b) { (void)b.CharAt(b.Length() + 1); }},
        {"CharAt before the start", [](TextBuffer& b) { (void)b.CharAt(-1); }},
        {"GetText past the end", [](TextBuffer& b) { (void)b.GetText(0, b.Length() + 1); }},
        {"InsertByte past the end", [](TextBuffer& b) { b.InsertByte(b.Length() + 1, 'x'); }},
        {"SetByte on the end", [](TextBuffer& b) { b.SetByte(b.Length(), 'x'); }},
        {"RemoveBytes over the end", [](TextBuffer& b) { b.RemoveBytes(2, b.Length()); }},
        {"RemoveBytes of a negative count", [](TextBuffer& b) { b.RemoveBytes(0, -1); }},
    };
    for (const Case& c : cases) {
        // The statement runs in a child process, so the buffer is built inside it and the failed
        // check ends only that child. The text must appear in the child's error output; dying for
        // another reason does not pass.
        EXPECT_DEATH(
            {
                TextBuffer buffer;
                Fill(buffer, "one\ntwo", 3);
                c.call(buffer);
            },
            "assertion failed")
            << c.name;
    }
}
#endif

TEST(TextBufferTest, ExportWritesCarriageReturns) {
    TextBuffer buffer;
    Fill(buffer, "a\nb", 1);
    // The range is counted in stored bytes, so 3 covers the whole text although the result has
    // four. The gap at 1 sits right before the line feed that becomes two bytes.
    std::optional<std::string> exported = buffer.ExportText(0, 3);
    ASSERT_TRUE(exported);
    EXPECT_EQ(*exported, "a\r\nb");
    EXPECT_STREQ(exported->c_str(), "a\r\nb");
}

TEST(TextBufferTest, CountByteAgreesWithANaiveCount) {
    std::mt19937 random(7);
    std::string data(5000, 'x');
    for (char& c : data)
        c = (random() % 5 == 0) ? '\n' : static_cast<char>(random());
    // The odd starting offsets keep the data from always beginning on an aligned address, and the
    // sizes include none, one and counts that are not a multiple of 16. The furthest byte touched
    // is 17 + 4966 = 4983, inside the 5000.
    for (std::size_t start : {0u, 1u, 15u, 17u})
        for (std::size_t size : {0u, 1u, 16u, 31u, 4080u, 4983u - 17u}) {
            std::size_t naive = 0;
            for (std::size_t i = start; i < start + size; ++i)
                naive += data[i] == '\n';
            EXPECT_EQ(CountByte(data.data() + start, size, '\n'), naive);
        }
}

TEST(TextBufferTest, BlockStaysAtLeast512AndGapIsReused) {
    TextBuffer buffer;
    ASSERT_TRUE(buffer.InsertByte(0, 'a'));
    // The first insertion opens a gap of kTypingGap bytes and uses one of them. The second byte
    // goes into the same gap, which is why it then starts at 2.
    EXPECT_EQ(buffer.GapSize(), TextBuffer::kTypingGap - 1);
    ASSERT_TRUE(buffer.InsertByte(1, 'b'));
    EXPECT_EQ(buffer.GapPos(), 2);
    buffer.RemoveBytes(1, 1);  // Backspace just before the gap only widens it
    EXPECT_EQ(buffer.GapPos(), 1);
    buffer.CloseGap();
    EXPECT_EQ(buffer.GapSize(), 0);
    // Closing the gap may shrink the block, but not below 512 bytes, even for a text of one byte.
    EXPECT_GE(buffer.BlockSize(), 512u);
    EXPECT_EQ(buffer.GetText(0, 1), "a");
    EXPECT_TRUE(buffer.CheckInvariants());
}

// A seeded random sequence of raw edits, compared with a plain string after every one.
TEST(TextBufferTest, RandomEditsMatchAStringModel) {
    std::mt19937 random(12345);
    TextBuffer buffer;
    std::string model;
    // The limit itself can come up. Insertions pass the size, so the end is a possible place;
    // removals and overwriting pass size - 1, so an existing byte is always hit.
    auto pos = [&](std::size_t limit) { return static_cast<TextPos>(random() % (limit + 1)); };
    for (int step = 0; step < 4000; ++step) {
        switch (random() % 6) {
        case 0: {
            TextPos p = pos(model.size());
            char c = "ab\n\t x"[random() % 6];
            ASSERT_TRUE(buffer.InsertByte(p, static_cast<unsigned char>(c)));
            model.insert(model.begin() + p, c);
            break;
        }
        case 1: {
            TextPos p = pos(model.size());
            std::string block(random() % 1500, 'q');
            for (char& c : block)
                c = "xy\r\n"[random() % 4];
            std::string kept;
            for (char c : block)
                if (c != '\r')
                    kept += c;
            // With true as the last argument carriage returns are dropped on the way in, and the
            // result is the number of bytes stored, not the number given. The block may be empty
            // or consist of nothing but carriage returns, which must store nothing.
            ASSERT_EQ(buffer.InsertBytes(p, block, true), static_cast<std::int32_t>(kept.size()));
            model.insert(static_cast<std::size_t>(p), kept);
            break;
        }
        case 2:
        case 3: {
            if (model.empty())
                break;
            TextPos p = pos(model.size() - 1);
            // The count lies between 1 and the smaller of 700 and what remains after p, so the
            // removal never runs over the end, which would break RemoveBytes' precondition.
            auto n = static_cast<std::int32_t>(random() % std::min<std::size_t>(model.size() - p, 700) + 1);
            buffer.RemoveBytes(p, n);
            model.erase(static_cast<std::size_t>(p), static_cast<std::size_t>(n));
            break;
        }
        case 4:
            if (!model.empty()) {
                TextPos p = pos(model.size() - 1);
                buffer.SetByte(p, '\n');
                model[static_cast<std::size_t>(p)] = '\n';
            }
            break;
        case 5:
            if (random() % 4 == 0)
                buffer.CloseGap();
            else
                ASSERT_TRUE(buffer.OpenGap(pos(model.size()), static_cast<std::int32_t>(random() % 900)));
            break;
        }
        ASSERT_TRUE(buffer.CheckInvariants()) << "step " << step;
        ASSERT_EQ(buffer.Length(), static_cast<std::int32_t>(model.size()));
        // Invariants and length are checked at each step, the full text and a line start at each
        // fiftieth.
        if (step % 50 == 0) {
            ASSERT_EQ(buffer.GetText(0, buffer.Length()), model);
            TextPos p = pos(model.size());
            // The search starts at p - 1 because a line feed at p ends the line that p is on. In
            // "ab\ncd" position 2 belongs to the line starting at 0 and position 3 to the one
            // starting at 3.
            std::size_t ls = model.rfind('\n', p == 0 ? std::string::npos : static_cast<std::size_t>(p - 1));
            TextPos expectedStart = (p == 0 || ls == std::string::npos) ? 0 : static_cast<TextPos>(ls + 1);
            ASSERT_EQ(buffer.LineStartOf(p), expectedStart);
        }
    }
}

// A text as the loader leaves it: written straight into the block, then ended.
void Load(TextBuffer& buffer, const std::string& text, std::int32_t announced) {
    // The calls must come in this order: BeginLoad with the announced size, GrowLoad if the text
    // turns out longer, then EndLoad. GrowLoad returns the block to use from then on, so the
    // earlier pointer is replaced. EndLoad is told the length and the number of line feeds, since
    // the bytes were written without the buffer seeing them.
    char* block = buffer.BeginLoad(announced);
    ASSERT_NE(block, nullptr);
    if (text.size() > static_cast<std::size_t>(announced)) {
        block = buffer.GrowLoad(static_cast<std::int32_t>(text.size()));
        ASSERT_NE(block, nullptr);
    }
    std::memcpy(block, text.data(), text.size());
    buffer.EndLoad(static_cast<std::int32_t>(text.size()),
                   static_cast<std::int32_t>(std::count(text.begin(), text.end(), '\n')));
}

TEST(TextBufferTest, ALoadedTextKeepsItsGapAtTheEndSoTheFirstEditNeverGrowsTheBlock) {
    // This makes 400000 bytes with the line feed at 300000, so the case at 300001 inserts at the
    // very start of the second line. The case announcing 1000 takes the GrowLoad path.
    const std::string text = std::string(300000, 'x') + "\n" + std::string(99999, 'y');
    struct Case {
        const char* what;
        std::int32_t announced;
        TextPos at;
    } cases[] = {
        {"at the end", 400000, 400000},    {"at the start", 400000, 0}, {"in the middle", 400000, 300001},
        {"announced short", 1000, 200000}, {"an empty file", 0, 0},
    };
    for (const Case& c : cases) {
        TextBuffer buffer;
        const std::string loaded = c.announced == 0 ? std::string() : text;
        Load(buffer, loaded, c.announced);
        ASSERT_TRUE(buffer.CheckInvariants()) << c.what;
        EXPECT_EQ(buffer.GapPos(), buffer.Length()) << c.what;
        EXPECT_GE(buffer.GapSize(), TextBuffer::kTypingGap) << c.what;
        // Spare room is bounded by a 64th of the text plus a fixed amount: for 400000 bytes that
        // is 6250 plus two minimum blocks and one byte.
        EXPECT_LE(buffer.BlockSize(), loaded.size() + loaded.size() / 64 + 2 * TextBuffer::kMinBlock + 1) << c.what;
        const std::size_t block = buffer.BlockSize();
        // Reading the text as one run (the encoding check after a load) keeps the gap.
        ASSERT_EQ(std::string_view(buffer.ContiguousText()), loaded) << c.what;
        EXPECT_GE(buffer.GapSize(), TextBuffer::kTypingGap) << c.what;
        ASSERT_TRUE(buffer.InsertByte(c.at, 'Z')) << c.what;
        EXPECT_EQ(buffer.BlockSize(), block) << c.what;
        ASSERT_TRUE(buffer.CheckInvariants()) << c.what;
        std::string expected = loaded;
        expected.insert(static_cast<std::size_t>(c.at), 1, 'Z');
        EXPECT_EQ(buffer.GetText(0, buffer.Length()), expected) << c.what;
        // With the gap inside the text, the run is put together and the gap kept after it.
        const std::int32_t gap = buffer.GapSize();
        ASSERT_EQ(std::string_view(buffer.ContiguousText()), expected) << c.what;
        EXPECT_EQ(buffer.GapSize(), gap) << c.what;
        EXPECT_TRUE(buffer.CheckInvariants()) << c.what;
    }
}

// Only the answer false is a promise. True may be given without a pair in the text: a star typed
// at 2 in "ab /xy* z" touches no slash, and the answer still turns to true.
TEST(TextBufferTest, KnowsWhenNoSlashStarCanBeInTheText) {
    struct Case {
        const char* text;
        bool may;
    } loaded[] = {
        {"", false}, {"int *p = a / b;\n", false}, {"*/ x /", false}, {"a/*b", true}, {"/*", true}, {"x/\n*", false},
    };
    for (const Case& c : loaded) {
        TextBuffer buffer;
        ASSERT_TRUE(buffer.Assign(c.text));
        EXPECT_EQ(buffer.MayHoldSlashStar(), c.may) << c.text;
        // The same buffer is loaded again over the assigned text, so both routes must arrive at
        // the same answer. Texts longer than the announced 4 bytes also pass through GrowLoad.
        Load(buffer, c.text, 4);
        EXPECT_EQ(buffer.MayHoldSlashStar(), c.may) << c.text << " loaded";
    }
    // Every edit that could make the pair says so; others leave the knowledge.
    struct Edit {
        const char* what;
        std::function<void(TextBuffer&)> edit;
        bool may;
    } edits[] = {
        {"a letter", [](TextBuffer& b) { b.InsertByte(2, 'x'); }, false},
        {"a star", [](TextBuffer& b) { b.InsertByte(2, '*'); }, true},
        {"bytes with a slash", [](TextBuffer& b) { b.InsertBytes(0, "a/b", false); }, true},
        {"bytes without", [](TextBuffer& b) { b.InsertBytes(0, "ab\n", false); }, false},
        {"an overwritten slash", [](TextBuffer& b) { b.SetByte(0, '/'); }, true},
        {"slash and star brought together", [](TextBuffer& b) { b.RemoveBytes(4, 2); }, true},
        {"a removal elsewhere", [](TextBuffer& b) { b.RemoveBytes(0, 2); }, false},
    };
    for (const Edit& e : edits) {
        TextBuffer buffer;
        ASSERT_TRUE(buffer.Assign("ab /xy* z"));
        // The text holds a slash at 3 and a star at 6 with two letters between them, so it starts
        // out as false. Removing those two letters is the one case here that really makes the
        // pair.
        ASSERT_FALSE(buffer.MayHoldSlashStar());
        e.edit(buffer);
        EXPECT_EQ(buffer.MayHoldSlashStar(), e.may) << e.what;
    }
}

TEST(TextBufferTest, EveryEditIsNumberedWithWhatItReplaced) {
    using Edit = TextBuffer::Edit;
    struct Case {
        const char* what;
        std::function<void(TextBuffer&)> edit;
        // An edit is noted as position, bytes removed and bytes inserted. Overwriting counts as
        // one removed and one inserted, and "a\r\nb" without its carriage return as three
        // inserted.
        Edit noted;
        bool newText;  // the old text's removal was noted first
    } cases[] = {
        {"a byte", [](TextBuffer& b) { ASSERT_TRUE(b.InsertByte(3, 'x')); }, {3, 0, 1}, false},
        {"bytes without their CRs", [](TextBuffer& b) { b.InsertBytes(1, "a\r\nb", true); }, {1, 0, 3}, false},
        {"an overwritten byte", [](TextBuffer& b) { b.SetByte(4, 'y'); }, {4, 1, 1}, false},
        {"a removal", [](TextBuffer& b) { b.RemoveBytes(2, 5); }, {2, 5, 0}, false},
        {"a new text", [](TextBuffer& b) { ASSERT_TRUE(b.Assign("new")); }, {0, 0, 3}, true},
        {"a load", [](TextBuffer& b) { Load(b, "loaded", 2); }, {0, 0, 6}, true},
    };
    for (const Case& c : cases) {
        TextBuffer buffer;
        ASSERT_TRUE(buffer.Assign("0123456789"));
        const std::uint64_t before = buffer.EditCount();
        c.edit(buffer);
        const std::optional<Edit> noted = buffer.EditAt(buffer.EditCount() - 1);
        ASSERT_TRUE(noted.has_value()) << c.what;
        EXPECT_EQ(noted->pos, c.noted.pos) << c.what;
        EXPECT_EQ(noted->removed, c.noted.removed) << c.what;
        EXPECT_EQ(noted->inserted, c.noted.inserted) << c.what;
        // Replacing the whole text takes two numbers: first the removal of the ten old bytes,
        // found at the number that was next before the edit, then the insertion of the new ones.
        EXPECT_EQ(buffer.EditCount() - before, c.newText ? 2u : 1u) << c.what;
        if (c.newText) {
            const std::optional<Edit> removal = buffer.EditAt(before);
            ASSERT_TRUE(removal.has_value());
            EXPECT_EQ(removal->removed, 10) << c.what;
        }
    }
    // Moving the gap edits nothing; the oldest edits are forgotten, the newest kept.
    TextBuffer buffer;
    ASSERT_TRUE(buffer.OpenGap(0, 100));
    buffer.CloseGap();
    EXPECT_EQ(buffer.EditCount(), 0u);
    // The edits get numbers 0 to kKeptEdits + 4, and the newest kKeptEdits are kept, so 4 is just
    // forgotten and 5 is the oldest left. Byte i is inserted at position i, which lets the
    // position prove that the right edit came back. The number equal to EditCount() belongs to no
    // edit yet.
    for (std::size_t i = 0; i < TextBuffer::kKeptEdits + 5; ++i)
        ASSERT_TRUE(buffer.InsertByte(static_cast<TextPos>(i), 'a'));
    EXPECT_FALSE(buffer.EditAt(4).has_value());
    ASSERT_TRUE(buffer.EditAt(5).has_value());
    EXPECT_EQ(buffer.EditAt(5)->pos, 5);
    EXPECT_FALSE(buffer.EditAt(buffer.EditCount()).has_value());
}

// Columns counted character by character over the text in one piece, and the walk of
// PositionOfColumn done the same way: what the buffer must answer whatever it remembers.
std::int64_t ColumnInModel(const std::string& text, std::size_t lineStart, std::size_t p, bool utf8) {
    std::int64_t column = 1;
    for (std::size_t i = lineStart; i < p;) {
        // Decoding sees only the text before p, so a character that p cuts through is not
        // completed with bytes behind it. Without UTF-8 each byte is one character one column
        // wide.
        const utf8::Char ch = utf8 ? utf8::DecodeAt(std::string_view(text).substr(0, p), i)
                                   : utf8::Char{static_cast<unsigned char>(text[i]), 1, true};
        // A tab goes to the next stop: with length 8, column 3 becomes 3 + 8 - 2 = 9, and column 9
        // becomes 17.
        column = ch.code == '\t' ? column + TabLength() - (column - 1) % TabLength()
                                 : column + (utf8 ? utf8::Columns(ch) : 1);
        i += static_cast<std::size_t>(ch.length);
    }
    return column;
}

std::pair<TextPos, std::int64_t> PositionOfColumnInModel(const std::string& text, std::size_t lineStart,
                                                         std::int64_t column, bool utf8) {
    std::size_t pos = lineStart;
    std::int64_t reached = 1;
    while (reached < column && pos < text.size() && text[pos] != '\n') {
        const utf8::Char ch =
            utf8 ? utf8::DecodeAt(text, pos) : utf8::Char{static_cast<unsigned char>(text[pos]), 1, true};
        reached = ch.code == '\t' ? reached + TabLength() - (reached - 1) % TabLength()
                                  : reached + (utf8 ? utf8::Columns(ch) : 1);
        pos += static_cast<std::size_t>(ch.length);
        // A step that lands on the last byte of the text ends the walk, the same rule that leaves
        // "abc" at position 2 for column 10.
        if (pos == text.size() - 1)
            break;
    }
    return {static_cast<TextPos>(pos), reached};
}

TEST(TextBufferTest, ColumnsOfALongLineAreRememberedAndFollowEdits) {
    // The pieces mix single bytes, tabs, a control character, UTF-8 sequences of two to four bytes
    // and a lone continuation byte, so byte offsets and columns drift apart. None holds a line
    // feed, so the result stays one line.
    const std::string_view pieces[] = {
        "abcdefghijklmnopqrstuvwxyz", " ",    "\t",          "\x01", "\xC3\xA9", "\xE6\x97\xA5",
        "\xF0\x9F\x98\x80",           "\x80", "\xEF\xBB\xBF"};
    std::mt19937 random(4242);
    std::string line;
    while (line.size() < 5 * static_cast<std::size_t>(kLineMarkStride))
        line += pieces[random() % std::size(pieces)];
    constexpr TextPos kLineEnd = -1;  // the end of the long line, wherever it is
    struct Edit {
        const char* what;
        TextPos at;
        std::int32_t removed;
        char inserted;          // 0 for none
        // "above" and its line feed take 6 bytes, so the long line starts at 6. Removing them
        // moves the start to 0, and typing one character above moves it to 7; edits on the line
        // itself leave it at 6.
        std::size_t lineStart;  // afterwards
    } edits[] = {
        {"none", 0, 0, 0, 6},
        {"typed at the line's end", kLineEnd, 0, '\t', 6},
        {"typed early on the line", 9, 0, '\t', 6},
        {"a line above removed", 0, 6, 0, 0},
        {"a character typed above", 1, 0, 'q', 7},
        {"the line cut in two", 6 + 3 * kLineMarkStride, 0, '\n', 6},
    };
    for (bool utf8 : {true, false})
        for (const Edit& e : edits) {
            std::string model = "above\n" + line + "\nbelow";
            TextBuffer buffer;
            buffer.SetUtf8(utf8);
            ASSERT_TRUE(buffer.Assign(model));
            ASSERT_TRUE(buffer.OpenGap(6 + 2 * kLineMarkStride + 1, 16));  // the gap splits the line
            const TextPos firstEnd = static_cast<TextPos>(model.find('\n', 6));
            // Asking for the column at the line's end before the edit makes the buffer walk the
            // whole line. Anything it remembers from that walk and fails to correct would show up
            // in the queries after the edit.
            EXPECT_EQ(buffer.ColumnOf(firstEnd), ColumnInModel(model, 6, static_cast<std::size_t>(firstEnd), utf8));
            const TextPos at = e.at == kLineEnd ? firstEnd : e.at;
            buffer.RemoveBytes(at, e.removed);
            model.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(e.removed));
            if (e.inserted != 0) {
                ASSERT_TRUE(buffer.InsertByte(at, static_cast<unsigned char>(e.inserted)));
                model.insert(static_cast<std::size_t>(at), 1, e.inserted);
            }
            const std::size_t lineStart = e.lineStart;
            const std::size_t lineEnd = model.find('\n', lineStart);
            for (int k = 0; k < 60; ++k) {
                std::size_t p = lineStart + random() % (lineEnd - lineStart + 1);
                if (utf8)
                    p = utf8::CharStart(model, p);
                ASSERT_EQ(buffer.ColumnOf(static_cast<TextPos>(p)), ColumnInModel(model, lineStart, p, utf8))
                    << e.what << " utf8 " << utf8 << " at " << p;
                // Columns asked for go up to one and a half times the line's length in bytes, so
                // some may lie beyond its end, where the walk must stop at the line feed.
                const std::int64_t column = 1 + static_cast<std::int64_t>(random() % (3 * (lineEnd - lineStart) / 2));
                const auto [pos, reached] = PositionOfColumnInModel(model, lineStart, column, utf8);
                // The search is given the line's end rather than its start, so the buffer has to
                // find the line's beginning itself.
                TextPos found = static_cast<TextPos>(lineEnd);
                ASSERT_EQ(buffer.PositionOfColumn(found, static_cast<std::int32_t>(column)), reached)
                    << e.what << " utf8 " << utf8 << " column " << column;
                ASSERT_EQ(found, pos) << e.what << " utf8 " << utf8 << " column " << column;
            }
        }
}

}  // namespace
}  // namespace lum
