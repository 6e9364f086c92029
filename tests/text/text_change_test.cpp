// What the document announces to its watchers: one change per primitive (one per line for
// indentation), named by the replay that made it, the whole text on loading and emptying;
// and a watcher that applies every change to a copy of its own keeps an exact copy through
// any sequence of edits, undos and redos.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "text/doc_fixture.h"
#include "text/text_change.h"

namespace lum {
namespace {

using Source = TextChange::Source;

// Keeps a copy of the text by the announcements alone: the removed bytes go, the inserted
// ones are read from the buffer where the change says they now stand.
class CopyingWatcher final : public ITextWatcher {
public:
    void OnTextChanged(const CLumDoc& doc, const TextChange& change) override {
        changes.push_back(change);
        ASSERT_LE(static_cast<std::size_t>(change.pos) + change.removed, copy.size());
        copy.replace(static_cast<std::size_t>(change.pos), static_cast<std::size_t>(change.removed),
                     doc.Buffer().GetText(change.pos, change.pos + change.inserted));
        if (then)
            then();
    }
    std::string copy;
    std::vector<TextChange> changes;
    std::function<void()> then;
};

class TextChangeTest : public test::DocFixture {
protected:
    TextChangeTest() { doc.AddWatcher(watcher); }
    ~TextChangeTest() override { doc.RemoveWatcher(watcher); }

    void Start(std::string_view text) {
        SetText(text);
        doc.ClearUndoHistory();
        watcher.copy = std::string(text);
        watcher.changes.clear();
    }
    std::int32_t UndoOnce() {
        std::int32_t line = 0;
        return doc.Undo(line);
    }
    std::int32_t RedoOnce() {
        std::int32_t line = 0;
        return doc.Redo(line);
    }

    CopyingWatcher watcher;
};

struct PrimitiveCase {
    const char* name;
    const char* text;
    std::function<void(CLumDoc&)> edit;
    std::vector<TextChange> told;
};

TEST_F(TextChangeTest, EachPrimitiveTellsWhatItChanged) {
    g_options.m_autoIndent = true;
    const PrimitiveCase cases[] = {
        {"insert", "abc", [](CLumDoc& d) { d.InsertChar(1, 'x', 1); }, {{1, 0, 1}}},
        {"line feed with its indentation", "  ab", [](CLumDoc& d) { d.InsertChar(4, '\n', 1); }, {{4, 0, 3}}},
        {"overwrite", "abc", [](CLumDoc& d) { d.OverwriteChar(1, 'x', 1); }, {{1, 1, 1}}},
        {"overwrite at a line feed inserts", "a\nb", [](CLumDoc& d) { d.OverwriteChar(1, 'x', 1); }, {{1, 0, 1}}},
        {"delete", "abc", [](CLumDoc& d) { d.DeleteChar(2, 1); }, {{2, 1, 0}}},
        {"delete line", "one\ntwo\nthree", [](CLumDoc& d) { d.DeleteLine(5, 2); }, {{4, 4, 0}}},
        {"delete the last line", "one\ntwo", [](CLumDoc& d) { d.DeleteLine(5, 2); }, {{3, 4, 0}}},
        {"delete range", "abcdef", [](CLumDoc& d) { d.DeleteRange(1, 3, 1, 1); }, {{1, 3, 0}}},
        {"delete nothing", "abc", [](CLumDoc& d) { d.DeleteRange(1, 0, 1, 1); }, {}},
        {"block without its CR", "xy", [](CLumDoc& d) { d.InsertBlock(1, "a\r\nb", 1); }, {{1, 0, 3}}},
        {"string", "xy", [](CLumDoc& d) { d.InsertString(2, "pq", 1); }, {{2, 0, 2}}},
        {"verbatim", "xy", [](CLumDoc& d) { d.InsertVerbatim(0, "\r\n", 1); }, {{0, 0, 2}}},
        // Each line's new first byte is told where it went in, so every line start keeps
        // its line for a watcher that follows the changes one by one.
        {"indent", "a\nb\nc\n", [](CLumDoc& d) { d.IndentLines(0, 4, 1); }, {{0, 0, 1}, {3, 0, 1}}},
        {"unindent skips lines without a blank",
         "\ta\nb\n c\n",
         [](CLumDoc& d) { d.UnindentLines(0, 7, 1); },
         {{0, 1, 0}, {4, 1, 0}}},
    };
    for (const PrimitiveCase& c : cases) {
        Start(c.text);
        c.edit(doc);
        EXPECT_EQ(watcher.changes, c.told) << c.name;
        EXPECT_EQ(watcher.copy, Text()) << c.name;
    }
}

TEST_F(TextChangeTest, UndoAndRedoAreNamedAsSuch) {
    Start("ab\ncd");
    doc.DeleteRange(1, 3, 1, 1);
    UndoOnce();
    RedoOnce();
    doc.InsertChar(0, 'x', 1);
    const std::vector<TextChange> told = {
        {1, 3, 0, Source::Edit}, {1, 0, 3, Source::Undo}, {1, 3, 0, Source::Redo}, {0, 0, 1, Source::Edit}};
    EXPECT_EQ(watcher.changes, told);
    EXPECT_EQ(watcher.copy, Text());
}

// Every primitive, undo and redo in a long seeded sequence: the copy kept by the
// announcements alone is the text after every step, and a step that changed the text was
// told.
TEST_F(TextChangeTest, ACopyKeptByTheAnnouncementsStaysExact) {
    g_options.m_autoIndent = true;
    Start("int main()\n{\n    return 0;\n}\n");
    std::mt19937 random(2024);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char bytes[] = "ab \t\n/*x";
    for (int step = 0; step < 3000; ++step) {
        const TextPos length = doc.Buffer().Length();
        const TextPos p = pick(length + 1);
        const auto ch = static_cast<unsigned char>(bytes[pick(sizeof bytes - 1)]);
        const std::string before = Text();
        const std::size_t toldBefore = watcher.changes.size();
        switch (pick(11)) {
        case 0: doc.InsertChar(p, ch, 1); break;
        case 1: doc.OverwriteChar(p, ch, 1); break;
        case 2:
            if (p < length)
                doc.DeleteChar(p, 1);
            break;
        case 3: doc.DeleteLine(p, 1); break;
        case 4: doc.DeleteRange(p, pick(length - p + 1), 1, p); break;
        case 5: doc.InsertString(p, "x\r\ny", 1); break;
        case 6: doc.InsertVerbatim(p, "\n\t", 1); break;
        case 7: doc.IndentLines(p, std::min(length, p + pick(20)), 1); break;
        case 8: doc.UnindentLines(p, std::min(length, p + pick(20)), 1); break;
        case 9: UndoOnce(); break;
        default: RedoOnce(); break;
        }
        ASSERT_EQ(watcher.copy, Text()) << "step " << step;
        if (Text() != before) {
            ASSERT_GT(watcher.changes.size(), toldBefore) << "step " << step;
        }
    }
    EXPECT_GT(watcher.changes.size(), 2000u);
}

// A watcher that merges every change into one, as a batch, holds the same text once it
// applies the merged change to the text it had before the batch.
TEST_F(TextChangeTest, MergedChangesStandForTheirSequence) {
    struct Batch {
        const char* name;
        std::function<void(CLumDoc&)> edits;
    };
    const Batch batches[] = {
        {"typing",
         [](CLumDoc& d) {
             d.InsertChar(3, 'x', 1);
             d.InsertChar(4, 'y', 1);
         }},
        {"far apart, the later first",
         [](CLumDoc& d) {
             d.DeleteChar(20, 1);
             d.InsertString(2, "ab", 1);
         }},
        {"one inside the other",
         [](CLumDoc& d) {
             d.InsertString(5, "12345", 1);
             d.DeleteRange(6, 2, 1, 6);
         }},
        {"a removal over an insertion",
         [](CLumDoc& d) {
             d.InsertString(5, "abc", 1);
             d.DeleteRange(2, 10, 1, 2);
         }},
        {"indented lines", [](CLumDoc& d) { d.IndentLines(0, 25, 1); }},
        {"replaced in place",
         [](CLumDoc& d) {
             d.OverwriteChar(1, 'Q', 1);
             d.OverwriteChar(9, 'R', 1);
         }},
    };
    for (const Batch& b : batches) {
        Start("line one\nline two\nline three\nline four\n");
        const std::string before = Text();
        b.edits(doc);
        ASSERT_FALSE(watcher.changes.empty()) << b.name;
        TextChange merged = watcher.changes.front();
        for (std::size_t i = 1; i < watcher.changes.size(); ++i)
            merged = Merged(merged, watcher.changes[i]);
        std::string copy = before;
        copy.replace(static_cast<std::size_t>(merged.pos), static_cast<std::size_t>(merged.removed),
                     doc.Buffer().GetText(merged.pos, merged.pos + merged.inserted));
        EXPECT_EQ(copy, Text()) << b.name;
    }
}

TEST_F(TextChangeTest, AWatcherMayLeaveWhileBeingTold) {
    CopyingWatcher second;
    CopyingWatcher third;
    doc.AddWatcher(second);
    doc.AddWatcher(third);
    Start("abc");
    // The first watcher takes the second off the list before the second is told.
    watcher.then = [&] { doc.RemoveWatcher(second); };
    // The third leaves while it is being told; it has heard this change.
    third.then = [&] { doc.RemoveWatcher(third); };
    doc.InsertChar(0, 'x', 1);
    doc.InsertChar(0, 'y', 1);
    EXPECT_EQ(watcher.changes.size(), 2u);
    EXPECT_TRUE(second.changes.empty());
    EXPECT_EQ(third.changes.size(), 1u);
    watcher.then = nullptr;
}

TEST_F(TextChangeTest, EmptyingTellsTheWholeText) {
    Start("some text");
    doc.DeleteContents();
    const std::vector<TextChange> told = {{0, 9, 0, Source::WholeText}};
    EXPECT_EQ(watcher.changes, told);
    EXPECT_EQ(watcher.copy, "");
}

class LoadChangeTest : public test::DocTest {};

TEST_F(LoadChangeTest, LoadingAndReloadingTellTheWholeText) {
    CopyingWatcher watcher;
    doc.AddWatcher(watcher);
    const std::string path = Load("one.txt", "first text\n");
    EXPECT_EQ(watcher.copy, "first text\n");
    ASSERT_FALSE(watcher.changes.empty());
    for (const TextChange& change : watcher.changes)
        EXPECT_TRUE(change.IsWholeText());
    test::WriteFileBytes(path, "second\n");
    watcher.changes.clear();
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(watcher.copy, "second\n");
    ASSERT_EQ(watcher.changes.size(), 2u);  // emptied, then read
    EXPECT_EQ(watcher.changes.back(), (TextChange{0, 0, 7, Source::WholeText}));
    doc.RemoveWatcher(watcher);
}

}  // namespace
}  // namespace lum
