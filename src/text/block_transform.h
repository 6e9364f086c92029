#pragma once
// Operations that rebuild a block of a document's text: case, blanks and tabs, paragraph
// reformatting, and the file name that stands at a position.

#include <string>

#include "text/lum_doc.h"

namespace lum {

// Replaces every ASCII letter of the other case in [from, to) through OverwriteChar, one
// undo record each, all of one undo step. Returns the number of bytes changed.
std::int32_t ConvertCase(CLumDoc& doc, TextPos from, TextPos to, bool upper, std::int32_t line);

// Both work from the start of the line holding from up to to, with columns counted from 0
// at every line start, and replace the range in one deletion and one insertion, one undo
// step (nothing when nothing changes). They return the characters added / removed.
std::int32_t TabsToBlanks(CLumDoc& doc, TextPos from, TextPos to, std::int32_t line);
std::int32_t BlanksToTabs(CLumDoc& doc, TextPos from, TextPos to, std::int32_t line);

// Breaks the lines of [from, to) at blanks so that none is longer than lineLength columns;
// keepBreaks keeps the line feeds there, otherwise the lines are joined first; one undo
// step. Returns whether anything changed.
bool ReformatRange(CLumDoc& doc, TextPos from, TextPos to, std::int32_t lineLength, bool keepBreaks);

struct FileNameHit {
    std::string name;        // empty: no name at the position
    std::int32_t line = -1;  // the number after the name, 0 without one, -1 without a name
};

// The file name around pos and the line number that follows it ("main.c(120)",
// "main.c:120: error", "stdio.h").
FileNameHit FileNameAt(const TextBuffer& buffer, TextPos pos);

// name itself when it exists (relative to the current directory), else the first
// directory of INCLUDE, then of PATH, that holds it; empty when none does.
std::string FindIncludedFile(const std::string& name);

}  // namespace lum
