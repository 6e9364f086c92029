// The map of unusual line ends against a plain model: a flag beside every byte of the
// text, moved by the same seeded random edits.
#include "text/line_end_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "text/text_buffer.h"
#include "text/undo_record.h"

namespace lum::test {
namespace {

std::vector<TextPos> Marked(const std::vector<bool>& flags) {
    std::vector<TextPos> marks;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i])
            marks.push_back(static_cast<TextPos>(i));
    return marks;
}

std::vector<TextPos> AsVector(std::span<const TextPos> marks) { return {marks.begin(), marks.end()}; }

// A text, its map and the model, edited together.
class Edited {
public:
    explicit Edited(std::mt19937& random) : m_random(random) {
        std::string text = RandomBytes(400);
        EXPECT_TRUE(m_buffer.Assign(text));
        m_flags.assign(text.size(), false);
        for (std::size_t i = 0; i < text.size(); ++i)
            m_flags[i] = text[i] == '\n' && Pick(0, 2) == 0;
        m_map.Assign(Marked(m_flags));
    }

    void RandomEdit() {
        const std::int32_t length = m_buffer.Length();
        const TextPos at = Pick(0, length);
        switch (Pick(0, 3)) {
        case 0: {  // an insertion, now and then of many bytes
            const std::string bytes = RandomBytes(static_cast<std::size_t>(Pick(0, 3) == 0 ? Pick(1, 60) : 1));
            ASSERT_EQ(m_buffer.InsertBytes(at, bytes, false), static_cast<std::int32_t>(bytes.size()));
            m_flags.insert(m_flags.begin() + at, bytes.size(), false);
            m_map.OnEdit(at, 0, static_cast<std::int32_t>(bytes.size()));
            break;
        }
        case 1:
        case 2: {  // a deletion
            const std::int32_t n = std::min(length - at, Pick(0, 3) == 0 ? Pick(0, 40) : 1);
            m_buffer.RemoveBytes(at, n);
            m_flags.erase(m_flags.begin() + at, m_flags.begin() + at + n);
            m_map.OnEdit(at, n, 0);
            break;
        }
        default:  // one byte overwritten
            if (at < length) {
                m_buffer.SetByte(at, Pick(0, 1) ? '\n' : 'o');
                m_flags[static_cast<std::size_t>(at)] = false;
                m_map.OnEdit(at, 1, 1);
            }
            break;
        }
    }

    // Asks about single places (which leaves the pending shift where it is) and now and
    // then about all of them.
    void Compare(bool all) {
        for (int i = 0; i < 5; ++i) {
            const TextPos p = Pick(0, m_buffer.Length());
            ASSERT_EQ(m_map.IsMarked(p), p < m_buffer.Length() && m_flags[static_cast<std::size_t>(p)]) << p;
        }
        ASSERT_TRUE(m_map.FitsText(m_buffer));
        ASSERT_EQ(m_map.Count(), Marked(m_flags).size());
        if (all) {
            ASSERT_EQ(AsVector(m_map.Positions()), Marked(m_flags));
        }
    }

private:
    std::int32_t Pick(std::int32_t low, std::int32_t high) {
        return std::uniform_int_distribution<std::int32_t>(low, high)(m_random);
    }
    std::string RandomBytes(std::size_t size) {
        std::string bytes(size, ' ');
        for (char& c : bytes)
            c = "ab\n\r"[Pick(0, 3)];
        return bytes;
    }

    std::mt19937& m_random;
    TextBuffer m_buffer;
    LineEndMap m_map;
    std::vector<bool> m_flags;
};

TEST(LineEndMapTest, FollowsRandomEditsAsTheModelDoes) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        Edited edited(random);
        for (int step = 0; step < 400; ++step) {
            ASSERT_NO_FATAL_FAILURE(edited.RandomEdit()) << "seed " << seed << " step " << step;
            ASSERT_NO_FATAL_FAILURE(edited.Compare(step % 37 == 0)) << "seed " << seed << " step " << step;
        }
        ASSERT_NO_FATAL_FAILURE(edited.Compare(true));
    }
}

// The same edit on a plain list of marks.
void ModelEdit(std::vector<TextPos>& marks, TextPos pos, std::int32_t removed, std::int32_t inserted) {
    std::vector<TextPos> next;
    for (TextPos p : marks)
        if (p < pos)
            next.push_back(p);
        else if (p >= pos + removed)
            next.push_back(p - removed + inserted);
    marks = next;
}

// Edits going forward through the text, as Replace All makes them, then backwards, as
// undoing them does: the pending shift moves both ways and never loses a mark's place.
TEST(LineEndMapTest, EditsForwardThenBackKeepEveryMarkInPlace) {
    std::vector<TextPos> model;
    for (TextPos p = 10; p < 1000; p += 10)
        model.push_back(p);
    LineEndMap map;
    map.Assign(model);
    for (TextPos at = 5; at < 1200; at += 23) {
        map.OnEdit(at, 3, 5);
        ModelEdit(model, at, 3, 5);
        ASSERT_EQ(map.IsMarked(at + 10), std::find(model.begin(), model.end(), at + 10) != model.end()) << at;
    }
    for (TextPos at = 1300; at > 0; at -= 31) {
        map.OnEdit(at, 2, 0);
        ModelEdit(model, at, 2, 0);
    }
    EXPECT_EQ(AsVector(map.Positions()), model);
    map.OnEdit(0, 0, 1);
    ModelEdit(model, 0, 0, 1);
    EXPECT_EQ(AsVector(map.Positions()), model);
}

TEST(LineEndMapTest, AnUndoneDeletionGetsItsMarksBack) {
    TextBuffer buffer;
    ASSERT_TRUE(buffer.Assign("a\nb\nc\nd\n"));
    LineEndMap map;
    map.Assign({1, 5});

    UndoRecord record;
    record.kind = UndoKind::BlockDeleted;
    record.position = 1;
    record.length = 4;  // "\nb\nc"
    map.Remember(record);
    EXPECT_EQ(record.lineEnds, (std::vector<std::int32_t>{0}));
    buffer.RemoveBytes(1, 4);
    map.OnEdit(1, 4, 0);
    EXPECT_EQ(AsVector(map.Positions()), (std::vector<TextPos>{1}));

    ASSERT_EQ(buffer.InsertBytes(1, "\nb\nc", false), 4);
    map.OnEdit(1, 0, 4);
    map.PutBack(record, buffer);
    EXPECT_EQ(AsVector(map.Positions()), (std::vector<TextPos>{1, 5}));
    EXPECT_TRUE(map.FitsText(buffer));

    // Dropping every mark (the person chose one kind for every line) forgets the remembered
    // ones too.
    buffer.RemoveBytes(1, 4);
    map.OnEdit(1, 4, 0);
    map.Clear();
    ASSERT_EQ(buffer.InsertBytes(1, "\nb\nc", false), 4);
    map.OnEdit(1, 0, 4);
    map.PutBack(record, buffer);
    EXPECT_TRUE(map.Empty());

    // An insertion, a single byte or an undo of anything else remembers nothing.
    for (UndoKind kind : {UndoKind::BlockInserted, UndoKind::CharInserted, UndoKind::CharOverwritten}) {
        map.Assign({1});
        UndoRecord other;
        other.kind = kind;
        other.position = 1;
        other.length = 1;
        other.character = '\n';
        map.Remember(other);
        EXPECT_TRUE(other.lineEnds.empty());
    }
}

}  // namespace
}  // namespace lum::test
