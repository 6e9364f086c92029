/*
 * Checks the glob matcher on its own, then the lookup that uses section globs to collect
 * properties from a chain of .editorconfig files. The fixture tests write real files into a
 * temporary folder, look up a path and compare each value along with the file it came from. The
 * path that Write returns doubles as the expected source. The topmost file of each chain says root
 * = true, which keeps files above the temporary folder out of the results.
 */
#include "project/editor_config.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "project/editor_config_glob.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

using test::WriteFileBytes;
using Key = EditorConfigKey;

struct GlobCase {
    const char* glob;
    const char* path;  // below the .editorconfig's folder
    bool matches;
};

TEST(EditorConfigGlobTest, SectionNamesMatchPathsBelowTheirFolder) {
    // A number range takes a whole number, not a digit: {1..3} accepts 2 but neither 4 nor 12, and
    // its bounds may be negative. A bracket or brace that is never closed stands for itself.
    const GlobCase cases[] = {
        {"*", "a.c", true},
        {"*", "src/deep/a.c", true},  // a glob without "/" at any depth
        {"*.c", "src/a.c", true},
        {"*.c", "src/a.h", false},
        {"*.c", "a.c.orig", false},
        {"a?c", "abc", true},
        {"a?c", "a/c", false},
        {"src/*.c", "src/a.c", true},  // with "/" from the folder on
        {"src/*.c", "x/src/a.c", false},
        {"src/*.c", "src/sub/a.c", false},  // "*" stays in one folder
        {"/src/*.c", "src/a.c", true},
        {"src/**.c", "src/sub/a.c", true},  // "**" crosses folders
        {"src/**/a.c", "src/a.c", true},    // "/**/" may be no folder
        {"src/**/a.c", "src/x/y/a.c", true},
        {"*.{c,h}", "a.h", true},
        {"*.{c,h}", "a.cpp", false},
        {"{Makefile,*.mk}", "sub/rules.mk", true},
        {"*.{c,{h,hpp}}", "a.hpp", true},  // nested braces
        {"{single}", "{single}", true},    // one choice is the text itself
        {"{single}", "single", false},
        {"file{1..3}.txt", "file2.txt", true},
        {"file{1..3}.txt", "file4.txt", false},
        {"file{1..3}.txt", "file12.txt", false},
        {"v{-2..2}", "v-1", true},
        {"[ch]", "h", true},
        {"[a-c]x", "bx", true},
        {"[!a-c]x", "bx", false},
        {"[!a-c]x", "dx", true},
        {"\\*.c", "*.c", true},  // escaped
        {"\\*.c", "a.c", false},
        {"[unclosed", "[unclosed", true},
        {"{unclosed", "{unclosed", true},
    };
    for (const GlobCase& c : cases)
        EXPECT_EQ(EditorConfigGlobMatches(c.glob, c.path), c.matches) << c.glob << " on " << c.path;
}

TEST(EditorConfigGlobTest, ANameMadeToTryEverySplitGivesUp) {
    // Every star tries every split of the text: tried in full, this would not end.
    std::string glob;
    // Thirty times "*a" against eighty letters "a" leaves more than 10^21 ways to place the
    // thirty, which is why the matcher needs a limit on its work.
    for (int i = 0; i < 30; ++i)
        glob += "*a";
    // The text holds no "b", so false is also the true answer and giving up costs nothing here.
    EXPECT_FALSE(EditorConfigGlobMatches(glob + "b", std::string(80, 'a')));
    EXPECT_TRUE(EditorConfigGlobMatches("*a*a*b", "xaxaxb")) << "the next name starts afresh";
}

class EditorConfigTest : public ::testing::Test {
protected:
    // A second call with the same name replaces the file's text and returns the same path, which
    // lets a test change a file between two lookups.
    std::string Write(const std::string& name, const std::string& text) {
        WriteFileBytes(dir.File(name), text);
        return dir.File(name);
    }
    // GoogleTest builds a new fixture for each test, so no test sees the files of another.
    test::TempDir dir;
};

TEST_F(EditorConfigTest, TheChainGivesEachPropertyWithTheFileThatSetIt) {
    const std::string top = Write("p/.editorconfig",
                                  "root = true\n"
                                  "# the whole project\n"
                                  "[*]\nindent_style = space\nindent_size = 4\nend_of_line = lf\n"
                                  "[*.{c,h}]\ncharset = utf-8\ntrim_trailing_whitespace = true\n"
                                  "[Makefile]\nindent_style = tab\n");
    const std::string inner = Write("p/src/.editorconfig",
                                    "; the sources\n"
                                    "[*.c]\nindent_size = 2\n"
                                    "[lib/**.c]\nInsert_Final_Newline = TRUE\n");
    struct Expected {
        Key key;
        const char* value;  // nullptr: not set
        const std::string* source;
    };
    struct FileCase {
        const char* file;
        std::vector<Expected> expected;
    };
    // For y.c the nearer file's indent size 2 replaces the 4 of the farther one. No file sets a
    // tab width, so it follows the indent size and names that file as its source. main.h misses
    // "[*.c]" and keeps 4 for both.
    const FileCase files[] = {
        {"p/src/lib/x/y.c",
         {{Key::IndentStyle, "space", &top},
          {Key::IndentSize, "2", &inner},
          {Key::TabWidth, "2", &inner},
          {Key::EndOfLine, "lf", &top},
          {Key::Charset, "utf-8", &top},
          {Key::TrimTrailingWhitespace, "true", &top},
          {Key::InsertFinalNewline, "true", &inner}}},
        {"p/src/main.h",
         {{Key::IndentSize, "4", &top}, {Key::TabWidth, "4", &top}, {Key::InsertFinalNewline, nullptr, nullptr}}},
        {"p/Makefile", {{Key::IndentStyle, "tab", &top}, {Key::Charset, nullptr, nullptr}}},
    };
    for (const FileCase& f : files) {
        const EditorConfigProperties properties = LookUpEditorConfig(dir.File(f.file));
        EXPECT_EQ(properties.problem, "") << f.file;
        for (const Expected& e : f.expected) {
            const std::optional<EditorConfigValue>& value = properties.Get(e.key);
            const std::string what = std::string(f.file) + " " + std::string(EditorConfigName(e.key));
            // An expected absence has no source either, so the loop must move on before it
            // dereferences the null pointer.
            if (!e.value) {
                EXPECT_FALSE(value) << what;
                continue;
            }
            ASSERT_TRUE(value) << what;
            EXPECT_EQ(value->value, e.value) << what;
            EXPECT_EQ(value->source, *e.source) << what;
        }
    }
    const EditorConfigProperties c = LookUpEditorConfig(dir.File("p/src/lib/x/y.c"));
    // The typed getters give a value only if the text fits the type: "space" is no flag and "lf"
    // is no number, though both properties are set.
    EXPECT_EQ(c.Number(Key::IndentSize), 2);
    EXPECT_EQ(c.Flag(Key::InsertFinalNewline), true);
    EXPECT_EQ(c.Flag(Key::IndentStyle), std::nullopt);
    EXPECT_EQ(c.Number(Key::EndOfLine), std::nullopt);
}

TEST_F(EditorConfigTest, RootTrueEndsTheChain) {
    const std::string outer = Write("o/.editorconfig", "root = true\n[*]\ntab_width = 3\nend_of_line = crlf\n");
    const std::string inner = Write("o/i/.editorconfig", "[*]\nindent_size = 5\n");
    // The nearer file sets only the indent size 5. The tab width 3 written in the farther file
    // still stands, because a width is derived from the indent size only when none is set.
    EditorConfigProperties properties = LookUpEditorConfig(dir.File("o/i/a.txt"));
    ASSERT_TRUE(properties.Get(Key::TabWidth) && properties.Get(Key::EndOfLine));
    EXPECT_EQ(properties.Get(Key::TabWidth)->value, "3") << "the farther file counts without root = true below it";
    EXPECT_EQ(properties.Get(Key::TabWidth)->source, outer);
    EXPECT_EQ(properties.Get(Key::IndentSize)->source, inner);

    // The same file, now a root: the farther one drops out, and with it the line ending and the
    // written tab width 3.
    Write("o/i/.editorconfig", "root = true\n[*]\nindent_size = 5\n");
    properties = LookUpEditorConfig(dir.File("o/i/a.txt"));
    EXPECT_FALSE(properties.Get(Key::EndOfLine));
    ASSERT_TRUE(properties.Get(Key::TabWidth));
    EXPECT_EQ(properties.Get(Key::TabWidth)->value, "5") << "the tab width follows the indent size";
    EXPECT_EQ(properties.Get(Key::TabWidth)->source, inner);
}

TEST_F(EditorConfigTest, UnsetAndTabIndentsAreTakenAsTheyStand) {
    // Both sections match notes.txt, and the later one wins: its unset removes the 4 that "[*]"
    // gave. With no indent size left there is nothing to derive a tab width from, while the
    // charset is untouched.
    Write("u/.editorconfig", "root = true\n[*]\nindent_size = 4\ncharset = latin1\n[*.txt]\nindent_size = unset\n");
    EditorConfigProperties properties = LookUpEditorConfig(dir.File("u/notes.txt"));
    EXPECT_FALSE(properties.Get(Key::IndentSize)) << "unset takes the property away";
    EXPECT_FALSE(properties.Get(Key::TabWidth));
    ASSERT_TRUE(properties.Get(Key::Charset));
    EXPECT_EQ(properties.Get(Key::Charset)->value, "latin1");

    // An indent size of "tab" refers to the tab width. As none is given, the word stays as the
    // value and there is no number to report.
    const std::string tabs = Write("t/.editorconfig", "root = true\n[*]\nindent_style = tab\nindent_size = tab\n");
    properties = LookUpEditorConfig(dir.File("t/a.c"));
    ASSERT_TRUE(properties.Get(Key::IndentSize));
    EXPECT_EQ(properties.Get(Key::IndentSize)->value, "tab");
    EXPECT_EQ(properties.Get(Key::IndentSize)->source, tabs);
    EXPECT_EQ(properties.Number(Key::IndentSize), std::nullopt) << "the tab width, which is not set";
}

TEST_F(EditorConfigTest, ADamagedFileGivesNoPropertiesAndSaysWhy) {
    struct Damage {
        const char* text;
        const char* line;
    };
    // The first text has a good section before its bad line, and even that must not count. The
    // line numbers start at 1.
    const Damage damages[] = {
        {"[*.c]\nindent_size = 2\nthis line is no setting\n", "line 3"},
        {"[*.c\nindent_size = 2\n", "line 1"},
    };
    // This sound file would give a.c an indent style, so an empty result shows that one damaged
    // file voids the whole chain.
    Write("d/.editorconfig", "root = true\n[*]\nindent_style = space\n");
    for (const Damage& damage : damages) {
        const std::string broken = Write("d/sub/.editorconfig", damage.text);
        const EditorConfigProperties properties = LookUpEditorConfig(dir.File("d/sub/a.c"));
        EXPECT_TRUE(properties.Empty()) << damage.text;
        EXPECT_EQ(properties.problemFile, broken);
        EXPECT_NE(properties.problem.find(broken), std::string::npos) << properties.problem;
        EXPECT_NE(properties.problem.find(damage.line), std::string::npos) << properties.problem;
    }
}

TEST_F(EditorConfigTest, ALineEndsAtANulAsTheLibraryReadsIt) {
    // The library sees "[*]" and the tab width; the file that set it must be found too.
    const std::string top =
        Write("n/.editorconfig", std::string("root = true\n[*]x\0\0lib/**.c]\ntab_width = 8\n", 42));
    const EditorConfigProperties properties = LookUpEditorConfig(dir.File("n/src/lib/x.c"));
    ASSERT_TRUE(properties.Get(Key::TabWidth));
    EXPECT_EQ(properties.Get(Key::TabWidth)->value, "8");
    EXPECT_EQ(properties.Get(Key::TabWidth)->source, top);
}

TEST_F(EditorConfigTest, ARelativePathIsLookedUpFromTheCurrentFolder) {
    const std::string top =
        Write("r/.editorconfig", "root = true\n[*.md]\nmax_line_length = 80\ntrim_trailing_whitespace = false\n");
    // The current folder belongs to the whole process, so it is saved first and restored right
    // after the lookup, before a failing check can leave the test.
    char cwd[4096];
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
    ASSERT_EQ(::chdir(dir.File("r").c_str()), 0);
    const EditorConfigProperties properties = LookUpEditorConfig("doc/new.md");
    ASSERT_EQ(::chdir(cwd), 0);
    EXPECT_EQ(properties.problem, "");
    ASSERT_TRUE(properties.Get(Key::TrimTrailingWhitespace)) << "a file that does not exist yet";
    // Expects a flag that is set to false, which differs from the empty optional of a flag that is
    // not set.
    EXPECT_EQ(properties.Flag(Key::TrimTrailingWhitespace), false);
    EXPECT_EQ(properties.Get(Key::TrimTrailingWhitespace)->source, top);
    // Properties the editor cannot apply are left out.
    std::size_t set = 0;
    // Of the two properties in the matching section only the whitespace one is kept;
    // max_line_length is not, so the count is 1.
    for (const auto& value : properties.values)
        set += value.has_value();
    EXPECT_EQ(set, 1u);
    EXPECT_TRUE(LookUpEditorConfig(dir.File("r/a.c")).Empty());
}

}  // namespace
}  // namespace lum
