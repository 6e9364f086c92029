/*
 * Runs a document's single edit operations against short literal texts and compares three things
 * after each: the returned count, the resulting text and the newest undo record. The fixture
 * supplies the document, so a test that uses several texts runs them through one object, and each
 * new text replaces the last. Positions are zero-based byte offsets, while line numbers start at 1
 * and are handed in by the caller. Buffer invariants are checked after the edits, which catches a
 * damaged gap buffer even where its text still reads correctly.
 */
#include <gtest/gtest.h>

#include "support/recording_ui.h"
#include "support/temp_dir.h"
#include "text/doc_fixture.h"

namespace lum {
namespace {

class EditPrimitivesTest : public test::DocFixture {
protected:
    // A failed ASSERT leaves this helper only, so the calling test carries on with its next
    // statement.
    void ExpectSound() { ASSERT_TRUE(doc.Buffer().CheckInvariants()); }
    const UndoRecord& Top() const { return doc.UndoRecords().Top(); }
};

TEST_F(EditPrimitivesTest, TypingPushesOneRecordPerByteAndBackspaceWidensTheGap) {
    for (unsigned char c : {'a', 'b', 'c'})
        EXPECT_EQ(doc.InsertChar(doc.Buffer().Length(), c, 1), 1);
    ExpectSound();
    EXPECT_EQ(doc.UndoRecords().Count(), 3);
    EXPECT_EQ(Top().kind, UndoKind::CharInserted);
    EXPECT_EQ(Top().character, 'c');
    // After three appends the gap lies right behind 'c'. Deleting the byte at 2 lets the gap take
    // it in from the front, so its start drops by exactly one.
    const TextPos gapBefore = doc.Buffer().GapPos();
    EXPECT_EQ(doc.DeleteChar(2, 1), 'c');
    EXPECT_EQ(doc.Buffer().GapPos(), gapBefore - 1);
    EXPECT_EQ(Top().kind, UndoKind::CharDeleted);
    EXPECT_EQ(Text(), "ab");
    EXPECT_TRUE(doc.IsModified());
    ExpectSound();
}

TEST_F(EditPrimitivesTest, AutoIndentCopiesTheLeadingBlanks) {
    // The result counts the line feed plus the copied blanks: for "    x" split at 5 it is 1 + 4 =
    // 5. The line feed and the blanks are separate undo records, hence 2; at the start of a line
    // no blanks are copied and only the first record exists.
    struct Case {
        const char* text;
        TextPos at;
        const char* after;
        std::int32_t result;
        int records;
    } cases[] = {
        {"    x", 5, "    x\n    ", 5, 2},
        {"\t x", 3, "\t x\n\t ", 3, 2},
        {"x", 1, "x\n", 1, 2},                // nothing to copy, still a record of length 0
        {"    x", 4, "    \n    x", 5, 2},    // the blanks end at the new line feed
        {"    x", 0, "\n    x", 1, 1},        // at the very start
        {"a\n    x", 2, "a\n\n    x", 1, 1},  // at the start of an indented line
    };
    for (const Case& c : cases) {
        SetText(c.text);
        // The count below must cover this one insertion alone, so records of earlier cases have to
        // go first.
        doc.ClearUndoHistory();
        EXPECT_EQ(doc.InsertChar(c.at, '\n', 1), c.result) << c.text;
        EXPECT_EQ(Text(), c.after) << c.text;
        EXPECT_EQ(doc.UndoRecords().Count(), c.records) << c.text;
        ExpectSound();
    }
    SetText("    x");
    doc.InsertChar(5, '\n', 3);
    EXPECT_EQ(Top().kind, UndoKind::BlockInserted);
    EXPECT_EQ(Top().position, 6);
    EXPECT_EQ(Top().line, 4);
    EXPECT_EQ(Top().length, 4);
}

TEST_F(EditPrimitivesTest, OverwriteReplacesButInsertsAtLineEnds) {
    SetText("ab\ncd");
    EXPECT_EQ(doc.OverwriteChar(0, 'X', 1), 1);
    EXPECT_EQ(Top().kind, UndoKind::CharOverwritten);
    EXPECT_EQ(Top().character, 'a');
    // Position 2 holds the line feed. Overwriting it would join the two lines, so the character is
    // inserted in front of it and recorded as an insertion; the end of the text at 6 behaves
    // alike.
    EXPECT_EQ(doc.OverwriteChar(2, 'Y', 1), 1);
    EXPECT_EQ(Text(), "XbY\ncd");
    EXPECT_EQ(Top().kind, UndoKind::CharInserted);
    EXPECT_EQ(doc.OverwriteChar(6, 'Z', 2), 1);
    EXPECT_EQ(Text(), "XbY\ncdZ");
    EXPECT_EQ(doc.OverwriteChar(0, '\n', 1), 1);
    EXPECT_EQ(doc.Buffer().LineBreaks(), 2);
    ExpectSound();
}

TEST_F(EditPrimitivesTest, DeleteLine) {
    struct Case {
        const char* text;
        TextPos at;
        const char* after;
        std::int32_t removed;
    } cases[] = {
        {"one\ntwo\nthree\n", 5, "one\nthree\n", 4},
        {"one\ntwo\nthree", 10, "one\ntwo", 6},  // the last line goes with the line feed before it
        {"only", 2, "", 4},
        {"one\n", 4, "one", 1},  // the empty last line takes the line feed
        {"", 0, "", 0},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        EXPECT_EQ(doc.DeleteLine(c.at, 1), c.removed) << c.text;
        EXPECT_EQ(Text(), c.after) << c.text;
        ExpectSound();
        // An empty text loses nothing, so there is no deletion to take back. In the other cases a
        // single Undo must restore the whole text.
        if (c.removed > 0) {
            std::int32_t line = 0;
            doc.Undo(line);
            EXPECT_EQ(Text(), c.text);
        }
    }
}

TEST_F(EditPrimitivesTest, DeleteRangeStoresTheLineOfTheRangeStart) {
    SetText("a\nb\nc\nd");
    EXPECT_EQ(doc.DeleteRange(1, 4, 3, 5), 2);  // caret at the far end, on line 3
    EXPECT_EQ(Top().line, 1);
    EXPECT_EQ(Top().text, "\nb\nc");
    SetText("a\nb\nc\nd");
    doc.DeleteRange(1, 4, 1, 1);  // caret at the start
    EXPECT_EQ(Top().line, 1);
    EXPECT_EQ(Text(), "a\nd");
    ExpectSound();
}

TEST_F(EditPrimitivesTest, BlocksDropCarriageReturnsAndStopAtZero) {
    SetText("xy");
    EXPECT_EQ(doc.InsertBlock(1, "a\r\nb", 1), 3);
    EXPECT_EQ(Text(), "xa\nby");
    EXPECT_EQ(doc.Buffer().LineBreaks(), 1);
    // The explicit length carries the zero byte into the view; built from the bare literal, the
    // view would already end after "p".
    EXPECT_EQ(doc.InsertBlock(0, std::string_view("p\0q", 3), 1), 1);
    EXPECT_EQ(doc.InsertString(0, "s\r\n", 1), 2);
    EXPECT_EQ(Text(), "s\npxa\nby");
    EXPECT_EQ(Top().kind, UndoKind::BlockInserted);
    // The record's length is that of the stored "s\n", not of the three bytes passed in; undo has
    // to remove what is really in the buffer.
    EXPECT_EQ(Top().length, 2);
    ExpectSound();
}

TEST_F(EditPrimitivesTest, InsertFileReadsInTextMode) {
    test::TempDir dir;
    test::WriteFileBytes(dir.File("in.txt"), "one\r\ntwo\rx\x1akept");
    SetText("[]");
    // The file has 15 bytes and 14 arrive: only the carriage return of the CR LF pair is dropped,
    // while the lone one and the 0x1A byte stay.
    EXPECT_EQ(doc.InsertFileAt(1, dir.File("in.txt"), 1), 14);
    EXPECT_EQ(Text(), "[one\ntwo\rx\x1akept]");
    test::RecordingUi ui;
    EXPECT_EQ(doc.InsertFileAt(1, dir.File("missing.txt"), 1), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("Cannot find this file."), std::string::npos);
    EXPECT_EQ(Text(), "[one\ntwo\rx\x1akept]");
    ExpectSound();
}

TEST_F(EditPrimitivesTest, IndentAndUnindentRanges) {
    SetText("a\nb\n\nc\nd");
    // The range ends exactly at the start of line 5: lines 1 to 4 only, the empty one too.
    EXPECT_EQ(doc.IndentLines(0, 7, 1), 4);
    EXPECT_EQ(Text(), "\ta\n\tb\n\t\n\tc\nd");
    g_options.m_useBlanks = true;
    SetText("x\n\ty\nz");
    // The range starts behind "x" yet the blank goes to the front of that line; it ends at the
    // start of "z", which is left out.
    EXPECT_EQ(doc.IndentLines(1, 5, 1), 2);
    EXPECT_EQ(Text(), " x\n \ty\nz");
    EXPECT_EQ(doc.UnindentLines(0, 9, 1), 2);
    EXPECT_EQ(Text(), "x\n\ty\nz");
    EXPECT_EQ(Top().kind, UndoKind::LinesUnindented);
    EXPECT_EQ(Top().text, std::string("  \0\0", 4));  // one byte per line and the closing zero
    ExpectSound();
}

TEST_F(EditPrimitivesTest, FullStackDropsTheOldestRecord) {
    for (int i = 0; i < 201; ++i)
        doc.InsertChar(doc.Buffer().Length(), static_cast<unsigned char>('a' + i % 26), 1);
    // Each record's position equals its insertion index, so losing the oldest of 201 leaves
    // position 1 at the bottom.
    EXPECT_EQ(doc.UndoRecords().Count(), 200);
    EXPECT_EQ(doc.UndoRecords().At(0).position, 1);
}

}  // namespace
}  // namespace lum
