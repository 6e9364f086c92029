// Files with both kinds of line end, and files that are no text at all: every byte the
// person did not touch is saved as it was loaded, through edits, undo, temporary copies and
// their recovery.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>

#include "doc_fixture.h"

namespace lum::test {
namespace {

// The start of a small PNG picture: a CR LF, a Ctrl+Z and a lone LF in the signature, zero
// bytes, lone CRs and a CR CR LF in the chunks after it; more lone LFs than CR LFs.
constexpr char kPngBytes[] =
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1f\xf3\xff"
    "a\0\0\0\x04sBIT\x08\x08\x08\x08|\x08"
    "d\x88\0\0\0\x09pHYs\0\0\x0d\xd7\0\0\x0d"
    "\xd7\x01\x42\x28\x9b\x78\0\0\0\x19tEXt\r\r\n\n\n\r";
const std::string kPngStart(kPngBytes, sizeof kPngBytes - 1);

// Where the text position at lies in the bytes the text was read from.
std::size_t FileOffsetOf(std::string_view bytes, TextPos at) {
    std::size_t offset = 0;
    for (TextPos p = 0; p < at; ++p) {
        if (bytes[offset] == '\r' && offset + 1 < bytes.size() && bytes[offset + 1] == '\n')
            ++offset;  // the CR of a pair: the text holds only its LF
        ++offset;
    }
    return offset;
}

class MixedLineEndsTest : public DocTest {
protected:
    // Saves the document under its own name and gives what the file then holds.
    std::string SaveAndRead() {
        EXPECT_TRUE(doc.OnSaveDocument(doc.PathName()));
        EXPECT_TRUE(doc.LineEndMarks().FitsText(doc.Buffer()));
        return ReadFileBytes(doc.PathName());
    }
};

struct MixedFile {
    const char* name;
    std::string bytes;
    LineEnds kind;
    bool unix;  // the more common line end is LF alone
};

const MixedFile kMixedFiles[] = {
    {"crlf_then_lf", "line1\r\nline2\nline3\n", LineEnds::Mixed, true},
    {"lf_then_crlf", "a\nb\r\nc\r\nd\r\n", LineEnds::Mixed, false},
    {"tie_goes_to_crlf", "a\nb\r\n", LineEnds::Mixed, false},
    {"lone_crs_and_cr_crlf", "a\rb\r\r\nc\n\rd\n\r", LineEnds::Mixed, true},
    {"png_start", kPngStart, LineEnds::Mixed, true},
    {"one_kind_crlf", "a\r\nb\rc\r\n", LineEnds::CrLf, false},
    {"one_kind_lf", "a\nb\rc\n", LineEnds::Lf, true},
    {"no_line_end", std::string("a\0\rb\x1a", 5), LineEnds::Lf, true},
};

void PrintTo(const MixedFile& c, std::ostream* out) { *out << c.name; }

class MixedFileTest : public MixedLineEndsTest, public ::testing::WithParamInterface<MixedFile> {};

TEST_P(MixedFileTest, SavesBackEveryByteAndNamesItsKind) {
    const MixedFile& c = GetParam();
    Load("file.txt", c.bytes);
    EXPECT_EQ(doc.LineEndKind(), c.kind);
    EXPECT_EQ(doc.IsUnixFile(), c.unix);
    doc.SetModifiedFlag();
    EXPECT_TRUE(SaveAndRead() == c.bytes);
    // Read again from what was saved, the document is the same.
    ASSERT_TRUE(doc.OnOpenDocument(doc.PathName()));
    EXPECT_EQ(doc.LineEndKind(), c.kind);
    EXPECT_TRUE(SaveAndRead() == c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, MixedFileTest, ::testing::ValuesIn(kMixedFiles),
                         [](const ::testing::TestParamInfo<MixedFile>& c) { return std::string(c.param.name); });

// What the person types changes their own lines only; a new line takes the file's more
// common line end, and a line split in two keeps its end on its second half.
TEST_F(MixedLineEndsTest, EditsChangeOnlyTheLinesTheyTouch) {
    struct Edit {
        const char* what;
        std::string bytes;
        TextPos at;
        unsigned char typed;
        std::string expected;
    };
    const Edit edits[] = {
        {"a character in an LF line", "line1\r\nline2\nline3\n", 12, 'x', "line1\r\nline2\nxline3\n"},
        {"a character in a CR LF line", "line1\r\nline2\nline3\n", 0, 'x', "xline1\r\nline2\nline3\n"},
        {"a CR LF line split", "line1\r\nline2\nline3\n", 2, '\n', "li\nne1\r\nline2\nline3\n"},
        {"an LF line split in a CR LF file", "a\r\nbc\nd\r\ne\r\n", 3, '\n', "a\r\nb\r\nc\nd\r\ne\r\n"},
        {"a new last line", "a\r\nb\n", 4, '\n', "a\r\nb\n\r\n"},
    };
    for (const Edit& e : edits) {
        Load("edit.txt", e.bytes);
        ASSERT_GT(doc.InsertChar(e.at, e.typed, 1), 0) << e.what;
        EXPECT_TRUE(doc.LineEndMarks().FitsText(doc.Buffer())) << e.what;
        EXPECT_EQ(SaveAndRead(), e.expected) << e.what;
    }
}

// A file that is no text: one byte put in, anywhere, and the file comes back with exactly
// that byte more.
TEST_F(MixedLineEndsTest, ABinaryFileWithOneByteInsertedKeepsEveryOtherByte) {
    std::mt19937 random(2024);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    std::string dense(4096, '\0');  // line ends of every kind close together
    for (char& c : dense)
        c = "\r\n\0\x1a"[random() % 4];
    for (const std::string& original : {kPngStart, noise, dense}) {
        for (int round = 0; round < 4; ++round) {
            const auto at = static_cast<TextPos>(random() % original.size());
            const auto byte = static_cast<unsigned char>(random());
            Load("binary.png", original);
            ASSERT_EQ(doc.InsertChar(at, byte, 1), 1);
            // A typed line feed is a new line: it takes the file's more common line end.
            std::string expected = original;
            expected.insert(FileOffsetOf(original, at),
                            byte == '\n' && !doc.IsUnixFile() ? "\r\n" : std::string(1, static_cast<char>(byte)));
            EXPECT_TRUE(SaveAndRead() == expected) << "size " << original.size() << " at " << at;
        }
    }
}

// Undo puts back what the deletion took, line ends included, and redo takes it again.
TEST_F(MixedLineEndsTest, UndoPutsBackTheLineEndsItsDeletionTook) {
    // A tie: CR LF is the usual end, and the lone LFs after "two" and "four" are marked.
    const std::string bytes = "one\r\ntwo\nthree\r\nfour\nfive";
    struct Deletion {
        const char* what;
        std::function<void(CLumDoc&)> edit;
    };
    const Deletion deletions[] = {
        {"a lone line feed", [](CLumDoc& d) { d.DeleteChar(7, 2); }},
        {"a block over three lines", [](CLumDoc& d) { d.DeleteRange(1, 16, 1, 1); }},
        {"a line", [](CLumDoc& d) { d.DeleteLine(5, 2); }},
        {"the last line with the line feed before it", [](CLumDoc& d) { d.DeleteLine(20, 5); }},
    };
    for (const Deletion& deletion : deletions) {
        Load("undo.txt", bytes);
        deletion.edit(doc);
        const std::string deleted = SaveAndRead();
        std::int32_t line = 0;
        ASSERT_NE(doc.Undo(line), kNoPos) << deletion.what;
        EXPECT_EQ(SaveAndRead(), bytes) << deletion.what;
        ASSERT_NE(doc.Redo(line), kNoPos) << deletion.what;
        EXPECT_EQ(SaveAndRead(), deleted) << deletion.what;
        ASSERT_NE(doc.Undo(line), kNoPos) << deletion.what;
        EXPECT_EQ(SaveAndRead(), bytes) << deletion.what;
    }
}

// Choosing a kind in Document Properties gives every line that end; leaving it as it is
// keeps each line's own.
TEST_F(MixedLineEndsTest, ChoosingOneKindConvertsEveryLine) {
    const std::string bytes = "a\r\nb\nc\n";
    Load("kind.txt", bytes);
    doc.SetUnixFile(false);
    EXPECT_EQ(doc.LineEndKind(), LineEnds::CrLf);
    EXPECT_EQ(SaveAndRead(), "a\r\nb\r\nc\r\n");
    Load("kind.txt", bytes);
    doc.SetUnixFile(true);
    EXPECT_EQ(doc.LineEndKind(), LineEnds::Lf);
    EXPECT_EQ(SaveAndRead(), "a\nb\nc\n");
    // A deletion undone after a choice comes back with the chosen end; after the same kind
    // set again (nothing chosen) with its own.
    std::int32_t line = 0;
    Load("kind.txt", bytes);
    doc.DeleteChar(1, 1);
    doc.SetUnixFile(false);
    doc.Undo(line);
    EXPECT_EQ(SaveAndRead(), "a\r\nb\r\nc\r\n");
    Load("kind.txt", bytes);
    doc.DeleteChar(1, 1);
    doc.SetUnixFile(true);
    doc.Undo(line);
    EXPECT_EQ(SaveAndRead(), bytes);
    // Once the other kind's lines are gone, the file is of one kind.
    Load("kind.txt", bytes);
    doc.DeleteLine(0, 1);
    EXPECT_EQ(doc.LineEndKind(), LineEnds::Lf);
}

// The temporary copy holds the document's bytes exactly, and recovering it gives them back,
// line ends and all.
TEST_F(MixedLineEndsTest, TemporaryCopyAndItsRecoveryKeepEachLinesEnd) {
    const std::string path = Load("notes.txt", "head\r\nbody\nfoot\r\n\rtail\n");
    ASSERT_GT(doc.InsertChar(doc.Buffer().Length(), 'x', 5), 0);
    const std::string expected = "head\r\nbody\nfoot\r\n\rtail\nx";
    ASSERT_TRUE(doc.WriteCopy());
    EXPECT_EQ(ReadFileBytes(dir.File("notes.tx~")), expected);
    EXPECT_EQ(ReadFileBytes(path), "head\r\nbody\nfoot\r\n\rtail\n");

    // The program ended without saving; the next open offers the copy.
    ::rename(dir.File("notes.tx~").c_str(), dir.File("kept").c_str());
    doc.DeleteContents();
    ::rename(dir.File("kept").c_str(), dir.File("notes.tx~").c_str());
    CLumDoc next;
    ui.QueueAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(next.OnOpenDocument(path));
    EXPECT_EQ(ReadFileBytes(path), expected);
    EXPECT_EQ(next.LineEndKind(), LineEnds::Mixed);
    next.SetModifiedFlag();
    ASSERT_TRUE(next.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST_F(MixedLineEndsTest, AnUntitledCopyRecoveredKeepsEachLinesEnd) {
    const std::string bytes = "x\r\ny\nz\n";
    const std::string copy = dir.File("untitled copy");
    WriteFileBytes(copy, bytes);
    ASSERT_TRUE(doc.RecoverUntitledCopy(copy));
    EXPECT_EQ(doc.LineEndKind(), LineEnds::Mixed);
    ASSERT_TRUE(doc.WriteCopy());
    EXPECT_EQ(ReadFileBytes(doc.StateCopyPath()), bytes);
    ASSERT_TRUE(doc.OnSaveDocument(dir.File("named.txt")));
    EXPECT_EQ(ReadFileBytes(dir.File("named.txt")), bytes);
}

// Save As writes the same bytes under the new name; a reload takes the line ends the file
// has now; an inserted file's lines are new lines and take the document's usual end.
TEST_F(MixedLineEndsTest, SaveAsReloadAndInsertFile) {
    const std::string bytes = "a\r\nb\nc\n";
    const std::string path = Load("first.txt", bytes);
    ASSERT_TRUE(doc.OnSaveDocument(dir.File("second.txt")));
    EXPECT_EQ(ReadFileBytes(dir.File("second.txt")), bytes);

    WriteFileBytes(path, "p\nq\r\nr\r\n");
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_FALSE(doc.IsUnixFile());
    EXPECT_EQ(SaveAndRead(), "p\nq\r\nr\r\n");

    Load("target.txt", bytes);
    WriteFileBytes(dir.File("part.txt"), "1\r\n2\n3\r\n");
    ASSERT_GT(doc.InsertFileAt(2, dir.File("part.txt"), 2), 0);
    EXPECT_EQ(SaveAndRead(), "a\r\n1\n2\n3\nb\nc\n");
}

// A file of one kind keeps behaving as before: a new line takes its kind, nothing is marked.
TEST_F(MixedLineEndsTest, FilesOfOneKindStayOfOneKind) {
    const struct {
        std::string_view bytes;
        std::string_view saved;
    } cases[] = {
        {"a\r\nb\r\n", "\r\na\r\nb\r\n"},
        {"a\nb\n", "\na\nb\n"},
        {"", "\n"},
        {"a\rb", "\na\rb"},
    };
    for (const auto& c : cases) {
        Load("one.txt", c.bytes);
        ASSERT_EQ(doc.InsertChar(0, '\n', 1), 1);
        EXPECT_TRUE(doc.LineEndMarks().Empty()) << c.bytes;
        EXPECT_NE(doc.LineEndKind(), LineEnds::Mixed) << c.bytes;
        EXPECT_EQ(SaveAndRead(), c.saved);
    }
}

}  // namespace
}  // namespace lum::test
