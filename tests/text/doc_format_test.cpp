// A project's .editorconfig chain applied to the documents of its files: tab width and
// blanks, line ends of new and loaded files, the charset a file is read in, and what a
// save does to trailing blanks and the final line feed.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "text/block_transform.h"

namespace lum::test {
namespace {

// Runs documents through a real .editorconfig chain in the test folder. Tests write the
// configuration first, then open or name the document, which picks up its format at that moment,
// and finally compare the text, the format or the saved bytes. The options are shared by all tests
// of the process, so they start at values that differ from what most configurations ask for, and
// the destructor sets every option back to its default before the base class restores Backup.
class DocFormatTest : public DocTest {
protected:
    DocFormatTest() {
        g_options.m_tabLength = 8;
        g_options.m_useBlanks = false;
    }
    ~DocFormatTest() override { g_options = COptions(); }

    // An empty folder name puts the file at the top of the test folder, where it reaches every
    // document below it unless a nearer file with root = true stops the search.
    void Config(const std::string& folder, const std::string& text) {
        WriteFileBytes(dir.File(folder.empty() ? ".editorconfig" : folder + "/.editorconfig"), text);
    }
    // Saves the document modified, and gives the file's bytes.
    std::string SaveAndRead() {
        // The flag is set first so that the save is of a modified document even when the test only
        // loaded it. The document must already have a path.
        doc.SetModifiedFlag();
        EXPECT_TRUE(doc.OnSaveDocument(doc.PathName()));
        return ReadFileBytes(doc.PathName());
    }
};

// A project of C files indented by four blanks, Makefiles by tabs shown eight wide, a
// folder of its own that takes part of it back, and a folder beyond the root.
constexpr const char* kProject =
    "root = true\n"
    "[*]\nindent_style = space\nindent_size = 4\n"
    "[{Makefile,*.mk}]\nindent_style = tab\ntab_width = 8\n"
    "[doc/**.txt]\nindent_size = 2\ntab_width = 3\n";

// The expected values are what the document reports once the options ask for tabs of 5 and blanks,
// so a 5 can only come from the options.
struct LayoutCase {
    const char* name;
    const char* file;
    int tabLength;
    bool useBlanks;
    int indentSize;
    bool fromOptions = false;  // no section names it: the tab length follows the options
};

// In c_source no tab_width is given, so it follows indent_size = 4. The Makefile rows take tabs of
// 8 from their own section but keep the indent size 4 of [*]. The vendor file sets only style and
// tab width, so its 4 still comes from the project's file above it.
const LayoutCase kLayouts[] = {
    {"c_source", "p/src/main.c", 4, true, 4},
    {"makefile", "p/Makefile", 8, false, 4},
    {"included_makefile", "p/build/rules.mk", 8, false, 4},
    {"nested_glob", "p/doc/a/b/notes.txt", 3, true, 2},
    {"near_file_over_far", "p/vendor/lib.c", 2, false, 4},
    {"outside_the_project", "elsewhere/main.c", 5, true, 5, true},
};

class DocLayoutTest : public DocFormatTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(DocLayoutTest, TheChainHoldsOverTheGlobalSettings) {
    Config("p", kProject);
    // This file has no root = true, so the search goes on upwards to p/.editorconfig. The nearer
    // file wins where both set a key.
    Config("p/vendor", "[*.c]\nindent_style = tab\ntab_width = 2\n");
    g_options.m_tabLength = 5;
    g_options.m_useBlanks = true;
    const LayoutCase& c = GetParam();
    Load(c.file, "\tx\n");
    EXPECT_EQ(doc.TabLength(), c.tabLength);
    EXPECT_EQ(doc.UseBlanks(), c.useBlanks);
    EXPECT_EQ(doc.IndentSize(), c.indentSize);
    // Columns count from 1, so the character after a leading tab of 4 stands in column 5.
    EXPECT_EQ(doc.Buffer().ColumnOf(1), c.tabLength + 1) << "the columns count with the document's tab width";
    // What the chain leaves open still follows the options as they change.
    g_options.m_tabLength = 6;
    // Only the row outside the project moves, from column 6 to 7. In the others the width set by
    // the chain must not be disturbed by a later change of the options.
    EXPECT_EQ(doc.Buffer().ColumnOf(1), c.fromOptions ? 7 : c.tabLength + 1);
}

INSTANTIATE_TEST_SUITE_P(Files, DocLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& c) { return std::string(c.param.name); });

// The options still say tabs of 8, so both results can only come from the document's own format.
TEST_F(DocFormatTest, TabsToBlanksAndIndentFollowTheDocumentsFormat) {
    Config("", "root = true\n[*.py]\nindent_style = space\ntab_width = 4\n");
    Load("a.py", "\tx\n\ty\n");
    // Two tabs become four blanks each, three characters more apiece, which matches the 6
    // returned.
    EXPECT_EQ(TabsToBlanks(doc, 0, doc.Buffer().Length(), 1), 6);
    EXPECT_EQ(Text(), "    x\n    y\n");
    // One blank is added to each line, not a whole tab width, so four leading blanks become five.
    doc.IndentLines(0, doc.Buffer().Length(), 1);
    EXPECT_EQ(Text(), "     x\n     y\n") << "indent_style = space indents with a blank";
}

struct LineEndCase {
    const char* name;
    const char* endOfLine;
    std::string_view bytes;
    std::string_view saved;  // after a new line is typed in front of the text
};

// A file whose line ends are all alike is turned over to the project's end as a whole. A mixed
// file keeps the end of each old line, whichever kind prevails, and only the typed line takes the
// project's. With cr the setting has no effect and the typed line follows the file's CRLF.
const LineEndCase kLineEnds[] = {
    {"crlf_file_in_an_lf_project", "lf", "a\r\nb\r\n", "new\na\nb\n"},
    {"lf_file_in_a_crlf_project", "crlf", "a\nb\n", "new\r\na\r\nb\r\n"},
    {"mixed_file_keeps_each_line_lf", "lf", "a\r\nb\nc\r\n", "new\na\r\nb\nc\r\n"},
    {"mixed_file_keeps_each_line_crlf", "crlf", "a\nb\r\nc\n", "new\r\na\nb\r\nc\n"},
    {"mostly_crlf_mixed_in_lf_project", "lf", "a\r\nb\r\nc\n", "new\na\r\nb\r\nc\n"},
    {"cr_is_left_to_the_file", "cr", "a\r\nb\r\n", "new\r\na\r\nb\r\n"},
};

class LineEndFormatTest : public DocFormatTest, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(LineEndFormatTest, NewLinesTakeTheProjectsEnd) {
    const LineEndCase& c = GetParam();
    Config("", std::string("root = true\n[*]\nend_of_line = ") + c.endOfLine + "\n");
    Load("f.txt", c.bytes);
    // The line ends on disk may differ from those a save will write, yet loading alone must not
    // make the document count as modified.
    EXPECT_FALSE(doc.IsModified());
    // Typed text uses a bare line feed whatever the document's line end is; the CRLF appears in
    // the saved bytes.
    doc.InsertString(0, "new\n", 1);
    EXPECT_EQ(SaveAndRead(), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Files, LineEndFormatTest, ::testing::ValuesIn(kLineEnds),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(DocFormatTest, ANewFileTakesTheProjectsLineEndAndCharset) {
    Config("", "root = true\n[*.bat]\nend_of_line = crlf\ncharset = latin1\n");
    // The file need not exist: the name alone selects the section.
    ASSERT_TRUE(doc.OnNewNamedDocument(dir.File("run.bat")));
    EXPECT_FALSE(doc.IsUnixFile());
    EXPECT_EQ(doc.Encoding(), TextEncoding::Ansi);
    doc.InsertString(0, "one\ntwo\n", 1);
    EXPECT_EQ(SaveAndRead(), "one\r\ntwo\r\n");

    // The same document is used again, so this also checks that CRLF from the .bat section does
    // not linger.
    ASSERT_TRUE(doc.OnNewNamedDocument(dir.File("run.sh")));
    EXPECT_TRUE(doc.IsUnixFile()) << "a file no section names keeps the platform's line feeds";
}

struct CharsetCase {
    const char* name;
    const char* charset;  // nullptr: no .editorconfig
    std::string_view bytes;
    TextEncoding expected;
};

// Each byte sequence would be detected as the opposite of what the first two rows demand, which
// proves that the setting wins. A lone 0xE9 is not valid UTF-8, so detection gives Ansi. The BOM
// literal is split because c, a and f are hex digits and would otherwise be read as part of the
// last escape.
const CharsetCase kCharsets[] = {
    {"latin1_over_valid_utf8", "latin1", "caf\xc3\xa9\n", TextEncoding::Ansi},
    {"utf8_over_invalid_bytes", "utf-8", "caf\xe9\n", TextEncoding::Utf8},
    {"utf8_bom", "utf-8-bom",
     "\xef\xbb\xbf"
     "caf\xc3\xa9\n",
     TextEncoding::Utf8},
    {"utf16_is_left_to_detection", "utf-16le", "caf\xe9\n", TextEncoding::Ansi},
    {"no_charset_detects", nullptr, "caf\xc3\xa9\n", TextEncoding::Utf8},
};

class CharsetFormatTest : public DocFormatTest, public ::testing::WithParamInterface<CharsetCase> {};

TEST_P(CharsetFormatTest, TheFileIsReadInTheProjectsCharset) {
    const CharsetCase& c = GetParam();
    // Without a charset a file is still written: its root = true ends the search here, so no
    // configuration above the test folder can influence detection.
    if (c.charset != nullptr)
        Config("", std::string("root = true\n[*]\ncharset = ") + c.charset + "\n");
    else
        Config("", "root = true\n");
    Load("f.txt", c.bytes);
    EXPECT_EQ(doc.Encoding(), c.expected);
    // The encoding is only a label on the text. Even the BOM stays in the buffer.
    EXPECT_EQ(Text(), c.bytes) << "the bytes stay as they are";
}

INSTANTIATE_TEST_SUITE_P(Files, CharsetFormatTest, ::testing::ValuesIn(kCharsets),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(DocFormatTest, ASaveTrimsOnlyTheLinesThatChanged) {
    Config("", "root = true\n[*]\ntrim_trailing_whitespace = true\n");
    Load("f.txt", "keep  \nedit \t\nshorten x  \nkeep\t\nlast  ");
    doc.InsertString(11, "ed", 2);  // "edited \t"
    // Positions are searched for anew after each edit, because the two characters inserted above
    // shift everything behind them.
    const TextPos shorten = static_cast<TextPos>(Text().find("shorten"));
    doc.DeleteRange(shorten + 7, 2, 3, kNoPos);  // "shorten  ": only a deletion on it
    const TextPos last = static_cast<TextPos>(Text().find("last"));
    doc.InsertString(last, "the ", 5);
    EXPECT_EQ(SaveAndRead(), "keep  \nedited\nshorten\nkeep\t\nthe last");
    EXPECT_EQ(Text(), "keep  \nedited\nshorten\nkeep\t\nthe last") << "the document holds what the file holds";

    std::int32_t line = 0;
    // The save's trimming is itself an edit in the undo history, so the first undo takes back the
    // blanks of all three lines and not the typing of "the ".
    const TextPos undone = doc.Undo(line);
    EXPECT_EQ(Text(), "keep  \nedited \t\nshorten  \nkeep\t\nthe last  ") << "the trimming is one undo step";
    EXPECT_EQ(line, doc.Buffer().CountLineBreaks(0, undone) + 1) << "the undo names the line it went to";
    EXPECT_EQ(SaveAndRead(), "keep  \nedited\nshorten\nkeep\t\nthe last")
        << "the undo changed those lines again; the lines it did not reach stay";
}

// No line of a new file comes from disk, so all of them count as changed. The empty line in the
// middle must survive, and the last tab goes before the line feed is added.
TEST_F(DocFormatTest, ANewFileIsTrimmedWhole) {
    Config("", "root = true\n[*]\ntrim_trailing_whitespace = true\ninsert_final_newline = true\n");
    ASSERT_TRUE(doc.OnNewNamedDocument(dir.File("new.txt")));
    doc.InsertString(0, "a  \n\nb\t", 1);
    EXPECT_EQ(SaveAndRead(), "a\n\nb\n");
    // The save altered the text itself, and that must not leave the document modified.
    EXPECT_FALSE(doc.IsModified());
}

struct FinalNewlineCase {
    const char* name;
    const char* setting;
    std::string_view bytes;
    std::string_view saved;
};

// The added line end is the file's own kind, and an empty text gets none, since it has no line to
// end.
const FinalNewlineCase kFinalNewlines[] = {
    {"added", "true", "a\nb", "a\nb\n"},          {"already_there", "true", "a\nb\n", "a\nb\n"},
    {"empty_file_stays_empty", "true", "", ""},   {"crlf_file_gets_crlf", "true", "a\r\nb", "a\r\nb\r\n"},
    {"false_leaves_it", "false", "a\nb", "a\nb"},
};

class FinalNewlineTest : public DocFormatTest, public ::testing::WithParamInterface<FinalNewlineCase> {};

TEST_P(FinalNewlineTest, ASaveEndsTheTextAsTheProjectAsks) {
    const FinalNewlineCase& c = GetParam();
    Config("", std::string("root = true\n[*]\ninsert_final_newline = ") + c.setting + "\n");
    Load("f.txt", c.bytes);
    EXPECT_EQ(SaveAndRead(), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Files, FinalNewlineTest, ::testing::ValuesIn(kFinalNewlines),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(DocFormatTest, ADamagedFileIsToldOnceAndIgnored) {
    Config("", "root = true\n[*]\nindent_size = 4\n");
    // The section header is never closed and the next line has no equals sign. The intact file
    // above would give a width of 4, so the 6 below shows that it is dropped too.
    Config("p", "[*\nthis line is no setting\n");
    g_options.m_tabLength = 6;
    Load("p/a.c", "\tx  \n");
    EXPECT_EQ(doc.TabLength(), 6) << "the whole chain is ignored, the files above included";
    ASSERT_EQ(ui.statusTexts.size(), 1U);
    EXPECT_NE(ui.statusTexts[0].find(dir.File("p/.editorconfig")), std::string::npos) << ui.statusTexts[0];
    EXPECT_TRUE(ui.messages.empty()) << "no message box";
    EXPECT_EQ(Text(), "\tx  \n") << "the file loads whole";

    // A second document in the same folder meets the same damaged file, but the status text must
    // not be repeated.
    CLumDoc second;
    WriteFileBytes(dir.File("p/b.c"), "y\n");
    ASSERT_TRUE(second.OnOpenDocument(dir.File("p/b.c")));
    EXPECT_EQ(ui.statusTexts.size(), 1U) << "told once";
    EXPECT_EQ(SaveAndRead(), "\tx  \n") << "nothing is trimmed";
}

TEST_F(DocFormatTest, SavedIntoAnotherProjectTheDocumentTakesItsRules) {
    Config("a", "root = true\n[*]\ntab_width = 4\n");
    Config("b", "root = true\n[*]\ntab_width = 3\ninsert_final_newline = true\n");
    Load("a/f.txt", "x");
    EXPECT_EQ(doc.TabLength(), 4);
    // The rules of the new folder must be in force before the bytes are written, or the line feed
    // that only b asks for would be missing from the file.
    ASSERT_TRUE(doc.DoSave(dir.File("b/f.txt")));
    EXPECT_EQ(doc.TabLength(), 3);
    EXPECT_EQ(ReadFileBytes(dir.File("b/f.txt")), "x\n");
    // Each property remembers the file it came from, which shows that the width was looked up
    // anew.
    EXPECT_EQ(doc.Format().properties.Get(EditorConfigKey::TabWidth)->source, dir.File("b/.editorconfig"));
}

}  // namespace
}  // namespace lum::test
