#include <gtest/gtest.h>

#include <random>

#include "support/recording_host.h"
#include "text/doc_fixture.h"

namespace lum {
namespace {

class UndoTest : public test::DocFixture {
protected:
    // Drops the line that Undo reports and checks the buffer after the replay. Cases that need the
    // line call doc.Undo themselves.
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
    // The hint is the change in text length: undoing a typed letter gives -1, redoing it gives 1.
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
    // Replaying an indentation gives no line, only -1. The hint is -2 because one tab goes from
    // each of the two lines; the empty rest behind the last line feed got none.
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

// The second line still has its four blanks after the join, so undo must put back the bare line
// feed. Indenting the new line again would give eight.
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
    // One leading tab or blank goes from each line and "b" has none to lose, so undo must remember
    // per line what was taken.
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
    // The loop ends on the -1 of an empty history. Of the 250 letters the newest 200 are taken
    // back and the first 50 stay.
    while (UndoOnce() >= 0)
        ++undone;
    EXPECT_EQ(undone, 200);
    EXPECT_EQ(doc.Buffer().Length(), 50);
}

// The stacks count steps: a command of many records takes one of their places.
TEST_F(UndoTest, OnlyTheLast200StepsCanBeUndoneHoweverManyRecordsEachHolds) {
    for (int i = 0; i < 250; ++i) {
        UndoStep step(doc);
        for (int n = 0; n < 3; ++n)
            doc.InsertChar(doc.Buffer().Length(), 'x', 1);
    }
    EXPECT_EQ(doc.UndoRecords().Steps(), 200);
    EXPECT_EQ(doc.UndoRecords().Count(), 600);
    int undone = 0;
    while (UndoOnce() >= 0)
        ++undone;
    EXPECT_EQ(undone, 200);
    EXPECT_EQ(doc.Buffer().Length(), 150);
    EXPECT_EQ(doc.RedoRecords().Steps(), 200);
    EXPECT_EQ(doc.RedoRecords().Count(), 600);
}

// Every primitive inside one step: one Undo takes all back, one Redo makes all again,
// however the scopes nest; an Undo inside an open step still replays one step of its own.
TEST_F(UndoTest, AStepIsUndoneAndRedoneWhole) {
    g_options.m_autoIndent = true;
    SetText("  one\ntwo\nthree\n");
    const std::string start = Text();
    {
        UndoStep step(doc);
        doc.InsertString(0, "new ", 1);
        doc.OverwriteChar(4, 'X', 1);
        {
            UndoStep inner(doc);
            doc.DeleteRange(10, 3, 2, 10);
            doc.InsertChar(9, '\n', 1);  // with the indentation it copies
        }
        doc.IndentLines(0, doc.Buffer().Length(), 1);
        doc.UnindentLines(0, 6, 1);
        doc.DeleteChar(0, 1);
        doc.InsertBlock(0, std::string("a\r\nb"), 1);
    }
    const std::string end = Text();
    ASSERT_NE(end, start);
    EXPECT_EQ(doc.UndoRecords().Steps(), 1);
    EXPECT_EQ(UndoOnce(), 0);
    EXPECT_EQ(Text(), start);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.RedoRecords().Steps(), 1);
    RedoOnce();
    EXPECT_EQ(Text(), end);
    EXPECT_FALSE(doc.CanRedo());

    // Undo and redo in the middle of a step are steps of their own.
    SetText("ab");
    doc.ClearUndoHistory();
    doc.InsertChar(2, 'c', 1);
    {
        UndoStep step(doc);
        doc.InsertChar(3, 'd', 1);
        UndoOnce();
        EXPECT_EQ(Text(), "abc");
        doc.InsertChar(3, 'e', 1);
        doc.InsertChar(4, 'f', 1);
    }
    EXPECT_EQ(Text(), "abcef");
    UndoOnce();
    EXPECT_EQ(Text(), "abc") << "e and f went together";
    UndoOnce();
    EXPECT_EQ(Text(), "ab");
}

// A text back to the one on disk is unmodified, through undo and redo: each script is a
// row of actions (e an edit, u Undo, r Redo, s a save, m marked modified from outside),
// and the flag after each one (M modified, - not).
TEST_F(UndoTest, UndoAndRedoBackToTheSavedTextMakeItUnmodified) {
    struct Case {
        const char* actions;
        const char* modified;
    } cases[] = {
        // clang-format off
        {"eu", "M-"},             // typed and undone: nothing to save
        {"eur", "M-M"},
        {"eeuu", "MMM-"},
        {"esur", "M-M-"},         // saved, undone, redone: the saved text again
        {"eusru", "M--M-"},       // saved while undone
        {"esueruu", "M-MMMMM"},   // a fresh edit after undo: redo and undo reach other texts
        {"esuerur", "M-MMMMM"},
        {"eumru", "M-MMM"},       // a change from outside no undo can take back
        {"su", "--"},             // nothing to undo
        // clang-format on
    };
    test::RecordingHost host;
    for (const Case& c : cases) {
        SetText("text");
        doc.ClearUndoHistory();
        doc.SetHost(&host);
        host.modifiedTold.clear();
        std::string flags;
        for (const char* a = c.actions; *a != '\0'; ++a) {
            switch (*a) {
            case 'e': doc.InsertChar(0, 'x', 1); break;
            case 'u': UndoOnce(); break;
            case 'r': RedoOnce(); break;
            case 's': doc.SetModifiedFlag(false); break;
            case 'm': doc.SetModifiedFlag(true); break;
            default: FAIL() << *a;
            }
            flags += doc.IsModified() ? 'M' : '-';
        }
        EXPECT_EQ(flags, c.modified) << c.actions;
        // The host hears of every change of the flag once, and of nothing else: the
        // windows' marks of unsaved changes follow it.
        std::string told;
        for (bool modified : host.modifiedTold)
            told += modified ? 'M' : '-';
        std::string changes;
        char before = '-';
        for (const char* f = c.modified; *f != '\0'; before = *f++) {
            if (*f != before)
                changes += *f;
        }
        EXPECT_EQ(told, changes) << c.actions;
        doc.SetHost(nullptr);
    }
}

// The saved text stays reachable while its step is kept; once the steps that lead back to
// it are dropped, no undo makes the text unmodified.
TEST_F(UndoTest, TheSavedTextIsFoundAgainAcrossDroppedSteps) {
    SetText("");
    auto edit = [&](int times) {
        for (int i = 0; i < times; ++i)
            doc.InsertChar(doc.Buffer().Length(), 'x', 1);
    };
    edit(10);
    doc.SetModifiedFlag(false);
    edit(195);  // the oldest five steps are dropped
    for (int i = 0; i < 195; ++i)
        UndoOnce();
    EXPECT_EQ(Text(), std::string(10, 'x'));
    EXPECT_FALSE(doc.IsModified());

    SetText("");
    doc.ClearUndoHistory();
    edit(201);
    while (doc.CanUndo())
        UndoOnce();
    EXPECT_EQ(Text(), "x");
    EXPECT_TRUE(doc.IsModified()) << "the first step, dropped, still stands in the text";
}

TEST_F(UndoTest, HugeDeletionsAndOddBytesComeBackExactly) {
    std::string text(200000, 'x');
    text[70000] = '\0';
    text[70001] = '\r';
    text[150000] = '\n';
    SetText(text);
    // The range from 10 to 190009 covers all three odd bytes. Undo must neither stop at the zero
    // byte nor drop the CR.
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

// The line feed has to be replaced by the old b. Inserting b beside it would leave four bytes.
TEST_F(UndoTest, OverwritingWithALineFeedIsUndoneInPlace) {
    SetText("abc");
    doc.OverwriteChar(1, '\n', 1);
    UndoOnce();
    EXPECT_EQ(Text(), "abc");
}

// The last character of a text without a final line feed, and the place behind it.
TEST_F(UndoTest, OverwritesAtTheEndOfTheTextAreUndoneAndRedone) {
    struct Case {
        const char* text;
        TextPos at;
        const char* overwritten;
    } cases[] = {
        {"abc", 2, "abZ"},
        {"a", 0, "Z"},
        {"ab\ncd", 4, "ab\ncZ"},
        {"ab\ncd", 5, "ab\ncdZ"},  // behind the last character: an insertion
        {"", 0, "Z"},
        {"ab\n", 2, "abZ\n"},  // on the line feed: an insertion in front of it
    };
    for (const Case& c : cases) {
        SetText(c.text);
        doc.ClearUndoHistory();
        doc.OverwriteChar(c.at, 'Z', 1);
        ASSERT_EQ(Text(), c.overwritten) << c.text;
        EXPECT_EQ(UndoOnce(), c.at) << c.text;
        EXPECT_EQ(Text(), c.text);
        EXPECT_FALSE(doc.IsModified()) << c.text;
        RedoOnce();
        EXPECT_EQ(Text(), c.overwritten) << c.text;
    }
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
    ASSERT_LT(doc.UndoRecords().Steps(), 200);
    while (doc.CanUndo())
        UndoOnce();
    EXPECT_EQ(Text(), start);
    while (doc.CanRedo())
        RedoOnce();
    EXPECT_EQ(Text(), end);
}

}  // namespace
}  // namespace lum
