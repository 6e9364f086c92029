#include <gtest/gtest.h>

#include <random>

#include "text/doc_fixture.h"

namespace lum {
namespace {

class UndoTest : public test::DocFixture {
protected:
    TextPos UndoOnce() {
        std::int32_t line = 0;
        TextPos p = doc.Undo(line);
        EXPECT_TRUE(doc.Buffer().CheckInvariants());
        return p;
    }
    TextPos RedoOnce() {
        std::int32_t line = 0;
        TextPos p = doc.Redo(line);
        EXPECT_TRUE(doc.Buffer().CheckInvariants());
        return p;
    }
};

TEST_F(UndoTest, TypingIsUndoneLetterByLetterAndRedone) {
    doc.InsertChar(0, 'a', 1);
    doc.InsertChar(1, 'b', 1);
    EXPECT_EQ(UndoOnce(), 1);
    EXPECT_EQ(doc.HintValue(), -1);
    EXPECT_EQ(Text(), "a");
    EXPECT_EQ(UndoOnce(), 0);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(UndoOnce(), -1);  // nothing left
    EXPECT_EQ(RedoOnce(), 0);
    EXPECT_EQ(doc.HintValue(), 1);
    EXPECT_EQ(RedoOnce(), 1);
    EXPECT_EQ(Text(), "ab");
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(UndoTest, ReplayHandsBackLineAndSize) {
    SetText("one\ntwo\n");
    doc.DeleteRange(2, 4, 2, 6);
    std::int32_t line = 0;
    EXPECT_EQ(doc.Undo(line), 2);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(doc.HintValue(), 4);
    EXPECT_EQ(Text(), "one\ntwo\n");
    doc.IndentLines(0, 8, 1);
    EXPECT_EQ(doc.Undo(line), 0);
    EXPECT_EQ(line, -1);
    EXPECT_EQ(doc.HintValue(), -2);
    std::int32_t lastLine = 0;
    doc.OverwriteChar(1, 'X', 1);
    EXPECT_EQ(doc.LastEditPosition(lastLine), 1);
    EXPECT_EQ(lastLine, 1);
    UndoOnce();
    EXPECT_EQ(doc.HintValue(), 0);
    EXPECT_EQ(Text(), "one\ntwo\n");
}

TEST_F(UndoTest, JoiningIndentedLinesIsUndoneWithoutExtraBlanks) {
    SetText("    a\n    b");
    doc.DeleteChar(5, 1);
    EXPECT_EQ(Text(), "    a    b");
    UndoOnce();
    EXPECT_EQ(Text(), "    a\n    b");
}

TEST_F(UndoTest, IndentationIsUndoneLineByLine) {
    SetText("a\nb\nc\n");
    doc.IndentLines(0, 5, 1);
    EXPECT_EQ(Text(), "\ta\n\tb\n\tc\n");
    UndoOnce();
    EXPECT_EQ(Text(), "a\nb\nc\n");
    RedoOnce();
    EXPECT_EQ(Text(), "\ta\n\tb\n\tc\n");

    SetText("\ta\nb\n  c\n");
    doc.UnindentLines(0, 9, 1);
    EXPECT_EQ(Text(), "a\nb\n c\n");
    UndoOnce();
    EXPECT_EQ(Text(), "\ta\nb\n  c\n");
    RedoOnce();
    EXPECT_EQ(Text(), "a\nb\n c\n");
}

TEST_F(UndoTest, OnlyTheLast200EditsCanBeUndone) {
    for (int i = 0; i < 250; ++i)
        doc.InsertChar(doc.Buffer().Length(), 'x', 1);
    int undone = 0;
    while (UndoOnce() >= 0)
        ++undone;
    EXPECT_EQ(undone, 200);
    EXPECT_EQ(doc.Buffer().Length(), 50);
}

TEST_F(UndoTest, HugeDeletionsAndOddBytesComeBackExactly) {
    std::string text(200000, 'x');
    text[70000] = '\0';
    text[70001] = '\r';
    text[150000] = '\n';
    SetText(text);
    doc.DeleteRange(10, 190000, 1, 10);
    EXPECT_EQ(doc.Buffer().Length(), 10000);
    UndoOnce();
    EXPECT_EQ(Text(), text);
}

TEST_F(UndoTest, StaleRedoRecordsAreClampedToTheText) {
    SetText("abcdefgh");
    doc.DeleteRange(4, 4, 1, 4);
    UndoOnce();                   // redo now holds "delete 4 bytes at 4"
    doc.DeleteRange(0, 7, 1, 0);  // a fresh edit leaves one byte
    RedoOnce();
    EXPECT_EQ(Text(), "h");
    doc.ClearUndoHistory();
    SetText("abc");
    doc.OverwriteChar(2, 'Z', 1);
    UndoOnce();
    doc.DeleteRange(0, 3, 1, 0);
    RedoOnce();  // the byte it would replace is gone
    EXPECT_EQ(Text(), "");
}

TEST_F(UndoTest, OverwritingWithALineFeedIsUndoneInPlace) {
    SetText("abc");
    doc.OverwriteChar(1, '\n', 1);
    UndoOnce();
    EXPECT_EQ(Text(), "abc");
}

// Random edits through every primitive; undoing all of them gives back the start, redoing
// all of them the end.
TEST_F(UndoTest, RandomEditsUndoAndRedoExactly) {
    std::mt19937 random(99);
    g_options.m_autoIndent = true;
    SetText("int main() {\n    return 0;\n}\n");
    const std::string start = Text();
    int edits = 0;
    for (; edits < 150; ++edits) {
        const TextPos length = doc.Buffer().Length();
        auto pos = [&](TextPos limit) { return static_cast<TextPos>(random() % (static_cast<unsigned>(limit) + 1)); };
        switch (random() % 8) {
        case 0: doc.InsertChar(pos(length), "ab\n "[random() % 4], 1); break;
        case 1: doc.OverwriteChar(pos(length), 'z', 1); break;
        case 2:
            if (length > 0)
                doc.DeleteChar(pos(length - 1), 1);
            break;
        case 3: doc.DeleteLine(pos(length), 1); break;
        case 4: {
            TextPos p = pos(length);
            doc.DeleteRange(p, static_cast<std::int32_t>(random() % 9), 1, p);
            break;
        }
        case 5: doc.InsertString(pos(length), "q\r\nr", 1); break;
        case 6: {
            TextPos p = pos(length);
            doc.IndentLines(p, p + 9, 1);
            break;
        }
        case 7: {
            TextPos p = pos(length);
            doc.UnindentLines(p, p + 9, 1);
            break;
        }
        }
        ASSERT_TRUE(doc.Buffer().CheckInvariants()) << "edit " << edits;
    }
    const std::string end = Text();
    ASSERT_LE(doc.UndoRecords().Count(), 200);
    while (doc.CanUndo())
        UndoOnce();
    EXPECT_EQ(Text(), start);
    while (doc.CanRedo())
        RedoOnce();
    EXPECT_EQ(Text(), end);
}

}  // namespace
}  // namespace lum
