#pragma once
// Reading the lines compilers, linkers and make print as places in files: the forms
// "file:line:col: error: text", "file:line: text", "file(line): text" and
// "file(line,col): text", gcc's and clang's "In file included from" chains, and make's
// "Entering directory" and "Leaving directory" lines. Bytes in, facts out; no file is
// looked at here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lum {

// How a line of tool output reads, by what it says.
enum class BuildSeverity : std::uint8_t {
    Plain,  // no place: source excerpts, progress, make's chatter
    Info,   // a place without a severity word ("Makefile:3: target 'x' given more than once")
    Note,
    Warning,
    Error,
    Include,  // a link of an "In file included from" chain: context of the message after it
    Banner,   // the program's own lines: the command, its folder, how it ended
};

// Columns as the tool counts them: gcc's text counts display columns (a tab advancing to
// the next multiple of 8, a wide character counting 2), its JSON form gives bytes.
enum class ColumnUnit : std::uint8_t { Display, Bytes };

struct BuildPlace {
    std::size_t fileStart = 0;  // the file name within the line
    std::size_t fileLength = 0;
    std::int32_t line = 1;    // from 1
    std::int32_t column = 0;  // from 1; 0 when the line gives none
    ColumnUnit unit = ColumnUnit::Display;
    bool operator==(const BuildPlace&) const = default;
};

struct BuildLine {
    BuildSeverity severity = BuildSeverity::Plain;
    std::optional<BuildPlace> place;
    bool operator==(const BuildLine&) const = default;
};

// Reads one line after another. It keeps what one line says about the next: the
// "                 from a.c:1:" lines continue an include chain only after its first line.
class BuildLineReader {
public:
    // line holds no line end.
    BuildLine Read(std::string_view line);

private:
    bool m_inIncludeChain = false;
};

// What the words after a place say of a message: "error", "fatal error", "warning",
// "note" (in any case, as whole words) and make's "***"; Info for any other text.
BuildSeverity SeverityOfMessageText(std::string_view text);

// make's "make[2]: Entering directory '/src/lib'" and "... Leaving directory ..." lines.
struct MakeDirectoryChange {
    bool entering = true;
    std::string folder;
};
std::optional<MakeDirectoryChange> ReadMakeDirectory(std::string_view line);

// The byte offset within lineText of column (from 1) counted in unit, at most the line's
// length: where a caret for the message goes. A column of 0 or 1 is the line start.
std::size_t ByteOffsetOfColumn(std::string_view lineText, std::int32_t column, ColumnUnit unit);

// The line without the terminal's escape sequences (colours, gcc's links to
// documentation), which a tool told to colour its output puts around the place.
std::string WithoutTerminalEscapes(std::string_view line);

}  // namespace lum
