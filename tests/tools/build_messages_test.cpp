// Reading compiler, linker and make lines as places: the forms that name a place, the
// lines that look like one and are not, include chains, make's folders, columns.

#include "tools/build_messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace lum {
namespace {

using S = BuildSeverity;

struct Case {
    std::string line;
    S severity;
    std::string file;  // empty: no place
    std::int32_t lineNo = 0;
    std::int32_t column = 0;
};

std::string FileOf(const std::string& line, const BuildLine& read) {
    return read.place ? line.substr(read.place->fileStart, read.place->fileLength) : std::string();
}

TEST(BuildMessagesTest, LinesAreReadAsPlacesWithTheirSeverity) {
    const Case cases[] = {
        // gcc and clang
        {"a.c:3:17: error: 'y' undeclared (first use in this function)", S::Error, "a.c", 3, 17},
        {"src/lib/x.cpp:120:5: warning: unused variable 'n' [-Wunused-variable]", S::Warning, "src/lib/x.cpp", 120, 5},
        {"a.c:1:29: note: each undeclared identifier is reported only once", S::Note, "a.c", 1, 29},
        {"a.c:9:1: fatal error: b.h: No such file or directory", S::Error, "a.c", 9, 1},
        {"/abs/path/a.h:7:2: Error: shouting compilers count too", S::Error, "/abs/path/a.h", 7, 2},
        {"x.c:12: error: no column", S::Error, "x.c", 12, 0},
        // a place without a severity word, as make, flex and many tools print
        {"Makefile:3: target 'all' given more than once", S::Info, "Makefile", 3, 0},
        {"Makefile:5: *** missing separator.  Stop.", S::Error, "Makefile", 5, 0},
        {"t.py:4:1: E302 expected 2 blank lines", S::Info, "t.py", 4, 1},
        // the linker, with debug information
        {"main.c:8: undefined reference to `frob'", S::Error, "main.c", 8, 0},
        // the form of other compilers, which Open file at caret reads too
        {"main.c(120): error C2065: 'x': undeclared identifier", S::Error, "main.c", 120, 0},
        {"main.c(120,7): warning C4244: conversion", S::Warning, "main.c", 120, 7},
        {"old.c(3) : warning C4013: 'f' undefined", S::Warning, "old.c", 3, 0},
        // a name with a blank is taken when it has a folder
        {"my project/a b.c:2:3: error: x", S::Error, "my project/a b.c", 2, 3},
        // a column that is not followed by ':' is text
        {"a.c:4:5x: odd", S::Info, "a.c", 4, 0},
        // numbers past the 32-bit range saturate
        {"a.c:99999999999:1: error: far", S::Error, "a.c", INT32_MAX, 1},
        // lines that look like places and are not
        {"12:30:45 build started", S::Plain, ""},
        {"Build started 12:30:45", S::Plain, ""},
        {"ld: warning: a.o:3: something", S::Plain, ""},
        {"http://example.org:8080/x", S::Plain, ""},
        {"a.c: In function 'main':", S::Plain, ""},
        {"    3 |         int x = y;", S::Plain, ""},
        {"      |                 ^", S::Plain, ""},
        {"make: *** [Makefile:2: a.o] Error 1", S::Plain, ""},
        {"a.c:12", S::Plain, ""},
        {"f(3)", S::Plain, ""},
        {"", S::Plain, ""},
        {":3: error: no name", S::Plain, ""},
    };
    for (const Case& c : cases) {
        BuildLineReader reader;
        const BuildLine read = reader.Read(c.line);
        EXPECT_EQ(read.severity, c.severity) << c.line;
        EXPECT_EQ(FileOf(c.line, read), c.file) << c.line;
        if (read.place && !c.file.empty()) {
            EXPECT_EQ(read.place->line, c.lineNo) << c.line;
            EXPECT_EQ(read.place->column, c.column) << c.line;
            EXPECT_EQ(read.place->unit, ColumnUnit::Display) << c.line;
        }
    }
}

TEST(BuildMessagesTest, IncludeChainsAreLinksUpToTheMessage) {
    // gcc's chain: the further links stand indented, and only after the first.
    const std::vector<Case> lines = {
        {"In file included from /usr/include/stdio.h:27,", S::Include, "/usr/include/stdio.h", 27},
        {"                 from b.h:2,", S::Include, "b.h", 2},
        {"                 from a.c:1:", S::Include, "a.c", 1},
        {"h.h:1:29: error: 'z' undeclared", S::Error, "h.h", 1, 29},
        // the chain ended with ':', so an indented "from" is text again
        {"                 from a.c:1:", S::Plain, ""},
        // clang's form
        {"In file included from a.c:1:", S::Include, "a.c", 1},
        {"  from q.c:2:", S::Plain, ""},
    };
    BuildLineReader reader;
    for (const Case& c : lines) {
        const BuildLine read = reader.Read(c.line);
        EXPECT_EQ(read.severity, c.severity) << c.line;
        EXPECT_EQ(FileOf(c.line, read), c.file) << c.line;
        if (read.place) {
            EXPECT_EQ(read.place->line, c.lineNo) << c.line;
        }
    }
}

TEST(BuildMessagesTest, MakeFoldersAreEnteredAndLeft) {
    struct DirCase {
        std::string line;
        std::optional<MakeDirectoryChange> change;
    };
    const DirCase cases[] = {
        {"make[1]: Entering directory '/src/lib'", MakeDirectoryChange{true, "/src/lib"}},
        {"make: Leaving directory '/src'", MakeDirectoryChange{false, "/src"}},
        {"make[12]: Entering directory `/old/make'", MakeDirectoryChange{true, "/old/make"}},
        {"make: Entering directory \u2018/with quotes/x\u2019", MakeDirectoryChange{true, "/with quotes/x"}},
        {"gmake[2]: Leaving directory '/a b'", MakeDirectoryChange{false, "/a b"}},
        {"echo make: Entering directory '/x'", std::nullopt},
        {"make: Entering directory ''", std::nullopt},
        {"make: Nothing to be done for 'all'.", std::nullopt},
    };
    for (const DirCase& c : cases) {
        const std::optional<MakeDirectoryChange> change = ReadMakeDirectory(c.line);
        ASSERT_EQ(change.has_value(), c.change.has_value()) << c.line;
        if (change) {
            EXPECT_EQ(change->entering, c.change->entering) << c.line;
            EXPECT_EQ(change->folder, c.change->folder) << c.line;
        }
    }
}

TEST(BuildMessagesTest, ColumnsBecomeByteOffsets) {
    struct ColumnCase {
        std::string line;
        std::int32_t column;
        ColumnUnit unit;
        std::size_t offset;
    };
    const ColumnCase cases[] = {
        {"\tint x = y;", 17, ColumnUnit::Display, 9},  // gcc counts the tab to column 9
        {"\tint x = y;", 10, ColumnUnit::Bytes, 9},
        {"\tint x = y;", 5, ColumnUnit::Display, 0},  // inside the tab: the tab itself
        {"ab\tc", 9, ColumnUnit::Display, 3},
        {"\u00e4b = 1;", 2, ColumnUnit::Display, 2},   // 'ä' is two bytes, one column
        {"\u4e2d\u6587x", 5, ColumnUnit::Display, 6},  // wide characters count two columns
        {"\u4e2d\u6587x", 2, ColumnUnit::Display, 0},
        {"\xff"
         "x",
         2, ColumnUnit::Display, 1},  // a stray byte is one column
        {"short", 40, ColumnUnit::Display, 5},
        {"short", 40, ColumnUnit::Bytes, 5},
        {"short", 0, ColumnUnit::Display, 0},
        {"", 3, ColumnUnit::Display, 0},
    };
    for (const ColumnCase& c : cases)
        EXPECT_EQ(ByteOffsetOfColumn(c.line, c.column, c.unit), c.offset) << c.line << " column " << c.column;
}

TEST(BuildMessagesTest, TerminalEscapesAreTakenOut) {
    const std::pair<std::string, std::string> cases[] = {
        {"\x1b[01m\x1b[Ka.c:3:17:\x1b[m\x1b[K \x1b[01;31m\x1b[Kerror: \x1b[m\x1b[Kx", "a.c:3:17: error: x"},
        {"see \x1b]8;;https://gcc.gnu.org/\x1b\\-Wunused\x1b]8;;\x1b\\ here", "see -Wunused here"},
        {"bell \x1b]0;title\a end", "bell  end"},
        {"cut at the end \x1b[", "cut at the end "},
        {"lone \x1b", "lone "},
        {"\x1b"
         "cx",
         "x"},
        {"plain", "plain"},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(WithoutTerminalEscapes(line), expected);
}

}  // namespace
}  // namespace lum
